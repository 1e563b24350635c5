// `fipplemate --export-history FILE.csv` run as the learner would: the built
// program, in a folder of the test's own, with no display.
#include "practice/PracticeHistory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/HistoryFiles.h"

namespace fm {
namespace {

namespace fs = std::filesystem;

// One fixed time opens the history, starts the session and stamps every answer, so runs do not
// depend on the real clock.
constexpr std::int64_t Now = test::kHistoryNow;

// What one run left behind: its exit status, or -1 when it did not exit normally, and the bytes
// written to standard output and error.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Each test gets a fresh temporary folder. The program runs in its "home" subfolder, where the
// history is made. The folder above holds the captured output, the locked folder and files written
// elsewhere.
class HistoryExportE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "fm-export-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, hence the writable string passed by
        // data(). A null return means no folder was made, and the test stops.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_home = m_dir / "home";
        fs::create_directory(m_home);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The locked folder has no write bit, so the owner gets it back before removal. The
        // error_code overloads keep teardown from throwing when a path is missing.
        fs::permissions(m_dir / "locked", fs::perms::owner_all, ec);
        fs::remove_all(m_dir, ec);
    }

    // The program in the home folder with `args` (already quoted for the
    // shell), as `user` when given.
    Outcome run(const std::string& args, const std::string& user = {})
    {
        const std::string out = (m_dir / "out").string(), err = (m_dir / "err").string();
        // The shell first enters home, so relative file names land there. env -u then removes the
        // display variables, so the program must work with no display.
        std::string command = "cd '" + m_home.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
        if (!user.empty())
            command += "setpriv --reuid=" + user + " --regid=" + user + " --clear-groups ";
        command += std::string("'") + FIPPLEMATE_PROGRAM + "' " + args + " > '" + out + "' 2> '" + err + "'";
        const int raw = std::system(command.c_str());
        Outcome r;
        // std::system returns a wait status. WIFEXITED picks out a normal exit and WEXITSTATUS
        // gives its code, so a run ended by a signal gives -1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = test::readBytes(out);
        r.err = test::readBytes(err);
        return r;
    }

    void makeHistory(int answers)
    {
        // Makes a history holding one note-driller session in key 'C' with `answers` rows. Times
        // rise by 1 ms per row. noteIndex cycles 1 to 28: i = 27 gives 28, then i = 28 gives 1.
        auto history = PracticeHistory::open((m_home / PracticeHistory::FileName).string(), Now);
        ASSERT_TRUE(history.ok()) << history.error().message;
        auto session = (*history)->startSession(Now, HistoryMode::NoteDriller, 'C');
        ASSERT_TRUE(session.ok());
        std::vector<HistoryAnswer> rows(static_cast<std::size_t>(answers));
        for (int i = 0; i < answers; ++i) {
            rows[i].timeMs = Now + i;
            rows[i].sessionId = *session;
            rows[i].noteIndex = 1 + i % 28;
        }
        ASSERT_TRUE((*history)->addAnswers(rows).ok());
    }

    // Counts newline characters, so a last line without one is not counted.
    static int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

    fs::path m_dir, m_home;
};

TEST_F(HistoryExportE2E, WritesTheHistoryBesideTheSettingsWithoutADisplay)
{
    makeHistory(25);
    // Both spellings of the option are tried. Removing mine.csv first keeps the second run from
    // passing on the first run's file.
    for (const std::string form : {"--export-history mine.csv", "--export-history=mine.csv"}) {
        fs::remove(m_home / "mine.csv");
        const Outcome r = run(form);
        EXPECT_EQ(r.status, 0) << form << ": " << r.err;
        EXPECT_EQ(r.err, "") << form;
        const std::string csv = test::readBytes(m_home / "mine.csv");
        EXPECT_EQ(csv.substr(0, 9), "time_utc,") << form;
        // 25 answers give a header plus 25 rows: 26 lines.
        EXPECT_EQ(lineCount(csv), 26) << form;
    }
    // An absolute path elsewhere.
    const Outcome r = run("--export-history '" + (m_dir / "elsewhere.csv").string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lineCount(test::readBytes(m_dir / "elsewhere.csv")), 26);
}

TEST_F(HistoryExportE2E, NoHistoryIsOneLineAndNoHistoryIsCreated)
{
    const Outcome r = run("--export-history mine.csv");
    EXPECT_EQ(r.status, 1);
    // fs::canonical resolves links in the temporary path, so the expected message names the folder
    // by its real path.
    EXPECT_EQ(r.err, "fipplemate: no practice history in " + fs::canonical(m_home).string() + "\n");
    EXPECT_EQ(r.out, "");
    // An empty home shows that neither a history nor a CSV file was created.
    EXPECT_TRUE(fs::is_empty(m_home)) << "neither a history nor a CSV file";
}

TEST_F(HistoryExportE2E, UsageAndWritingFailuresAreOneLineWithStatus1)
{
    makeHistory(3);
    const fs::path locked = m_dir / "locked";
    fs::create_directory(locked);
    // Read and execute for everyone but write for nobody: the folder can be entered and listed,
    // but no file made in it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root writes anywhere: the program then runs as nobody, owning its
    // home folder and history but not the locked folder.
    std::string user;
    if (::geteuid() == 0) {
        user = "65534";
        // others_exec lets the unprivileged user pass through the test folder to home.
        fs::permissions(m_dir, fs::perms::others_exec, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(m_home))
            ASSERT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
        // The history and home go to that user, so the program can read the one and write in the
        // other.
        ASSERT_EQ(::chown(m_home.c_str(), 65534, 65534), 0);
    }
    struct Case {
        const char* name;
        std::string args;
        const char* says;
    };
    const Case cases[] = {
        {"missing file name", "--export-history", "needs the name of the CSV file"},
        {"empty file name", "--export-history=", "needs the name of the CSV file"},
        {"stray argument", "--export-history mine.csv stray", "unexpected argument 'stray'"},
        {"folder missing", "--export-history gone/mine.csv", "does not exist"},
        {"folder locked", "--export-history '" + (locked / "mine.csv").string() + "'", "is not writable"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args, user);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(lineCount(r.err), 1) << c.name << ": " << r.err;
        // rfind from position 0 returns 0 only when stderr begins with the prefix.
        EXPECT_EQ(r.err.rfind("fipplemate: ", 0), 0u) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.out, "") << c.name;
    }
    // After every failing case, nothing exists in the locked folder or in home.
    EXPECT_TRUE(fs::is_empty(locked));
    EXPECT_FALSE(fs::exists(m_home / "mine.csv"));
}

TEST_F(HistoryExportE2E, HelpListsTheOption)
{
    const Outcome r = run("--help");
    EXPECT_EQ(r.status, 0);
    // --help must print the option with its argument placeholder on standard output and exit 0.
    EXPECT_NE(r.out.find("--export-history <FILE>"), std::string::npos) << r.out;
}

} // namespace
} // namespace fm
