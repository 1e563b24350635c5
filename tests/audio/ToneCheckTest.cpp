// The tone check: a peak's magnitude over the median of its neighbourhood
// 11 to 64 indices either side.
#include <gtest/gtest.h>

#include <vector>

#include "audio/ToneCheck.h"
#include "support/Magnitudes.h"

namespace fm {
namespace {

using test::Magnitudes;

TEST(ToneCheck, RatioOverTheNeighbourhoodOutsideTheLobe)
{
    struct Case {
        const char* name;
        Magnitudes magnitudes;
        double ratio;
        bool tone;
    };
    const Case cases[] = {
        {"exactly the least ratio is a tone", Magnitudes(100).set(500, 1600), 16, true},
        {"just below it is none", Magnitudes(100).set(500, 1599), 15.99, false},
        // Its own lobe, however wide up to 10 indices, is not its neighbourhood.
        {"the lobe is left out", Magnitudes(100).fill(490, 510, 900).set(500, 1600), 16, true},
        // Half the neighbours (54 of 108) louder lift the median to theirs:
        // 11 and 64 indices away are among them, 65 is not.
        {"11 away is a neighbour", Magnitudes(100).fill(463, 489, 400).fill(511, 537, 400).set(500, 1600), 4,
         false},
        {"64 away is a neighbour, 65 is not",
         Magnitudes(100).fill(436, 462, 400).fill(538, 564, 400).set(435, 0).set(565, 0).set(500, 1600), 4, false},
        {"a few loud neighbours leave the median", Magnitudes(100).fill(512, 564, 1e6).set(500, 1600), 16, true},
        {"one more and it moves", Magnitudes(100).fill(511, 564, 1e6).set(500, 1600), 1600 / 1e6, false},
        // Nothing around it: anything at all stands out.
        {"a silent neighbourhood", Magnitudes(0).set(500, 1), 16000, true},
        {"silence", Magnitudes(0), 0, false},
    };
    for (const Case& c : cases) {
        ToneCheck check;
        EXPECT_DOUBLE_EQ(check.ratio(c.magnitudes.m, 500), c.ratio) << c.name;
        EXPECT_EQ(check.isTone(c.magnitudes.m, 500), c.tone) << c.name;
    }
}

TEST(ToneCheck, NeighboursBeyondEitherEndAreLeftOut)
{
    ToneCheck check;
    // Near index 1 only indices 1..9 lie below: entry 0 is unused.
    const auto low = Magnitudes(100).fill(1, 9, 0).set(20, 1600).set(0, 1e9);
    EXPECT_DOUBLE_EQ(check.ratio(low.m, 20), 16);
    // Near the end of a shorter spectrum only the neighbours below count.
    std::vector<double> few(70, 50.0);
    few[60] = 800;
    EXPECT_DOUBLE_EQ(check.ratio(few, 60), 16);
}

} // namespace
} // namespace fm
