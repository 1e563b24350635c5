#pragma once

#include <cstdint>
#include <span>
#include <vector>

// One captured block turned into a spectrum: the weighting of the samples,
// the bit-reversal table and a 16384-point radix-2 transform of 16-bit real
// input whose real part is handed back. Blocks follow each other without
// overlap, so every block is one analysis and every odd sample is heard.
namespace fm {

inline constexpr int kFftSize = 16384;     // transform points
inline constexpr int kBlockSamples = 4096; // samples per captured block and analysis (92.9 ms at 44100/s)
inline constexpr int kFftBits = 14;

// `bits` lowest bits of `value` in reverse order.
std::uint32_t ReverseBits(std::uint32_t value, std::uint8_t bits);

// Weights indexed from 1 (entry 0 unused): 0.54 - 0.54 cos(6.28318 k / N).
// The practice window's table has 8195 entries over N = 8196, the
// Microphone Setup dialog's 16384 over N = 16384.
std::vector<float> practiceWindowTable();
std::vector<float> dialogWindowTable();

// The transform input from a block: input(i) = sample(2i - 1) x table(2i)
// for i = 1..2048, rounded half to even and held to 16 bits; every other
// entry 0. The odd samples 1..4095 are the whole block but its first
// sample. `block` has kBlockSamples samples, `input` kFftSize entries.
void prepareInput(std::span<const std::int16_t> block, const std::vector<float>& table, std::span<std::int16_t> input);

class AudioFFT {
public:
    void BuildBitReverseTable();
    bool ready() const { return !m_bitReverse.empty(); }
    // real(k) = sum input(n) cos(2 pi n k / 16384), unscaled. `input` and
    // `real` have kFftSize entries.
    void FFT(std::span<const std::int16_t> input, std::span<double> real);

private:
    std::vector<std::uint32_t> m_bitReverse;
    std::vector<double> m_imag;
};

} // namespace fm
