#pragma once

#include <future>
#include <memory>
#include <string>

#include "audio/MidiOutput.h"

class RtMidiOut;

namespace fm {

class BuiltInSynth;

// Device -1 and 0: the built-in synthesizer. Devices 1 and up: the ALSA
// sequencer's output ports, for external synthesizers and keyboards.
class SystemMidiOutput final : public MidiOutput {
public:
    enum class Audio { SoundServer, Offline };

    // The synthesizer is not loaded here: its module and soundfont take a
    // few megabytes that a drill without a wrong answer never needs. It
    // loads at the first open of it, or earlier on a worker thread after
    // prepare(). Offline leaves the sound server alone (tests render the
    // synthesizer's output themselves). Empty paths search the usual places.
    explicit SystemMidiOutput(Audio audio = Audio::SoundServer, std::string soundfont = {}, std::string module = {});
    ~SystemMidiOutput() override;

    int deviceCount() override;
    std::string deviceName(int device) override;
    int defaultDevice() override { return 0; }
    // A failure is logged as well as returned: the windows show only that
    // the port did not open.
    Status open(int device) override;
    void send(std::uint32_t message) override;
    void close() override;

    // Starts loading the synthesizer on a worker thread, unless it has
    // started already.
    void prepare();

    // Loads the synthesizer, or waits for the load if it still runs.
    BuiltInSynth* synth();

private:
    Status openDevice(int device);
    RtMidiOut* ports();
    std::string takeMidiError();
    void logMidiError();

    Audio m_audio;
    std::string m_soundfont;
    std::string m_module;
    std::future<std::unique_ptr<BuiltInSynth>> m_loading;
    std::unique_ptr<BuiltInSynth> m_synth;
    std::unique_ptr<RtMidiOut> m_ports;
    bool m_portsTried = false;
    std::string m_portsMissing; // why there are no ports, when there are none
    std::string m_midiError;    // RtMidi's last error, until someone reports it
    enum class Target { None, Synth, Port } m_target = Target::None;
};

} // namespace fm
