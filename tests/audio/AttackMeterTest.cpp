// Attacks from the hops' levels: the rise over the quietest of the last
// three hops (an onset from 6 dB), the swell over the hop before last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AttackMeter.h"

namespace fm {
namespace {

struct Heard {
    double rise;
    double swell;
    bool onset;
    bool operator==(const Heard&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h)
{
    return out << "{" << h.rise << ", " << h.swell << (h.onset ? ", onset}" : "}");
}

TEST(AttackMeter, RiseSwellAndOnset)
{
    struct Case {
        const char* name;
        std::vector<double> levels;
        Heard last; // what the last hop heard
    };
    const Case cases[] = {
        {"the first hop has nothing to rise over", {-10}, {0, 0, false}},
        {"6 dB over the hop before is an attack", {-40, -34}, {6, 6, true}},
        {"just under 6 dB is none", {-40, -34.5}, {5.5, 5.5, false}},
        {"over the quietest of the last three", {-40, -30, -31, -30, -28}, {3, 3, false}},
        {"three hops back counts", {-40, -30, -30, -34}, {6, -4, true}},
        {"four hops back does not", {-40, -34, -30, -30, -30}, {4, 0, false}},
        {"a fall is no rise", {-30, -40}, {0, -10, false}},
        {"the swell is over the hop before last", {-40, -38, -36}, {4, 4, false}},
    };
    for (const Case& c : cases) {
        AttackMeter meter;
        FollowerHop hop;
        for (const double level : c.levels) {
            hop = {};
            hop.levelDb = level;
            meter.hear(hop);
        }
        EXPECT_EQ((Heard{hop.rise, hop.swell, hop.onset}), c.last) << c.name;
    }
}

TEST(AttackMeter, HopsSinceTheLastOnset)
{
    AttackMeter meter;
    const auto hear = [&meter](double level) {
        FollowerHop hop;
        hop.levelDb = level;
        meter.hear(hop);
        return meter.sinceOnset();
    };
    EXPECT_EQ(hear(-40), 1000); // none yet
    // The jump stays within the last three hops for three hops.
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(hear(-30), 0) << k;
    EXPECT_EQ(hear(-30), 1);
    EXPECT_EQ(hear(-30), 2);
    meter.reset();
    EXPECT_EQ(meter.sinceOnset(), 1000);
    EXPECT_EQ(hear(-10), 1000); // nothing to rise over after a reset
}

} // namespace
} // namespace fm
