#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/platform/SynthModule.h"
#include "common/Result.h"

namespace fm {

// The General MIDI synthesizer that is always the first MIDI device. It
// renders with FluidSynth, from a module of ours (SynthModule.h), from a
// soundfont of the system's packages and plays through the desktop's sound
// server. The synthesizer and its audio stream live as long as the program;
// opening the device only claims it. A stream the server dropped (it crashed
// or restarted) is made anew at the next start.
class BuiltInSynth {
public:
    static constexpr int kSampleRate = 44100;

    // Loads the module and the soundfont; an empty path searches the usual
    // places for either.
    explicit BuiltInSynth(const std::string& soundfont = {}, const std::string& module = {});
    ~BuiltInSynth();
    BuiltInSynth(const BuiltInSynth&) = delete;
    BuiltInSynth& operator=(const BuiltInSynth&) = delete;

    bool isLoaded() const;
    // Fine when the module and the soundfont loaded, else why not (logged
    // then too).
    const Status& loaded() const { return m_loaded; }

    // Starts the audio stream on the sound server if it is not running, or
    // no longer: the server may have gone away since. Fails when there is
    // no server (or no synthesizer); a later call tries again.
    Status startAudio();

    // A short message (status, data 1, data 2) as a MIDI device receives it.
    void handle(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // Every note on `channel`, sounding ones too, `cents` from A4 = 440 Hz.
    void tune(int channel, double cents);

    // Renders the next `frames` of mono samples without a sound server.
    std::vector<std::int16_t> render(int frames);

    // The soundfont found on this system, or empty.
    static std::string findSoundfont();

    // Where the module is looked for, first to last: beside the program,
    // then where an installation puts it, then where the build wrote it.
    static std::vector<std::string> moduleCandidates();

private:
    class Stream;

    const FmSynthCalls* m_calls = nullptr;
    FmSynthEngine* m_engine = nullptr;
    std::unique_ptr<Stream> m_stream;
    Status m_loaded;
};

} // namespace fm
