#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// One captured block turned into a spectrum: the weighting of the samples
// and FFTW's real-to-complex transform of the 16-bit input. Blocks follow
// each other without overlap, so every block is one analysis and every odd
// sample is heard.
namespace fm {

inline constexpr int kFftSize = 16384;     // entries of the prepared input
inline constexpr int kBlockSamples = 4096; // samples per captured block and analysis (92.9 ms at 44100/s)
// Points actually transformed. The input is 0 from entry 8192 on, so bin 2i
// of a 16384-point transform is bin i of an 8192-point one.
inline constexpr int kTransformSize = 8192;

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

// The plan is made once per process; each object owns its aligned buffers,
// so a block costs no allocation.
class AudioFFT {
public:
    AudioFFT();
    ~AudioFFT();
    AudioFFT(const AudioFFT& other);
    AudioFFT& operator=(const AudioFFT& other);

    // Transforms entries 0..8191 of `input` (kFftSize entries; the rest must
    // be 0). Afterwards real(k) = sum input(n) cos(2 pi n k / 8192), unscaled,
    // for k = 0..4096: the real part of bin 2k of the 16384-point transform.
    void transform(std::span<const std::int16_t> input);
    double real(int k) const;

    // magnitude(i) = |real(i)| for i = 1..size - 1 (at most 4096); entry 0 is
    // left alone.
    void magnitudes(std::span<double> magnitude) const;

private:
    double* m_in = nullptr;
    std::size_t m_used = 0; // m_in is 0 from here on
    double (*m_out)[2] = nullptr; // FFTW's complex bins 0..4096
};

} // namespace fm
