#include "audio/PeriodEstimate.h"

#include <cassert>
#include <cmath>
#include <mutex>

#include <fftw3.h>

namespace fm {

namespace {

// FFTW's planner is not thread-safe. Single precision: the correlation of
// 16-bit samples over 1024 of them needs no more, and it halves the work.
std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

PeriodEstimate::PeriodEstimate(int size, int minLag, int maxLag, double sampleRate)
    : m_size(size), m_minLag(minLag), m_maxLag(maxLag), m_rate(sampleRate)
{
    assert(size > 0 && (size & (size - 1)) == 0 && 2 * maxLag + 2 < size && minLag >= 2 && minLag < maxLag);
    const int n = 2 * size;
    m_in = fftwf_alloc_real(static_cast<std::size_t>(n));
    auto* spectrum = fftwf_alloc_complex(static_cast<std::size_t>(size) + 1);
    m_spectrum = spectrum;
    m_corr = fftwf_alloc_real(static_cast<std::size_t>(n));
    m_nsdf = static_cast<double*>(fftw_malloc(sizeof(double) * (2 * static_cast<std::size_t>(maxLag) + 3)));
    const std::lock_guard guard(plannerLock());
    m_forward = fftwf_plan_dft_r2c_1d(n, m_in, spectrum, FFTW_ESTIMATE);
    m_backward = fftwf_plan_dft_c2r_1d(n, spectrum, m_corr, FFTW_ESTIMATE);
    for (int i = 0; i < n; ++i)
        m_in[i] = 0;
}

PeriodEstimate::~PeriodEstimate()
{
    {
        const std::lock_guard guard(plannerLock());
        fftwf_destroy_plan(static_cast<fftwf_plan>(m_forward));
        fftwf_destroy_plan(static_cast<fftwf_plan>(m_backward));
    }
    fftwf_free(m_in);
    fftwf_free(m_spectrum);
    fftwf_free(m_corr);
    fftw_free(m_nsdf);
}

PeriodMeasure PeriodEstimate::measure(std::span<const float> stretch)
{
    assert(stretch.size() >= static_cast<std::size_t>(m_size));
    double energy = 0;
    for (int i = 0; i < m_size; ++i) {
        m_in[i] = stretch[static_cast<std::size_t>(i)];
        energy += static_cast<double>(m_in[i]) * m_in[i];
    }
    if (energy <= 0)
        return {};
    // Zero-padded to twice the length, the circular correlation is the plain one.
    fftwf_execute(static_cast<fftwf_plan>(m_forward));
    auto* bins = static_cast<fftwf_complex*>(m_spectrum);
    for (int k = 0; k <= m_size; ++k) {
        bins[k][0] = bins[k][0] * bins[k][0] + bins[k][1] * bins[k][1];
        bins[k][1] = 0;
    }
    fftwf_execute(static_cast<fftwf_plan>(m_backward));
    const double scale = 1.0 / (2.0 * m_size);

    // m(lag) = sum over the overlap of x(j)^2 + x(j + lag)^2, one step at a time.
    double overlap = 2 * energy;
    const int last = m_maxLag + 1;
    // Twice the longest period too, for the octave below the one chosen.
    const int furthest = std::min(2 * m_maxLag + 2, m_size - 1);
    for (int lag = 1; lag <= furthest; ++lag) {
        const double leaving = m_in[lag - 1];
        const double entering = m_in[m_size - lag];
        overlap -= leaving * leaving + entering * entering;
        m_nsdf[lag] = overlap > 0 ? 2 * m_corr[lag] * scale / overlap : 0;
    }
    m_nsdf[0] = 1;

    // Key maxima: the highest point of each positive stretch after the
    // first fall below zero.
    int lag = 1;
    while (lag <= last && m_nsdf[lag] > 0)
        ++lag;
    double highest = 0;
    int keys[64];
    int keyCount = 0;
    while (lag <= last && keyCount < 64) {
        while (lag <= last && m_nsdf[lag] <= 0)
            ++lag;
        int best = -1;
        while (lag <= last && m_nsdf[lag] > 0) {
            if (lag >= m_minLag && lag <= m_maxLag && (best < 0 || m_nsdf[lag] > m_nsdf[best]))
                best = lag;
            ++lag;
        }
        if (best >= 0) {
            keys[keyCount++] = best;
            highest = std::max(highest, m_nsdf[best]);
        }
    }
    if (keyCount == 0 || highest <= 0)
        return {};
    int chosen = keys[0];
    for (int k = 0; k < keyCount; ++k) {
        if (m_nsdf[keys[k]] >= kKeyShare * highest) {
            chosen = keys[k];
            break;
        }
    }
    // A parabola through the maximum and its neighbours places it between samples.
    double where = chosen;
    double value = m_nsdf[chosen];
    if (chosen > 1 && chosen < last) {
        const double a = m_nsdf[chosen - 1];
        const double b = m_nsdf[chosen];
        const double c = m_nsdf[chosen + 1];
        const double bend = a - 2 * b + c;
        // At the end of the lag range a neighbour may stand higher: a
        // vertex beyond the neighbours is no place between them.
        if (bend < 0 && std::fabs(a - c) <= -2 * bend) {
            const double shift = 0.5 * (a - c) / bend;
            where += shift;
            value = b - 0.25 * (a - c) * shift;
        }
    }
    // How much more the stretch repeats at twice the period: a pure tone
    // repeats as well there or a little worse, a note whose fundamental an
    // octave below is still growing in (an attack that sounds its octave
    // first) better.
    const auto at = [this](double lagAt) {
        const int below = static_cast<int>(lagAt);
        const double part = lagAt - below;
        return m_nsdf[below] * (1 - part) + m_nsdf[below + 1] * part;
    };
    double octaveBelow = 0;
    if (where >= 1 && 2 * where + 1 <= furthest) {
        // The highest point near twice the period.
        const int centre = static_cast<int>(std::lround(2 * where));
        double best = at(2 * where);
        for (int lag = centre - 2; lag <= centre + 2; ++lag)
            if (lag >= 1 && lag <= furthest)
                best = std::max(best, m_nsdf[lag]);
        octaveBelow = best - value;
    }
    return {m_rate / where, std::min(value, 1.0), octaveBelow};
}

} // namespace fm
