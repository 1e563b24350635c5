#include "practice/ProgressReport.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>

namespace fm {

namespace {

// Local midnight of the day `ms` falls on, moved by `days` calendar days.
// Through the calendar, not by 24 hours, so that days around a clock change
// keep their 23 or 25 hours.
std::int64_t localMidnight(std::int64_t ms, int days)
{
    const std::int64_t seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    local.tm_mday += days;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

// The p-quantile by linear interpolation between the closest ranks (the
// median of an even count is the mean of the middle two). Reorders `v`.
double quantile(std::vector<int>& v, double p)
{
    const double h = static_cast<double>(v.size() - 1) * p;
    const auto lo = static_cast<std::size_t>(std::floor(h));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(lo), v.end());
    double x = v[lo];
    const double frac = h - static_cast<double>(lo);
    if (frac > 0) {
        const int next = *std::min_element(v.begin() + static_cast<std::ptrdiff_t>(lo) + 1, v.end());
        x += (next - x) * frac;
    }
    return x;
}

// Whole milliseconds, halves rounded up.
std::optional<int> medianMs(std::vector<int>& v)
{
    if (v.empty())
        return std::nullopt;
    return static_cast<int>(std::floor(quantile(v, 0.5) + 0.5));
}

// Mastery = accuracy x speed. Speed is 1 up to a median response of one
// second and falls in a straight line to 0.5 at five seconds, staying there:
// a slow note that is always right still counts as half known, while
// accuracy alone can take mastery from 1 down to 0.
constexpr double QuickMs = 1000;
constexpr double SlowMs = 5000;
constexpr double SlowestSpeed = 0.5;

double mastery(double accuracy, int medianResponseMs)
{
    const double late = std::clamp((medianResponseMs - QuickMs) / (SlowMs - QuickMs), 0.0, 1.0);
    return accuracy * (1.0 - (1.0 - SlowestSpeed) * late);
}

struct NoteTally {
    std::vector<int> responses;
    std::vector<int> cents;
    int recentAnswers = 0;
    int recentRight = 0;
    NoteTable<int> given{};
};

} // namespace

std::int64_t periodStartMs(ProgressPeriod period, std::int64_t nowMs)
{
    // N days are today and the N - 1 before it: N days back from the local
    // midnight that ends today.
    switch (period) {
    case ProgressPeriod::Days7: return localMidnight(nowMs, -6);
    case ProgressPeriod::Days30: return localMidnight(nowMs, -29);
    case ProgressPeriod::Days90: return localMidnight(nowMs, -89);
    case ProgressPeriod::Everything: break;
    }
    return INT64_MIN;
}

Result<ProgressReport> loadProgress(PracticeHistory& history, char recorder, ProgressPeriod period, std::int64_t nowMs)
{
    ProgressReport report;
    report.recorder = recorder;
    report.period = period;
    report.nowMs = nowMs;
    history.mapIntoMemory();
    const std::int64_t since = periodStartMs(period, nowMs);
    // The trend's split: the last 7 days are the 7-day period's.
    const std::int64_t recentFrom = periodStartMs(ProgressPeriod::Days7, nowMs);

    NoteTable<NoteTally> tally{};
    // The day being summed up: answers come oldest first, so one day is
    // done when an answer falls past its end.
    std::int64_t dayEnd = INT64_MIN;
    DayProgress day;
    std::vector<int> dayResponses;
    auto closeDay = [&] {
        if (day.answers == 0)
            return;
        day.medianResponseMs = medianMs(dayResponses);
        report.days.push_back(day);
        dayResponses.clear();
    };

    Status read = history.forEachAnswerBrief(recorder, since, [&](const AnswerBrief& a) {
        if (a.noteIndex < 1 || a.noteIndex > kNoteCount)
            return;
        ++report.totalAnswers;
        report.totalRight += a.right;

        if (a.timeMs >= dayEnd || a.timeMs < day.dayStartMs) {
            closeDay();
            day = DayProgress{};
            day.dayStartMs = localMidnight(a.timeMs, 0);
            dayEnd = localMidnight(a.timeMs, 1);
        }
        ++day.answers;
        day.right += a.right;
        dayResponses.push_back(a.responseMs);

        NoteProgress& note = report.notes[a.noteIndex];
        NoteTally& t = tally[a.noteIndex];
        ++note.answers;
        note.right += a.right;
        t.responses.push_back(a.responseMs);
        if (a.timeMs >= recentFrom) {
            ++t.recentAnswers;
            t.recentRight += a.right;
        }
        if (!a.right && a.givenIndex && *a.givenIndex >= 1 && *a.givenIndex <= kNoteCount &&
            *a.givenIndex != a.noteIndex)
            ++t.given[*a.givenIndex];
        if (a.cents)
            t.cents.push_back(*a.cents);
    });
    if (!read.ok())
        return read.error();
    closeDay();

    for (int n = 1; n <= kNoteCount; ++n) {
        NoteProgress& note = report.notes[n];
        NoteTally& t = tally[n];
        if (note.answers == 0)
            continue;
        note.medianResponseMs = medianMs(t.responses);
        note.mastery = mastery(*note.accuracy(), *note.medianResponseMs);

        const int earlierAnswers = note.answers - t.recentAnswers;
        if (t.recentAnswers > 0 && earlierAnswers > 0) {
            const double recent = double(t.recentRight) / t.recentAnswers;
            const double earlier = double(note.right - t.recentRight) / earlierAnswers;
            note.trendPoints = (recent - earlier) * 100.0;
        }

        // Ties go to the lower note index.
        for (int g = 1; g <= kNoteCount; ++g) {
            if (t.given[g] > note.commonWrongCount) {
                note.commonWrongCount = t.given[g];
                note.commonWrong = static_cast<NoteIndex>(g);
            }
        }

        note.centsAnswers = static_cast<int>(t.cents.size());
        if (!t.cents.empty()) {
            note.centsMedian = quantile(t.cents, 0.5);
            note.centsSpread = (quantile(t.cents, 0.75) - quantile(t.cents, 0.25)) / 2.0;
        }
    }

    auto drills = history.endedSessions(recorder, HistoryMode::TimedDrill, since);
    if (!drills.ok())
        return drills.error();
    for (const HistorySession& s : *drills)
        if (s.score)
            report.drills.push_back({*s.endMs, *s.score});
    return report;
}

} // namespace fm
