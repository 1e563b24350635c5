#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "audio/MidiOutput.h"

namespace fm {

class BuiltInSynth;

// The built-in synthesizer as a MIDI output of one device, 0 (and -1).
class BuiltInSynthOutput final : public MidiOutput {
public:
    enum class Audio { SoundServer, Offline };

    // The synthesizer is not loaded here: its module and soundfont take a
    // few megabytes that a drill without a wrong answer never needs. It
    // loads at the first open of it, or earlier on a worker thread after
    // prepare(). Offline leaves the sound server alone (tests render the
    // synthesizer's output themselves). Empty paths search the usual places.
    explicit BuiltInSynthOutput(Audio audio = Audio::SoundServer, std::string soundfont = {}, std::string module = {});
    ~BuiltInSynthOutput() override;

    int deviceCount() override { return 1; }
    std::string deviceName(int device) override;
    int defaultDevice() override { return 0; }
    // Fails, saying why, when the synthesizer did not load or, playing
    // through the sound server, its audio did not start.
    Status open(int device) override;
    void send(std::uint32_t message) override;
    void close() override;
    // By FluidSynth's own tuning: exact, and kept however the channel's
    // controllers are set.
    void tune(int channel, double cents) override;

    // Starts loading the synthesizer on a worker thread, unless it has
    // started already.
    void prepare();

    // Loads the synthesizer, or waits for the load if it still runs.
    BuiltInSynth* synth();

private:
    Audio m_audio;
    std::string m_soundfont;
    std::string m_module;
    std::future<std::unique_ptr<BuiltInSynth>> m_loading;
    std::unique_ptr<BuiltInSynth> m_synth;
    bool m_open = false;
};

} // namespace fm
