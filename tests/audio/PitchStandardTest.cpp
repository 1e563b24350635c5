/*
 * Checks that centsOffNearest gives a frequency's cents from the nearest equal-tempered note at a
 * given A4, wrapping past 50 cents to the next note, and 0 for zero or negative Hz.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/PitchStandard.h"

namespace fm {
namespace {

// Raises hz by the given cents: 440 at 25 cents is about 446.4 Hz.
double atCents(double hz, double cents) { return hz * std::exp2(cents / 1200); }

TEST(CentsOffNearest, MeasuresFromTheNearestEqualTemperedNoteAtTheStandard)
{
    struct Case {
        double hz;
        double a4;
        double cents;
    };
    // 415 Hz at A=440 lies 1.27 cents below G#4 (about 415.3 Hz).
    const Case cases[] = {
        {440.0, 440, 0},
        {atCents(440.0, 25), 440, 25},
        {atCents(440.0, -10), 440, -10},
        {523.2511, 440, 0},                // C5
        {atCents(523.2511, 49), 440, 49},
        {atCents(523.2511, 51), 440, -49}, // nearer C#5
        {415.0, 415, 0},                   // A4 of a baroque instrument
        {415.0, 440, -1.27},               // is a flat G#4 at 440
        {atCents(349.23 * 415 / 440, 20), 415, 20.0},
        {442.0, 440, 7.85},
        {0.0, 440, 0},
        {-3.0, 440, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(centsOffNearest(c.hz, c.a4), c.cents, 0.01) << c.hz << " Hz at A=" << c.a4;
}

} // namespace
} // namespace fm
