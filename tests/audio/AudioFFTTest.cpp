// The block transform: bit reversal, the weighting tables, the prepared
// input and the transform itself against a plain DFT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "audio/AudioFFT.h"

namespace fm {
namespace {

std::vector<double> transform(const std::vector<std::int16_t>& input)
{
    AudioFFT fft;
    fft.BuildBitReverseTable();
    std::vector<double> real(kFftSize, -7.0);
    fft.FFT(input, real);
    return real;
}

TEST(AudioFFT, ReverseBits)
{
    struct Case {
        std::uint32_t value;
        std::uint8_t bits;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, 14, 0},         {1, 14, 8192},     {3, 14, 12288}, {16383, 14, 16383},
        {8192, 14, 1},      {0b110, 3, 0b011}, // only the lowest `bits` count:
        {0b10110, 3, 0b011}, {0xFFFFFFFF, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReverseBits(c.value, c.bits), c.expected) << c.value << " over " << int(c.bits) << " bits";
}

TEST(AudioFFT, WindowTables)
{
    const auto practice = practiceWindowTable();
    const auto dialog = dialogWindowTable();
    ASSERT_EQ(practice.size(), 8196U); // entries 1..8195
    ASSERT_EQ(dialog.size(), 16385U);  // entries 1..16384
    struct Case {
        const std::vector<float>* table;
        std::size_t entry;
        double expected;
        double tolerance;
    };
    const Case cases[] = {
        {&practice, 2, 0.00000063, 0.000000005},
        {&practice, 4096, 1.0799994, 0.0000002},
        {&practice, 4098, 1.08, 0.0000002}, // top of the bell
        {&dialog, 4096, 0.5399993, 0.0000002},
        {&dialog, 8192, 1.08, 0.0000002},
    };
    for (const Case& c : cases)
        EXPECT_NEAR((*c.table)[c.entry], c.expected, c.tolerance) << "entry " << c.entry;
    // The used half of the practice bell only rises.
    for (std::size_t k = 4; k <= 4096; k += 2)
        EXPECT_GT(practice[k], practice[k - 2]) << k;
}

TEST(AudioFFT, PrepareTakesOddSamplesWithEvenWeightsAndRoundsHalvesToEven)
{
    std::vector<std::int16_t> block(kBlockSamples);
    for (int n = 0; n < kBlockSamples; ++n)
        block[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(n % 2 == 1 ? (n + 1) / 2 : -1);
    // Weights 0.5 on even entries make every odd/2 product a half.
    std::vector<float> table(8196, 99.0F);
    for (std::size_t k = 2; k <= 4096; k += 2)
        table[k] = 0.5F;
    std::vector<std::int16_t> input(kFftSize, 123);
    prepareInput(block, table, input);

    EXPECT_EQ(input[0], 0);
    for (int i = 1; i <= 2048; ++i) {
        // sample(2i - 1) = i, halved: i/2 rounded half to even.
        const int expected = static_cast<int>(std::nearbyint(i / 2.0));
        ASSERT_EQ(input[static_cast<std::size_t>(i)], expected) << i;
    }
    EXPECT_EQ(input[1], 0);  // 0.5 -> 0
    EXPECT_EQ(input[3], 2);  // 1.5 -> 2
    EXPECT_EQ(input[5], 2);  // 2.5 -> 2
    for (std::size_t i = 2049; i < input.size(); ++i)
        ASSERT_EQ(input[i], 0) << i;
}

TEST(AudioFFT, LoudWeightedSamplesSaturateInsteadOfWrapping)
{
    const auto table = practiceWindowTable();
    for (const std::int16_t level : {std::int16_t{32767}, std::int16_t{-32768}, std::int16_t{31000}}) {
        const std::vector<std::int16_t> block(kBlockSamples, level);
        std::vector<std::int16_t> input(kFftSize);
        prepareInput(block, table, input);
        // Near the top of the bell the weight is 1.08: the product is out of range.
        const std::int16_t held = level > 0 ? std::int16_t{32767} : std::int16_t{-32768};
        EXPECT_EQ(input[2048], held) << level;
        EXPECT_EQ(input[2000], held) << level;
        // Small weights are rounded, not held.
        EXPECT_EQ(input[1], 0) << level;
        EXPECT_EQ(input[1024], std::nearbyint(level * double{table[2048]})) << level;
        // Never a sign flip anywhere.
        for (int i = 1; i <= 2048; ++i)
            ASSERT_GE(input[static_cast<std::size_t>(i)] * level, 0) << i;
    }
}

TEST(AudioFFT, ZeroInputGivesZeroSpectrum)
{
    const auto real = transform(std::vector<std::int16_t>(kFftSize, 0));
    for (std::size_t k = 0; k < real.size(); ++k)
        ASSERT_EQ(real[k], 0.0) << k;
}

TEST(AudioFFT, UnitAtIndexOneGivesACosine)
{
    std::vector<std::int16_t> input(kFftSize, 0);
    input[1] = 1;
    const auto real = transform(input);
    EXPECT_NEAR(real[0], 1.0, 1e-12);
    EXPECT_NEAR(real[4096], 0.0, 1e-9);
    EXPECT_NEAR(real[8192], -1.0, 1e-9);
    for (std::size_t k = 0; k < real.size(); ++k)
        ASSERT_NEAR(real[k], std::cos(2 * std::numbers::pi * static_cast<double>(k) / kFftSize), 1e-9) << k;
}

TEST(AudioFFT, MatchesAPlainDft)
{
    // Full-range random input over every position, so a wrong reordering
    // or a wrong twiddle anywhere shows.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<std::int16_t> input(kFftSize);
    for (auto& x : input)
        x = static_cast<std::int16_t>(sample(random));
    const auto real = transform(input);

    std::vector<double> cosine(kFftSize);
    for (std::size_t m = 0; m < cosine.size(); ++m)
        cosine[m] = std::cos(2 * std::numbers::pi * static_cast<double>(m) / kFftSize);
    // Expected size of a bin for random input: sigma x sqrt(N / 2).
    const double scale = 18918.0 * std::sqrt(kFftSize / 2.0);
    std::uniform_int_distribution<int> bin(0, kFftSize - 1);
    std::vector<int> bins{0, 1, 2, 4096, 8191, 8192, 8193, 16383};
    while (bins.size() < 300)
        bins.push_back(bin(random));
    double worst = 0;
    for (const int k : bins) {
        long double sum = 0;
        for (std::size_t n = 0; n < input.size(); ++n)
            sum += input[n] * static_cast<long double>(cosine[(n * static_cast<std::size_t>(k)) % kFftSize]);
        worst = std::max(worst, std::abs(real[static_cast<std::size_t>(k)] - static_cast<double>(sum)) / scale);
    }
    EXPECT_LT(worst, 1e-10);
    RecordProperty("worst_relative_error", std::to_string(worst));
}

TEST(AudioFFT, SineOnABinPeaksAtItsEvenBin)
{
    const auto table = practiceWindowTable();
    for (const int index : {123, 164, 500, 1024, 1500}) {
        const double hz = index * 44100.0 / kFftSize;
        std::vector<std::int16_t> block(kBlockSamples);
        for (int n = 0; n < kBlockSamples; ++n)
            block[static_cast<std::size_t>(n)] =
                static_cast<std::int16_t>(std::lround(20000 * std::cos(2 * std::numbers::pi * hz * (n + 1) / 44100)));
        std::vector<std::int16_t> input(kFftSize);
        prepareInput(block, table, input);
        const auto real = transform(input);
        std::size_t loudest = 0;
        for (std::size_t k = 2; k < real.size() / 2; k += 2)
            if (std::abs(real[k]) > std::abs(real[loudest]))
                loudest = k;
        EXPECT_EQ(loudest, static_cast<std::size_t>(2 * index)) << hz << " Hz";
    }
}

} // namespace
} // namespace fm
