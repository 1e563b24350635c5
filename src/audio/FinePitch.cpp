/*
 * Measures a note's steady pitch from phase advances between consecutive hops. start() must come
 * first: it fixes the reference frequency and builds Hann-weighted cosine and sine tables turned
 * at it. keep() correlates each later window with those tables, takes the phase of the sum and,
 * when the previous hop's phase is known, converts the advance beyond the reference's into cents.
 * steadyHz() sorts the kept cents, rejects too few, too spread or drifting figures, and averages
 * the middle half back into Hz.
 */
#include "audio/FinePitch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fm {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double cents(double hz) { return 1200 * std::log2(hz / 440.0); }

// An angle into -pi..pi.
double wrapped(double radians) { return radians - kTwoPi * std::round(radians / kTwoPi); }

} // namespace

FinePitch::FinePitch() : m_hann(kWindow), m_turnRe(kWindow), m_turnIm(kWindow)
{
    // The half-sample offset centres each weight in its sample, so the window is symmetric about
    // its midpoint.
    for (int n = 0; n < kWindow; ++n)
        m_hann[static_cast<std::size_t>(n)] =
            static_cast<float>(0.5 - 0.5 * std::cos(kTwoPi * (n + 0.5) / kWindow));
}

void FinePitch::start(double hz, std::uint64_t hop)
{
    m_refHz = hz;
    m_startHop = hop;
    m_havePhase = false;
    m_count = 0;
    // Radians per sample at the reference; a hop advances it by kHop times this.
    const double w = kTwoPi * hz / kRate;
    m_refAdvance = w * kHop;
    // The turn by rotation, in double: a thousand steps lose nothing a
    // float table would keep.
    const double stepRe = std::cos(w);
    const double stepIm = -std::sin(w);
    double re = 1;
    double im = 0;
    // Each step multiplies by e^(-iw), so entry n holds Hann[n] times e^(-iwn) without a cos or
    // sin call per sample.
    for (std::size_t n = 0; n < m_hann.size(); ++n) {
        m_turnRe[n] = static_cast<float>(m_hann[n] * re);
        m_turnIm[n] = static_cast<float>(m_hann[n] * im);
        const double nextRe = re * stepRe - im * stepIm;
        im = re * stepIm + im * stepRe;
        re = nextRe;
    }
}

void FinePitch::keep(std::span<const float> window, std::uint64_t hop)
{
    if (m_refHz <= 0 || window.size() < static_cast<std::size_t>(kWindow) || hop <= m_startHop + kSkipHops ||
        full())
        return;
    // Eight sums side by side, which the compiler keeps in vector lanes.
    std::array<float, 8> sumRe{};
    std::array<float, 8> sumIm{};
    // kWindow must be a multiple of 8 for these strides to cover it exactly.
    for (std::size_t n = 0; n < static_cast<std::size_t>(kWindow); n += 8) {
        for (std::size_t j = 0; j < 8; ++j) {
            sumRe[j] += window[n + j] * m_turnRe[n + j];
            sumIm[j] += window[n + j] * m_turnIm[n + j];
        }
    }
    float re = 0;
    float im = 0;
    for (std::size_t j = 0; j < 8; ++j) {
        re += sumRe[j];
        im += sumIm[j];
    }
    // A zero sum has no phase; the next hop cannot form an advance with it.
    if (re == 0 && im == 0) {
        m_havePhase = false;
        return;
    }
    const double phase = std::atan2(static_cast<double>(im), static_cast<double>(re));
    // Only back-to-back hops give an advance; after a gap or a lost phase this hop only seeds the
    // next one.
    if (m_havePhase && hop == m_lastHop + 1) {
        // Beyond the reference's own advance, within half a turn: the
        // pitch lies within fs / 2 hops (86 Hz) of the reference.
        const double beyond = wrapped(phase - m_lastPhase - m_refAdvance);
        // Example: beyond = 0.1 rad gives 0.1 x 44100 / (2 pi x 256), about 2.74 Hz above the
        // reference.
        const double hz = m_refHz + beyond * kRate / (kTwoPi * kHop);
        if (hz > 0)
            m_cents[static_cast<std::size_t>(m_count++)] = cents(hz);
    }
    m_havePhase = true;
    m_lastPhase = phase;
    m_lastHop = hop;
}

int FinePitch::usable(bool ended, std::array<double, kMostHops>& out) const
{
    // Example: 23 kept and ended gives 20; fewer than kDropHops gives 0.
    const int count = ended ? std::max(0, m_count - kDropHops) : m_count;
    std::copy(m_cents.begin(), m_cents.begin() + count, out.begin());
    std::sort(out.begin(), out.begin() + count);
    return count;
}

double FinePitch::driftCents(int count) const
{
    // Compares the sum of the first half with the sum of the last half, matched pairwise; an odd
    // middle advance is left out.
    const int half = count / 2;
    double earlier = 0;
    double later = 0;
    for (int i = 0; i < half; ++i) {
        earlier += m_cents[static_cast<std::size_t>(i)];
        later += m_cents[static_cast<std::size_t>(count - 1 - i)];
    }
    return half > 0 ? std::abs(later - earlier) / half : 0;
}

std::optional<double> FinePitch::steadyHz(bool ended) const
{
    std::array<double, kMostHops> sorted{};
    const int count = usable(ended, sorted);
    if (count < kLeastHops)
        return std::nullopt;
    // Example: count 20 gives indices 1 and 18 for the 10th and 90th percentiles.
    const auto low = static_cast<std::size_t>(std::floor(0.1 * (count - 1)));
    const auto high = static_cast<std::size_t>(std::ceil(0.9 * (count - 1)));
    if (sorted[high] - sorted[low] > kMostSpreadCents || driftCents(count) > kMostDriftCents)
        return std::nullopt;
    // The middle half's mean: a stray advance moves it little.
    const int quarter = count / 4;
    double sum = 0;
    for (int i = quarter; i < count - quarter; ++i)
        sum += sorted[static_cast<std::size_t>(i)];
    return 440.0 * std::exp2(sum / (count - 2 * quarter) / 1200);
}

} // namespace fm
