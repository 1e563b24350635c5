/*
 * Measures recorded or rendered sound for tests. fft transforms in place, and dominantFrequency
 * windows and transforms the first 16384 samples to find the frequency of the strongest peak. peak
 * gives the largest absolute sample, and loudestWindow picks the most energetic stretch of a given
 * length for measuring.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Pitch of recorded or rendered sound, for tests that check what was heard.
namespace fm::test {

// An in-place radix-2 transform: the size must be a power of two. The first loop reorders the
// entries by bit-reversed index, and the second combines halves of growing length with twiddle
// factors.
inline void fft(std::vector<std::complex<double>>& a)
{
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Each pair is swapped once, from the smaller index.
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * M_PI / static_cast<double>(len);
        const std::complex<double> wl(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= wl;
            }
        }
    }
}

// Frequency of the strongest spectral peak of the first 16384 samples,
// refined between bins.
inline double dominantFrequency(const std::vector<std::int16_t>& samples, int rate)
{
    const std::size_t n = 16384;
    std::vector<std::complex<double>> a(n);
    // A recording shorter than n leaves the rest zero, padding the transform.
    for (std::size_t i = 0; i < n && i < samples.size(); ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (n - 1));
        a[i] = samples[i] * hann;
    }
    fft(a);
    // Bins 0 and 1 and the top bin are never chosen, so the neighbours at best - 1 and best + 1
    // always exist.
    std::size_t best = 1;
    for (std::size_t k = 2; k < n / 2 - 1; ++k)
        if (std::abs(a[k]) > std::abs(a[best]))
            best = k;
    const double l = std::abs(a[best - 1]), c = std::abs(a[best]), r = std::abs(a[best + 1]);
    // A parabola through the three magnitudes puts the top within half a bin. At 44100/s a bin is
    // 44100 / 16384 ≈ 2.69 Hz, so best 164 with offset 0.2 gives 164.2 × 2.69 ≈ 442.0 Hz.
    const double offset = 0.5 * (l - r) / (l - 2 * c + r);
    return (static_cast<double>(best) + offset) * rate / static_cast<double>(n);
}

inline int peak(const std::vector<std::int16_t>& samples)
{
    int p = 0;
    // Widened to int first, so -32768 counts as 32768.
    for (auto s : samples)
        p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// The window of `length` samples with the most energy, stepping by a quarter.
inline std::vector<std::int16_t> loudestWindow(const std::vector<std::int16_t>& samples, std::size_t length)
{
    if (samples.size() <= length)
        return samples;
    std::size_t bestStart = 0;
    double bestEnergy = -1;
    // Only starts on the quarter-length grid are tried. With 10000 samples and length 4000 they
    // are 0, 1000 and so on up to 6000, and the last 0 to 999 samples never start a window.
    for (std::size_t start = 0; start + length <= samples.size(); start += length / 4) {
        double e = 0;
        for (std::size_t i = start; i < start + length; ++i)
            e += static_cast<double>(samples[i]) * samples[i];
        // A strict comparison keeps the earliest of equally loud windows.
        if (e > bestEnergy) {
            bestEnergy = e;
            bestStart = start;
        }
    }
    return {samples.begin() + static_cast<std::ptrdiff_t>(bestStart),
            samples.begin() + static_cast<std::ptrdiff_t>(bestStart + length)};
}

} // namespace fm::test
