/*
 * Tests loadProgress and periodStartMs against a real PracticeHistory file. The fixture pins the
 * process time zone to Berlin's rules and opens a fresh history in a temporary directory. It then
 * starts one NoteDriller session per recorder ('C' and 'F') long before every period. Each test
 * writes answers through add() and builds a report with load() at the fixed Now. It then checks
 * the report's period bounds, local-day buckets, medians, trends, common wrong answers, cents
 * statistics, mastery and drill lists, including boundary moments and the 25-hour day.
 */
#include "practice/ProgressReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "support/HistoryFiles.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// Berlin's rules, written out so that no zone database is needed: CET, and
// CEST from the last Sunday of March to the last Sunday of October.
constexpr const char* Zone = "CET-1CEST,M3.5.0,M10.5.0/3";

// A fixed 24 hours. Steps of DayMs only land on local midnights when no clock change lies between
// them.
constexpr std::int64_t HourMs = 3'600'000;
constexpr std::int64_t DayMs = 24 * HourMs;
// 2026-12-14 10:30 in Berlin (09:30 UTC), a Monday.
constexpr std::int64_t Now = test::kHistoryNow;
// Local midnights: today's, and the first of the 7-, 30- and 90-day periods.
constexpr std::int64_t Today = 1797202800000;
// The 7-day period counts today as its first day, so it starts six days before Today: Today − Week
// = 518,400,000 = 6 × DayMs.
constexpr std::int64_t Week = 1796684400000;      // 2026-12-08 00:00 CET
// Today − Month = 29 × DayMs, the first of 30 days counting today.
constexpr std::int64_t Month = 1794697200000;     // 2026-11-15 00:00 CET
// Today − Quarter = 89 × DayMs + HourMs, because a CEST midnight falls at 22:00 UTC rather than
// 23:00.
constexpr std::int64_t Quarter = 1789509600000;   // 2026-09-16 00:00 CEST, an hour earlier in UTC
// 2026-10-25, the day the clocks go back: 25 hours long.
constexpr std::int64_t LongDay = 1792879200000;
// LongDayEnd − LongDay = 90,000,000 ms = 25 hours, and LongDayEnd is the next local midnight.
constexpr std::int64_t LongDayEnd = 1792969200000;

