#include "audio/AudioFFT.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <new>

#include <fftw3.h>

namespace fm {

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

namespace {

// Nearest integer, ties to even, for |x| < 2^51, without a library call per
// sample: adding and taking away 1.5 x 2^52 leaves no fraction bits, and the
// default rounding mode rounds ties to even. (Needs IEEE arithmetic: no
// -ffast-math, which could fold the two steps away.)
inline double roundHalfEven(double x)
{
    constexpr double kShift = 6755399441055744.0;
    return (x + kShift) - kShift;
}

} // namespace

void prepareInput(std::span<const std::int16_t> block, const std::vector<float>& table, std::span<std::int16_t> input)
{
    assert(block.size() >= static_cast<std::size_t>(kBlockSamples));
    assert(input.size() >= static_cast<std::size_t>(kFftSize));
    assert(table.size() > 4096);
    std::fill(input.begin(), input.end(), std::int16_t{0});
    for (std::size_t i = 1; i <= 2048; ++i) {
        // The practice table peaks at 1.08, so a loud sample can overflow:
        // hold it at the 16-bit limit instead of wrapping.
        const double weighted = roundHalfEven(static_cast<double>(block[2 * i - 1]) * table[2 * i]);
        const double held = std::clamp(weighted, double{std::numeric_limits<std::int16_t>::min()},
                                       double{std::numeric_limits<std::int16_t>::max()});
        input[i] = static_cast<std::int16_t>(held);
    }
}

namespace {

constexpr int kBins = kTransformSize / 2 + 1;

// One plan serves every object. FFTW's planner is not thread-safe; the
// static's initialisation runs it once, with other threads held back.
fftw_plan sharedPlan()
{
    static const fftw_plan plan = [] {
        double* in = fftw_alloc_real(kTransformSize);
        fftw_complex* out = fftw_alloc_complex(kBins);
        const fftw_plan made = fftw_plan_dft_r2c_1d(kTransformSize, in, out, FFTW_ESTIMATE);
        fftw_free(in);
        fftw_free(out);
        return made;
    }();
    return plan;
}

} // namespace

AudioFFT::AudioFFT()
    : m_in(fftw_alloc_real(kTransformSize)), m_out(fftw_alloc_complex(kBins))
{
    if (m_in == nullptr || m_out == nullptr)
        throw std::bad_alloc();
    std::fill_n(m_in, kTransformSize, 0.0);
    std::fill_n(&m_out[0][0], 2 * kBins, 0.0);
    sharedPlan();
}

AudioFFT::~AudioFFT()
{
    fftw_free(m_in);
    fftw_free(m_out);
}

AudioFFT::AudioFFT(const AudioFFT& other) : AudioFFT() { *this = other; }

AudioFFT& AudioFFT::operator=(const AudioFFT& other)
{
    if (this == &other)
        return *this;
    std::copy_n(other.m_in, kTransformSize, m_in);
    m_used = other.m_used;
    std::copy_n(&other.m_out[0][0], 2 * kBins, &m_out[0][0]);
    return *this;
}

void AudioFFT::transform(std::span<const std::int16_t> input)
{
    assert(input.size() >= static_cast<std::size_t>(kFftSize));
    assert(std::all_of(input.begin() + kTransformSize, input.begin() + kFftSize, [](std::int16_t x) { return x == 0; }));
    // A prepared block fills only the first quarter. Converting the zero
    // tail every time would cost a fifth of the transform, so the entries up
    // to the last non-zero chunk are copied, and what the last block left
    // beyond them is cleared.
    constexpr std::size_t kChunk = 64;
    std::size_t used = kTransformSize;
    for (; used > 0; used -= kChunk) {
        int any = 0;
        for (std::size_t n = used - kChunk; n < used; ++n)
            any |= input[n];
        if (any != 0)
            break;
    }
    std::copy_n(input.begin(), used, m_in);
    if (m_used > used)
        std::fill(m_in + used, m_in + m_used, 0.0);
    m_used = used;
    // The buffers come from fftw_alloc like the plan's, so their alignment matches.
    fftw_execute_dft_r2c(sharedPlan(), m_in, m_out);
}

double AudioFFT::real(int k) const
{
    assert(k >= 0 && k < kBins);
    return m_out[k][0];
}

void AudioFFT::magnitudes(std::span<double> magnitude) const
{
    assert(magnitude.size() <= static_cast<std::size_t>(kBins));
    for (std::size_t i = 1; i < magnitude.size(); ++i)
        magnitude[i] = std::abs(m_out[i][0]);
}

} // namespace fm
