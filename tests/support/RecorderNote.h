#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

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

// The samples as a mono 16-bit WAV file, for paplay.
inline QByteArray wavFile(const std::vector<std::int16_t>& samples)
{
    QByteArray wav;
    auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    const quint32 bytes = static_cast<quint32>(samples.size() * 2);
    wav.append("RIFF");
    u32(36 + bytes);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    wav.append("data");
    u32(bytes);
    wav.append(reinterpret_cast<const char*>(samples.data()), static_cast<int>(bytes));
    return wav;
}

} // namespace fm::test
