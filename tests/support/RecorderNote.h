#pragma once

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

#include "audio/WavFile.h"
#include "audio/platform/BuiltInSynth.h"

namespace fm::test {

// A recorder note from the built-in synthesizer, mono at 44100/s: the note
// for `soundMs`, then its release and silence for `silenceMs`.
inline std::vector<std::int16_t> recorderNote(int midiNote, int soundMs = 1200, int silenceMs = 1000)
{
    BuiltInSynth synth;
    synth.handle(0xC1, 74, 0);
    synth.handle(0x91, static_cast<std::uint8_t>(midiNote), 127);
    std::vector<std::int16_t> samples = synth.render(BuiltInSynth::kSampleRate * soundMs / 1000);
    synth.handle(0x81, static_cast<std::uint8_t>(midiNote), 127);
    const auto tail = synth.render(BuiltInSynth::kSampleRate * silenceMs / 1000);
    samples.insert(samples.end(), tail.begin(), tail.end());
    return samples;
}

// Recorder notes one after another, each (MIDI note, ms), slurred: each
// note off and the next note on fall on the same sample. Then `silenceMs`.
// Every note sounds `detuneCents` off, as a recorder blown
// harder or built for another pitch standard.
inline std::vector<std::int16_t> recorderPhrase(const std::vector<std::pair<int, int>>& notes, int silenceMs = 1000,
                                                double detuneCents = 0)
{
    BuiltInSynth synth;
    synth.handle(0xC1, 74, 0);
    if (detuneCents != 0)
        synth.tune(1, detuneCents);
    std::vector<std::int16_t> samples;
    int sounding = -1;
    for (const auto& [midiNote, ms] : notes) {
        if (sounding >= 0)
            synth.handle(0x81, static_cast<std::uint8_t>(sounding), 127);
        synth.handle(0x91, static_cast<std::uint8_t>(midiNote), 127);
        sounding = midiNote;
        const auto part = synth.render(BuiltInSynth::kSampleRate * ms / 1000);
        samples.insert(samples.end(), part.begin(), part.end());
    }
    if (sounding >= 0)
        synth.handle(0x81, static_cast<std::uint8_t>(sounding), 127);
    const auto tail = synth.render(BuiltInSynth::kSampleRate * silenceMs / 1000);
    samples.insert(samples.end(), tail.begin(), tail.end());
    return samples;
}

// The samples as a mono 16-bit WAV file, for paplay.
inline QByteArray wavFile(const std::vector<std::int16_t>& samples)
{
    const std::vector<std::byte> bytes = encodeMonoWav(samples);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

} // namespace fm::test
