/*
 * Turns the timed drill's timings, counts and pitch deviations into display strings, using the
 * program's number formatting helpers. medianMs and summarizePitches reduce raw per-answer data to
 * the values DrillResults holds, and resultsFigures then formats that struct for the results
 * window. inTune, judged on rounded whole cents, is the one rule that intonationText,
 * summarizePitches and resultsFigures share, so a note's label, its place in the furthest list and
 * the median's word agree.
 */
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
    // Example: 239.6 s rounds to 240, giving 4 minutes and 240 − 240 = 0 seconds.
    return formatWhole(minutes) + " min " + formatWhole(whole - minutes * 60.0) + " sec";
}

std::string minutesSecondsPlainText(double seconds)
{
    // No rounding before the split: the seconds part is the fractional minutes times 60, left to
    // plain() to render.
    const double minutes = seconds / 60.0;
    const double whole = integerPart(minutes);
    return plain(whole) + " min " + plain((minutes - whole) * 60.0) + " sec";
}

std::string averageResponseText(double elapsedSeconds, int numCorrect, const std::string& none)
{
    // Guards the division: with no right answers the caller's placeholder is returned as given.
    if (numCorrect == 0)
        return none;
    return plain(roundHalfEven(elapsedSeconds / numCorrect, 1)) + " sec";
}

std::optional<int> medianMs(std::span<const int> values)
{
    if (values.empty())
        return std::nullopt;
    // Works on a copy because nth_element reorders its range.
    std::vector<int> sorted(values.begin(), values.end());
    const std::size_t mid = sorted.size() / 2;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(mid), sorted.end());
    const long long upper = sorted[mid];
    if (sorted.size() % 2 == 1)
        return static_cast<int>(upper);
    // After nth_element, every element before mid is no greater than sorted[mid], so their maximum
    // is the lower middle. Summing in long long avoids int overflow. For {400, 100, 300, 200},
    // upper is 300, lower is 200, and the result is 250.
    const long long lower = *std::max_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(mid));
    return static_cast<int>((lower + upper) / 2);
}

bool inTune(double cents)
{
    // "10 cents sharp" is never out of tune.
    return std::lround(std::fabs(cents)) <= kInTuneCents;
}

std::string signedCents(double cents)
{
    const long whole = std::lround(cents);
    // The sign comes from the rounded value, so −0.4 reads "0" rather than "−0".
    return (whole > 0 ? "+" : "") + std::to_string(whole);
}

std::string intonationText(double cents)
{
    const long whole = std::lround(std::fabs(cents));
    if (inTune(cents))
        return "in tune";
    // Reached only when the rounded size is 11 or more; sharp or flat follows the sign of the
    // unrounded cents.
    return std::to_string(whole) + (cents > 0 ? " cents sharp" : " cents flat");
}

namespace {

// Takes its vector by value, as medianMs copies, and assumes it is non-empty: summarizePitches
// returns early on empty input, and each note's own list holds at least that note.
double medianOf(std::vector<double> values)
{
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1)
        return upper;
    return (*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2;
}

} // namespace

PitchSummary summarizePitches(std::span<const PlayedPitch> played, std::size_t most)
{
    PitchSummary summary;
    if (played.empty())
        return summary;
    std::vector<double> all;
    all.reserve(played.size());
    for (const PlayedPitch& p : played)
        all.push_back(p.cents);
    summary.median = medianOf(all);

    std::vector<PlayedPitch> byNote;
    // Each note is summarised once, at its first occurrence, which supplies its written name; its
    // deviation is the median of all its own readings.
    for (const PlayedPitch& p : played) {
        if (std::any_of(byNote.begin(), byNote.end(), [&](const PlayedPitch& n) { return n.note == p.note; }))
            continue;
        std::vector<double> own;
        for (const PlayedPitch& q : played)
            if (q.note == p.note)
                own.push_back(q.cents);
        byNote.push_back({p.note, p.written, medianOf(std::move(own))});
    }
    std::erase_if(byNote, [](const PlayedPitch& n) { return inTune(n.cents); });
    // Furthest first; the lower note first between equals, for a stable list.
    std::sort(byNote.begin(), byNote.end(), [](const PlayedPitch& a, const PlayedPitch& b) {
        const long fa = std::lround(std::fabs(a.cents)), fb = std::lround(std::fabs(b.cents));
        return fa != fb ? fa > fb : a.note < b.note;
    });
    if (byNote.size() > most)
        byNote.resize(most);
    summary.furthest = std::move(byNote);
    return summary;
}

ResultsFigures resultsFigures(const DrillResults& drill)
{
    // drillTimer is the set length, not the measured time, so the averages and the rate divide by
    // it.
    const auto& [numCorrect, numInCorrect, drillTimer, total, medianResponseMs, pitch] = drill;
    ResultsFigures f;
    const double whole = integerPart(drillTimer / 60.0);
    f.minutes = plain(whole);
    // Singular only when the whole minutes are exactly 1.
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
        // Accuracy is rounded to a whole percent and the error rate is taken as its complement, so
        // the two always add to 100: 19 of 20 gives 95% and 5%.
        const double accuracy = roundHalfEven(numCorrect * 100.0 / total);
        f.accuracy = plain(accuracy) + "%";
        f.errorRate = plain(100 - accuracy) + "%";
    } else {
        f.accuracy = f.errorRate = "-";
    }
    if (pitch.median) {
        const double m = *pitch.median;
        const char* word = inTune(m) ? "in tune" : m > 0 ? "sharp" : "flat";
        f.medianPitch = signedCents(m) + " cents (" + word + ")";
        // "none" means some pitch was measured but every note's own median was in tune. Otherwise
        // the list starts empty, and entries are joined with ", ".
        f.furthestFromPitch = pitch.furthest.empty() ? "none" : "";
        for (const PlayedPitch& p : pitch.furthest)
            f.furthestFromPitch += (f.furthestFromPitch.empty() ? "" : ", ") + p.written + " " + signedCents(p.cents);
    } else {
        f.medianPitch = f.furthestFromPitch = "-";
    }
    f.right = plain(numCorrect);
    f.wrong = plain(numInCorrect);
    f.total = plain(total);
    return f;
}

} // namespace fm
