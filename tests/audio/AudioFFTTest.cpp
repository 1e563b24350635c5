// The block transform: the weighting tables, the prepared input and the
// transform itself against a plain DFT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "audio/AudioFFT.h"

namespace fm {
namespace {

// Bins 0 through kTransformSize / 2 inclusive, the half of a real input's spectrum that is not
// mirrored: with a size of 8192 that is 4097 bins.
constexpr int kBins = kTransformSize / 2 + 1;

// real(k) for k = 0..4096.
std::vector<double> transform(const std::vector<std::int16_t>& input)
{
    // A fresh AudioFFT on each call, so the spectrum comes from this input alone and no earlier
    // transform can leave anything behind.
    AudioFFT fft;
    fft.transform(input);
    std::vector<double> real(kBins);
    for (int k = 0; k < kBins; ++k)
        real[static_cast<std::size_t>(k)] = fft.real(k);
    return real;
}

// cos(2 pi m / 8192) for m = 0..8191, to index with n k mod 8192.
std::vector<long double> cosineTable()
{
    // The callers index this table with n k mod 8192, which is exact. That, with long double,
    // keeps the reference sums free of the error that cos of large arguments or summed angles
    // would add.
    std::vector<long double> cosine(kTransformSize);
    for (std::size_t m = 0; m < cosine.size(); ++m)
        cosine[m] = std::cos(2 * std::numbers::pi_v<long double> * static_cast<long double>(m) / kTransformSize);
    return cosine;
}

TEST(AudioFFT, WindowTables)
{
    const auto practice = practiceWindowTable();
    const auto dialog = dialogWindowTable();
    // Index 0 lies outside the listed entries, so entry k sits at index k.
    ASSERT_EQ(practice.size(), 8196U); // entries 1..8195
    ASSERT_EQ(dialog.size(), 16385U);  // entries 1..16384
    struct Case {
        const std::vector<float>* table;
        std::size_t entry;
        double expected;
        double tolerance;
    };
    // The tolerances are close to float's resolution near 1, about 1.2e-7, so the cases test the
    // bell's shape and not the rounding of its stored values.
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
    // Sample 2i - 1 holds i, so input entry i has a known odd sample behind it. The even samples
    // hold -1 and must not reach the input.
    for (int n = 0; n < kBlockSamples; ++n)
        block[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(n % 2 == 1 ? (n + 1) / 2 : -1);
    // Weights 0.5 on even entries make every odd/2 product a half.
    std::vector<float> table(8196, 99.0F);
    for (std::size_t k = 2; k <= 4096; k += 2)
        table[k] = 0.5F;
    // The input starts at 123, so the checks on entry 0 and on entries past 2048 show that
    // prepareInput writes zeros there rather than leaving the old values.
    std::vector<std::int16_t> input(kFftSize, 123);
    prepareInput(block, table, input);

    EXPECT_EQ(input[0], 0);
    // Each input entry i from 1 to 2048 is one odd sample times a weight of 0.5. std::nearbyint
    // rounds halves to even under the default rounding mode: i = 3 gives 1.5, then 2, and i = 5
    // gives 2.5, then 2.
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

TEST(AudioFFT, NegativeHalvesRoundToEvenToo)
{
    std::vector<std::int16_t> block(kBlockSamples);
    for (int n = 0; n < kBlockSamples; ++n)
        block[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(n % 2 == 1 ? -(n + 1) / 2 : 7);
    std::vector<float> table(8196, 99.0F);
    for (std::size_t k = 2; k <= 4096; k += 2)
        table[k] = 0.5F;
    std::vector<std::int16_t> input(kFftSize);
    prepareInput(block, table, input);
    EXPECT_EQ(input[1], 0);  // -0.5 -> 0
    EXPECT_EQ(input[3], -2); // -1.5 -> -2
    EXPECT_EQ(input[5], -2); // -2.5 -> -2
    EXPECT_EQ(input[7], -4); // -3.5 -> -4
    for (int i = 1; i <= 2048; ++i)
        ASSERT_EQ(input[static_cast<std::size_t>(i)], static_cast<int>(std::nearbyint(-i / 2.0))) << i;
}

TEST(AudioFFT, LoudWeightedSamplesSaturateInsteadOfWrapping)
{
    // The real practice table. Its weights reach 1.08, so a full-scale sample times the top weight
    // leaves the int16 range: 31000 × 1.08 = 33480.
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
        // Input 1024 uses entry 2048, the same input i to entry 2i pairing as above. The product
        // here stays in range, so it is rounded, not clamped.
        EXPECT_EQ(input[1024], std::nearbyint(level * double{table[2048]})) << level;
        // Never a sign flip anywhere.
        for (int i = 1; i <= 2048; ++i)
            ASSERT_GE(input[static_cast<std::size_t>(i)] * level, 0) << i;
    }
}

TEST(AudioFFT, ZeroInputGivesZeroSpectrum)
{
    // The expected values are exactly zero: with an all-zero input no rounding can add anything.
    const auto real = transform(std::vector<std::int16_t>(kFftSize, 0));
    for (std::size_t k = 0; k < real.size(); ++k)
        ASSERT_EQ(real[k], 0.0) << k;
}

TEST(AudioFFT, UnitAtIndexOneGivesACosine)
{
    std::vector<std::int16_t> input(kFftSize, 0);
    // A lone 1 at n = 1 reduces each bin's sum to the single term cos(2 pi k / 8192). That is 1 at
    // k = 0, 0 at k = 2048 (a quarter turn) and -1 at k = 4096.
    input[1] = 1;
    const auto real = transform(input);
    EXPECT_NEAR(real[0], 1.0, 1e-12);
    EXPECT_NEAR(real[2048], 0.0, 1e-9);
    EXPECT_NEAR(real[4096], -1.0, 1e-9);
    for (std::size_t k = 0; k < real.size(); ++k)
        ASSERT_NEAR(real[k], std::cos(2 * std::numbers::pi * static_cast<double>(k) / kTransformSize), 1e-9) << k;
}

TEST(AudioFFT, MatchesAPlainDft)
{
    // Full-range random input over every transformed position, so a wrong
    // ordering or a wrong twiddle anywhere shows.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    // Only the first kTransformSize entries are filled, and the rest stay zero. The fixed seed
    // makes a failure repeat.
    std::vector<std::int16_t> input(kFftSize, 0);
    for (std::size_t n = 0; n < static_cast<std::size_t>(kTransformSize); ++n)
        input[n] = static_cast<std::int16_t>(sample(random));
    const auto real = transform(input);

    const auto cosine = cosineTable();
    // Expected size of a bin for random input: sigma x sqrt(N / 2).
    const double scale = 18918.0 * std::sqrt(kTransformSize / 2.0);
    std::uniform_int_distribution<int> bin(0, kBins - 1);
    // The edge bins are always checked, and random bins follow up to 300 in all. Summing all 4097
    // bins over 8192 terms each would take about 33 million multiplications.
    std::vector<int> bins{0, 1, 2, 2048, 4095, 4096};
    while (bins.size() < 300)
        bins.push_back(bin(random));
    double worst = 0;
    for (const int k : bins) {
        long double sum = 0;
        for (std::size_t n = 0; n < static_cast<std::size_t>(kTransformSize); ++n)
            sum += input[n] * cosine[(n * static_cast<std::size_t>(k)) % kTransformSize];
        worst = std::max(worst, std::abs(real[static_cast<std::size_t>(k)] - static_cast<double>(sum)) / scale);
    }
    EXPECT_LT(worst, 1e-10);
    // Reports the worst error alongside the pass or fail, so accuracy can be watched over runs.
    RecordProperty("worst_relative_error", std::to_string(worst));
}

// What the detector reads: |real(i)| for i = 1..2048 of a prepared block,
// against a direct sum over the entries prepareInput fills.
TEST(AudioFFT, MagnitudesOfPreparedBlocksMatchADirectSum)
{
    // Harmonic h gets amplitude a_h at h times hz. Values are rounded to int16, as a captured
    // block would be.
    const auto tone = [](std::initializer_list<double> amplitudes, double hz) {
        std::vector<std::int16_t> block(kBlockSamples);
        for (int n = 0; n < kBlockSamples; ++n) {
            double v = 0;
            int harmonic = 1;
            for (const double a : amplitudes)
                v += a * std::sin(2 * std::numbers::pi * hz * harmonic++ * n / 44100);
            block[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(std::lround(v));
        }
        return block;
    };
    std::mt19937 random(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<std::int16_t> noise(kBlockSamples);
    for (auto& x : noise)
        x = static_cast<std::int16_t>(sample(random));
    std::vector<std::int16_t> impulse(kBlockSamples, 0);
    // The impulse is on an odd sample, 1555, so prepareInput takes it into input entry 778. On an
    // even sample it would be dropped.
    impulse[2 * 777 + 1] = 30000;

    struct Case {
        const char* name;
        std::vector<std::int16_t> block;
    };
    const Case cases[] = {
        {"silence", std::vector<std::int16_t>(kBlockSamples, 0)},
        {"sine A5", tone({20000}, 880)},
        {"recorder-like C6", tone({9000, 2250, 1000, 560}, 1046.5)},
        {"full-scale noise", noise},
        {"impulse", impulse},
    };
    const auto table = practiceWindowTable();
    const auto cosine = cosineTable();
    AudioFFT fft; // one object for every case: nothing may stay behind from the last block
    for (const Case& c : cases) {
        std::vector<std::int16_t> input(kFftSize);
        prepareInput(c.block, table, input);
        fft.transform(input);
        // Filled with -1 so the check on entry 0 shows that magnitudes writes from index 1 on and
        // leaves entry 0 alone.
        std::vector<double> magnitude(2049, -1.0);
        fft.magnitudes(magnitude);
        EXPECT_EQ(magnitude[0], -1.0) << c.name;

        // Summing only the non-zero entries gives the same cosine sums with far fewer terms, since
        // zero entries add nothing.
        std::vector<std::size_t> filled;
        for (std::size_t n = 0; n < input.size(); ++n)
            if (input[n] != 0)
                filled.push_back(n);
        std::vector<double> expected(magnitude.size(), 0.0);
        double largest = 0;
        for (std::size_t i = 1; i < expected.size(); ++i) {
            long double sum = 0;
            for (const std::size_t n : filled)
                sum += input[n] * cosine[(n * i) % kTransformSize];
            expected[i] = static_cast<double>(std::abs(sum));
            largest = std::max(largest, expected[i]);
        }
        double worst = 0;
        for (std::size_t i = 1; i < expected.size(); ++i)
            worst = std::max(worst, std::abs(magnitude[i] - expected[i]));
        // Silence has largest 0, so its error must be exactly 0 rather than divided by zero.
        if (largest == 0)
            EXPECT_EQ(worst, 0.0) << c.name;
        else
            EXPECT_LE(worst / largest, 1e-9) << c.name;
    }
}

TEST(AudioFFT, MagnitudesFillOnlyTheGivenEntries)
{
    std::vector<std::int16_t> input(kFftSize, 0);
    // A lone value at n = 0 adds -1000 × cos(0) to every bin. Every real part is therefore -1000
    // and every magnitude 1000.
    input[0] = -1000; // every bin -1000
    AudioFFT fft;
    fft.transform(input);
    // Microphone Setup asks for 1..1024 and counts on the rest staying as they are.
    std::vector<double> magnitude(2049, -1.0);
    // magnitudes gets a span of 1025 entries. It fills indices 1 to 1024 and must write nothing
    // past the span's end.
    fft.magnitudes(std::span<double>(magnitude).first(1025));
    EXPECT_EQ(magnitude[0], -1.0);
    for (std::size_t i = 1; i <= 1024; ++i)
        ASSERT_EQ(magnitude[i], 1000.0) << i;
    for (std::size_t i = 1025; i < magnitude.size(); ++i)
        ASSERT_EQ(magnitude[i], -1.0) << i;
}

TEST(AudioFFT, CopiesKeepTheirOwnBuffers)
{
    std::vector<std::int16_t> input(kFftSize, 0);
    // The spectrum of a lone value at n = 0 is flat, so real(3) reads back that value.
    input[0] = 5;
    AudioFFT first;
    first.transform(input);
    AudioFFT second(first);
    EXPECT_EQ(second.real(3), 5.0);
    input[0] = 9;
    // Transforming 9 into the copy must leave the original at 5. The copy holds its own results,
    // not a shared buffer, and assignment brings the 9 across.
    second.transform(input);
    EXPECT_EQ(first.real(3), 5.0);
    first = second;
    EXPECT_EQ(first.real(3), 9.0);
}

TEST(AudioFFT, SineOnABinPeaksAtItsIndex)
{
    const auto table = practiceWindowTable();
    for (const int index : {123, 164, 500, 1024, 1500}) {
        // The frequency that should put the largest real part at bin index. The loop below starts
        // from bin 0 and keeps the bin with the largest absolute value.
        const double hz = index * 44100.0 / kFftSize;
        std::vector<std::int16_t> block(kBlockSamples);
        for (int n = 0; n < kBlockSamples; ++n)
            block[static_cast<std::size_t>(n)] =
                static_cast<std::int16_t>(std::lround(20000 * std::cos(2 * std::numbers::pi * hz * (n + 1) / 44100)));
        std::vector<std::int16_t> input(kFftSize);
        prepareInput(block, table, input);
        const auto real = transform(input);
        std::size_t loudest = 0;
        for (std::size_t k = 1; k < real.size(); ++k)
            if (std::abs(real[k]) > std::abs(real[loudest]))
                loudest = k;
        EXPECT_EQ(loudest, static_cast<std::size_t>(index)) << hz << " Hz";
    }
}

} // namespace
} // namespace fm
