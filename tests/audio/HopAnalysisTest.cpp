// What the follower measures of each hop of known sounds: the level after
// the high-pass filter, silence against the squelch and the room's floor,
// and a period only for a window loud enough.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "audio/HopAnalysis.h"
#include "audio/HopNoiseFloor.h"

namespace fm {
namespace {

std::vector<std::int16_t> sine(double hz, double amplitude, int hops)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(hops * HopAnalysis::kHop));
    for (std::size_t n = 0; n < out.size(); ++n)
        out[n] = static_cast<std::int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(n) / HopAnalysis::kRate)));
    return out;
}

struct Listening {
    double squelch = 5000;
    bool toneCheck = true;
    const HopNoiseFloor* floor = nullptr;
    bool sounding = false;
    double a4 = 440; // the pitch standard
};

// The last hop of the sound.
FollowerHop lastHop(const std::vector<std::int16_t>& sound, const Listening& l = {})
{
    HopAnalysis analysis;
    analysis.setPitchStandard(l.a4);
    FollowerHop hop;
    for (const std::int16_t s : sound)
        if (analysis.take(s))
            hop = analysis.measure(l.squelch, l.toneCheck, l.floor, l.sounding);
    return hop;
}

double sineDb(double amplitude) { return 10 * std::log10(amplitude * amplitude / 2); }

TEST(HopAnalysis, ASteadyNote)
{
    const FollowerHop hop = lastHop(sine(440, 1000, 12));
    // The filter takes 0.2 dB off at 440 Hz; a hop holds no whole number
    // of periods.
    EXPECT_NEAR(hop.levelDb, sineDb(1000) - 0.2, 0.3);
    EXPECT_NEAR(hop.windowDb, sineDb(1000) - 0.2, 0.3);
    EXPECT_NEAR(1200 * std::log2(hop.frequency / 440), 0, 3);
    EXPECT_GT(hop.clarity, 0.95);
    EXPECT_TRUE(hop.tone);
    EXPECT_TRUE(hop.held);
    EXPECT_FALSE(hop.silent);
}

// A note's period repeats with a correlation near 1; in noise less well.
TEST(HopAnalysis, HowClearAPeriodStartsOrHoldsANote)
{
    const auto noisy = [](double noiseRms, double amplitude) {
        std::mt19937 random(7);
        std::normal_distribution<double> normal(0, noiseRms);
        auto sound = sine(880, amplitude, 12);
        for (auto& s : sound)
            s = static_cast<std::int16_t>(std::lround(s + normal(random)));
        return sound;
    };
    struct Case {
        const char* name;
        std::vector<std::int16_t> sound;
        bool toneCheck;
        bool tone;
        bool held;
    };
    const Case cases[] = {
        {"a clean note", sine(880, 1000, 12), true, true, true},
        // Clarity about 0.68.
        {"a note in noise 6 dB below", noisy(500, 1000), true, false, true},
        {"the same without the tone check", noisy(500, 1000), false, true, true},
        {"noise alone", noisy(1000, 0), false, false, false},
    };
    for (const Case& c : cases) {
        const FollowerHop hop = lastHop(c.sound, {.toneCheck = c.toneCheck});
        EXPECT_EQ(hop.tone, c.tone) << c.name << ", clarity " << hop.clarity;
        EXPECT_EQ(hop.held, c.held) << c.name << ", clarity " << hop.clarity;
    }
}

TEST(HopAnalysis, HumIsFilteredOut)
{
    // 50 Hz is two octaves below the filter: 24 dB down, give or take
    // the part of a period a window holds.
    const FollowerHop hop = lastHop(sine(50, 1000, 40));
    EXPECT_LT(hop.windowDb, sineDb(1000) - 20);
    EXPECT_FALSE(hop.tone);
}

TEST(HopAnalysis, SilenceAndLoudnessAgainstTheSquelch)
{
    // The squelch of 5000 is a sine of amplitude 9.04.
    EXPECT_NEAR(HopAnalysis::squelchDb(5000), sineDb(5000 / 553.0), 1e-9);
    const struct {
        double amplitude;
        bool silent;
    } cases[] = {{8, true}, {10.5, false}};
    for (const auto& c : cases) {
        const FollowerHop hop = lastHop(sine(1000, c.amplitude, 12));
        EXPECT_EQ(hop.silent, c.silent) << c.amplitude;
        // Too quiet for a period to be looked for at all.
        EXPECT_EQ(hop.frequency > 0, !c.silent) << c.amplitude;
    }
}

TEST(HopAnalysis, TheRoomsFloorSilencesAndHoldsBack)
{
    const auto note = sine(880, 1000, 12);
    const double windowDb = lastHop(note).windowDb;
    const auto floorAt = [](double db) {
        HopNoiseFloor floor;
        for (int k = 0; k < 32; ++k)
            floor.follow(db);
        return floor;
    };
    // 4 dB over the floor: too little to start a note, enough to hold one.
    const HopNoiseFloor near = floorAt(windowDb - 4);
    EXPECT_FALSE(lastHop(note, {.floor = &near}).tone);
    EXPECT_EQ(lastHop(note, {.floor = &near}).frequency, 0);
    EXPECT_TRUE(lastHop(note, {.floor = &near, .sounding = true}).held);
    EXPECT_FALSE(lastHop(note, {.floor = &near}).silent);
    // Below the floor a hop is silence.
    const HopNoiseFloor above = floorAt(windowDb + 1);
    EXPECT_TRUE(lastHop(note, {.floor = &above}).silent);
    // A floor not known yet counts for nothing.
    HopNoiseFloor young;
    young.follow(windowDb + 1);
    EXPECT_FALSE(lastHop(note, {.floor = &young}).silent);
}

// The periods looked for and the range a tone must lie in are the pitch
// standard's: the lowest and highest notes of a recorder built for it,
// played a quarter tone off, are tones, though 440's range misses them.
TEST(HopAnalysis, TheRangeFollowsThePitchStandard)
{
    struct Case {
        const char* name;
        double a4;
        double hz;
        bool toneAt440;
    };
    const auto off = [](double hz, double cents) { return hz * std::pow(2.0, cents / 1200); };
    const Case cases[] = {
        {"F4 at A=400, flat: a period of 143 samples", 400, off(317.48, -45), false},
        {"D#7 at A=480, sharp: a period of 16 samples", 480, off(2715.29, 45), false},
        {"F4 at A=415", 415, 329.39, false},
        {"D#7 at A=415", 415, 2347.59, true},
        {"A4 at A=442", 442, 442, true},
    };
    for (const Case& c : cases) {
        const FollowerHop told = lastHop(sine(c.hz, 1000, 12), {.a4 = c.a4});
        EXPECT_TRUE(told.tone) << c.name << ", clarity " << told.clarity;
        EXPECT_NEAR(1200 * std::log2(told.frequency / c.hz), 0, 5) << c.name;
        EXPECT_EQ(lastHop(sine(c.hz, 1000, 12)).tone, c.toneAt440) << c.name;
    }
}

TEST(HopAnalysis, TheWindowIsHeardAfterFourHops)
{
    HopAnalysis analysis;
    const auto sound = sine(440, 1000, 4);
    int hops = 0;
    for (const std::int16_t s : sound) {
        if (!analysis.take(s))
            continue;
        analysis.measure(5000, true, nullptr, false);
        EXPECT_EQ(analysis.windowHeard(), ++hops == 4) << hops;
    }
    analysis.reset();
    EXPECT_FALSE(analysis.windowHeard());
}

} // namespace
} // namespace fm
