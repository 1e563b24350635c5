#pragma once

#include <cstdint>

#include "audio/MidiOutput.h"
#include "audio/PitchStandard.h"
#include "audio/SoundTrouble.h"

namespace fm {

// The program's one MIDI output: every message goes to channel 2.
class MIDIFunctions {
public:
    static constexpr std::int32_t kProgramChange = 193; // C1
    static constexpr std::int32_t kNoteOn = 145;        // 91
    static constexpr std::int32_t kNoteOff = 129;       // 81
    static constexpr int kChannel = kNoteOn & 0x0F;     // 1, counted from 0

    explicit MIDIFunctions(MidiOutput& output) : m_output(output) {}

    MidiOutput& output() { return m_output; }

    // Opens the device, selects the instrument and tunes it to the pitch
    // standard. On failure the device's
    // own reason comes back and nothing is sent; the caller reports it and
    // goes on.
    Status OpenMIDIPort(std::int32_t device, std::int32_t instrument);
    void NoteOn(std::int16_t note, std::int32_t velocity);
    void NoteOff(std::int16_t note, std::int32_t velocity);
    void SendShortMessage();
    void CloseMIDIPort();
    bool isOpen() const { return m_open; }

    // A4 in Hz that the notes sound at, from every open on and at once on an
    // open device. At 440 a device is left as it is, unless this program
    // tuned one away from 440 before: then it is tuned back.
    void setPitchStandard(int a4Hz);
    int pitchStandard() const { return m_pitchStandard; }

    // Which failures to open were told since a device last opened: a
    // dialog that opens the device as it shows tells each cause once, not
    // at every opening. A successful open forgets them.
    SoundTroubleMemory& troubleTold() { return m_told; }
    // What to tell of a failed open where the learner is, marking its cause
    // as told, so that a dialog opened next does not say it again.
    std::string tellFailure(const Error& error, SoundPlace place);

    static std::uint32_t pack(std::int32_t status, std::int32_t data1, std::int32_t data2);

private:
    void sendTuning();

    MidiOutput& m_output;
    bool m_open = false;
    int m_pitchStandard = kDefaultPitchStandard;
    bool m_retuned = false; // a device was tuned away from 440 in this run
    SoundTroubleMemory m_told;
    std::int32_t m_status = 0;
    std::int32_t m_data1 = 0;
    std::int32_t m_data2 = 0;
};

} // namespace fm
