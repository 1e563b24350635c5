#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Mono 16-bit PCM WAV files at 44100 samples a second, the only form the
// analysis takes; anything else is reported, never thrown.
namespace fm {

inline constexpr int kWavSampleRate = 44100;

struct WavRead {
    std::vector<std::int16_t> samples;
    std::string error; // empty when the samples were read
    bool ok() const { return error.empty(); }
};

WavRead parseMonoWav(std::span<const std::byte> bytes);
WavRead readMonoWav(const std::filesystem::path& path);

std::vector<std::byte> encodeMonoWav(std::span<const std::int16_t> samples, int sampleRate = kWavSampleRate);
// Empty on success, otherwise what went wrong.
std::string writeMonoWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
                         int sampleRate = kWavSampleRate);

} // namespace fm
