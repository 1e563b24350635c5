// The overtone rule: a tone above a peak passed over as no tone may be the
// overtone of a fundamental still forming there.
#include <gtest/gtest.h>

#include <vector>

#include "audio/OvertoneRule.h"
#include "support/Magnitudes.h"

namespace fm {
namespace {

TEST(OvertoneRule, WholeMultiplesWithinAQuarterTone)
{
    const struct {
        int index;
        int fundamental;
        bool overtone;
    } cases[] = {
        {200, 100, true},  {300, 100, true},  {800, 100, true},  {100, 100, false}, // the note itself is none
        {150, 100, false}, {250, 100, false}, {205, 100, true},  {195, 100, true},
        {206, 100, false}, {194, 100, false}, // 3 % off
        {1000, 123, true}, {60, 100, false},  // below it
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOvertone(c.index, c.fundamental), c.overtone) << c.index << " over " << c.fundamental;
}

TEST(OvertoneRule, AFundamentalBelowHoldsTheToneBack)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> passedOver; // index and magnitude
        bool held;
    };
    // The tone: 10000 at 400.
    const Case cases[] = {
        {"nothing passed over", {}, false},
        {"a stronger peak below", {{150, 10001}}, true},
        {"an equal one is not", {{150, 10000}}, false},
        {"a weaker one off the multiples", {{150, 9000}}, false},
        {"an octave below at a tenth", {{200, 1000}}, true},
        {"just under a tenth", {{200, 999}}, false},
        {"a twelfth below", {{133, 2000}}, true},
        {"any one of them", {{150, 500}, {200, 2000}}, true},
    };
    for (const Case& c : cases) {
        test::Magnitudes magnitudes;
        magnitudes.set(400, 10000);
        std::vector<int> below;
        for (const auto& [index, value] : c.passedOver) {
            magnitudes.set(index, value);
            below.push_back(index);
        }
        EXPECT_EQ(fundamentalMayBeBelow(magnitudes.m, 400, below), c.held) << c.name;
    }
}

} // namespace
} // namespace fm
