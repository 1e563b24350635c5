#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <vector>

#include "audio/PeriodEstimate.h"
#include "audio/PitchStandard.h"

// The note follower's look at its input every hop (5.8 ms): the sound
// high-passed, its level over the hop and over the analysis window, and
// the period of a window loud enough to hold a note.
namespace fm {

class HopNoiseFloor;

// What the follower measured of one hop.
struct FollowerHop {
    double frequency = 0; // Hz, 0 when no period
    double clarity = 0;
    double octaveBelow = 0; // see PeriodMeasure
    double levelDb = -200;  // this hop's mean square, dB re 1
    double windowDb = -200; // the analysis window's
    bool tone = false;      // a period clear and loud enough to be a note's
    bool held = false;      // clear enough to hold a note that sounds
    double rise = 0;        // dB over the quietest of the last few hops
    double swell = 0;       // dB over the hop before last
    bool onset = false;     // the level jumped: an attack
    bool silent = false;    // this hop is below the squelch or the room's noise
};

class HopAnalysis {
public:
    static constexpr int kHop = 256;     // samples between analyses (5.8 ms)
    static constexpr int kWindow = 1024; // samples each analysis looks at (23.2 ms: eight periods of F4)
    static constexpr double kRate = 44100;

    HopAnalysis();

    // Nothing heard yet.
    void reset();

    // The pitch standard (A4 in Hz, 440 unless told): the periods looked
    // for and the range a tone must lie in are its notes'. Nothing heard yet
    // after a change.
    void setPitchStandard(double a4);

    // Takes the next sample; true when it completes a hop, which measure()
    // then looks at.
    bool take(std::int16_t sample);

    // The hop just completed, but for its attack (AttackMeter): its levels,
    // whether it is silent, and the period of a window loud enough for the
    // squelch and, when given, over the room's `floor` (by the margin for
    // a note `sounding` or not). The window then moves on by a hop.
    FollowerHop measure(double squelch, bool toneCheck, const HopNoiseFloor* floor, bool sounding);

    // The window measure() looked at last (kWindow filtered samples, the
    // newest last), until the next take().
    std::span<const float> window() const { return m_window; }

    // The window holds only sound heard, no silence from before the start.
    bool windowHeard() const { return m_hopsHeard >= kWindow / kHop; }

    // The squelch as a mean square in dB: a sine whose magnitude reaches it.
    static double squelchDb(double squelch);

private:
    double m_a4 = kDefaultPitchStandard;
    std::optional<PeriodEstimate> m_period; // made anew for each standard
    // High-pass filter state (biquad, transposed direct form II).
    double m_b0 = 0, m_b1 = 0, m_b2 = 0, m_a1 = 0, m_a2 = 0;
    double m_z1 = 0, m_z2 = 0;
    std::vector<float> m_window; // the last kWindow filtered samples
    int m_filled = 0;            // samples of the current hop in m_window's tail
    bool m_movePending = false;  // the window moves on by a hop at the next take()
    std::array<double, kWindow / kHop> m_hopSquares{}; // the window's hops' sums of squares, newest last
    int m_hopsHeard = 0; // up to the hops of a window
};

// A mean square in dB re 1.
double decibels(double meanSquare);

} // namespace fm