// Sets the process's time zone for one test and puts the old one back.
class ZoneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old TZ is kept so that TearDown can restore it, or unset it if there was none.
        if (const char* tz = std::getenv("TZ"))
            m_oldZone = tz;
        ::setenv("TZ", Zone, 1);
        ::tzset();
        // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable and end in
        // exactly that pattern.
        std::string tmpl = (fs::temp_directory_path() / "fm-progress-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        // The history is opened with the same Now that load() passes on, so all tests share one
        // clock.
        auto opened = PracticeHistory::open((m_dir / PracticeHistory::FileName).string(), Now);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        m_history = std::move(*opened);
        // These sessions start 400 days before the earliest period, so they precede every answer.
        // Being NoteDriller sessions, they never show up among the drills.
        m_sessionC = *m_history->startSession(Quarter - 400 * DayMs, HistoryMode::NoteDriller, 'C');
        m_sessionF = *m_history->startSession(Quarter - 400 * DayMs, HistoryMode::NoteDriller, 'F');
    }
    void TearDown() override
    {
        // The history is released before its directory is removed, so its file is no longer held
        // open.
        m_history.reset();
        if (m_oldZone)
            ::setenv("TZ", m_oldZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // One answer to add. Unless a field says otherwise, it is right, takes one second, has no
    // cents and belongs to recorder 'C'.
    struct Given {
        std::int64_t at;
        int note;
        bool right = true;
        int responseMs = 1000;
        std::optional<int> given = std::nullopt; // the note itself when right and not set
        std::optional<int> cents = std::nullopt;
        char recorder = 'C';
    };
    void add(std::initializer_list<Given> answers)
    {
        std::vector<HistoryAnswer> rows;
        for (const Given& g : answers) {
            HistoryAnswer a;
            a.timeMs = g.at;
            a.recorder = g.recorder;
            // Each answer is attached to the fixture's session for its recorder.
            a.sessionId = g.recorder == 'F' ? m_sessionF : m_sessionC;
            a.noteIndex = g.note;
            a.midiNote = 71 + g.note;
            a.right = g.right;
            // A wrong answer with no given note stays empty, which the tests use for a timeout.
            a.givenIndex = g.given ? g.given : (g.right ? std::optional<int>(g.note) : std::nullopt);
            a.responseMs = g.responseMs;
            a.cents = g.cents;
            // Only answers that carry cents are marked as microphone input.
            if (g.cents)
                a.input = HistoryInput::Microphone;
            rows.push_back(a);
        }
        // All rows go to the history in a single addAnswers call.
        ASSERT_TRUE(m_history->addAnswers(rows).ok());
    }
    // On a failed load the test is marked failed, but a default report is returned so that later
    // checks still run.
    ProgressReport load(ProgressPeriod period = ProgressPeriod::Everything, char recorder = 'C')
    {
        auto report = loadProgress(*m_history, recorder, period, Now);
        EXPECT_TRUE(report.ok()) << report.error().message;
        return report.ok() ? *report : ProgressReport{};
    }

    std::optional<std::string> m_oldZone;
    fs::path m_dir;
    std::unique_ptr<PracticeHistory> m_history;
    std::int64_t m_sessionC = 0, m_sessionF = 0;
};

using ProgressReportTest = ZoneFixture;

// Each case gives a period and a moment, and names the local midnight the period must start at.
TEST_F(ProgressReportTest, PeriodsStartAtLocalMidnightsCountingTodayAsTheirFirstDay)
{
    struct Case {
        ProgressPeriod period;
        std::int64_t now;
        std::int64_t start;
    };
    const Case cases[] = {
        {ProgressPeriod::Days7, Now, Week},
        {ProgressPeriod::Days30, Now, Month},
        {ProgressPeriod::Days90, Now, Quarter}, // across the clock change
        // The first and the last moment of today give the same period.
        {ProgressPeriod::Days7, Today, Week},
        {ProgressPeriod::Days7, Today + DayMs - 1, Week},
        // A minute past midnight the period has moved on by a day.
        {ProgressPeriod::Days7, Today + DayMs + 60'000, Week + DayMs},
        {ProgressPeriod::Everything, Now, INT64_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodStartMs(c.period, c.now), c.start) << int(c.period) << " at " << c.now;
}

// Each boundary gets one answer a millisecond before it and one at it, with note numbers rising in
// time. For Days7 only notes 2 and 7 fall inside: 2 answers, note 2 counted and note 1 not.
TEST_F(ProgressReportTest, AnAnswerAtAPeriodsFirstMomentIsInItAndOneBeforeIsNot)
{
    add({{Week - 1, 1}, {Week, 2}, {Month - 1, 3}, {Month, 4}, {Quarter - 1, 5}, {Quarter, 6}, {Now, 7}});
    struct Case {
        ProgressPeriod period;
        int answers;
        int firstNote;
    };
    for (const Case c : {Case{ProgressPeriod::Days7, 2, 2}, Case{ProgressPeriod::Days30, 4, 4},
                         Case{ProgressPeriod::Days90, 6, 6}, Case{ProgressPeriod::Everything, 7, 1}}) {
        const ProgressReport r = load(c.period);
        EXPECT_EQ(r.totalAnswers, c.answers) << int(c.period);
        EXPECT_EQ(r.notes[c.firstNote].answers, 1) << int(c.period);
        EXPECT_EQ(r.notes[c.firstNote - 1].answers, 0) << int(c.period);
    }
}

// Medians of even counts average the middle pair and round halves up: note 3 gives (1000 + 1001) /
// 2 = 1000.5, reported as 1001. A note with no answers has no median.
TEST_F(ProgressReportTest, MediansOfOddAndEvenCountsPerNoteAndPerDay)
{
    add({
        {Today + 1, 1, true, 300}, {Today + 2, 1, true, 100}, {Today + 3, 1, true, 200}, // 200
        {Today + 4, 2, true, 100}, {Today + 5, 2, true, 400}, {Today + 6, 2, true, 300},
        {Today + 7, 2, true, 200},                                       // 250
        {Today + 8, 3, true, 1000}, {Today + 9, 3, true, 1001},          // 1000.5, halves up
        {Today - DayMs, 4, true, 700},                                   // yesterday, alone
    });
    const ProgressReport r = load();
    EXPECT_EQ(r.notes[1].medianResponseMs, 200);
    EXPECT_EQ(r.notes[2].medianResponseMs, 250);
    EXPECT_EQ(r.notes[3].medianResponseMs, 1001);
    EXPECT_EQ(r.notes[5].medianResponseMs, std::nullopt);
    ASSERT_EQ(r.days.size(), 2u);
    // Days are listed oldest first, so yesterday's lone answer comes first.
    EXPECT_EQ(r.days[0].medianResponseMs, 700);
    // Today's nine: 100 100 200 200 300 300 400 1000 1001.
    EXPECT_EQ(r.days[1].medianResponseMs, 300);
}

// The trend is accuracy from Week on minus accuracy before it, in percentage points. Note 1 gives
// 100% − 0% = +100, and note 2 gives 50% − 75% = −25. A note needs answers on both sides to get a
// trend.
TEST_F(ProgressReportTest, TheTrendSplitsAtTheFirstMomentOfTheLastSevenDays)
{
    add({
        // Note 1: right from the split on, wrong just before it: +100 points.
        {Week, 1, true}, {Week - 1, 1, false, 1000, 2},
        // Note 2: 1 of 2 recent, 3 of 4 before: -25 points.
        {Now - 1, 2, true}, {Now, 2, false, 1000, 3},
        {Week - 10, 2, true}, {Week - 11, 2, true}, {Week - 12, 2, true}, {Week - 13, 2, false, 1000, 3},
        // Note 3 only recently, note 4 only before: no trend.
        {Now, 3, true}, {Week - 1, 4, true},
    });
    const ProgressReport r = load();
    ASSERT_TRUE(r.notes[1].trendPoints);
    EXPECT_DOUBLE_EQ(*r.notes[1].trendPoints, 100.0);
    ASSERT_TRUE(r.notes[2].trendPoints);
    EXPECT_DOUBLE_EQ(*r.notes[2].trendPoints, -25.0);
    EXPECT_EQ(r.notes[3].trendPoints, std::nullopt);
    EXPECT_EQ(r.notes[4].trendPoints, std::nullopt);
    // Within the period: seven days have nothing before the split.
    EXPECT_EQ(load(ProgressPeriod::Days7).notes[1].trendPoints, std::nullopt);
}

// Note 10's wrong answers name 12 twice and 9 twice, plus two timeouts with no note. The 2–2 tie
// goes to 9. Right answers and timeouts never count towards it.
TEST_F(ProgressReportTest, TheMostFrequentWrongAnswerCountsWrongAnswersOnlyAndTiesGoToTheLowerNote)
{
    add({
        {Now, 10, false, 1000, 12}, {Now, 10, false, 1000, 9}, {Now, 10, false, 1000, 12},
        {Now, 10, false, 1000, 9},  {Now, 10, false},          {Now, 10, false}, // time ran out twice
        {Now, 10, true},            {Now, 10, true},           {Now, 10, true},  // right: their own note
        {Now, 11, true},
    });
    const ProgressReport r = load();
    EXPECT_EQ(r.notes[10].commonWrong, NoteIndex{9});
    EXPECT_EQ(r.notes[10].commonWrongCount, 2);
    EXPECT_EQ(r.notes[11].commonWrong, std::nullopt);
    EXPECT_EQ(r.notes[11].commonWrongCount, 0);
    EXPECT_EQ(r.notes[10].answers, 9);
    EXPECT_EQ(r.notes[10].right, 3);
}

// Days are split at local midnights. 00:30 CET is 23:30 UTC the day before, yet it belongs to
// today.
TEST_F(ProgressReportTest, DaysFollowLocalMidnightsIncludingThe25HourDay)
{
    add({
        {Today - 1, 1},                 // 23:59:59.999 yesterday
        {Today, 1},                     // 00:00 today
        {Today + 30 * 60'000, 1, false}, // 00:30 today, still the UTC day before
        {LongDay, 2},                   // the long day's first moment...
        {LongDayEnd - 1, 2},            // ... and its last, 25 hours on
        {LongDayEnd, 2},
    });
    const ProgressReport r = load();
    // Day 0 runs the full 25 hours, so LongDayEnd − 1 stays in it and LongDayEnd opens day 1.
    ASSERT_EQ(r.days.size(), 4u);
    EXPECT_EQ(r.days[0].dayStartMs, LongDay);
    EXPECT_EQ(r.days[0].answers, 2);
    EXPECT_EQ(r.days[1].dayStartMs, LongDayEnd);
    EXPECT_EQ(r.days[2].dayStartMs, Today - DayMs);
    EXPECT_EQ(r.days[2].answers, 1);
    EXPECT_EQ(r.days[3].dayStartMs, Today);
    EXPECT_EQ(r.days[3].answers, 2);
    EXPECT_EQ(r.days[3].right, 1);
}

// Recorder 'F' gets two answers on note 5, one with cents and one wrong with given note 7, plus
// one ended drill. Recorder 'C' gets a single answer on note 6.
TEST_F(ProgressReportTest, OnlyTheChosenRecordersAnswersAndDrillsCount)
{
    add({{Now, 5, true, 900, std::nullopt, 12, 'F'}, {Now, 5, false, 2000, 7, std::nullopt, 'F'}, {Now, 6, true}});
    auto drillF = m_history->startSession(Now - HourMs, HistoryMode::TimedDrill, 'F');
    ASSERT_TRUE(m_history->endSession(*drillF, Now - HourMs + 60'000, 9).ok());

    const ProgressReport c = load(ProgressPeriod::Everything, 'C');
    EXPECT_EQ(c.recorder, 'C');
    EXPECT_EQ(c.totalAnswers, 1);
    EXPECT_EQ(c.notes[5].answers, 0);
    EXPECT_TRUE(c.drills.empty());
    ASSERT_EQ(c.days.size(), 1u);
    EXPECT_EQ(c.days[0].answers, 1);

    const ProgressReport f = load(ProgressPeriod::Everything, 'F');
    EXPECT_EQ(f.totalAnswers, 2);
    EXPECT_EQ(f.totalRight, 1);
    EXPECT_EQ(f.notes[5].centsAnswers, 1);
    EXPECT_EQ(f.notes[5].commonWrong, NoteIndex{7});
    ASSERT_EQ(f.drills.size(), 1u);
    EXPECT_EQ(f.drills[0].score, 9);
}

// These figures match quartiles interpolated at positions (n − 1)/4 and 3(n − 1)/4 of the sorted
// cents. Note 1 (−10 0 10 20 50) gives 0 and 20, so spread (20 − 0)/2 = 10. Note 2 (0 10 20 30)
// gives 7.5 and 22.5, so spread 7.5. Answers without cents are left out.
TEST_F(ProgressReportTest, CentsMedianAndSpreadAreHalfTheInterquartileRange)
{
    add({
        // Note 1, five: quartiles 0 and 20, median 10 (the 50 does not pull it).
        {Now, 1, true, 1000, std::nullopt, 50}, {Now, 1, true, 1000, std::nullopt, -10},
        {Now, 1, true, 1000, std::nullopt, 20}, {Now, 1, true, 1000, std::nullopt, 0},
        {Now, 1, true, 1000, std::nullopt, 10},
        {Now, 1, true}, // not played: no cents
        // Note 2, four: quartiles 7.5 and 22.5, median 15.
        {Now, 2, true, 1000, std::nullopt, 30}, {Now, 2, true, 1000, std::nullopt, 0},
        {Now, 2, true, 1000, std::nullopt, 20}, {Now, 2, true, 1000, std::nullopt, 10},
        // Note 3, one: no spread to speak of.
        {Now, 3, false, 1000, 4, -33},
    });
    const ProgressReport r = load();
    EXPECT_EQ(r.notes[1].centsAnswers, 5);
    EXPECT_EQ(r.notes[1].centsMedian, 10.0);
    EXPECT_EQ(r.notes[1].centsSpread, 10.0);
    EXPECT_EQ(r.notes[2].centsAnswers, 4);
    EXPECT_EQ(r.notes[2].centsMedian, 15.0);
    EXPECT_EQ(r.notes[2].centsSpread, 7.5);
    EXPECT_EQ(r.notes[3].centsMedian, -33.0);
    EXPECT_EQ(r.notes[3].centsSpread, 0.0);
    EXPECT_EQ(r.notes[4].centsAnswers, 0);
    EXPECT_EQ(r.notes[4].centsMedian, std::nullopt);
}

// The expected values fit accuracy times a speed factor. The factor is 1 up to one second, drops
// 0.125 per second beyond that, and never goes below 0.5: 3 s gives 0.75, 5 s and 9 s give 0.5.
TEST_F(ProgressReportTest, MasteryWeighsAccuracyFirstAndSlowsAboveASecond)
{
    struct Case {
        int note;
        int right, wrong;
        int responseMs;
        double mastery;
    };
    const Case cases[] = {
        {1, 4, 0, 800, 1.0},  // right and quick
        {2, 4, 0, 3000, 0.75}, // right, three seconds
        {3, 4, 0, 5000, 0.5},  // right but slow: half
        {4, 4, 0, 9000, 0.5},  // no lower than that for speed alone
        {5, 2, 2, 1000, 0.5},  // half right, quick
        {6, 0, 4, 500, 0.0},   // never right
    };
    // Every answer is added on its own, and each wrong one names note 1.
    for (const Case& c : cases)
        for (int i = 0; i < c.right + c.wrong; ++i)
            add({{Now, c.note, i < c.right, c.responseMs, i < c.right ? std::nullopt : std::optional<int>(1)}});
    const ProgressReport r = load();
    for (const Case& c : cases) {
        ASSERT_TRUE(r.notes[c.note].mastery) << c.note;
        EXPECT_NEAR(*r.notes[c.note].mastery, c.mastery, 1e-9) << c.note;
    }
    // A note with no answers has no mastery.
    EXPECT_EQ(r.notes[7].mastery, std::nullopt);
}

TEST_F(ProgressReportTest, DrillsAreTheEndedTimedDrillsOfThePeriodInTheOrderTheyEnded)
{
    // An ASSERT failing inside this lambda only returns from the lambda, not from the test.
    auto session = [&](HistoryMode mode, std::int64_t start, std::optional<std::int64_t> end, std::optional<int> score) {
        auto id = m_history->startSession(start, mode, 'C');
        ASSERT_TRUE(id.ok());
        if (end) {
            ASSERT_TRUE(m_history->endSession(*id, *end, score).ok());
        }
    };
    session(HistoryMode::TimedDrill, Now - 2 * HourMs, Now - HourMs, 31);
    // Drills are sorted by end time, not start time. This one ended first, at exactly the period's
    // first moment, so it is included and listed first.
    session(HistoryMode::TimedDrill, Week - HourMs, Week, 12);         // ends at the period's start
    session(HistoryMode::TimedDrill, Week - 2 * HourMs, Week - 1, 40); // just before it
    session(HistoryMode::TimedDrill, Now - 60'000, std::nullopt, std::nullopt); // still running
    session(HistoryMode::NoteDriller, Now - 3 * HourMs, Now - 2 * HourMs, 50);
    const ProgressReport week = load(ProgressPeriod::Days7);
    ASSERT_EQ(week.drills.size(), 2u);
    EXPECT_EQ(week.drills[0].endMs, Week);
    EXPECT_EQ(week.drills[0].score, 12);
    EXPECT_EQ(week.drills[1].endMs, Now - HourMs);
    EXPECT_EQ(week.drills[1].score, 31);
    // Everything adds the drill that ended at Week − 1. The running drill and the NoteDriller
    // session stay out.
    EXPECT_EQ(load(ProgressPeriod::Everything).drills.size(), 3u);
}

// An empty report still carries the requested period and Now. Every note from 1 to kNoteCount has
// neither accuracy nor mastery.
TEST_F(ProgressReportTest, AnEmptyHistoryGivesAnEmptyReport)
{
    const ProgressReport r = load(ProgressPeriod::Days30);
    EXPECT_EQ(r.period, ProgressPeriod::Days30);
    EXPECT_EQ(r.nowMs, Now);
    EXPECT_EQ(r.totalAnswers, 0);
    EXPECT_TRUE(r.days.empty());
    for (int n = 1; n <= kNoteCount; ++n) {
        EXPECT_EQ(r.notes[n].accuracy(), std::nullopt);
        EXPECT_EQ(r.notes[n].mastery, std::nullopt);
    }
}

} // namespace
} // namespace fm
