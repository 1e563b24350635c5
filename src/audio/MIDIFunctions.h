#pragma once

#include <cstdint>

#include "audio/MidiOutput.h"
#include "audio/SoundTrouble.h"

namespace fm {

// The program's one MIDI output: every message goes to channel 2.
class MIDIFunctions {
public:
    static constexpr std::int32_t kProgramChange = 193; // C1
    static constexpr std::int32_t kNoteOn = 145;        // 91
    static constexpr std::int32_t kNoteOff = 129;       // 81

    explicit MIDIFunctions(MidiOutput& output) : m_output(output) {}

    MidiOutput& output() { return m_output; }

    // Opens the device and selects the instrument. On failure the device's
    // own reason comes back and nothing is sent; the caller reports it and
    // goes on.
    Status OpenMIDIPort(std::int32_t device, std::int32_t instrument);
    void NoteOn(std::int16_t note, std::int32_t velocity);
    void NoteOff(std::int16_t note, std::int32_t velocity);
    void SendShortMessage();
    void CloseMIDIPort();
    bool isOpen() const { return m_open; }

    // Which failures to open were told since a device last opened: a
    // dialog that opens the device as it shows tells each cause once, not
    // at every opening. A successful open forgets them.
    SoundTroubleMemory& troubleTold() { return m_told; }
    // What to tell of a failed open where the learner is, marking its cause
    // as told, so that a dialog opened next does not say it again.
    std::string tellFailure(const Error& error, SoundPlace place);

    static std::uint32_t pack(std::int32_t status, std::int32_t data1, std::int32_t data2);

private:
    MidiOutput& m_output;
    bool m_open = false;
    SoundTroubleMemory m_told;
    std::int32_t m_status = 0;
    std::int32_t m_data1 = 0;
    std::int32_t m_data2 = 0;
};

} // namespace fm
