/*
 * Checks HistoryRecorder, which queues sessions and answers and writes them to the history
 * database. Results are checked by reopening the file with PracticeHistory. recorder() builds one
 * with a fixed clock, a period of zero and a queue bound, and collects its messages under a mutex.
 * An SQLite auto-extension registered once for the suite can cap every new connection at one page
 * while g_diskFull is set, standing in for a full disk. The tests cover every field, late cents,
 * empty sessions, writing on destruction, joining a session across flushes, the queue bound, two
 * recorders at once, forget and runOnWriter. Faults (read-only, newer schema, disk full, a lock
 * held elsewhere) must be reported once and lose nothing once cleared.
 */
#include "practice/HistoryRecorder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "support/HistoryFiles.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t Now = test::kHistoryNow;

// Every new connection made while it is set may not grow its file: the
// disk is full for the recorder's next open.
std::atomic<bool> g_diskFull{false};

// Runs for each new connection as an auto-extension. A max_page_count of 1 makes any growth of the
// file fail, while returning SQLITE_OK lets the open itself succeed.
int limitPages(sqlite3* db, char**, const sqlite3_api_routines*)
{
    if (g_diskFull)
        sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

// The given index is note+1, so the answer is wrong, with midiNote 65+note and cents -17.
HistoryAnswer answerAt(std::int64_t timeMs, HistoryRecorder::Token token, int note = 12)
{
    HistoryAnswer a;
    a.timeMs = timeMs;
    a.sessionId = token;
    a.recorder = 'F';
    a.noteIndex = note;
    a.midiNote = 65 + note;
    a.shown = HistoryShown::Fingering;
    a.mode = HistoryMode::TimedDrill;
    a.input = HistoryInput::Microphone;
    a.right = false;
    a.givenIndex = note + 1;
    a.attempt = 2;
    a.responseMs = 1234;
    a.cents = -17;
    return a;
}

class HistoryRecorderTest : public ::testing::Test {
protected:
    // The cast matches the entry type sqlite3_auto_extension takes. It covers every connection
    // opened after this, the test's own included, which the flag leaves untouched while false.
    static void SetUpTestSuite() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&limitPages)); }

    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "fm-recorder-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_file = (m_dir / PracticeHistory::FileName).string();
    }
    void TearDown() override
    {
        // Cleared here too, so a DiskFull case that fails early cannot cap the next test's
        // connections.
        g_diskFull = false;
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Commits only when asked, so that tests decide when it writes.
    std::unique_ptr<HistoryRecorder> recorder(std::size_t maxQueued = 100'000)
    {
        HistoryRecorder::Options o;
        o.path = m_file;
        o.nowMs = [] { return Now; };
        // A period of zero leaves writing to flush().
        o.period = std::chrono::milliseconds{0};
        o.maxQueued = maxQueued;
        // The message callback may run on the writer's thread, hence the lock.
        return std::make_unique<HistoryRecorder>(o, [this](std::string m) {
            std::lock_guard lock(m_mutex);
            m_messages.push_back(std::move(m));
        });
    }
    std::vector<std::string> messages()
    {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }
    std::vector<HistoryAnswer> answersInFile(const std::string& path)
    {
        auto h = PracticeHistory::open(path, Now);
        EXPECT_TRUE(h.ok());
        // On a failed open the EXPECT above has reported it, and an empty list lets the caller's
        // comparison fail rather than crash.
        return h ? *(*h)->answers() : std::vector<HistoryAnswer>{};
    }
    std::vector<HistorySession> sessionsInFile(const std::string& path)
    {
        auto h = PracticeHistory::open(path, Now);
        EXPECT_TRUE(h.ok());
        return h ? *(*h)->sessions() : std::vector<HistorySession>{};
    }

    fs::path m_dir;
    std::string m_file;
    std::mutex m_mutex;
    std::vector<std::string> m_messages;
};

TEST_F(HistoryRecorderTest, AnswersLandWithEveryFieldAndTheSessionWithItsScore)
{
    auto r = recorder();
    r->start();
    const auto token = r->startSession(Now - 60'000, HistoryMode::TimedDrill, 'F');
    HistoryAnswer wrong = answerAt(Now - 30'000, token);
    HistoryAnswer right = answerAt(Now - 29'000, token, 3);
    right.right = true;
    right.input = HistoryInput::Key;
    right.cents.reset();
    right.givenIndex = 3;
    right.attempt = 1;
    r->add(wrong);
    r->add(right);
    // The third argument is the score stored on the session row.
    r->endSession(token, Now, 1);
    ASSERT_TRUE(r->flush());
    EXPECT_EQ(r->queued(), 0u);

    const auto sessions = sessionsInFile(m_file);
    ASSERT_EQ(sessions.size(), 1u);
    // The id is assigned by the file, so it is taken from the row itself, and the rest of the row
    // is compared whole.
    EXPECT_EQ(sessions[0], (HistorySession{sessions[0].id, Now - 60'000, Now, HistoryMode::TimedDrill, 'F', 1}));
    // The answers carried the recorder's token; in the file they hold the session's id, so that id
    // is set before comparing.
    wrong.sessionId = right.sessionId = sessions[0].id;
    EXPECT_EQ(answersInFile(m_file), (std::vector<HistoryAnswer>{wrong, right}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(HistoryRecorderTest, APlayedNotesPitchReachesItsAnswerQueuedOrWritten)
{
    auto r = recorder();
    r->start();
    const auto token = r->startSession(Now - 60'000, HistoryMode::TimedDrill, 'F');
    HistoryAnswer queued = answerAt(Now - 30'000, token);
    HistoryAnswer written = answerAt(Now - 20'000, token, 5);
    HistoryAnswer afterEnd = answerAt(Now - 10'000, token, 7);
    HistoryAnswer untouched = answerAt(Now - 5'000, token, 9);
    HistoryAnswer keyed = answerAt(Now - 4'000, token, 11);
    keyed.input = HistoryInput::Key;
    keyed.cents.reset();
    for (HistoryAnswer* a : {&queued, &written, &afterEnd, &untouched})
        a->cents.reset();

    // Still queued: the answer takes it before it is written.
    r->add(queued);
    // Amended while still queued, so the value is written with the answer.
    r->amendCents(token, queued.timeMs, 12);
    // Written already: the row is updated.
    r->add(written);
    r->add(untouched);
    r->add(keyed);
    ASSERT_TRUE(r->flush());
    // Amended after the flush, so the existing row must be updated.
    r->amendCents(token, written.timeMs, -8);
    // A key answer has no pitch, and an answer that is nowhere takes none.
    r->amendCents(token, keyed.timeMs, 30);
    // Now-1 matches no answer, so this amendment is dropped without a message.
    r->amendCents(token, Now - 1, 30);
    ASSERT_TRUE(r->flush());
    // The drill ended before its last note settled.
    r->add(afterEnd);
    r->endSession(token, Now, 5);
    ASSERT_TRUE(r->flush());
    // Amended after its session has ended and been written, and it must still reach the row.
    r->amendCents(token, afterEnd.timeMs, 41);
    ASSERT_TRUE(r->flush());

    const auto sessions = sessionsInFile(m_file);
    ASSERT_EQ(sessions.size(), 1u);
    queued.cents = 12;
    written.cents = -8;
    afterEnd.cents = 41;
    for (HistoryAnswer* a : {&queued, &written, &untouched, &keyed, &afterEnd})
        a->sessionId = sessions[0].id;
    // The expected order follows time, not insertion: afterEnd, added last, comes third.
    EXPECT_EQ(answersInFile(m_file), (std::vector<HistoryAnswer>{queued, written, afterEnd, untouched, keyed}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(HistoryRecorderTest, ASessionWithoutAnswersLeavesARowOnlyWhenKept)
{
    struct Case {
        HistoryMode mode;
        bool keepEmpty;
        std::size_t rows;
    };
    const Case cases[] = {
        {HistoryMode::NoteDriller, false, 0},
        {HistoryMode::FollowMe, false, 0},
        {HistoryMode::TimedDrill, true, 1}, // a drill that ran to its end, scored 0
    };
    for (const Case& c : cases) {
        fs::remove(m_file);
        auto r = recorder();
        r->start();
        // The fourth argument, keepEmpty, decides whether a session with no answers is stored.
        r->endSession(r->startSession(Now - 1000, c.mode, 'C'), Now, 0, c.keepEmpty);
        ASSERT_TRUE(r->flush());
        const auto sessions = sessionsInFile(m_file);
        ASSERT_EQ(sessions.size(), c.rows) << static_cast<int>(c.mode);
        if (c.rows)
            EXPECT_EQ(sessions[0].score, 0);
    }
}

TEST_F(HistoryRecorderTest, TheQueueIsWrittenOnDestructionStartedOrNot)
{
    for (bool started : {true, false}) {
        // The file is removed between the two runs, so each count is from that run alone.
        fs::remove(m_file);
        {
            auto r = recorder();
            if (started)
                r->start();
            const auto token = r->startSession(Now, HistoryMode::NoteDriller, 'C');
            for (int i = 0; i < 3; ++i)
                r->add(answerAt(Now + i, token));
        }
        // Three answers are on disk after destruction, whether start() was called or not.
        EXPECT_EQ(answersInFile(m_file).size(), 3u) << started;
    }
}

TEST_F(HistoryRecorderTest, AnAnswerOfASessionLaterInTheSameSecondJoinsItsRow)
{
    auto r = recorder();
    r->start();
    const auto token = r->startSession(Now, HistoryMode::NoteDriller, 'C');
    r->add(answerAt(Now + 1, token));
    ASSERT_TRUE(r->flush());
    r->add(answerAt(Now + 2, token));
    // A nullopt score ends the session without one.
    r->endSession(token, Now + 3, std::nullopt);
    ASSERT_TRUE(r->flush());
    const auto sessions = sessionsInFile(m_file);
    // Answers written in two flushes still share one session row, which carries the later end
    // time.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].endMs, Now + 3);
    for (const auto& a : answersInFile(m_file))
        EXPECT_EQ(a.sessionId, sessions[0].id);
}

// ---- Faults: told once, nothing lost once they clear, file never overwritten ----

void makeHistory(const std::string& path)
{
    auto h = PracticeHistory::open(path, Now);
    ASSERT_TRUE(h.ok());
    // Seeds one session and one answer, so the file exists with data before the fault is set up.
    const auto id = (*h)->startSession(Now - 5000, HistoryMode::NoteDriller, 'C');
    ASSERT_TRUE((*h)->addAnswers(std::vector<HistoryAnswer>{answerAt(Now - 4000, *id)}).ok());
}

// make puts the file into its faulty state before the recorder starts, and clear lifts the fault.
// With asNobody, start() and the writes happen while test::RunAsNobody is held.
struct FaultCase {
    const char* name;
    const char* told; // a part of the one message
    std::function<void(const std::string& file)> make;
    std::function<void(const std::string& file)> clear;
    bool asNobody = false;
};

class RecorderFaultTest : public HistoryRecorderTest, public ::testing::WithParamInterface<FaultCase> {};

// Holds the file's write lock from a connection of its own.
struct Locker {
    // The connection is kept in a global because the case lambdas capture nothing and sit in a
    // static array.
    sqlite3* db = nullptr;
};
Locker g_locker;

const FaultCase FaultCases[] = {
    {"ReadOnly", "is read-only",
     [](const std::string& f) {
         makeHistory(f);
         const fs::path dir = fs::path(f).parent_path();
         // Nobody keeps root's group: the group may read as well.
         fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
         fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     [](const std::string&) {}, true},
    {"Newer", "newer version of Fipplemate",
     [](const std::string& f) {
         makeHistory(f);
         // A user_version of 99 marks the file as newer than this program; clear sets it back to
         // schemaVersion().
         test::query(f, "PRAGMA user_version = 99");
     },
     [](const std::string& f) {
         test::query(f, "PRAGMA user_version = " + std::to_string(PracticeHistory::schemaVersion()));
     }},
    {"DiskFull", "the disk is full",
     [](const std::string& f) {
         makeHistory(f);
         // Set after seeding, so only the recorder's own later connections are capped.
         g_diskFull = true;
     },
     [](const std::string&) { g_diskFull = false; }},
    {"Locked", "another program is holding",
     [](const std::string& f) {
         makeHistory(f);
         sqlite3_open_v2(f.c_str(), &g_locker.db, SQLITE_OPEN_READWRITE, nullptr);
         // BEGIN IMMEDIATE takes the write lock and holds it until clear commits.
         sqlite3_exec(g_locker.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
     },
     [](const std::string&) {
         sqlite3_exec(g_locker.db, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(g_locker.db);
         g_locker.db = nullptr;
     }},
};

TEST_P(RecorderFaultTest, IsToldOnceAndLosesNothingOnceItClears)
{
    const FaultCase& c = GetParam();
    GetParam().make(m_file);
    // A snapshot of the bytes, so the read-only case can show the file was never changed.
    const std::string before = test::readBytes(m_file);
    auto r = recorder();
    {
        std::optional<test::RunAsNobody> nobody;
        if (c.asNobody)
            nobody.emplace();
        r->start();
        const auto token = r->startSession(Now, HistoryMode::NoteDriller, 'C');
        // Enough to need new pages of the file.
        for (int i = 0; i < 300; ++i)
            r->add(answerAt(Now + i, token));
        // The first flush fails on the fault.
        EXPECT_FALSE(r->flush());
        r->add(answerAt(Now + 1000, token));
        r->endSession(token, Now + 2000, 301);
        EXPECT_FALSE(r->flush());
        // 300 answers plus one more, none dropped after two failed flushes.
        EXPECT_EQ(r->queued(), 301u);
    }
    if (!c.asNobody) // the others write through an open connection's own journal
        EXPECT_TRUE(fs::exists(m_file));
    else
        EXPECT_EQ(test::readBytes(m_file), before);
    const auto told = messages();
    // Two failed flushes still produce a single message.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];

    c.clear(m_file);
    EXPECT_TRUE(r->flush());
    EXPECT_EQ(r->queued(), 0u);
    // 302 is the seeded answer plus these 301, and the two sessions are the seeded one and this
    // test's.
    EXPECT_EQ(answersInFile(m_file).size(), 302u);
    const auto sessions = sessionsInFile(m_file);
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[1].score, 301);
    // Recovery adds no further message.
    EXPECT_EQ(messages().size(), 1u);
}

// Each instance is named after its case, for example
// Files/RecorderFaultTest.IsToldOnceAndLosesNothingOnceItClears/Locked.
INSTANTIATE_TEST_SUITE_P(Files, RecorderFaultTest, ::testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryRecorderTest, AFileThatIsNoDatabaseIsKeptAsideAndTheAnswersGoToANewOne)
{
    // Plain text where the database should be.
    std::ofstream(m_file, std::ios::binary) << "not a database at all";
    auto r = recorder();
    r->start();
    const auto token = r->startSession(Now, HistoryMode::NoteDriller, 'C');
    r->add(answerAt(Now, token));
    ASSERT_TRUE(r->flush());
    ASSERT_EQ(messages().size(), 1u);
    // The message names the set-aside copy, which keeps the original bytes exactly, and the answer
    // goes to a new file at the usual path.
    EXPECT_NE(messages()[0].find("Fipplemate-history-damaged-2026-12-14.sqlite"), std::string::npos);
    EXPECT_EQ(test::readBytes((m_dir / "Fipplemate-history-damaged-2026-12-14.sqlite").string()), "not a database at all");
    EXPECT_EQ(answersInFile(m_file).size(), 1u);
}

TEST_F(HistoryRecorderTest, AnswersBeyondTheBoundAreDroppedAndToldOnce)
{
    makeHistory(m_file);
    // The newer version blocks writing, so the queue fills to its bound of 3.
    test::query(m_file, "PRAGMA user_version = 99");
    auto r = recorder(3);
    r->start();
    const auto token = r->startSession(Now, HistoryMode::NoteDriller, 'C');
    for (int i = 0; i < 5; ++i)
        r->add(answerAt(Now + i, token));
    EXPECT_FALSE(r->flush());
    // Five answers were added but only three are kept.
    EXPECT_EQ(r->queued(), 3u);
    r->add(answerAt(Now + 9, token));
    // A sixth answer, also beyond the bound, brings no second message about the bound.
    EXPECT_FALSE(r->flush());
    const auto told = messages();
    ASSERT_EQ(told.size(), 2u); // the newer file, and the bound
    EXPECT_EQ(std::count_if(told.begin(), told.end(),
                            [](const std::string& m) { return m.find("3 answers waiting") != std::string::npos; }),
              1);
}

TEST_F(HistoryRecorderTest, TwoRecordersOnOneFileAtOnceLoseNoRows)
{
    auto a = recorder();
    auto b = recorder();
    a->start();
    b->start();
    // Each recorder flushes every forty answers, so the two writers' transactions interleave on
    // the file.
    const auto write = [](HistoryRecorder& r, char key) {
        const auto token = r.startSession(Now, HistoryMode::NoteDriller, key);
        for (int i = 0; i < 400; ++i) {
            r.add(answerAt(Now + i, token));
            if (i % 40 == 39)
                r.flush();
        }
        r.endSession(token, Now + 500, 400);
        r.flush();
    };
    std::thread first([&] { write(*a, 'C'); });
    std::thread second([&] { write(*b, 'F'); });
    first.join();
    second.join();
    // 400 from each recorder, none lost to the other's locks.
    EXPECT_EQ(answersInFile(m_file).size(), 800u);
    EXPECT_EQ(sessionsInFile(m_file).size(), 2u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(HistoryRecorderTest, ForgetRenamesTheFileAndRunningSessionsGoOnInANewOne)
{
    auto r = recorder();
    r->start();
    const auto token = r->startSession(Now, HistoryMode::NoteDriller, 'C');
    r->add(answerAt(Now + 1, token));
    r->add(answerAt(Now + 2, token)); // queued, not yet flushed: goes with the old file
    // The renamed file carries the day in its name.
    const std::string expected = (m_dir / "Fipplemate-history-until-2026-12-14.sqlite").string();
    const auto forgotten = r->forget(Now);
    ASSERT_TRUE(forgotten.ok()) << forgotten.error().message;
    EXPECT_EQ(*forgotten, expected);
    // Both the flushed and the queued answer went into the renamed file.
    EXPECT_EQ(answersInFile(expected).size(), 2u);

    // The running session's token still works, and the new file gets its own session row with
    // score 3 and one answer.
    r->add(answerAt(Now + 3, token));
    r->endSession(token, Now + 4, 3);
    ASSERT_TRUE(r->flush());
    const auto sessions = sessionsInFile(m_file);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].score, 3);
    EXPECT_EQ(answersInFile(m_file).size(), 1u);

    // Forgetting again on the same day keeps both.
    const auto again = r->forget(Now);
    ASSERT_TRUE(again.ok());
    // A second forget on the same day picks a different name rather than overwriting the first.
    EXPECT_NE(*again, expected);
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_TRUE(fs::exists(*again));
}

TEST_F(HistoryRecorderTest, ForgettingWithNoFileYetIsAnErrorAndMakesNone)
{
    auto r = recorder();
    // With no file to rename, forget fails and creates nothing in the folder.
    EXPECT_FALSE(r->forget(Now).ok());
    EXPECT_TRUE(fs::is_empty(m_dir));
}

TEST_F(HistoryRecorderTest, JobsRunWithTheOpenFileOrAreToldItIsClosed)
{
    auto r = recorder();
    // 99 marks that the job never ran.
    std::size_t seen = 99;
    bool closed = false;
    const auto token = r->startSession(Now, HistoryMode::NoteDriller, 'C');
    r->add(answerAt(Now, token));
    // The job is queued before start() and runs once the answers queued ahead of it are written.
    // The second callback only runs when the file cannot be opened for writing.
    r->runOnWriter([&](PracticeHistory& h) { seen = h.answers()->size(); }, [&] { closed = true; });
    r->start();
    r->flush();
    EXPECT_FALSE(closed);
    EXPECT_EQ(seen, 1u); // the answers queued before the job are in

    // Destroying the first recorder writes its queue and closes the file before the next recorder
    // opens it.
    r.reset();

    // A file this program may not write: the job is told instead.
    test::query(m_file, "PRAGMA user_version = 99");
    auto refused = recorder();
    refused->start();
    refused->runOnWriter([&](PracticeHistory&) { seen = 0; }, [&] { closed = true; });
    refused->flush();
    EXPECT_TRUE(closed);
    // The refused job did not run, so seen keeps the earlier 1.
    EXPECT_EQ(seen, 1u);
}

} // namespace
} // namespace fm
