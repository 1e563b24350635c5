#include "audio/OvertoneRule.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fm {

namespace {

// Peaks that fail the tone check are passed over, however many: a note's
// own breath, roughened by the room's noise, holds many below its pitch.
// But a tone above such a peak starts no note when it is weaker than that
// peak, or lies within a quarter tone of a whole multiple of it and is less
// than ten times as strong. In the recordings of bench/detect-rooms.sh, such
// fundamentals were 0.16 to 0.52 of their overtone, the peaks of noise and
// ringing below a note's first tone at most 0.04 of it.
constexpr double kOvertoneTolerance = 0.03;
constexpr double kFundamentalShare = 0.1;

} // namespace

bool isOvertone(int index, int fundamental)
{
    const double ratio = static_cast<double>(index) / fundamental;
    const double multiple = std::round(ratio);
    return multiple >= 2 && std::abs(ratio / multiple - 1) < kOvertoneTolerance;
}

bool fundamentalMayBeBelow(const std::vector<double>& magnitude, int index, std::span<const int> passedOver)
{
    const auto m = [&magnitude](int i) { return magnitude[static_cast<std::size_t>(i)]; };
    const double here = m(index);
    return std::any_of(passedOver.begin(), passedOver.end(), [&](int below) {
        return m(below) > here || (m(below) >= kFundamentalShare * here && isOvertone(index, below));
    });
}

} // namespace fm
