#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "common/Result.h"

// Mono 16-bit PCM WAV files at 44100 samples a second, the only form the
// analysis takes; anything else is reported, never thrown.
namespace fm {

inline constexpr int kWavSampleRate = 44100;

// Fills the span as far as it can and says how many bytes it gave; fewer
// than asked only at the end of the input.
using ByteSource = std::function<Result<std::size_t>(std::span<std::byte>)>;

// A recording read a piece at a time, so an input of any length, even one
// that never ends, takes constant memory. A data length of 0 or 0xFFFFFFFF,
// as written by those that stream, means the data runs to the end of the
// input.
class WavReader {
public:
    // Reads the header up to the first sample. totalBytes, when the input's
    // length is known, lets a short data chunk be refused before any sample.
    static Result<WavReader> open(ByteSource source, std::optional<std::uint64_t> totalBytes = std::nullopt);
    static Result<WavReader> open(const std::filesystem::path& path);

    // The next samples into out; how many, 0 once the data has ended.
    Result<std::size_t> read(std::span<std::int16_t> out);

private:
    explicit WavReader(ByteSource source) : m_source(std::move(source)) {}

    ByteSource m_source;
    std::optional<std::uint64_t> m_dataLeft; // in bytes; nothing: up to the end of the input
    std::vector<std::byte> m_raw;
};

// The samples, or what is wrong with the file.
Result<std::vector<std::int16_t>> parseMonoWav(std::span<const std::byte> bytes);
Result<std::vector<std::int16_t>> readMonoWav(const std::filesystem::path& path);

std::vector<std::byte> encodeMonoWav(std::span<const std::int16_t> samples, int sampleRate = kWavSampleRate);
Status writeMonoWav(const std::filesystem::path& path, std::span<const std::int16_t> samples,
                    int sampleRate = kWavSampleRate);

} // namespace fm
