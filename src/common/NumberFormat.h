#pragma once

#include <cstdint>
#include <string>

// The number conventions every label and the settings file share.
namespace fm {

// Shortest decimal form, "." as the point, one blank before a number that is
// not negative and "-" before a negative one: 3 -> " 3", -2.5 -> "-2.5",
// 0.5 -> " .5". Up to 15 significant digits, so float noise such as
// 40.00000000000001 renders as " 40".
std::string plain(double value);

// "#0": whole number, halves away from zero, at least one digit.
std::string formatWhole(double value);

// ".#0": exactly two decimals, no digit before the point when the whole part
// is 0 (".64", "1.57"). Halves away from zero.
std::string formatTwoDecimals(double value);

// "#.0": exactly one decimal, likewise (".5", "1.5").
std::string formatOneDecimal(double value);

// Rounds to `decimals` places, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4, 12.5 -> 12). Ties are judged on the exact binary value.
double roundHalfEven(double value, int decimals = 0);

// Integer part as the drill clock uses it: rounding down.
double integerPart(double value);

// 16-bit counters of the practice window saturate instead of wrapping.
std::int16_t saturate16(long long value);
std::int16_t saturatingAdd16(std::int16_t value, long long delta);

} // namespace fm
