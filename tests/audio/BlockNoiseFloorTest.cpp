// The block detector's noise floor: per band, 14 times the least of the
// last 32 blocks' medians, from the blocks that hold no tone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/BlockNoiseFloor.h"
#include "audio/ToneCheck.h"
#include "support/Magnitudes.h"

namespace fm {
namespace {

using test::Magnitudes;

// The search span's bands: 123..174, 175..248, 249..354, 355..505,
// 506..719, 720..1024. One index inside each.
constexpr int kInBand[BlockNoiseFloor::kBands] = {150, 200, 300, 400, 600, 900};

std::vector<double> levels(const BlockNoiseFloor& floor)
{
    std::vector<double> out;
    for (const int i : kInBand)
        out.push_back(floor.level(i));
    return out;
}

TEST(BlockNoiseFloor, LevelPerBandFromTheBlocksMedians)
{
    struct Case {
        const char* name;
        std::vector<Magnitudes> blocks;
        std::vector<double> levels;
    };
    const Case cases[] = {
        {"no block yet", {}, {0, 0, 0, 0, 0, 0}},
        {"a flat block", {Magnitudes(100)}, {1400, 1400, 1400, 1400, 1400, 1400}},
        {"each band at its own level", {Magnitudes(100).fill(249, 354, 1000).fill(720, 1024, 10)},
         {1400, 1400, 14000, 1400, 1400, 140}},
        // A few loud magnitudes (a peak) leave a band's median alone.
        {"the median, not the loudest", {Magnitudes(100).peak(300, 1e6)}, {1400, 1400, 1400, 1400, 1400, 1400}},
        {"the least of the blocks", {Magnitudes(1000), Magnitudes(100), Magnitudes(1000)},
         {1400, 1400, 1400, 1400, 1400, 1400}},
    };
    for (const Case& c : cases) {
        BlockNoiseFloor floor;
        for (const Magnitudes& block : c.blocks)
            floor.follow(block.m);
        EXPECT_EQ(levels(floor), c.levels) << c.name;
    }
}

TEST(BlockNoiseFloor, BandEdgesAndTheSpan)
{
    BlockNoiseFloor floor;
    floor.follow(Magnitudes(100).fill(175, 248, 1000).m);
    const struct {
        int index;
        double level;
    } cases[] = {{-1, 0}, {0, 0}, {122, 0}, {123, 1400}, {174, 1400}, {175, 14000},
                 {248, 14000}, {249, 1400}, {1024, 1400}, {1025, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(floor.level(c.index), c.level) << c.index;
}

TEST(BlockNoiseFloor, AQuietBlockCountsForThirtyTwoBlocks)
{
    BlockNoiseFloor floor;
    floor.follow(Magnitudes(100).m);
    for (int k = 1; k < BlockNoiseFloor::kBlocks; ++k)
        floor.follow(Magnitudes(1000).m);
    EXPECT_EQ(floor.level(300), 1400);
    floor.follow(Magnitudes(1000).m);
    EXPECT_EQ(floor.level(300), 14000);
    floor.reset();
    EXPECT_EQ(floor.level(300), 0);
}

TEST(BlockNoiseFloor, BlocksHoldingAToneAreLeftOut)
{
    ToneCheck tone;
    BlockNoiseFloor floor;
    floor.hear(Magnitudes(1000).m, tone);
    EXPECT_EQ(floor.level(300), 14000);
    // A quiet block with a note in it does not lower the floor...
    floor.hear(Magnitudes(100).peak(300, 100000).m, tone);
    EXPECT_EQ(floor.level(300), 14000);
    // ...a quiet one with only noise's peaks does.
    floor.hear(Magnitudes(100).peak(300, 1000).m, tone);
    EXPECT_EQ(floor.level(300), 1400);
}

// A note has sunk into the noise when the loudest magnitude within two
// indices of its pitch is no louder than the floor there, and the floor
// rises above the squelch.
TEST(BlockNoiseFloor, SwallowsANoteSunkBelowIt)
{
    BlockNoiseFloor floor;
    floor.follow(Magnitudes(1000).m); // level 14000 throughout
    struct Case {
        const char* name;
        Magnitudes block;
        double squelch;
        bool swallowed;
    };
    const Case cases[] = {
        {"at the floor", Magnitudes(1000).set(400, 14000), 5000, true},
        {"just above it", Magnitudes(1000).set(400, 14001), 5000, false},
        {"two indices off", Magnitudes(1000).set(402, 14001), 5000, false},
        {"three indices off", Magnitudes(1000).set(397, 14001), 5000, true},
        {"a floor at the squelch does not count", Magnitudes(1000), 14000, false},
        {"a floor above the squelch does", Magnitudes(1000), 13999, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floor.swallows(c.block.m, 400, c.squelch), c.swallowed) << c.name;
}

} // namespace
} // namespace fm
