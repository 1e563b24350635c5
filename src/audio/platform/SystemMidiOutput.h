#pragma once

#include <cstdint>
#include <string>

#include "audio/MidiOutput.h"
#include "audio/MidiRouter.h"
#include "audio/platform/BuiltInSynthOutput.h"
#include "audio/platform/SequencerPortsOutput.h"

namespace fm {

class BuiltInSynth;

// The system's MIDI output: device -1 and 0 the built-in synthesizer,
// devices 1 and up the ALSA sequencer's output ports, for external
// synthesizers and keyboards (a MidiRouter over the two).
class SystemMidiOutput final : public MidiOutput {
public:
    using Audio = BuiltInSynthOutput::Audio;

    // The synthesizer loads at the first open of it, or after prepare(); see
    // BuiltInSynthOutput.
    explicit SystemMidiOutput(Audio audio = Audio::SoundServer, std::string soundfont = {}, std::string module = {});

    int deviceCount() override { return m_router.deviceCount(); }
    std::string deviceName(int device) override { return m_router.deviceName(device); }
    int defaultDevice() override { return m_router.defaultDevice(); }
    // A failure is logged as well as returned: the windows show only that
    // the port did not open.
    Status open(int device) override { return m_router.open(device); }
    void send(std::uint32_t message) override { m_router.send(message); }
    void close() override { m_router.close(); }
    void tune(int channel, double cents) override { m_router.tune(channel, cents); }

    // Starts loading the synthesizer on a worker thread, unless it has
    // started already.
    void prepare() { m_synth.prepare(); }

    // Loads the synthesizer, or waits for the load if it still runs.
    BuiltInSynth* synth() { return m_synth.synth(); }

private:
    BuiltInSynthOutput m_synth;
    SequencerPortsOutput m_ports;
    MidiRouter m_router;
};

} // namespace fm
