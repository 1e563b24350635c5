#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "common/Result.h"

// Mono 16-bit PCM WAV files at 44100 samples a second, the only form the
// analysis takes; anything else is reported, never thrown.
namespace fm {

inline constexpr int kWavSampleRate = 44100;

// The samples, or what is wrong with the file.
Result<std::vector<std::int16_t>> parseMonoWav(std::span<const std::byte> bytes);
Result<std::vector<std::int16_t>> readMonoWav(const std::filesystem::path& path);

std::vector<std::byte> encodeMonoWav(std::span<const std::int16_t> samples, int sampleRate = kWavSampleRate);
Status writeMonoWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
                    int sampleRate = kWavSampleRate);

} // namespace fm
