// The settings reader on what a disk may hold instead of a settings file:
// huge files, endless lines, binary junk and files cut anywhere.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"

namespace fm {
namespace {

using namespace std::string_literals;

// Each test gets its own new folder under the temp directory, removed with everything in it after
// the test.
class BadSettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "fm-settings-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so it needs the string's writable buffer; if it
        // fails, the test stops here.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Reads the file through ProfileStore, then parses what was read with ReadINI.
    PracticeSettings load(const std::string& name) const { return ReadINI(ProfileStore(m_dir / name).load()); }

    // Bounds any parsed result must keep, whatever the input: weights at least 1, strings at most
    // 255 bytes, a positive drill timer and a volume from 0 to 127.
    static void expectSane(const PracticeSettings& s)
    {
        for (int i = 1; i <= kNoteCount; ++i) {
            const auto n = static_cast<std::size_t>(i);
            EXPECT_GE(s.weightC[n], 1);
            EXPECT_GE(s.weightF[n], 1);
            EXPECT_LE(s.cFingering[n].size(), 255u);
        }
        EXPECT_GT(s.drillTimer, 0);
        EXPECT_GE(s.volume, 0);
        EXPECT_LE(s.volume, 127);
        EXPECT_LE(s.recorderKey.size(), 255u);
    }

    std::filesystem::path m_dir;
};

TEST_F(BadSettingsFile, HundredMegabytesOfJunkLines)
{
    {
        std::ofstream out(m_dir / "junk.ini", std::ios::binary);
        out << "[General]\nRecorder Key=F\n";
        // A fixed seed gives the same junk on every run.
        std::mt19937 rng(7);
        const std::vector<std::string> junk{
            "[Weighting-C]", "Weight1=abc", "[General]", "Recorder Key=C", "; comment", "", "=", "[", "]]]",
            "no equals sign here at all", "[General", "Weight2=-7", "\t\t", "key = value = more",
        };
        std::string block;
        // Builds about 1 MiB once, then writes it 100 times, for roughly 100 MiB.
        while (block.size() < (1u << 20)) {
            // One line in four is 40 random printable characters, ' ' plus 0 to 94.
            if (rng() % 4 == 0) {
                for (int i = 0; i < 40; ++i)
                    block += static_cast<char>(' ' + rng() % 95);
                block += '\n';
            } else {
                // Line endings mix LF and CRLF at random.
                block += junk[rng() % junk.size()] + (rng() % 2 ? "\n" : "\r\n");
            }
        }
        for (int i = 0; i < 100; ++i)
            out << block;
        // Read only if the whole file was looked through.
        out << "\n[TimeValues]\nDrill Timer=600\n";
    }
    const PracticeSettings s = load("junk.ini");
    // Removed at once, so the large file does not sit in the folder until TearDown.
    std::filesystem::remove(m_dir / "junk.ini");
    expectSane(s);
    // F from the first lines must stand against the Recorder Key=C lines in later [General]
    // sections of the junk.
    EXPECT_EQ(s.recorderKey, "F");
    EXPECT_EQ(s.drillTimer, 600);
    // The non-numeric "Weight1=abc" leaves the default of 1.
    EXPECT_EQ(s.weightC[1], 1);
}

TEST_F(BadSettingsFile, OneTenMegabyteLine)
{
    {
        std::ofstream out(m_dir / "long.ini", std::ios::binary);
        // Each 10 MiB run is a value or a line on its own: a junk Notes value, a line of '[' only,
        // and a Scale Value far too large for any integer.
        out << "[General]\nNotes=" << std::string(10u << 20, 'x') << "\nLayout=Vertical\n"
            << std::string(10u << 20, '[') << "\n[WAVE]\nScale Value=" << std::string(10u << 20, '9') << "\n";
    }
    const PracticeSettings s = load("long.ini");
    std::filesystem::remove(m_dir / "long.ini");
    expectSane(s);
    // The junk Notes value leaves the default Both, while the Layout line after it is still read.
    EXPECT_EQ(s.viewMode, ViewMode::Both);
    EXPECT_EQ(s.layout, WindowLayout::Vertical);
}

TEST_F(BadSettingsFile, BinaryGarbageWithNulBytes)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 20; ++round) {
        std::string bytes;
        for (int i = 0; i < 64 * 1024; ++i) {
            const auto r = rng() % 16;
            // NUL, newline, '=', '[' and ']' each take one byte in sixteen, so line and section
            // structure keeps turning up in the noise.
            bytes += r == 0 ? '\0' : r == 1 ? '\n' : r == 2 ? '=' : r == 3 ? '[' : r == 4 ? ']' : static_cast<char>(rng());
        }
        // The s suffix keeps the embedded NULs, which a plain literal would cut off.
        bytes += "\0[General]\0\nRecorder Key=\0F\n[MIDI]\nVolume=\0"s;
        {
            std::ofstream out(m_dir / "bin.ini", std::ios::binary);
            out << bytes;
        }
        expectSane(load("bin.ini"));
    }
}

TEST_F(BadSettingsFile, CutAnywhere)
{
    // Builds a full profile with known values, then parses every prefix of its text, from empty to
    // whole.
    PracticeSettings s;
    s.recorderKey = "F";
    s.drillTimer = 1234;
    s.weightF[28] = 9;
    Profile full;
    writeSetupKeys(full, s);
    writeSelectNotesKeys(full, s, "F");
    writeFingeringKeys(full, "F", s.fFingering);
    const std::string text = full.text();
    const std::size_t drillLine = text.find("Drill Timer= 1234\n");
    const std::size_t weightLine = text.find("Weight28=9\n");
    ASSERT_NE(drillLine, std::string::npos);
    ASSERT_NE(weightLine, std::string::npos);
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        const PracticeSettings r = ReadINI(Profile::fromText(text.substr(0, cut)));
        expectSane(r);
        // A line cut inside its value reads what is left of the value.
        if (cut >= drillLine + 14) {
            // Digits start 13 bytes into "Drill Timer= 1234"; cutting two bytes past that leaves
            // "12", which must read as 12, and any later cut reads 1234.
            EXPECT_EQ(r.drillTimer, std::stoi(text.substr(drillLine + 13, cut - drillLine - 13)));
        }
        // "Weight28=" is 9 bytes, so the 9 is present only from drillLine-style offset weightLine
        // + 10; before that the default 1 stays.
        EXPECT_EQ(r.weightF[28], cut >= weightLine + 10 ? 9 : 1);
    }
}

} // namespace
} // namespace fm
