/*
 * Tests the SQLite practice history: creating a file, writing and reading sessions and answers,
 * keeping failed batches out, sharing a file between two connections, bytes per answer, handling
 * damaged, foreign, newer and read-only files, and running migration steps. Each test gets its own
 * temporary directory, made in SetUp and removed in TearDown, with the history at its fixed file
 * name inside it. Checks read the file through test::query and test::readBytes, which work on the
 * file directly rather than through PracticeHistory. Fault and migration tests first build a real
 * file with makeHistoryWithAnAnswer, then spoil it or open it with other steps.
 */
#include "practice/PracticeHistory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "support/HistoryFiles.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// One fixed time goes to every open and is the base of every answer time, so the day-based names
// of set-aside files are the same on every run.
constexpr std::int64_t Now = test::kHistoryNow;

void writeBytes(const std::string& path, const std::string& bytes)
{
    // trunc drops any old tail when the new bytes are shorter, and binary keeps NUL and high bytes
    // as they are.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PracticeHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "fm-history-XXXXXX").string();
        // mkdtemp rewrites the X's in place, so the template must be a writable buffer; a null
        // result means no directory was made, and the test stops.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_file = (m_dir / PracticeHistory::FileName).string();
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_dir, ec);
    }

    // Opens with the given steps, the program's own by default. A failure is recorded with its
    // message as a non-fatal expectation and yields null, so callers can ASSERT on the pointer.
    std::unique_ptr<PracticeHistory> openOk(std::span<const HistoryMigration> steps = PracticeHistory::migrations())
    {
        auto opened = PracticeHistory::open(m_file, Now, steps);
        EXPECT_TRUE(opened.ok()) << (opened.ok() ? "" : opened.error().message);
        return opened.ok() ? std::move(*opened) : nullptr;
    }

    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // Sorted, so comparing with an expected list does not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
    std::string m_file;
};

// Every field varies with the note, so a swapped column shows. Each note divisible by 3 is wrong
// and gives note + 1. For example, note 4 gives MIDI 64, right, given 4 and 948 ms; note 3 gives
// MIDI 63, wrong and given 4.
HistoryAnswer answer(std::int64_t session, std::int64_t timeMs, int note)
{
    HistoryAnswer a;
    a.timeMs = timeMs;
    a.sessionId = session;
    a.noteIndex = note;
    a.midiNote = 60 + note;
    a.right = note % 3 != 0;
    a.givenIndex = a.right ? note : note + 1;
    a.responseMs = 800 + note * 37;
    return a;
}

