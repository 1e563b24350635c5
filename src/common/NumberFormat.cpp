/*
 * Renders doubles as label and settings text and rounds them. The three fixed formats share
 * fixedAwayFromZero, which scales by a power of ten, rounds with roundl and puts the point back
 * into the digit string; roundHalfEven scales the same way but rounds to even under an explicitly
 * set rounding mode. plain works from a 15-digit scientific rendering, and the 16-bit helpers
 * clamp rather than wrap.
 */
#include "NumberFormat.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace fm {

namespace {

// value * 10^decimals is exact in long double for decimals <= 2: a double's
// 53 bits plus at most 7 more fit the 64-bit mantissa.
long double scaled(double value, int decimals)
{
    long double s = value;
    for (int i = 0; i < decimals; ++i)
        s *= 10.0L;
    return s;
}

std::string fixedAwayFromZero(double value, int decimals)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "NaN" : (value < 0 ? "-Inf" : "Inf");
    long double r = std::roundl(scaled(value, decimals)); // halves away from zero
    // Taken after rounding: -0.004 with two decimals rounds to -0, which is not below 0, so no
    // minus sign appears and the result is ".00".
    bool negative = r < 0;
    // A small negative value rounds to -0, which must print as 0.
    long double magnitude = std::fabs(r);
    // Room for the largest double times 100 (311 digits).
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0Lf", magnitude);
    std::string s = digits;
    if (decimals > 0) {
        // Pads to at least `decimals` digits: 5 with two decimals becomes "05", so whole is empty
        // and frac "05", giving ".05"; 157 gives "1.57".
        if (s.size() <= static_cast<std::size_t>(decimals))
            s.insert(0, static_cast<std::size_t>(decimals) - s.size(), '0');
        std::string whole = s.substr(0, s.size() - static_cast<std::size_t>(decimals));
        std::string frac = s.substr(s.size() - static_cast<std::size_t>(decimals));
        if (whole == "0")
            whole.clear(); // ".64" rather than "0.64"
        s = whole + "." + frac;
    }
    return (negative ? "-" : "") + s;
}

} // namespace

std::string plain(double value)
{
    if (std::isnan(value))
        return " NaN";
    if (std::isinf(value))
        return value < 0 ? "-Inf" : " Inf";
    const char* sign = std::signbit(value) && value != 0.0 ? "-" : " ";
    double magnitude = std::fabs(value);
    if (magnitude == 0.0)
        return " 0";

    // 15 significant digits, then strip what is not needed.
    char buf[64];
    // 40.00000000000001 prints as 4.00000000000000e+01; trimming leaves digits "4" with exponent
    // 1, so point 2 pads it to "40".
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);
    std::string text = buf;
    auto ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    int exponent = std::stoi(text.substr(ePos + 1));
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    // Position of the decimal point relative to the digit string.
    int point = exponent + 1;
    std::string out;
    // 0.005 has exponent -3, point -2: two zeros after the point, giving ".005".
    if (point <= 0) {
        out = "." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    }
    return sign + out;
}

std::string formatWhole(double value)
{
    return fixedAwayFromZero(value, 0);
}

std::string formatTwoDecimals(double value)
{
    return fixedAwayFromZero(value, 2);
}

std::string formatOneDecimal(double value)
{
    return fixedAwayFromZero(value, 1);
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 2)
        return value;
    // nearbyintl rounds by the current mode, so the mode is set to nearest (ties to even) and put
    // back afterwards.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    long double r = std::nearbyintl(scaled(value, decimals));
    std::fesetround(saved);
    // Divided back in long double and narrowed once: 0.125 with two decimals becomes 12.5, rounds
    // to 12 and returns 0.12.
    for (int i = 0; i < decimals; ++i)
        r /= 10.0L;
    return static_cast<double>(r);
}

double integerPart(double value)
{
    // Floor, so -2.5 gives -3, not -2.
    return std::floor(value);
}

std::int16_t saturate16(long long value)
{
    // Example: 40000 gives 32767, and saturatingAdd16(32767, 1) stays at 32767.
    if (value > std::numeric_limits<std::int16_t>::max())
        return std::numeric_limits<std::int16_t>::max();
    if (value < std::numeric_limits<std::int16_t>::min())
        return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(value);
}

std::int16_t saturatingAdd16(std::int16_t value, long long delta)
{
    return saturate16(static_cast<long long>(value) + delta);
}

} // namespace fm
