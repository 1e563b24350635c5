// The note's pitch: the median of its last 64 steady pitches, what is the
// same note, and how long another pitch must hold to change it.
#include <gtest/gtest.h>

#include "audio/NotePitch.h"

namespace fm {
namespace {

// Each case pairs two pitches in cents, judged by their difference. A flip lies under 50 cents
// from an octave or a twelfth either way: 1151 and 1249 flip, 1150 and 1250 do not. A fifth (700)
// and two octaves (2400) are no flips, and 100 to -1802 is a twelfth down.
TEST(NotePitch, OctavesAndTwelfthsAreFlips)
{
    const struct {
        double from;
        double to;
        bool flip;
    } cases[] = {
        {0, 1200, true},   {0, -1200, true},  {0, 1249, true},  {0, 1250, false}, {0, 1151, true},
        {0, 1150, false},  {0, 1902, true},   {100, -1802, true}, {0, 700, false}, {0, 2400, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isFlip(c.from, c.to), c.flip) << c.from << " to " << c.to;
}

TEST(NotePitch, WithinSeventyCentsOfTheMedianIsTheNote)
{
    NotePitch pitch;
    pitch.start(0);
    // Just after start(0) the median is 0, so these check that exactly 70 cents is inclusive.
    for (const double cents : {70.0, -70.0})
        EXPECT_TRUE(pitch.same(cents)) << cents;
    for (const double cents : {70.01, -70.01, 100.0})
        EXPECT_FALSE(pitch.same(cents)) << cents;
    // The window is now 0, 60, 60, whose median is 60, so 130 sits exactly 70 above it.
    pitch.keep(60);
    pitch.keep(60);
    EXPECT_EQ(pitch.cents(), 60);
    EXPECT_TRUE(pitch.same(130));
}

TEST(NotePitch, TheMedianOfTheLastSixtyFourSteadyPitches)
{
    NotePitch pitch;
    pitch.start(0);
    // start seeds the window with its own pitch, so this leaves two values, 0 and 10.
    pitch.keep(10);
    EXPECT_EQ(pitch.cents(), 10); // the upper middle of two
    pitch.keep(-30);
    EXPECT_EQ(pitch.cents(), 0);
    // Restarting empties the window back to its seed; 32 zeros and 31 forties more make 64.
    pitch.start(0);
    for (int k = 0; k < 32; ++k)
        pitch.keep(0);
    for (int k = 0; k < 31; ++k)
        pitch.keep(40);
    EXPECT_EQ(pitch.cents(), 0); // 33 of 64 at 0
    pitch.keep(40);               // the first 0 is dropped
    EXPECT_EQ(pitch.cents(), 40);
    pitch.start(-500);
    EXPECT_EQ(pitch.cents(), -500);
}

TEST(NotePitch, AFlipMustHoldLongerThanAChangeOfNote)
{
    NotePitch pitch;
    pitch.start(0);
    const struct {
        const char* name;
        double cents;
        int candidateHops;
        double candidateFirst;
        int hops;
    } cases[] = {
        {"a semitone", 100, 0, 0, 4},
        {"an octave", 1200, 0, 0, 10},
        {"a twelfth below", -1902, 0, 0, 10},
        {"a candidate that started on the octave", 1250, 3, 1200, 10},
        {"none yet: its first pitch means nothing", 1250, 0, 1200, 4},
    };
    // With three hops begun on 1200, the candidate's first pitch makes 1250 a flip; with none,
    // 1250 is judged alone and needs only 4.
    for (const auto& c : cases)
        EXPECT_EQ(pitch.hopsToChange(c.cents, c.candidateHops, c.candidateFirst), c.hops) << c.name;
}

} // namespace
} // namespace fm
