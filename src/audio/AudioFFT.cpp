#include "audio/AudioFFT.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace fm {

std::uint32_t ReverseBits(std::uint32_t value, std::uint8_t bits)
{
    std::uint32_t result = 0;
    for (int n = 0; n < bits; ++n) {
        result = (result << 1) | (value & 1U);
        value >>= 1;
    }
    return result;
}

namespace {

// The factor 6.28318 (not 2 pi) is what gives the tables their exact values.
std::vector<float> windowTable(int entries, int period)
{
    std::vector<float> table(static_cast<std::size_t>(entries) + 1, 0.0F);
    for (int k = 1; k <= entries; ++k)
        table[static_cast<std::size_t>(k)] = static_cast<float>(0.54 - 0.54 * std::cos(6.28318 * k / period));
    return table;
}

} // namespace

std::vector<float> practiceWindowTable() { return windowTable(8195, 8196); }

std::vector<float> dialogWindowTable() { return windowTable(16384, 16384); }

void prepareInput(std::span<const std::int16_t> block, const std::vector<float>& table, std::span<std::int16_t> input)
{
    assert(block.size() >= static_cast<std::size_t>(kBlockSamples));
    assert(input.size() >= static_cast<std::size_t>(kFftSize));
    assert(table.size() > 4096);
    std::fill(input.begin(), input.end(), std::int16_t{0});
    for (std::size_t i = 1; i <= 2048; ++i) {
        // The practice table peaks at 1.08, so a loud sample can overflow:
        // hold it at the 16-bit limit instead of wrapping.
        const double weighted = std::nearbyint(static_cast<double>(block[2 * i - 1]) * table[2 * i]);
        const double held = std::clamp(weighted, double{std::numeric_limits<std::int16_t>::min()},
                                       double{std::numeric_limits<std::int16_t>::max()});
        input[i] = static_cast<std::int16_t>(held);
    }
}

void AudioFFT::BuildBitReverseTable()
{
    m_bitReverse.resize(kFftSize);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kFftSize); ++i)
        m_bitReverse[i] = ReverseBits(i, kFftBits);
    m_imag.assign(kFftSize, 0.0);
}

void AudioFFT::FFT(std::span<const std::int16_t> input, std::span<double> real)
{
    assert(ready());
    assert(input.size() >= static_cast<std::size_t>(kFftSize));
    assert(real.size() >= static_cast<std::size_t>(kFftSize));
    double* re = real.data();
    double* im = m_imag.data();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kFftSize); ++i) {
        const std::uint32_t j = m_bitReverse[i];
        re[j] = input[i];
        im[j] = 0.0;
    }

    int half = 1;
    for (int step = 2; step <= kFftSize; step *= 2) {
        const double angle = 6.28318530717958 / step;
        const double s = std::sin(0.5 * angle);
        const double c = 2.0 * s * s;
        const double d = std::sin(angle);
        for (int m = 0; m < kFftSize; m += step) {
            double wr = 1.0;
            double wi = 0.0;
            int j = m;
            for (int n = 0; n < half; ++n) {
                const int k = j + half;
                const double tr = wr * re[k] - wi * im[k];
                const double ti = wi * re[k] + wr * im[k];
                re[k] = re[j] - tr;
                im[k] = im[j] - ti;
                re[j] += tr;
                im[j] += ti;
                // Rotate the twiddle by (cos angle, sin angle) without calling sin again.
                const double t = c * wr + d * wi;
                wi -= c * wi - d * wr;
                wr -= t;
                ++j;
            }
        }
        half = step;
    }
}

} // namespace fm
