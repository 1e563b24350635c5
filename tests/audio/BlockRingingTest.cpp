// The block detector's ringing rule: after a note is reported at 500 (its
// strongest 40000, last heard at 510), a first peak near its pitch and
// under a quarter of its strength within four blocks is that note ringing.
#include <gtest/gtest.h>

#include <vector>

#include "audio/BlockRinging.h"

namespace fm {
namespace {

struct Block {
    double peak = 0; // 0: no first peak
    double strength = 5000;
    bool noise = false;
    bool byLastPeak = false;
};

TEST(BlockRinging, WhichFirstPeaksAreTheNoteRingingOn)
{
    struct Case {
        const char* name;
        std::vector<Block> blocks;
        std::vector<bool> rings; // per block
    };
    const Block empty{};
    const Block noise{.noise = true};
    const Case cases[] = {
        {"its pitch, weaker", {{500}}, {true}},
        {"a quarter of its strength is a new note", {{500, 10000}}, {false}},
        {"just under a quarter", {{500, 9999}}, {true}},
        {"3 % above is a new note", {{515}}, {false}},
        {"just under 3 % above", {{514}}, {true}},
        {"3 % below is a new note", {{485}}, {false}},
        {"just under 3 % below", {{486}}, {true}},
        {"near where it was last heard", {{523, 5000, false, true}}, {true}},
        {"...only when that counts", {{523, 5000, false, false}}, {false}},
        {"ringing goes on", {{500}, empty, {500}}, {true, false, true}},
        {"a new note ends it", {{300}, {500}}, {false, false}},
        {"in the fourth block", {empty, empty, empty, {500}}, {false, false, false, true}},
        {"not in the fifth", {empty, empty, empty, empty, {500}}, {false, false, false, false, false}},
        // Noise hides the ringing, and does not count.
        {"after noise", {noise, noise, noise, noise, empty, empty, empty, {500}},
         {false, false, false, false, false, false, false, true}},
        {"a peak in noise is not looked at", {{300, 5000, true}, {500}}, {false, true}},
    };
    for (const Case& c : cases) {
        BlockRinging ringing;
        ringing.noteReported(500, 40000, 510);
        std::vector<bool> rings;
        for (const Block& b : c.blocks)
            rings.push_back(ringing.ringsOn(b.noise, b.peak, b.strength, b.byLastPeak));
        EXPECT_EQ(rings, c.rings) << c.name;
    }
}

TEST(BlockRinging, NothingRingsBeforeAReportOrAfterAReset)
{
    BlockRinging ringing;
    EXPECT_FALSE(ringing.ringing());
    EXPECT_FALSE(ringing.ringsOn(false, 500, 1, true));
    ringing.noteReported(500, 40000, 500);
    EXPECT_TRUE(ringing.ringing());
    ringing.reset();
    EXPECT_FALSE(ringing.ringsOn(false, 500, 1, true));
}

} // namespace
} // namespace fm
