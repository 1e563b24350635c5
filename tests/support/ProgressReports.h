#pragma once

#include "practice/ProgressReport.h"

// Made-up progress reports for the Progress window's tests and screenshots:
// every kind of note (strong, weak, played with cents, never asked), days
// and drills.
namespace fm::test {

inline constexpr std::int64_t kDayMs = 24LL * 60 * 60 * 1000;
// Local midnight of some day in December 2026, near enough for plots.
inline constexpr std::int64_t kSomeMidnightMs = 1796860800000LL;

inline ProgressReport richReport(char recorder, ProgressPeriod period = ProgressPeriod::Days30)
{
    ProgressReport r;
    r.recorder = recorder;
    r.period = period;
    r.nowMs = kSomeMidnightMs + 10 * 3600 * 1000;
    for (int n = 1; n <= kNoteCount; ++n) {
        NoteProgress& p = r.notes[static_cast<std::size_t>(n)];
        // The top notes never came up; the rest from weak to strong.
        if (n > 24)
            continue;
        p.answers = 4 + (n * 7) % 23;
        p.right = p.answers * (n % 6 + 4) / 10;
        p.medianResponseMs = 700 + (n * 131) % 1900;
        p.mastery = double(p.right) / p.answers * (p.medianResponseMs > 1000 ? 0.85 : 1.0);
        if (n % 3 != 0)
            p.trendPoints = double((n * 5) % 31 - 15);
        if (p.right < p.answers) {
            p.commonWrong = static_cast<NoteIndex>(n < kNoteCount ? n + 1 : n - 1);
            p.commonWrongCount = (p.answers - p.right + 1) / 2;
        }
        if (n % 4 != 1) {
            p.centsAnswers = p.answers / 2;
            p.centsMedian = double((n * 9) % 41 - 20);
            p.centsSpread = double(4 + n % 11);
        }
        r.totalAnswers += p.answers;
        r.totalRight += p.right;
    }
    for (int d = 0; d < 12; ++d) {
        DayProgress day;
        day.dayStartMs = kSomeMidnightMs - (20 - d - (d > 6 ? 3 : 0)) * kDayMs;
        day.answers = 20 + d * 3;
        day.right = day.answers * (55 + d * 3) / 100;
        day.medianResponseMs = 2100 - d * 90;
        r.days.push_back(day);
    }
    for (int i = 0; i < 4; ++i)
        r.drills.push_back({kSomeMidnightMs - (16 - i * 4) * kDayMs + 18 * 3600 * 1000, 18 + i * 6});
    return r;
}

} // namespace fm::test
