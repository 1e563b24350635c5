// The period of short stretches of known signals: tones across both
// recorders' ranges, detuned, with strong overtones, and noise.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "audio/PeriodEstimate.h"

namespace fm {
namespace {

constexpr double kRate = 44100;
constexpr int kSize = 1024;

double cents(double hz, double reference) { return 1200 * std::log2(hz / reference); }

// Harmonic amplitudes from the fundamental up.
std::vector<float> tone(double hz, std::vector<double> harmonics, double phase = 0.3)
{
    std::vector<float> out(kSize);
    for (int n = 0; n < kSize; ++n) {
        double v = 0;
        for (std::size_t h = 0; h < harmonics.size(); ++h)
            v += harmonics[h] * std::sin(2 * std::numbers::pi * hz * static_cast<double>(h + 1) * n / kRate + phase * (h + 1));
        out[static_cast<std::size_t>(n)] = static_cast<float>(8000 * v);
    }
    return out;
}

TEST(PeriodEstimate, TonesAcrossTheRangeWithinThreeCents)
{
    PeriodEstimate estimate(kSize, 16, 140, kRate);
    struct Case {
        const char* what;
        std::vector<double> harmonics;
    };
    const Case kinds[] = {
        {"sine", {1.0}},
        {"recorder-like", {1.0, 0.35, 0.2}},
        {"second harmonic as strong as the fundamental", {1.0, 1.0, 0.3}},
    };
    // F4 (the alto's lowest) to D#7 (the soprano's highest), and tuned off
    // by up to 45 cents either way.
    for (const Case& kind : kinds) {
        for (const double note : {349.23, 440.0, 622.25, 1046.5, 1567.98, 2093.0, 2489.02}) {
            for (const double detune : {-45.0, 0.0, 45.0}) {
                const double hz = note * std::exp2(detune / 1200);
                const PeriodMeasure m = estimate.measure(tone(hz, kind.harmonics));
                EXPECT_NEAR(cents(m.frequency, hz), 0, 3) << kind.what << " " << hz;
                EXPECT_GT(m.clarity, 0.95) << kind.what << " " << hz;
                EXPECT_LT(m.octaveBelow, 0.01) << kind.what << " " << hz;
            }
        }
    }
}

// Tones a little above the shortest period looked for: the highest point
// in range may stand at its end, below a higher neighbour outside it. The
// period found is then one in range, never a parabola's vertex far off (a
// negative period, once, read outside the correlation's table).
TEST(PeriodEstimate, TonesJustAboveTheRangeGiveAPeriodInIt)
{
    PeriodEstimate estimate(kSize, 16, 140, kRate);
    for (double hz = kRate / 17.0; hz < kRate / 12.0; hz *= std::exp2(1.0 / 96)) {
        for (const double phase : {0.0, 0.7, 1.9}) {
            const PeriodMeasure m = estimate.measure(tone(hz, {1.0, 0.4, 0.2}, phase));
            if (m.frequency == 0)
                continue;
            EXPECT_GE(m.frequency, kRate / 141.0) << hz << " Hz";
            EXPECT_LE(m.frequency, kRate / 15.0) << hz << " Hz";
        }
    }
}

TEST(PeriodEstimate, WhatIsNoTone)
{
    PeriodEstimate estimate(kSize, 16, 140, kRate);
    EXPECT_EQ(estimate.measure(std::vector<float>(kSize, 0.0F)).frequency, 0);
    // White noise repeats at no period.
    std::mt19937 random(7);
    std::normal_distribution<double> normal(0, 3000);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<float> noise(kSize);
        for (auto& s : noise)
            s = static_cast<float>(normal(random));
        EXPECT_LT(estimate.measure(noise).clarity, 0.5) << trial;
    }
}

TEST(PeriodEstimate, AFundamentalGrowingInBelowShows)
{
    PeriodEstimate estimate(kSize, 16, 140, kRate);
    // An attack that sounds its octave first: the period found is the
    // octave's, and it repeats better at twice that.
    auto attack = tone(349.23, {0.25, 1.0});
    const PeriodMeasure m = estimate.measure(attack);
    EXPECT_NEAR(cents(m.frequency, 698.46), 0, 10);
    EXPECT_GT(m.octaveBelow, 0.01);
}

} // namespace
} // namespace fm
