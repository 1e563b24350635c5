#include "DrillFigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/NumberFormat.h"

namespace fm {

std::string minutesSecondsText(double seconds)
{
    // Round first, then split: a tick that comes late at a minute boundary
    // (239.99 s left) reads 4 min 0 sec, never 3 min 60 sec. Halves go away
    // from zero, as "#0" takes them.
    const double whole = std::round(seconds);
    const double minutes = integerPart(whole / 60.0);
    return formatWhole(minutes) + " min " + formatWhole(whole - minutes * 60.0) + " sec";
}

std::string minutesSecondsPlainText(double seconds)
{
    const double minutes = seconds / 60.0;
    const double whole = integerPart(minutes);
    return plain(whole) + " min " + plain((minutes - whole) * 60.0) + " sec";
}

std::string averageResponseText(double elapsedSeconds, int numCorrect, const std::string& none)
{
    if (numCorrect == 0)
        return none;
    return plain(roundHalfEven(elapsedSeconds / numCorrect, 1)) + " sec";
}

std::optional<int> medianMs(std::span<const int> values)
{
    if (values.empty())
        return std::nullopt;
    std::vector<int> sorted(values.begin(), values.end());
    const std::size_t mid = sorted.size() / 2;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(mid), sorted.end());
    const long long upper = sorted[mid];
    if (sorted.size() % 2 == 1)
        return static_cast<int>(upper);
    const long long lower = *std::max_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(mid));
    return static_cast<int>((lower + upper) / 2);
}

ResultsFigures resultsFigures(const DrillResults& drill)
{
    const auto [numCorrect, numInCorrect, drillTimer, total, medianResponseMs] = drill;
    ResultsFigures f;
    const double whole = integerPart(drillTimer / 60.0);
    f.minutes = plain(whole);
    f.minutesCaption = whole == 1 ? "minute,  you answered" : "minutes,  you answered";
    f.averageResponse = numCorrect != 0
        ? formatTwoDecimals(roundHalfEven(static_cast<double>(drillTimer) / numCorrect, 2)) + " sec"
        : "-";
    // Rounded on whole tenths: 350 ms in binary seconds would round down.
    f.medianResponse =
        medianResponseMs ? formatOneDecimal(std::round(*medianResponseMs / 100.0) / 10.0) + " sec" : "-";
    f.averageRate = drillTimer != 0
        ? formatTwoDecimals(roundHalfEven(static_cast<double>(numCorrect) / drillTimer, 2)) + " notes per second"
        : "-";
    if (total != 0) {
        const double accuracy = roundHalfEven(numCorrect * 100.0 / total);
        f.accuracy = plain(accuracy) + "%";
        f.errorRate = plain(100 - accuracy) + "%";
    } else {
        f.accuracy = f.errorRate = "-";
    }
    f.right = plain(numCorrect);
    f.wrong = plain(numInCorrect);
    f.total = plain(total);
    return f;
}

} // namespace fm
