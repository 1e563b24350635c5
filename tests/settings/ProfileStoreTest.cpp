/*
 * Exercises ProfileStore on a fresh temp folder per test: loading a missing file, keeping every
 * byte on save, editing only the touched keys, writing through links, keeping modes, refusing with
 * exact messages, clearing stale temporary files, failing part-way and being killed mid-save.
 * errorOf turns a Status into a comparable string. asOrdinaryUser runs an attempt in a forked
 * child as kNobody when the test runs as root, and returns the child's text through a pipe.
 * names() lists the folder, so any leftover temporary file breaks the comparisons.
 */
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/ProfileStore.h"

namespace fm {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Empty when it worked, else the message.
std::string errorOf(const Status& status)
{
    // A Status that tests true means success; otherwise its error message is returned.
    return status ? std::string() : status.error().message;
}

// Runs `attempt` as an ordinary user, whom folder permissions stop: when
// this test runs as root, in a child that has given root up. Returns what
// `attempt` returned.
std::string asOrdinaryUser(const std::function<std::string()>& attempt)
{
    // A non-root caller is already bound by folder permissions, so the attempt runs in place.
    if (::geteuid() != 0)
        return attempt();
    int fds[2];
    // Setup failures return text that matches no expected message, so the test fails and shows it.
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(fds[0]);
        constexpr id_t kNobody = 65534;
        // Supplementary groups are dropped first, and the gid is set before the uid, because once
        // the uid is not root, the gid can no longer be changed.
        const bool dropped = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        const std::string out = dropped ? attempt() : "root not given up";
        ::_exit(::write(fds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[256];
    // EOF arrives once the child exits, and only because the parent closed its own write end just
    // before.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    // waitpid below reaps the child; the piped text, not the exit status, is the result.
    int status = 0;
    ::waitpid(child, &status, 0);
    return out;
}

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "fm-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
        m_file = m_dir / "Fipplemate.ini";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Reads the whole file in binary, keeping CRs and NULs; a missing file gives an empty string.
    static std::string contents(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void put(const fs::path& path, const std::string& text)
    {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the next step.
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every name in the folder: a temporary file left behind shows up here.
    std::set<std::string> names() const
    {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(m_dir))
            out.insert(e.path().filename().string());
        return out;
    }

    fs::path m_dir;
    fs::path m_file;
};

TEST_F(ProfileStoreTest, MissingFileReadsEmptyAndTheFirstWriteCreatesIt)
{
    const ProfileStore store(m_file);
    EXPECT_EQ(store.load().text(), "");
    EXPECT_EQ(store.readText("General", "Layout", "Horizontal"), "Horizontal");
    EXPECT_EQ(store.readNumber("TimeValues", "Drill Timer", 300), 300);
    // Reading a missing file gives defaults and leaves nothing behind.
    EXPECT_FALSE(fs::exists(m_file)); // reading creates nothing

    EXPECT_EQ(errorOf(store.writeText("General", "Layout", "Vertical")), "");
    EXPECT_EQ(contents(m_file), "[General]\nLayout=Vertical\n");
    EXPECT_EQ(errorOf(store.writeText("Location", "Top Position", " 5")), "");
    // A key in a new section appends that section after the existing text.
    EXPECT_EQ(contents(m_file), "[General]\nLayout=Vertical\n[Location]\nTop Position= 5\n");
    // The stored " 5" reads back as the number 5, despite its leading space.
    EXPECT_EQ(store.readNumber("Location", "Top Position", 0), 5);
    EXPECT_EQ(names(), std::set<std::string>{"Fipplemate.ini"});
}

TEST_F(ProfileStoreTest, BytesSurviveASaveAndUpdateChangesOnlyItsKeys)
{
    // A BOM, a comment, CRLF endings, an embedded NUL, a blank line and no final newline; saving
    // the unchanged profile must give these bytes back exactly.
    const std::string text = "\xEF\xBB\xBF; mine\r\n[General]\r\nLayout=Vertical\r\nodd\0line\r\n\r\n[X]\r\ny=1"s;
    put(m_file, text);
    const ProfileStore store(m_file);
    EXPECT_EQ(store.load().text(), text);
    EXPECT_EQ(errorOf(store.save(store.load())), "");
    EXPECT_EQ(contents(m_file), text);

    EXPECT_EQ(errorOf(store.update([](Profile& p) {
                  p.writeText("General", "Layout", "Horizontal");
                  p.writeText("General", "Notes", "Both");
              })),
              "");
    // Layout is changed in its own line, and Notes is added after the last line of [General],
    // before the blank line, with the CRLF the file already uses.
    EXPECT_EQ(contents(m_file),
              "\xEF\xBB\xBF; mine\r\n[General]\r\nLayout=Horizontal\r\nodd\0line\r\nNotes=Both\r\n\r\n[X]\r\ny=1"s);
    EXPECT_EQ(names(), std::set<std::string>{"Fipplemate.ini"});
}

// The file is a link to real.ini with mode 0600; the save must write real.ini, keep its mode and
// leave the link a link.
TEST_F(ProfileStoreTest, SaveKeepsPermissionsAndLinks)
{
    const fs::path real = m_dir / "real.ini";
    put(real, "[A]\nk=1\n");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    fs::create_symlink("real.ini", m_file);

    const ProfileStore store(m_file);
    EXPECT_EQ(errorOf(store.writeText("A", "k", "2")), "");
    EXPECT_TRUE(fs::is_symlink(m_file));
    EXPECT_EQ(contents(real), "[A]\nk=2\n");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(names(), (std::set<std::string>{"Fipplemate.ini", "real.ini"}));
}

// A link keeps pointing where it did: the save writes what it finally names,
// creating that file when the link dangles. A relative link is read from
// the link's own folder.
TEST_F(ProfileStoreTest, SaveWritesThroughEveryLevelOfLinks)
{
    fs::create_directory(m_dir / "sub");
    fs::create_directory(m_dir / "other");
    // Relative targets resolve from the link's own folder: "sub/mid" holding "real.ini" names
    // sub/real.ini, and "../other/end" from sub leads to other/end, then other/real.ini.
    const struct {
        std::vector<std::pair<fs::path, fs::path>> links; // link, what it holds
        fs::path written;
    } cases[] = {
        {{{"Fipplemate.ini", "real.ini"}}, "real.ini"},
        {{{"Fipplemate.ini", "sub/mid"}, {"sub/mid", "real.ini"}}, "sub/real.ini"},
        {{{"Fipplemate.ini", "sub/mid"}, {"sub/mid", "../other/end"}, {"other/end", "real.ini"}}, "other/real.ini"},
        {{{"Fipplemate.ini", m_dir / "sub" / "abs.ini"}}, "sub/abs.ini"},
    };
    for (const auto& c : cases) {
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to, m_dir / link);
        const ProfileStore store(m_file);
        // Every link dangles at first, so the first write creates the target and the second
        // replaces it.
        EXPECT_EQ(errorOf(store.writeText("A", "k", "1")), "") << c.written;
        EXPECT_EQ(errorOf(store.writeText("A", "k", "2")), "") << c.written;
        for (const auto& [link, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(m_dir / link)) << link;
            EXPECT_EQ(fs::read_symlink(m_dir / link), to) << link;
        }
        EXPECT_EQ(contents(m_dir / c.written), "[A]\nk=2\n") << c.written;
        struct stat st {};
        ASSERT_EQ(::lstat((m_dir / c.written).c_str(), &st), 0) << c.written;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.written;
        // The target the save created must be a plain file with mode 0644.
        EXPECT_EQ(st.st_mode & 07777, 0644u) << c.written;
        // Each case removes its links and file, so the next one starts with dangling links again.
        for (const auto& [link, to] : c.links)
            fs::remove(m_dir / link);
        fs::remove(m_dir / c.written);
    }
    // Only the two folders remain, so no save left a temporary file.
    EXPECT_EQ(names(), (std::set<std::string>{"other", "sub"}));
}

TEST_F(ProfileStoreTest, ALinkThatLeadsInACircleIsNotReplaced)
{
    fs::create_symlink("loop", m_file);
    fs::create_symlink("Fipplemate.ini", m_dir / "loop");
    const ProfileStore store(m_file);
    // The loop is reported and neither link is replaced.
    EXPECT_EQ(errorOf(store.save(Profile::fromText("[A]\nk=v\n"))),
              "cannot follow its link: Too many levels of symbolic links");
    EXPECT_EQ(fs::read_symlink(m_file), "loop");
    EXPECT_EQ(fs::read_symlink(m_dir / "loop"), "Fipplemate.ini");
    EXPECT_EQ(names(), (std::set<std::string>{"Fipplemate.ini", "loop"}));
}

TEST_F(ProfileStoreTest, SaveKeepsTheFilesOwnMode)
{
    // Each mode is set on a fresh file, which is removed after its round.
    for (const mode_t mode : {0600u, 0640u, 0664u, 0604u}) {
        put(m_file, "[A]\nk=1\n");
        ASSERT_EQ(::chmod(m_file.c_str(), mode), 0);
        const ProfileStore store(m_file);
        EXPECT_EQ(errorOf(store.writeText("A", "k", "2")), "");
        EXPECT_EQ(contents(m_file), "[A]\nk=2\n");
        struct stat st {};
        ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        fs::remove(m_file);
    }
}

// The folder lets anyone replace the file, but the file itself does not
// let this user change it.
TEST_F(ProfileStoreTest, AFileTheUserMayNotWriteIsLeftAsItIs)
{
    // The open folder would let anyone rename a new file over the old one, so only the file's own
    // mode can stop the save.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    const fs::path real = m_dir / "real.ini";
    const struct {
        mode_t mode;
        bool viaLink;
        const char* error;
    } cases[] = {
        {0444, false, "the file is read-only"},
        {0644, false, "the file is read-only"}, // someone else's
        {0444, true, "the file is read-only"},
        {0666, false, ""},
    };
    for (const auto& c : cases) {
        const std::string old = "[A]\nk=old\n";
        put(real, old);
        ASSERT_EQ(::chmod(real.c_str(), c.mode), 0);
        if (c.viaLink)
            fs::create_symlink("real.ini", m_file);
        else
            fs::rename(real, m_file);
        // Through a link, the bytes to check are in real.ini, not at m_file.
        const fs::path file = c.viaLink ? real : m_file;
        const ProfileStore store(m_file);
        EXPECT_EQ(asOrdinaryUser([&] { return errorOf(store.writeText("A", "k", "new")); }), c.error)
            << std::oct << c.mode << " " << c.viaLink;
        // Where an error is expected, the old text must remain; 0666 lets the write through.
        EXPECT_EQ(contents(file), *c.error ? old : "[A]\nk=new\n"s) << std::oct << c.mode << " " << c.viaLink;
        struct stat st {};
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        if (*c.error) {
            // A refused file must still belong to the test's user, not be a new file made by the
            // attempt.
            EXPECT_EQ(st.st_uid, ::geteuid()) << "replaced by another user's file";
        }
        EXPECT_EQ(fs::is_symlink(m_file), c.viaLink);
        fs::remove(m_file);
        fs::remove(real);
        // Nothing else is left, so no temporary file remains after a refusal.
        EXPECT_TRUE(fs::is_empty(m_dir)) << std::oct << c.mode << " " << c.viaLink;
    }
}

TEST_F(ProfileStoreTest, SaveWhereNoFileCanBeCreatedSaysWhy)
{
    put(m_dir / "plain", "not a folder");
    fs::create_directory(m_dir / "locked");
    ASSERT_EQ(::chmod((m_dir / "locked").c_str(), 0555), 0);
    // An ordinary user must be able to reach the folders, so only each case's own obstacle blocks
    // it.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0755), 0); // so that an ordinary user reaches the folders
    const struct {
        fs::path path;
        const char* error;
    } cases[] = {
        {m_dir / "plain" / "Fipplemate.ini", "cannot create a file in its folder: Not a directory"},
        {m_dir / "missing" / "Fipplemate.ini", "cannot create a file in its folder: No such file or directory"},
        {m_dir / "locked" / "Fipplemate.ini", "cannot create a file in its folder: Permission denied"},
    };
    for (const auto& c : cases) {
        const ProfileStore store(c.path);
        EXPECT_EQ(asOrdinaryUser([&] { return errorOf(store.writeText("A", "k", "v")); }), c.error) << c.path;
        // After a failed write, reading still gives the default.
        EXPECT_EQ(store.readText("A", "k", "none"), "none");
    }
    EXPECT_EQ(contents(m_dir / "plain"), "not a folder");
    EXPECT_TRUE(fs::is_empty(m_dir / "locked"));
    EXPECT_EQ(names(), (std::set<std::string>{"locked", "plain"}));
    ::chmod((m_dir / "locked").c_str(), 0755);
}

// Only what a save of this file would have left behind, and no longer in use.
TEST_F(ProfileStoreTest, SaveRemovesTemporaryFilesLeftByKilledSaves)
{
    // The stale names are a dot, the file name, a dot and six letters or digits; each kept name
    // differs in one way: length, characters, prefix, suffix, base name, being a folder, a link or
    // locked, or lying in a subfolder.
    const std::set<std::string> stale = {".Fipplemate.ini.a1B2c3", ".Fipplemate.ini.XXXXXX", ".Fipplemate.ini.000000"};
    const std::set<std::string> kept = {
        "Fipplemate.ini",          ".Fipplemate.ini.bak",    ".Fipplemate.ini.ABC",   ".Fipplemate.ini.ABCDEFG",
        ".Fipplemate.ini.ab-cd_",  "Fipplemate.ini.a1B2c3",  ".Other.ini.a1B2c3",     "..Fipplemate.ini.a1B2c3",
        ".Fipplemate.ini.a1B2c3~", ".Fipplemate.ini.dir123", ".Fipplemate.ini.link12", ".Fipplemate.ini.inUse1",
        "sub",
    };
    for (const auto& name : stale)
        put(m_dir / name, "[Half]\nwrit");
    for (const auto& name : kept)
        put(m_dir / name, "keep");
    fs::remove(m_dir / ".Fipplemate.ini.dir123");
    fs::create_directory(m_dir / ".Fipplemate.ini.dir123");
    fs::remove(m_dir / ".Fipplemate.ini.link12");
    fs::create_symlink(".Fipplemate.ini.a1B2c3", m_dir / ".Fipplemate.ini.link12");
    fs::remove(m_dir / "sub");
    fs::create_directory(m_dir / "sub");
    put(m_dir / "sub" / ".Fipplemate.ini.a1B2c3", "keep");
    // A save still writing its temporary file holds a lock on it.
    const int busy = ::open((m_dir / ".Fipplemate.ini.inUse1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    const ProfileStore store(m_file);
    EXPECT_EQ(errorOf(store.writeText("A", "k", "v")), "");
    EXPECT_EQ(names(), kept);
    // The old "keep" had no final newline, so one is added before the new [A] section.
    EXPECT_EQ(contents(m_file), "keep\n[A]\nk=v\n");
    EXPECT_EQ(contents(m_dir / ".Fipplemate.ini.bak"), "keep");
    EXPECT_EQ(contents(m_dir / "sub" / ".Fipplemate.ini.a1B2c3"), "keep");

    ::close(busy);
    // Once the lock is gone, the next save removes that file too.
    EXPECT_EQ(errorOf(store.writeText("A", "k", "w")), "");
    std::set<std::string> rest = kept;
    rest.erase(".Fipplemate.ini.inUse1");
    EXPECT_EQ(names(), rest);
}

// Lowers the largest file this process may write, so that a write fails
// half-way through as on a full disk.
class FileSizeLimit {
public:
    // Lowers the soft limit on file size, and ignores SIGXFSZ, so an oversized write fails with an
    // error instead of ending the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back both the saved limit and the earlier signal handler.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
};

TEST_F(ProfileStoreTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string old = "[General]\nLayout=Vertical\n";
    put(m_file, old);
    const ProfileStore store(m_file);
    std::string error;
    {
        // At 64 bytes, the new text with its 10000-byte value cannot be written.
        const FileSizeLimit limit(64);
        error = errorOf(store.writeText("Big", "k", std::string(10000, 'x')));
    }
    EXPECT_EQ(error, "cannot write it: File too large");
    EXPECT_EQ(contents(m_file), old);
    EXPECT_EQ(names(), std::set<std::string>{"Fipplemate.ini"});
    // The limit is back to its old value here, so a small write succeeds.
    EXPECT_EQ(errorOf(store.writeText("Big", "k", "x")), ""); // fine again once space is back
}

TEST_F(ProfileStoreTest, AnExistingPathItCannotReadIsNotReplaced)
{
    // m_file is a folder holding a file, so it exists but cannot be read as text.
    fs::create_directory(m_file);
    put(m_file / "inside", "keep");
    const ProfileStore store(m_file);
    EXPECT_EQ(store.load().text(), "");
    EXPECT_EQ(store.readText("A", "k", "d"), "d");
    // writeText must read the existing file before updating it, so it refuses.
    EXPECT_EQ(errorOf(store.writeText("A", "k", "v")), "cannot read the existing file, so it is left as it is");
    // save writes without reading first, and fails at the replacement instead.
    EXPECT_EQ(errorOf(store.save(Profile::fromText("[A]\nk=v\n"))), "cannot replace it: Is a directory");
    EXPECT_TRUE(fs::is_directory(m_file));
    EXPECT_EQ(contents(m_file / "inside"), "keep");
    EXPECT_EQ(names(), std::set<std::string>{"Fipplemate.ini"});
}

// A save killed at any moment leaves either the old or the new file, whole.
TEST_F(ProfileStoreTest, KilledSavesLeaveOneWholeFile)
{
    // Texts of different sizes and line endings; a torn or mixed file would equal neither.
    std::string a = "[General]\n";
    std::string b = "[General]\r\n";
    for (int i = 0; a.size() < 200 * 1024; ++i)
        a += "KeyA" + std::to_string(i) + "=" + std::string(40, 'a') + "\n";
    for (int i = 0; b.size() < 210 * 1024; ++i)
        b += "KeyB" + std::to_string(i) + "=" + std::string(50, 'b') + "\r\n";
    const Profile pa = Profile::fromText(a);
    const Profile pb = Profile::fromText(b);
    const ProfileStore store(m_file);
    ASSERT_EQ(errorOf(store.save(pa)), "");

    std::mt19937 rng(12345);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    int rounds = 0;
    int sawA = 0;
    int sawB = 0;
    // At most 150 rounds, and none started after six seconds.
    for (; rounds < 150 && std::chrono::steady_clock::now() < deadline; ++rounds) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves pb and pa in turn forever; only the kill ends it.
        if (child == 0) {
            for (bool first = true;; first = !first)
                (void)store.save(first ? pb : pa);
        }
        // A random delay of up to 15 ms lands each kill at a different point in a save.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 15000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Confirms that the child died from the kill.
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = contents(m_file);
        // The file must equal one of the two texts exactly.
        ASSERT_TRUE(now == a || now == b) << "round " << rounds << ": " << now.size() << " bytes";
        (now == a ? sawA : sawB)++;
    }
    EXPECT_GE(rounds, 20);
    // The children did get saves through before they were killed.
    EXPECT_GT(sawB, 0);
    // RecordProperty adds these counts to Google Test's result output.
    RecordProperty("rounds", rounds);
    RecordProperty("sawA", sawA);
    RecordProperty("sawB", sawB);
    // A kill before the rename leaves its temporary file; the next save is
    // not disturbed by it.
    EXPECT_EQ(errorOf(store.save(pb)), "");
    // The earlier comparison of names() shows this save also removed the temporary files the
    // killed children left.
    EXPECT_EQ(contents(m_file), b);
    EXPECT_EQ(names(), std::set<std::string>{"Fipplemate.ini"}); // and removes what they left
}

} // namespace
} // namespace fm
