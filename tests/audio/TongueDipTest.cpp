// A tongued repeat: a dip 6 dB below the note's usual level (the median of
// its recent hops), then an attack within two hops that brings it back to
// within 4 dB of that level and 6 dB over the dip's quietest hop.
#include <gtest/gtest.h>

#include <vector>

#include "audio/TongueDip.h"

namespace fm {
namespace {

struct Hop {
    double levelDb;
    int sinceOnset = 1000;
};

TEST(TongueDip, ADipThenAnAttackBack)
{
    struct Case {
        const char* name;
        std::vector<Hop> after; // after ten hops at -20 dB
        bool tongued;           // the last hop
    };
    const Case cases[] = {
        {"a 6 dB dip and an attack back", {{-26}, {-20, 0}}, true},
        {"a 5.9 dB dip is none", {{-25.9}, {-20, 0}}, false},
        {"back two hops after the attack", {{-26}, {-20, 2}}, true},
        {"back three hops after it", {{-26}, {-20, 3}}, false},
        {"back to 4 dB under the usual level", {{-30}, {-24, 0}}, true},
        {"further under it", {{-32}, {-25, 0}}, false},
        {"6 dB over the dip's quietest hop", {{-27}, {-30}, {-24, 0}}, true},
        {"less over its quietest", {{-27}, {-29}, {-23.5, 0}}, false},
        // Vibrato swelling by 6 dB swings around the usual level.
        {"a swell is no dip", {{-14}, {-20}, {-14, 0}}, false},
        {"vibrato around the level", {{-17}, {-23}, {-17, 0}, {-23}, {-17, 0}}, false},
    };
    for (const Case& c : cases) {
        TongueDip dip;
        dip.start();
        for (int k = 0; k < 10; ++k)
            ASSERT_FALSE(dip.hear(-20, 1000));
        bool tongued = false;
        for (const Hop& hop : c.after)
            tongued = dip.hear(hop.levelDb, hop.sinceOnset);
        EXPECT_EQ(tongued, c.tongued) << c.name;
    }
}

TEST(TongueDip, TheUsualLevelFollowsTheNote)
{
    TongueDip dip;
    dip.start();
    for (int k = 0; k < 10; ++k)
        dip.hear(-20, 1000);
    // A note that grew louder: once the louder hops are most of those
    // heard, its usual level is theirs and -16 is a dip from it.
    for (int k = 0; k < 11; ++k)
        dip.hear(-10, 1000);
    EXPECT_FALSE(dip.hear(-16, 1000));
    EXPECT_TRUE(dip.hear(-10, 0));
    // A new note forgets the last one's dip.
    dip.start();
    EXPECT_FALSE(dip.hear(-10, 0));
}

} // namespace
} // namespace fm