TEST_F(PracticeHistoryTest, ANewFileIsInWalAtTheLatestVersion)
{
    auto history = openOk();
    ASSERT_TRUE(history);
    EXPECT_EQ(history->notice(), "");
    // A new file starts at the newest schema version, in WAL journal mode, with exactly the tables
    // answers and sessions.
    EXPECT_EQ(test::query(m_file, "PRAGMA user_version"), std::to_string(PracticeHistory::schemaVersion()));
    EXPECT_EQ(test::query(m_file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(test::query(m_file, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name)"),
              "answers,sessions");
}

TEST_F(PracticeHistoryTest, SessionsAndAnswersComeBackAsWritten)
{
    auto history = openOk();
    ASSERT_TRUE(history);
    auto drill = history->startSession(Now, HistoryMode::TimedDrill, 'C');
    auto follow = history->startSession(Now + 60'000, HistoryMode::FollowMe, 'F');
    ASSERT_TRUE(drill.ok() && follow.ok());
    // Only the drill is ended, so both an ended and an open session come back.
    ASSERT_TRUE(history->endSession(*drill, Now + 59'000, 17).ok());

    // Every field at values that would show a swapped or truncated column:
    // all the codes, both recorders, the nullable ones both empty and set,
    // negative cents and a time past 2^32 ms.
    HistoryAnswer played;
    played.timeMs = Now + 61'000;
    played.sessionId = *follow;
    played.recorder = 'F';
    played.noteIndex = 23;
    played.midiNote = 89;
    played.shown = HistoryShown::Both;
    played.mode = HistoryMode::FollowMe;
    played.input = HistoryInput::Microphone;
    played.right = false;
    played.givenIndex = 22;
    played.attempt = 3;
    played.responseMs = 1234;
    played.cents = -38;
    HistoryAnswer timedOut = answer(*drill, Now + 1'000, 4);
    timedOut.shown = HistoryShown::Fingering;
    timedOut.mode = HistoryMode::TimedDrill;
    timedOut.input = HistoryInput::Key;
    timedOut.givenIndex = std::nullopt;
    HistoryAnswer plain = answer(*drill, Now + 2'000, 5);
    const std::vector<HistoryAnswer> written{timedOut, plain, played};
    ASSERT_TRUE(history->addAnswers(written).ok());

    auto answers = history->answers();
    ASSERT_TRUE(answers.ok());
    // With no bound, answers() gives all three back in time order, which is also the order written
    // here.
    EXPECT_EQ(*answers, written);
    auto later = history->answers(Now + 2'000);
    // The bound is inclusive: the answer at exactly Now + 2'000 is kept.
    ASSERT_TRUE(later.ok());
    EXPECT_EQ(*later, (std::vector<HistoryAnswer>{plain, played}));

    auto sessions = history->sessions();
    ASSERT_TRUE(sessions.ok());
    // The open session has nullopt for both its end time and its count.
    const std::vector<HistorySession> expected{
        {*drill, Now, Now + 59'000, HistoryMode::TimedDrill, 'C', 17},
        {*follow, Now + 60'000, std::nullopt, HistoryMode::FollowMe, 'F', std::nullopt},
    };
    EXPECT_EQ(*sessions, expected);

    // And from the file, through a second opening.
    history.reset();
    // The first connection is closed before this, so these rows can only come from the file.
    auto again = openOk();
    ASSERT_TRUE(again);
    EXPECT_EQ(*again->answers(), written);
    EXPECT_EQ(*again->sessions(), expected);
}

TEST_F(PracticeHistoryTest, ABatchWithABadAnswerKeepsNoneOfIt)
{
    auto history = openOk();
    ASSERT_TRUE(history);
    auto session = history->startSession(Now, HistoryMode::NoteDriller, 'C');
    ASSERT_TRUE(session.ok());
    // One good answer stands before the failing batch, so a partial insert would raise the count
    // above 1.
    ASSERT_TRUE(history->addAnswers(std::vector{answer(*session, Now, 1)}).ok());

    // Its session id does not exist, and the test expects adding it to fail.
    HistoryAnswer orphan = answer(*session + 99, Now + 2, 3); // no such session
    const Status added = history->addAnswers(std::vector{answer(*session, Now + 1, 2), orphan});
    EXPECT_FALSE(added.ok());
    // The batch's valid first answer was not kept either: a failing batch adds nothing.
    EXPECT_EQ(history->answers()->size(), 1u);

    const Status ended = history->endSession(*session + 99, Now, 1);
    ASSERT_FALSE(ended.ok());
    // Ending a session that does not exist is an error mentioning "no session", not a silent
    // no-op.
    EXPECT_NE(ended.error().message.find("no session"), std::string::npos) << ended.error().message;
    // The connection is still usable after both failures.
    EXPECT_TRUE(history->addAnswers(std::vector{answer(*session, Now + 3, 4)}).ok());
    EXPECT_EQ(history->answers()->size(), 2u);
}

// Two writers, as two Fipplemates on one file: each waits for the other's
// transaction instead of failing, and every row arrives.
TEST_F(PracticeHistoryTest, TwoWritersAtOnceLoseNoRows)
{
    auto first = openOk();
    // Two separate connections to one file, each with its own session.
    auto second = openOk();
    ASSERT_TRUE(first && second);
    auto s1 = first->startSession(Now, HistoryMode::NoteDriller, 'C');
    auto s2 = second->startSession(Now, HistoryMode::TimedDrill, 'F');
    ASSERT_TRUE(s1.ok() && s2.ok());

    constexpr int Batches = 150;
    constexpr int PerBatch = 4;
    // Each thread adds 150 batches of 4 with times Now + b*4 + i, so both threads write the same
    // times under different sessions. Each thread counts failures in its own variable, so the
    // threads share no counter.
    auto write = [](PracticeHistory& history, std::int64_t session, int& failures) {
        for (int b = 0; b < Batches; ++b) {
            std::vector<HistoryAnswer> batch;
            for (int i = 0; i < PerBatch; ++i)
                batch.push_back(answer(session, Now + b * PerBatch + i, i));
            if (!history.addAnswers(batch).ok())
                ++failures;
        }
    };
    int failures1 = 0, failures2 = 0;
    std::thread t1(write, std::ref(*first), *s1, std::ref(failures1));
    std::thread t2(write, std::ref(*second), *s2, std::ref(failures2));
    t1.join();
    t2.join();
    EXPECT_EQ(failures1, 0);
    EXPECT_EQ(failures2, 0);
    // 2 × 150 × 4 = 1200 rows in all, and 600 of them under the second session.
    EXPECT_EQ(test::query(m_file, "SELECT count(*) FROM answers"), std::to_string(2 * Batches * PerBatch));
    EXPECT_EQ(test::query(m_file, "SELECT count(*) FROM answers WHERE session = " + std::to_string(*s2)),
              std::to_string(Batches * PerBatch));
}

// Realistic answers: a year's worth of times, a session every 40 answers.
TEST_F(PracticeHistoryTest, AnAnswerTakesAtMost100BytesOfFile)
{
    // 20,000 answers, 1,500,000 ms (25 minutes) apart, span about 347 days. A session every 40
    // answers makes 500 sessions.
    constexpr int Count = 20'000;
    {
        auto history = openOk();
        ASSERT_TRUE(history);
        std::int64_t session = 0;
        std::vector<HistoryAnswer> batch;
        for (int i = 0; i < Count; ++i) {
            const std::int64_t at = Now + std::int64_t{i} * 1'500'000;
            if (i % 40 == 0) {
                // The pending batch is flushed before each new session except at i = 0, when it is
                // empty; the last batch is flushed after the loop.
                if (!batch.empty()) {
                    ASSERT_TRUE(history->addAnswers(batch).ok());
                }
                batch.clear();
                session = *history->startSession(at, HistoryMode::NoteDriller, 'C');
            }
            HistoryAnswer a = answer(session, at, i % 24);
            // Response times spread over 400..4399 ms, since the remainder lies in 0..3999.
            a.responseMs = 400 + (i * 7919) % 4000;
            if (i % 5 == 0) {
                a.input = HistoryInput::Microphone;
                // Every fifth answer is heard, with cents in -45..44, since (i*31) % 90 lies in
                // 0..89.
                a.cents = (i * 31) % 90 - 45;
            }
            batch.push_back(a);
        }
        ASSERT_TRUE(history->addAnswers(batch).ok());
    } // closing checkpoints the journal into the file
    // The file size also holds the sessions and the schema, so this per-answer figure counts them
    // too. RecordProperty puts the value in the test report.
    const double perAnswer = static_cast<double>(fs::file_size(m_file)) / Count;
    EXPECT_LE(perAnswer, 100.0);
    RecordProperty("bytes_per_answer", std::to_string(perAnswer));
}

// ---- Files open() must not take as they are ----

enum class Outcome { Fresh, SetAside, Refused };

// One way of making a file that open() must not simply use. make builds it at the given path; says
// is a fragment the notice or error must contain.
struct FaultCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    Outcome outcome;
    const char* says; // part of the notice or of the error
};

// Lets gtest print a case by its name instead of the struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

// Builds a real history with one session and one answer; the history closes when the function
// returns. An ASSERT failing here only returns from this helper.
void makeHistoryWithAnAnswer(const std::string& path)
{
    auto history = PracticeHistory::open(path, Now);
    ASSERT_TRUE(history.ok());
    auto session = (*history)->startSession(Now, HistoryMode::NoteDriller, 'C');
    ASSERT_TRUE((*history)->addAnswers(std::vector{answer(*session, Now, 7)}).ok());
}

// Overwrites bytes in place, keeping the length; the size check keeps replace from running past
// the end of the file.
void spoil(const std::string& path, std::size_t offset, const std::string& bytes)
{
    std::string file = test::readBytes(path);
    ASSERT_GE(file.size(), offset + bytes.size());
    file.replace(offset, bytes.size(), bytes);
    writeBytes(path, file);
}

// An empty file is taken as new. A text file, or a real history with a spoiled header or schema
// page, is set aside. A newer schema, or a database whose own sessions table has other columns, is
// refused.
const FaultCase FaultCases[] = {
    {"Empty", [](const std::string& p) { writeBytes(p, ""); }, Outcome::Fresh, ""},
    {"TextFile", [](const std::string& p) { writeBytes(p, "[General]\nRecorder Key=C\n"); }, Outcome::SetAside,
     "was damaged"},
    {"PageSizeTorn",
     [](const std::string& p) {
         makeHistoryWithAnAnswer(p);
         spoil(p, 16, std::string("\x00\x03", 2)); // not a power of two
     },
     Outcome::SetAside, "was damaged"},
    {"SchemaPageScrambled",
     [](const std::string& p) {
         makeHistoryWithAnAnswer(p);
         spoil(p, 100, std::string(60, '\xA5')); // the schema table's page header and cells
     },
     Outcome::SetAside, "was damaged"},
    {"NewerSchema",
     [](const std::string& p) {
         makeHistoryWithAnAnswer(p);
         // The stored version becomes 7, past the 2 that the version-1 test below shows this
         // program reaches.
         test::query(p, "PRAGMA user_version = 7");
     },
     Outcome::Refused, "newer version of Fipplemate (schema 7"},
    {"SomeOtherDatabase",
     [](const std::string& p) { test::query(p, "CREATE TABLE sessions (who TEXT); INSERT INTO sessions VALUES ('kept')"); },
     Outcome::Refused, "a database of another kind"},
};

class HistoryFaultTest : public PracticeHistoryTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HistoryFaultTest, IsTakenOverSetAsideOrRefusedButNeverOverwritten)
{
    const FaultCase& c = GetParam();
    // Builds the case's file, then removes the journal files so it looks cleanly closed. The bytes
    // are taken before opening so each outcome can check them unchanged.
    c.make(m_file);
    for (const char* suffix : {"-wal", "-shm"}) // as a cleanly closed file
        fs::remove(m_file + suffix);
    const std::string before = test::readBytes(m_file);

    auto opened = PracticeHistory::open(m_file, Now);
    switch (c.outcome) {
    case Outcome::Fresh:
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        EXPECT_EQ((*opened)->notice(), "");
        // Three entries are the file and its two WAL companions, which leaves no room for a
        // set-aside copy.
        EXPECT_EQ(filesInDir().size(), 3u) << "only the file and its journal";
        break;
    case Outcome::SetAside: {
        // Opening succeeds with a notice giving the reason and the copy's name. The copy holds
        // exactly the old bytes, and the new history is empty and writable.
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        const std::string aside = "Fipplemate-history-damaged-2026-12-14.sqlite";
        EXPECT_NE((*opened)->notice().find(c.says), std::string::npos) << (*opened)->notice();
        EXPECT_NE((*opened)->notice().find(aside), std::string::npos) << (*opened)->notice();
        EXPECT_EQ(test::readBytes((m_dir / aside).string()), before);
        EXPECT_TRUE((*opened)->answers()->empty());
        EXPECT_TRUE((*opened)->startSession(Now, HistoryMode::NoteDriller, 'F').ok());
        break;
    }
    case Outcome::Refused:
        // The error gives the reason and the path. The file is byte-for-byte unchanged, and
        // nothing, not even a journal, was made beside it.
        ASSERT_FALSE(opened.ok());
        EXPECT_NE(opened.error().message.find(c.says), std::string::npos) << opened.error().message;
        EXPECT_NE(opened.error().message.find(m_file), std::string::npos) << "names the file";
        EXPECT_EQ(test::readBytes(m_file), before);
        EXPECT_EQ(filesInDir(), std::vector<std::string>{PracticeHistory::FileName});
        break;
    }
}

// Instances are named after their case, such as Files/HistoryFaultTest.IsTaken…/Empty.
INSTANTIATE_TEST_SUITE_P(Files, HistoryFaultTest, ::testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A second damaged file on the same day gets a "-2" suffix instead of overwriting the first. Its
// WAL file moves with it under the same name plus "-wal". The second open is one hour after Now.
TEST_F(PracticeHistoryTest, ASecondDamagedFileOnTheSameDayIsKeptBesideTheFirst)
{
    writeBytes(m_file, "first");
    ASSERT_TRUE(PracticeHistory::open(m_file, Now).ok());
    // The new file is damaged in turn, with a journal beside it.
    writeBytes(m_file, "second");
    writeBytes(m_file + "-wal", "second's journal");
    auto opened = PracticeHistory::open(m_file, Now + 3'600'000);
    ASSERT_TRUE(opened.ok());
    EXPECT_NE((*opened)->notice().find("Fipplemate-history-damaged-2026-12-14-2.sqlite"), std::string::npos);
    EXPECT_EQ(test::readBytes((m_dir / "Fipplemate-history-damaged-2026-12-14.sqlite").string()), "first");
    EXPECT_EQ(test::readBytes((m_dir / "Fipplemate-history-damaged-2026-12-14-2.sqlite").string()), "second");
    EXPECT_EQ(test::readBytes((m_dir / "Fipplemate-history-damaged-2026-12-14-2.sqlite-wal").string()), "second's journal");
}

TEST_F(PracticeHistoryTest, AReadOnlyFileIsRefusedAndLeftAsItIs)
{
    makeHistoryWithAnAnswer(m_file);
    const std::string before = test::readBytes(m_file);
    // The directory lets only its owner write and the file allows only reading. The open then runs
    // inside a RunAsNobody scope, and the test expects a "read-only" error and an unchanged file.
    fs::permissions(m_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    {
        test::RunAsNobody nobody;
        auto opened = PracticeHistory::open(m_file, Now);
        ASSERT_FALSE(opened.ok());
        EXPECT_NE(opened.error().message.find("is read-only"), std::string::npos) << opened.error().message;
    }
    EXPECT_EQ(test::readBytes(m_file), before);
}

// ---- Migrations ----

// The program's steps and one more after them.
std::vector<HistoryMigration> withOneMore(const char* sql)
{
    std::vector<HistoryMigration> steps(PracticeHistory::migrations().begin(), PracticeHistory::migrations().end());
    steps.push_back({PracticeHistory::schemaVersion() + 1, sql});
    return steps;
}

// Strings, because test::query returns text.
const std::string Current = std::to_string(PracticeHistory::schemaVersion());
const std::string Next = std::to_string(PracticeHistory::schemaVersion() + 1);

TEST_F(PracticeHistoryTest, AnOlderFileTakesOnlyTheStepsItLacksAndKeepsItsAnswers)
{
    makeHistoryWithAnAnswer(m_file);
    // The earlier steps run again would fail on their tables already there.
    auto history = openOk(withOneMore("CREATE TABLE review_boxes (note INTEGER PRIMARY KEY, box INTEGER NOT NULL)"));
    ASSERT_TRUE(history);
    // Only the added step ran: the version is Next, the new table is there and empty, and the old
    // answer is kept.
    EXPECT_EQ(test::query(m_file, "PRAGMA user_version"), Next);
    EXPECT_EQ(test::query(m_file, "SELECT count(*) FROM review_boxes"), "0");
    EXPECT_EQ(history->answers()->size(), 1u);
}

TEST_F(PracticeHistoryTest, AFailingStepLeavesTheFileAtTheStepBefore)
{
    makeHistoryWithAnAnswer(m_file);
    auto opened = PracticeHistory::open(
        m_file, Now,
        withOneMore("CREATE TABLE review_boxes (note INTEGER PRIMARY KEY); ALTER TABLE answers ADD COLUMN note INTEGER"));
    ASSERT_FALSE(opened.ok());
    EXPECT_NE(opened.error().message.find("could not be brought up to version " + Next), std::string::npos)
        << opened.error().message;
    EXPECT_EQ(test::query(m_file, "PRAGMA user_version"), Current);
    EXPECT_EQ(test::query(m_file, "SELECT count(*) FROM sqlite_schema WHERE name = 'review_boxes'"), "0");
    EXPECT_EQ(test::query(m_file, "SELECT count(*) FROM answers"), "1");
}

// Version 2 swaps the time index for one that holds what the progress
// figures read; a version-1 file keeps every row and reads the same.
TEST_F(PracticeHistoryTest, AVersion1FileIsBroughtToVersion2WithItsRowsIntact)
{
    std::vector<HistoryAnswer> written;
    {
        // Opening with only the first step makes a version-1 file. Times run down from Now + 1000
        // in steps of 10, so rows are written newest first; recorders alternate and every third
        // cents is null.
        auto v1 = openOk(PracticeHistory::migrations().first(1));
        ASSERT_TRUE(v1);
        auto c = v1->startSession(Now, HistoryMode::TimedDrill, 'C');
        auto f = v1->startSession(Now, HistoryMode::FollowMe, 'F');
        ASSERT_TRUE(v1->endSession(*c, Now + 60'000, 12).ok());
        for (int i = 0; i < 30; ++i) {
            // 1 + i % 28 keeps notes in 1..28.
            HistoryAnswer a = answer(i % 2 ? *f : *c, Now + 1000 - i * 10, 1 + i % 28);
            a.recorder = i % 2 ? 'F' : 'C';
            a.cents = i % 3 ? std::optional<int>(i - 15) : std::nullopt;
            written.push_back(a);
        }
        ASSERT_TRUE(v1->addAnswers(written).ok());
    }
    // Confirms the file stopped at version 1 before the full set of steps is applied.
    ASSERT_EQ(test::query(m_file, "PRAGMA user_version"), "1");

    auto history = openOk();
    ASSERT_TRUE(history);
    EXPECT_EQ(test::query(m_file, "PRAGMA user_version"), "2");
    // After version 2 the only index of the program's own is answers_progress, so the older time
    // index is gone.
    EXPECT_EQ(test::query(m_file, "SELECT group_concat(name) FROM (SELECT name FROM sqlite_schema WHERE type = 'index' "
                            "AND name NOT LIKE 'sqlite_%' ORDER BY name)"),
              "answers_progress");
    // answers() returns time order. The times are all distinct, so sorting by time alone fixes the
    // expected order.
    std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.timeMs < b.timeMs; });
    EXPECT_EQ(*history->answers(), written);
    EXPECT_EQ(history->sessions()->size(), 2u);

    // The streaming reads give each recorder's rows, oldest first.
    for (char recorder : {'C', 'F'}) {
        std::vector<HistoryAnswer> whole;
        std::vector<AnswerBrief> brief;
        ASSERT_TRUE(history->forEachAnswer(recorder, Now + 800, [&](const HistoryAnswer& a) { whole.push_back(a); }).ok());
        ASSERT_TRUE(history->forEachAnswerBrief(recorder, Now + 800, [&](const AnswerBrief& a) { brief.push_back(a); }).ok());
        std::vector<HistoryAnswer> expected;
        for (const HistoryAnswer& a : written)
            if (a.recorder == recorder && a.timeMs >= Now + 800)
                expected.push_back(a);
        EXPECT_EQ(whole, expected) << recorder;
        ASSERT_EQ(brief.size(), expected.size()) << recorder;
        // AnswerBrief holds only some fields, so each one is compared separately.
        for (std::size_t i = 0; i < brief.size(); ++i) {
            const HistoryAnswer& e = expected[i];
            EXPECT_EQ(brief[i].timeMs, e.timeMs);
            EXPECT_EQ(brief[i].noteIndex, e.noteIndex);
            EXPECT_EQ(brief[i].right, e.right);
            EXPECT_EQ(brief[i].givenIndex, e.givenIndex);
            EXPECT_EQ(brief[i].responseMs, e.responseMs);
            EXPECT_EQ(brief[i].cents, e.cents);
        }
    }
}

} // namespace
} // namespace fm
