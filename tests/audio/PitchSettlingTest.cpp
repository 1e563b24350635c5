// A new pitch settles: hops in a row within 35 cents of the first, the
// attack no longer swelling, the pitch near a semitone and still; or 12
// hops, whatever they do.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "audio/PitchSettling.h"

namespace fm {
namespace {

// A missing cents value means the hop had no tone; swell and octaveBelow default to 0, which no
// case treats as still swelling or growing below.
struct Hop {
    std::optional<double> cents; // none: no tone
    double swell = 0;
    double octaveBelow = 0;
};

// Only tone, swell and octaveBelow go into the FollowerHop; the cents are passed to agree
// separately, as 0 when there is no tone.
FollowerHop followerHop(const Hop& h)
{
    FollowerHop hop;
    hop.tone = h.cents.has_value();
    hop.swell = h.swell;
    hop.octaveBelow = h.octaveBelow;
    return hop;
}

std::vector<Hop> repeat(Hop hop, int count) { return std::vector<Hop>(static_cast<std::size_t>(count), hop); }

TEST(PitchSettling, WhenHopsAgree)
{
    struct Case {
        const char* name;
        std::vector<Hop> hops;
        int need;
        // For "no tone starts again" ({0}, none, {0}, {0}, need 2), the toneless hop restarts the
        // count, so hops 3 and 4 agree: agreedAt 4 and 2 hops counted.
        int agreedAt;  // the first hop that agreed (from 1), 0 for none
        int hopsAfter; // hops counted after the last
    };
    const Case cases[] = {
        {"two steady hops on a semitone", {{0}, {0}}, 2, 2, 2},
        {"four when four are needed", repeat({300}, 4), 4, 4, 4},
        {"no tone starts again", {{0}, {}, {0}, {0}}, 2, 4, 2},
        {"within 35 cents of the first", {{0}, {35}, {-35}}, 12, 0, 3},
        {"36 cents away starts again", {{0}, {36}}, 12, 0, 1},
        {"30 cents off a semitone is near it", {{30}, {30}}, 2, 2, 2},
        {"31 cents off waits", repeat({31}, 12), 2, 12, 12},
        {"moved 12 cents is still", {{0}, {12}}, 2, 2, 2},
        {"moved 13 is not, until it stays", {{0}, {13}, {13}}, 2, 3, 3},
        {"an attack still swelling waits", {{0}, {0, 2.5}, {0, 2.49}}, 2, 3, 3},
        {"a fundamental growing in below waits", {{0}, {0, 0, 0.011}, {0, 0, 0.01}}, 2, 3, 3},
        {"twelve hops decide", repeat({0, 5}, 12), 2, 12, 12},
    };
    for (const Case& c : cases) {
        PitchSettling settling;
        int agreedAt = 0;
        // agree comes first in the condition, so it is called for every hop even after agreedAt is
        // set; only the first agreeing hop is recorded.
        for (std::size_t k = 0; k < c.hops.size(); ++k)
            if (settling.agree(followerHop(c.hops[k]), c.hops[k].cents.value_or(0), c.need) && agreedAt == 0)
                agreedAt = static_cast<int>(k) + 1;
        EXPECT_EQ(agreedAt, c.agreedAt) << c.name;
        EXPECT_EQ(settling.hops(), c.hopsAfter) << c.name;
    }
}

TEST(PitchSettling, SettlesOnTheUpperOfTheLastTwoPitches)
{
    // {20, 0, 10} settles on 10, the higher of the last two hops, while firstCents stays 20, the
    // run's first hop.
    const std::vector<std::vector<double>> runs = {{0, 10}, {10, 0}, {20, 0, 10}, {5, 5}};
    const double settled[] = {10, 10, 10, 5};
    for (std::size_t r = 0; r < runs.size(); ++r) {
        PitchSettling settling;
        for (const double cents : runs[r])
            settling.agree(followerHop({cents}), cents, 2);
        EXPECT_EQ(settling.settledCents(), settled[r]) << r;
        EXPECT_EQ(settling.firstCents(), runs[r][0]) << r;
    }
}

TEST(PitchSettling, AnAttacksFirstHopsOutOfSilence)
{
    PitchSettling settling;
    // The first kLeastAttackHops - 1 non-silent hops are still the attack; the kLeastAttackHops-th
    // returns true, and so does every later one.
    for (int k = 1; k < PitchSettling::kLeastAttackHops; ++k)
        EXPECT_FALSE(settling.pastAttack(false)) << k;
    EXPECT_TRUE(settling.pastAttack(false));
    EXPECT_TRUE(settling.pastAttack(false));
    // After a silent hop, 465, the loop's kLeastAttackHops - 2 calls and 468 make kLeastAttackHops
    // quiet hops again, so the count restarts from zero.
    EXPECT_FALSE(settling.pastAttack(true)); // silence starts the count again
    EXPECT_FALSE(settling.pastAttack(false));
    for (int k = 2; k < PitchSettling::kLeastAttackHops; ++k)
        settling.pastAttack(false);
    EXPECT_TRUE(settling.pastAttack(false));
    // reset clears the same count as silence does.
    settling.reset();
    EXPECT_FALSE(settling.pastAttack(false));
}

} // namespace
} // namespace fm
