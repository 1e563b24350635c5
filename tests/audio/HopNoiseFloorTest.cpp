// The follower's noise floor: the quietest of the last 512 windows heard
// without a note, known once 32 are in, and the margins a note needs.
#include <gtest/gtest.h>

#include "audio/HopNoiseFloor.h"

namespace fm {
namespace {

TEST(HopNoiseFloor, TheQuietestOfTheLastWindows)
{
    HopNoiseFloor floor;
    EXPECT_FALSE(floor.known());
    floor.follow(-40);
    for (int k = 1; k < 31; ++k)
        floor.follow(-30);
    EXPECT_FALSE(floor.known()); // 31 windows
    floor.follow(-30);
    EXPECT_TRUE(floor.known());
    EXPECT_EQ(floor.db(), -40);
    // The quiet window is still among the last 512...
    for (int k = 32; k < 512; ++k)
        floor.follow(-30);
    EXPECT_EQ(floor.db(), -40);
    // ...and then no more.
    floor.follow(-30);
    EXPECT_EQ(floor.db(), -30);
    floor.reset();
    EXPECT_FALSE(floor.known());
}

TEST(HopNoiseFloor, ANoteStandsSixDecibelsAboveItAndHoldsAtTwo)
{
    HopNoiseFloor floor;
    for (int k = 0; k < 32; ++k)
        floor.follow(-40);
    const struct {
        double windowDb;
        bool sounding;
        bool clears;
    } cases[] = {
        {-34, false, false}, {-33.99, false, true}, {-38, true, false}, {-37.99, true, true}, {-50, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(floor.clears(c.windowDb, c.sounding), c.clears) << c.windowDb << (c.sounding ? " sounding" : "");
}

} // namespace
} // namespace fm
