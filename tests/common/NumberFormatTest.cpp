/*
 * Tests the number-to-text and rounding helpers behind the program's displayed numbers. Each
 * format has a parameterised table of value and text pairs. Single tests cover what a table row
 * cannot show: floating-point noise from the drill timer, a 91-digit whole number, and a sweep of
 * 40001 values on the decimal grid.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "common/NumberFormat.h"

namespace fm {
namespace {

struct TextCase {
    double value;
    const char* expected;
};

// Lets GoogleTest show both the value and the expected text of a failing row.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.value << " -> \"" << c.expected << '"';
}

// ---- plain rendering -------------------------------------------------------

class PlainTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlainTest, RendersShortestFormWithSignPlace)
{
    EXPECT_EQ(plain(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, PlainTest,
    ::testing::Values(
        TextCase{3, " 3"},
        TextCase{-2, "-2"},
        TextCase{0, " 0"},
        TextCase{-0.0, " 0"},
        TextCase{2.5, " 2.5"},
        TextCase{-2.5, "-2.5"},
        TextCase{0.5, " .5"},
        TextCase{-0.5, "-.5"},
        TextCase{100, " 100"},          // trailing zeros of a whole number stay
        TextCase{1000000, " 1000000"},
        TextCase{123456.25, " 123456.25"},
        TextCase{0.05, " .05"},
        TextCase{1.0 / 3.0, " .333333333333333"}, // 15 significant digits
        TextCase{0.1 + 0.2, " .3"},
        TextCase{32767, " 32767"},
        TextCase{-32768, "-32768"}));

TEST(Plain, DrillSecondsArithmeticNoiseDisappears)
{
    // 100 s drill: remaining seconds (100/60 - 1) * 60 is 40.000000000000007.
    const double seconds = (100.0 / 60.0 - integerPart(100.0 / 60.0)) * 60.0;
    // Guards the premise: if the arithmetic came out exactly 40, the test would prove nothing.
    ASSERT_NE(seconds, 40.0);
    EXPECT_EQ(plain(seconds), " 40");
    EXPECT_EQ(formatWhole(seconds), "40");
}

// ---- "#0" --------------------------------------------------------------------

class FormatWholeTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatWholeTest, WholeNumberHalvesAwayFromZero)
{
    EXPECT_EQ(formatWhole(GetParam().value), GetParam().expected);
}

// Halves round away from zero, unlike roundHalfEven: 0.5 gives 1 and -2.5 gives -3; a result of
// zero never carries a sign.
INSTANTIATE_TEST_SUITE_P(Numbers, FormatWholeTest,
    ::testing::Values(
        TextCase{0, "0"},
        TextCase{0.4, "0"},
        TextCase{-0.4, "0"}, // no "-0"
        TextCase{0.5, "1"},
        TextCase{2.5, "3"},
        TextCase{3.5, "4"},
        TextCase{-2.5, "-3"},
        TextCase{5, "5"},
        TextCase{59.49, "59"},
        TextCase{300, "300"}));

TEST(FormatWhole, HugeValueKeepsAllDigits)
{
    // 2^300 has 91 decimal digits.
    const std::string text = formatWhole(std::ldexp(1.0, 300));
    EXPECT_EQ(text.size(), 91u);
    EXPECT_EQ(text.substr(0, 10), "2037035976");
    EXPECT_EQ(text.substr(text.size() - 6), "397376");
}

// ---- ".#0" -------------------------------------------------------------------

class FormatTwoDecimalsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatTwoDecimalsTest, ExactlyTwoDecimalsNoLeadingZero)
{
    EXPECT_EQ(formatTwoDecimals(GetParam().value), GetParam().expected);
}

// 0.125 and -0.125 are exact binary halves and go away from zero; 0.999 carries into the whole
// part; values rounding to zero print without a sign.
INSTANTIATE_TEST_SUITE_P(Numbers, FormatTwoDecimalsTest,
    ::testing::Values(
        TextCase{0.64, ".64"},
        TextCase{1.57, "1.57"},
        TextCase{0, ".00"},
        TextCase{0.05, ".05"},
        TextCase{0.5, ".50"},
        TextCase{0.004, ".00"},
        TextCase{-0.004, ".00"}, // rounds to zero: no sign
        TextCase{0.125, ".13"},  // exact binary half goes away from zero
        TextCase{-0.125, "-.13"},
        TextCase{0.999, "1.00"}, // carry into the whole part
        TextCase{3, "3.00"},
        TextCase{12.345678, "12.35"},
        TextCase{300.0 / 7.0, "42.86"}));

// ---- "#.0" -------------------------------------------------------------------

class FormatOneDecimalTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatOneDecimalTest, ExactlyOneDecimalNoLeadingZero)
{
    EXPECT_EQ(formatOneDecimal(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, FormatOneDecimalTest,
    ::testing::Values(
        TextCase{0.5, ".5"},
        TextCase{1.5, "1.5"},
        TextCase{2, "2.0"},
        TextCase{10, "10.0"},
        TextCase{0, ".0"},
        TextCase{0.25, ".3"}, // exact binary half goes away from zero
        TextCase{1.25, "1.3"},
        TextCase{-1.25, "-1.3"},
        TextCase{0.96, "1.0"}));

// ---- roundHalfEven -----------------------------------------------------------

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

void PrintTo(const RoundCase& c, std::ostream* os)
{
    *os << c.value << " at " << c.decimals << " -> " << c.expected;
}

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, HalvesGoToEvenNeighbour)
{
    // EXPECT_DOUBLE_EQ allows a few ulps; the grid test below demands exact equality.
    EXPECT_DOUBLE_EQ(roundHalfEven(GetParam().value, GetParam().decimals), GetParam().expected);
}

// True ties go to the even neighbour at the given decimal, so 12.5 gives 12 and 37.5 gives 38;
// 0.35 and 2.675 are not ties in binary and round down.
INSTANTIATE_TEST_SUITE_P(Values, RoundHalfEvenTest,
    ::testing::Values(
        RoundCase{2.5, 0, 2},
        RoundCase{3.5, 0, 4},
        RoundCase{12.5, 0, 12},
        RoundCase{37.5, 0, 38},
        RoundCase{0.5, 0, 0},
        RoundCase{-2.5, 0, -2},
        RoundCase{-3.5, 0, -4},
        RoundCase{2.4999, 0, 2},
        RoundCase{2.5001, 0, 3},
        RoundCase{0.25, 1, 0.2},
        RoundCase{0.75, 1, 0.8},
        RoundCase{0.35, 1, 0.3},    // 0.35 is stored a little below the half
        RoundCase{0.125, 2, 0.12},
        RoundCase{0.375, 2, 0.38},
        RoundCase{2.675, 2, 2.67},  // stored a little below the half
        RoundCase{300.0 / 7.0, 2, 42.86},
        RoundCase{100.0 / 3.0, 1, 33.3}));

TEST(RoundHalfEven, ValuesAlreadyOnTheGridComeBackUnchanged)
{
    // The division back must not drift by an ulp: labels render these.
    for (int k = -20000; k <= 20000; ++k) {
        const double tenths = k / 10.0;
        const double hundredths = k / 100.0;
        ASSERT_EQ(roundHalfEven(tenths, 1), tenths) << k;
        ASSERT_EQ(roundHalfEven(hundredths, 2), hundredths) << k;
        // k converts to double, and whole numbers must come back unchanged with zero decimals.
        ASSERT_EQ(roundHalfEven(k, 0), k) << k;
    }
}

TEST(IntegerPart, RoundsDown)
{
    EXPECT_EQ(integerPart(1.9), 1);
    EXPECT_EQ(integerPart(5.0), 5);
    // Rounds towards minus infinity, so -0.5 gives -1 rather than the 0 that truncation would
    // give.
    EXPECT_EQ(integerPart(-0.5), -1);
    EXPECT_EQ(integerPart(-2.0), -2);
}

// ---- 16-bit saturation -------------------------------------------------------

TEST(Saturate16, ClampsToTheSixteenBitRange)
{
    constexpr auto kMax = std::numeric_limits<std::int16_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int16_t>::min();
    EXPECT_EQ(saturate16(0), 0);
    EXPECT_EQ(saturate16(-5), -5);
    EXPECT_EQ(saturate16(32767), kMax);
    EXPECT_EQ(saturate16(32768), kMax);
    // The argument is wider than 16 bits, as 1LL << 40 shows, and both ends clamp.
    EXPECT_EQ(saturate16(1LL << 40), kMax);
    EXPECT_EQ(saturate16(-32768), kMin);
    EXPECT_EQ(saturate16(-32769), kMin);

    EXPECT_EQ(saturatingAdd16(41, 1), 42);
    // The sum saturates instead of wrapping: kMax + 1 stays kMax and kMin - 1 stays kMin.
    EXPECT_EQ(saturatingAdd16(kMax, 1), kMax);
    EXPECT_EQ(saturatingAdd16(kMax - 1, 5), kMax);
    EXPECT_EQ(saturatingAdd16(kMin, -1), kMin);
    EXPECT_EQ(saturatingAdd16(kMax, -1), kMax - 1);
}

} // namespace
} // namespace fm
