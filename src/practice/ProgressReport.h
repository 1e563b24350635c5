#pragma once

#include "common/NoteCatalogue.h"
#include "common/Result.h"
#include "practice/PracticeHistory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the Progress window shows: the answer history of one recorder over a
// period, summed up per note and per day.
namespace fm {

enum class ProgressPeriod { Days7, Days30, Days90, Everything };

// One note of the recorder over the period.
struct NoteProgress {
    int answers = 0;
    int right = 0;
    std::optional<int> medianResponseMs; // none when never asked
    // Accuracy of the last 7 days minus that of the answers before them in
    // the period, in percentage points; none when either side has no answer.
    std::optional<double> trendPoints;
    // The note most often given instead of this one, and how often.
    std::optional<NoteIndex> commonWrong;
    int commonWrongCount = 0;
    // Played answers whose deviation is known: the median and the spread
    // (half the distance between the quartiles), in cents.
    int centsAnswers = 0;
    std::optional<double> centsMedian;
    std::optional<double> centsSpread;
    // 0 (not known at all) to 1 (right and quick); none when never asked.
    // Accuracy counts most; a median response above a second lowers it.
    std::optional<double> mastery;

    std::optional<double> accuracy() const
    {
        return answers > 0 ? std::optional<double>(double(right) / answers) : std::nullopt;
    }
};

// One calendar day (local time) with answers.
struct DayProgress {
    std::int64_t dayStartMs = 0; // local midnight, as ms since the Unix epoch
    int answers = 0;
    int right = 0;
    std::optional<int> medianResponseMs;
};

// A timed drill that ended, with its score (right answers).
struct DrillMark {
    std::int64_t endMs = 0;
    int score = 0;
};

struct ProgressReport {
    char recorder = 'C';
    ProgressPeriod period = ProgressPeriod::Everything;
    std::int64_t nowMs = 0;
    int totalAnswers = 0;
    int totalRight = 0;
    NoteTable<NoteProgress> notes{}; // by NoteIndex 1..28; entry 0 unused
    std::vector<DayProgress> days;   // oldest first, only days with answers
    std::vector<DrillMark> drills;   // oldest first
};

// The first moment of the period, as ms since the Unix epoch (INT64_MIN for
// everything); the days count back from local midnight after `nowMs`.
std::int64_t periodStartMs(ProgressPeriod period, std::int64_t nowMs);

// Sums up the history of `recorder` ('C' or 'F') over the period. Maps the
// file into memory for the reading: give it a connection of its own.
Result<ProgressReport> loadProgress(PracticeHistory& history, char recorder, ProgressPeriod period,
                                    std::int64_t nowMs);

} // namespace fm
