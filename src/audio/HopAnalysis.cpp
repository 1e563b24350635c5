#include "audio/HopAnalysis.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/HopNoiseFloor.h"
#include "audio/PitchBands.h"

namespace fm {

namespace {

constexpr double kRate = HopAnalysis::kRate;
constexpr int kHop = HopAnalysis::kHop;
constexpr int kWindow = HopAnalysis::kWindow;

// Periods of 16..140 samples: 315 .. 2756 Hz, the peak search's span at
// A4 = 440; other standards move them with the notes.
constexpr int kMinLag = 16;
constexpr int kMaxLag = 140;

int leastLag(double a4) { return static_cast<int>(std::floor(kMinLag * kDefaultPitchStandard / a4)); }
int mostLag(double a4) { return static_cast<int>(std::ceil(kMaxLag * kDefaultPitchStandard / a4)); }

// Below the lowest note: mains hum and the low rumble of breath and rooms
// go, a recorder's fundamental stays.
constexpr double kHighpassHz = 200;

// A sine of amplitude A gives the block detector a magnitude of about
// kMagnitudePerAmplitude x A at most (its weighted 2048 samples; measured
// 542 to 551 x A at 440, 1046 and 2093 Hz), so the squelch means about the
// same to both.
constexpr double kMagnitudePerAmplitude = 553;

// A note's period repeats with a normalized correlation near 1 (0.95 and
// more in the synthesizer's notes), 0.9 with white noise 10 dB below;
// noise alone stays far below.
constexpr double kToneClarity = 0.8;
constexpr double kLooseClarity = 0.6; // without the tone check
// A note that sounds keeps its period down to this: in white noise 10 dB
// below the notes, a soft note's period reached only 0.7 to 0.8 at times.
constexpr double kHoldClarity = 0.5;

} // namespace

double decibels(double meanSquare) { return 10 * std::log10(meanSquare + 1e-20); }

HopAnalysis::HopAnalysis()
{
    m_period.emplace(kWindow, kMinLag, kMaxLag, kRate);
    // Butterworth high-pass (RBJ's cookbook, Q = 1/sqrt 2).
    const double w = 2 * std::numbers::pi * kHighpassHz / kRate;
    const double alpha = std::sin(w) / std::numbers::sqrt2;
    const double a0 = 1 + alpha;
    m_b0 = (1 + std::cos(w)) / 2 / a0;
    m_b1 = -(1 + std::cos(w)) / a0;
    m_b2 = m_b0;
    m_a1 = -2 * std::cos(w) / a0;
    m_a2 = (1 - alpha) / a0;
    reset();
}

void HopAnalysis::reset()
{
    m_z1 = m_z2 = 0;
    m_window.assign(kWindow, 0.0F);
    m_hopSquares.fill(0);
    m_hopsHeard = 0;
    m_filled = 0;
    m_movePending = false;
}

void HopAnalysis::setPitchStandard(double a4)
{
    a4 = std::clamp<double>(a4, kLeastPitchStandard, kMostPitchStandard);
    if (a4 == m_a4)
        return;
    m_a4 = a4;
    m_period.reset();
    m_period.emplace(kWindow, leastLag(a4), mostLag(a4), kRate);
    reset();
}

bool HopAnalysis::take(std::int16_t sample)
{
    // Moved only now, so that the window measured stays readable.
    if (m_movePending) {
        std::copy(m_window.begin() + kHop, m_window.end(), m_window.begin());
        m_movePending = false;
    }
    const double x = sample;
    const double y = m_b0 * x + m_z1;
    m_z1 = m_b1 * x - m_a1 * y + m_z2;
    m_z2 = m_b2 * x - m_a2 * y;
    m_window[static_cast<std::size_t>(kWindow - kHop + m_filled)] = static_cast<float>(y);
    return ++m_filled == kHop;
}

double HopAnalysis::squelchDb(double squelch)
{
    const double squelchAmplitude = squelch / kMagnitudePerAmplitude;
    return decibels(squelchAmplitude * squelchAmplitude / 2);
}

FollowerHop HopAnalysis::measure(double squelch, bool toneCheck, const HopNoiseFloor* floor, bool sounding)
{
    // Each hop's sum of squares, once; the window's is the last few hops'.
    double hopSquares = 0;
    for (int i = kWindow - kHop; i < kWindow; ++i) {
        const double s = m_window[static_cast<std::size_t>(i)];
        hopSquares += s * s;
    }
    std::rotate(m_hopSquares.begin(), m_hopSquares.begin() + 1, m_hopSquares.end());
    m_hopSquares.back() = hopSquares;
    double windowSquares = 0;
    for (const double h : m_hopSquares)
        windowSquares += h;
    FollowerHop hop;
    hop.levelDb = decibels(hopSquares / kHop);
    hop.windowDb = decibels(windowSquares / kWindow);

    const bool floorKnown = floor && floor->known();
    // This hop alone is silence: below the squelch or the room's noise.
    hop.silent = std::sqrt(2 * hopSquares / kHop) * kMagnitudePerAmplitude <= squelch ||
                 (floorKnown && hop.levelDb < floor->db());

    // Loud enough: the squelch, as a sine's amplitude, and the room's floor.
    const double amplitude = std::sqrt(2 * windowSquares / kWindow);
    bool loud = amplitude * kMagnitudePerAmplitude > squelch;
    if (floorKnown)
        loud = loud && floor->clears(hop.windowDb, sounding);
    if (loud) {
        const PeriodMeasure period = m_period->measure(m_window);
        hop.frequency = period.frequency;
        hop.clarity = period.clarity;
        hop.octaveBelow = period.octaveBelow;
        const double least = toneCheck ? kToneClarity : kLooseClarity;
        const bool inRange = period.frequency > 0 && pitchBand(period.frequency, m_a4).has_value();
        hop.tone = inRange && period.clarity >= least;
        hop.held = inRange && period.clarity >= std::min(least, kHoldClarity);
    }

    m_movePending = true;
    m_filled = 0;
    m_hopsHeard = std::min(m_hopsHeard + 1, kWindow / kHop);
    return hop;
}

} // namespace fm
