/*
 * Checks the CSV export of the practice history: csvField's quoting, isoTimeUtc's UTC format, and
 * exportHistoryCsv writing a header plus one CRLF-ended row per stored answer. Each test gets a
 * new temporary directory with a PracticeHistory opened in SetUp. TearDown closes the history,
 * then restores permissions before removing the directory, so a test that locked a folder can
 * still be cleaned up. The tests cover row order and every field's text, replacing an older file,
 * an export larger than one write, and three failures that must say why and leave no file behind.
 */
#include "practice/HistoryCsv.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/HistoryFiles.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t Now = test::kHistoryNow;

// Splits on CRLF only, so a bare LF inside a field stays within its line. Text after the last CRLF
// is dropped and reported, so "a\r\nb" gives {"a"} and a failure.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()) << "the last line ends in CRLF too";
    return out;
}

TEST(CsvFieldTest, QuotesOnlyWhatNeedsItAndDoublesQuotes)
{
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    // A field is quoted only when it holds a comma, quote, CR or LF, and inner quotes are doubled.
    // Spaces at either end and non-ASCII bytes alone do not trigger quoting.
    const Case cases[] = {
        {"", ""},
        {"F#5", "F#5"},
        {"note driller", "note driller"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"line\r", "\"line\r\""},
        {"two\nlines", "\"two\nlines\""},
        {"\r\n", "\"\r\n\""},
        {"B\xe2\x99\xad" "4", "B\xe2\x99\xad" "4"},          // B flat sign: bytes pass as they are
        {"\xc3\xa9t\xc3\xa9,", "\"\xc3\xa9t\xc3\xa9,\""}, // and are quoted with the rest
        {" leading and trailing ", " leading and trailing "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvField(c.in), c.out) << c.in;
}

TEST(CsvFieldTest, IsoTimesInUtcWithMilliseconds)
{
    EXPECT_EQ(isoTimeUtc(Now + 5'123), "2026-12-14T09:30:05.123Z");
    EXPECT_EQ(isoTimeUtc(0), "1970-01-01T00:00:00.000Z");
    // Minus one millisecond shows that rounding goes down, not toward zero, for times before the
    // epoch.
    EXPECT_EQ(isoTimeUtc(-1), "1969-12-31T23:59:59.999Z");
    EXPECT_EQ(isoTimeUtc(951'782'400'000), "2000-02-29T00:00:00.000Z");
}

class HistoryCsvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so it is given the string's own writable buffer.
        std::string tmpl = (fs::temp_directory_path() / "fm-csv-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        // open returns a result whose ok() must hold before it is dereferenced; error().message
        // explains a failure.
        auto opened = PracticeHistory::open((m_dir / PracticeHistory::FileName).string(), Now);
        ASSERT_TRUE(opened.ok()) << opened.error().message;
        m_history = std::move(*opened);
    }
    void TearDown() override
    {
        // The history is closed first, so its files are no longer in use when the directory is
        // removed.
        m_history.reset();
        std::error_code ec;
        // owner_all undoes a test's locked permissions so remove_all can enter every folder;
        // errors go to ec and are ignored.
        fs::permissions(m_dir, fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }

    std::vector<std::string> filesInDir() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // The names are sorted so the whole listing can be compared as one vector.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_dir;
    std::unique_ptr<PracticeHistory> m_history;
};

TEST_F(HistoryCsvTest, OneRowPerAnswerOfBothRecordersOldestFirstUnderTheHeader)
{
    auto drill = m_history->startSession(Now, HistoryMode::TimedDrill, 'C');
    auto follow = m_history->startSession(Now, HistoryMode::FollowMe, 'F');
    ASSERT_TRUE(drill.ok() && follow.ok());

    // The fields left unset export as right 0, empty given_index and given_note, attempt 1, and
    // empty cents.
    HistoryAnswer timedOut; // soprano, time ran out: the empty fields
    timedOut.timeMs = Now + 5'123;
    timedOut.sessionId = *drill;
    timedOut.recorder = 'C';
    timedOut.noteIndex = 7; // F#4 on the soprano, as written
    timedOut.midiNote = 78;
    timedOut.shown = HistoryShown::Fingering;
    timedOut.mode = HistoryMode::TimedDrill;
    timedOut.input = HistoryInput::Key;
    timedOut.responseMs = 4000;

    HistoryAnswer played; // alto, played a note too high, with its cents
    // Added after timedOut but one millisecond after Now, so it must come out as the first row:
    // rows follow time, not insertion.
    played.timeMs = Now + 1;
    played.sessionId = *follow;
    played.recorder = 'F';
    played.noteIndex = 1; // F4 on the alto
    played.midiNote = 65;
    played.shown = HistoryShown::Both;
    played.mode = HistoryMode::FollowMe;
    played.input = HistoryInput::Microphone;
    played.givenIndex = 2;
    played.attempt = 2;
    played.responseMs = 812;
    played.cents = -14;

    // The copy keeps played's responseMs of 812, which shows up in the third row.
    HistoryAnswer pressed = played; // a button, right
    pressed.timeMs = Now + 9'000;
    pressed.sessionId = *drill;
    pressed.recorder = 'C';
    pressed.noteIndex = 28;
    pressed.midiNote = 99;
    pressed.shown = HistoryShown::Notes;
    pressed.mode = HistoryMode::NoteDriller;
    pressed.input = HistoryInput::Button;
    pressed.right = true;
    pressed.givenIndex = 28;
    pressed.attempt = 1;
    pressed.cents = std::nullopt;
    ASSERT_TRUE(m_history->addAnswers(std::vector{timedOut, played, pressed}).ok());

    const fs::path csv = m_dir / "history.csv";
    ASSERT_TRUE(exportHistoryCsv(*m_history, csv.string()).ok());
    const std::vector<std::string> rows = lines(test::readBytes(csv));
    const std::string d = std::to_string(*drill), f = std::to_string(*follow);
    // Note names come from the recorder letter and index. C 7 gives F#4, F 1 gives F4, and C 28
    // gives Eb6; the given note uses the same recorder, so F given 2 gives F#4.
    const std::vector<std::string> expected{
        "time_utc,session,recorder,note_index,note,midi,shown,mode,input,right,given_index,given_note,attempt,"
        "response_ms,cents",
        "2026-12-14T09:30:00.001Z," + f + ",F,1,F4,65,both,follow me,microphone,0,2,F#4,2,812,-14",
        "2026-12-14T09:30:05.123Z," + d + ",C,7,F#4,78,fingering,timed drill,key,0,,,1,4000,",
        "2026-12-14T09:30:09.000Z," + d + ",C,28,Eb6,99,notes,note driller,button,1,28,Eb6,1,812,",
    };
    EXPECT_EQ(rows, expected);
    // Only history.csv is added beside the database and its -shm and -wal files, so the export
    // leaves no temporary file.
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{PracticeHistory::FileName, "Fipplemate-history.sqlite-shm",
                                                      "Fipplemate-history.sqlite-wal", "history.csv"}));
}

TEST_F(HistoryCsvTest, AnEmptyHistoryIsTheHeaderAloneAndAnOldFileIsReplaced)
{
    const fs::path csv = m_dir / "history.csv";
    // The old file is longer than the header, so a leftover tail would show up as a second line.
    std::ofstream(csv) << "an older export, longer than the header will be............................\n";
    ASSERT_TRUE(exportHistoryCsv(*m_history, csv.string()).ok());
    const std::vector<std::string> rows = lines(test::readBytes(csv));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(0, 9), "time_utc,");
}

TEST_F(HistoryCsvTest, ManyAnswersAreAllWritten)
{
    auto session = m_history->startSession(Now, HistoryMode::NoteDriller, 'C');
    std::vector<HistoryAnswer> batch;
    constexpr int Count = 30'000; // past one write's chunk
    for (int i = 0; i < Count; ++i) {
        HistoryAnswer a;
        a.timeMs = Now + i;
        a.sessionId = *session;
        // The note index cycles through 1 to 28.
        a.noteIndex = 1 + i % 28;
        a.responseMs = i;
        batch.push_back(a);
    }
    ASSERT_TRUE(m_history->addAnswers(batch).ok());
    const fs::path csv = m_dir / "many.csv";
    ASSERT_TRUE(exportHistoryCsv(*m_history, csv.string()).ok());
    const std::vector<std::string> rows = lines(test::readBytes(csv));
    ASSERT_EQ(rows.size(), Count + 1u);
    // The last row carries responseMs 29999, proving the final answer was written.
    EXPECT_NE(rows.back().find(",29999,"), std::string::npos) << rows.back();
}

TEST_F(HistoryCsvTest, AFailedExportSaysWhyAndLeavesNoFile)
{
    // A folder that is not there.
    Status missing = exportHistoryCsv(*m_history, (m_dir / "gone" / "history.csv").string());
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("does not exist"), std::string::npos) << missing.error().message;

    // A folder that may not be written.
    const fs::path locked = m_dir / "locked";
    fs::create_directory(locked);
    // Other users need execute permission on m_dir to reach the locked folder beneath it.
    fs::permissions(m_dir, fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    // Read and execute only, with write for nobody, so creating a file inside must fail.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    {
        // The refusal is checked while test::RunAsNobody is held, only within this block.
        test::RunAsNobody nobody;
        Status refused = exportHistoryCsv(*m_history, (locked / "history.csv").string());
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.error().message.find("not writable"), std::string::npos) << refused.error().message;
    }
    // The refused export created nothing in the folder.
    EXPECT_TRUE(fs::is_empty(locked));

    // The disk filling up halfway: the file size limit stands in for it.
    auto session = m_history->startSession(Now, HistoryMode::NoteDriller, 'C');
    std::vector<HistoryAnswer> batch(20'000);
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].timeMs = Now + static_cast<std::int64_t>(i);
        batch[i].sessionId = *session;
        batch[i].noteIndex = 3;
    }
    ASSERT_TRUE(m_history->addAnswers(batch).ok());
    const fs::path csv = m_dir / "full.csv";
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // SIGXFSZ is ignored so that passing the limit fails the write with an error instead of ending
    // the process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // 100,000 bytes is far less than 20,000 rows need, so the export fails partway.
    small.rlim_cur = 100'000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    Status full = exportHistoryCsv(*m_history, csv.string());
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_FALSE(full.ok());
    EXPECT_NE(full.error().message.find("could not be written to " + csv.string()), std::string::npos)
        << full.error().message;
    // full.csv is absent: the partly written file was removed.
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{PracticeHistory::FileName, "Fipplemate-history.sqlite-shm",
                                                      "Fipplemate-history.sqlite-wal", "locked"}));
}

} // namespace
} // namespace fm
