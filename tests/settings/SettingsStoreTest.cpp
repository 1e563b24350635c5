/*
 * Tests the settings store through its save and load calls. Each SettingsWriter must write only
 * its own keys and report a failed save once, in a message that names what was lost and where.
 * Load must fill unsaved keys with PracticeSettings defaults. MemorySettingsStore keeps the
 * profile in memory and can be told to fail its saves; FileSettingsStore works on a path whose
 * bytes are checked directly. A pitch standard outside its range reads as 440 and is logged once
 * per key, and its text stays in the file until the Setup writer replaces it.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/SettingsStore.h"

namespace fm {
namespace {

// Each writer writes its own keys from the value it is given, and the one
// failure message names what was not saved.
TEST(SettingsStore, EachWriterSavesItsOwnKeysAndSaysWhatItMissed)
{
    // Each row pairs a writer with a key it must set, a key it must leave absent, and the text its
    // failure message must start with.
    struct Row {
        SettingsWriter writer;
        const char* writtenKey[2];  // section, key that this writer owns
        const char* untouchedKey[2]; // one it must leave alone
        const char* subject;
    };
    const Row rows[] = {
        {SettingsWriter::WriteINI, {"General", "Notes"}, {"MIDI", "Volume"}, "The settings could not"},
        {SettingsWriter::Setup, {"TimeValues", "Drill Timer"}, {"General", "Notes"}, "The setup could not"},
        {SettingsWriter::SelectNotes, {"General", "Auto Weighting"}, {"General", "Recorder Key"},
         "The selected notes could not"},
        {SettingsWriter::Fingering, {"F-Fingering", "Hole1"}, {"C-Fingering", "Hole1"}, "The fingerings could not"},
        {SettingsWriter::Microphone, {"WAVE", "Squelch Value"}, {"MIDI", "Volume"},
         "The microphone settings could not"},
        {SettingsWriter::Sound, {"MIDI", "Volume"}, {"WAVE", "Squelch Value"}, "The sound settings could not"},
    };
    // recorderKey is F, so the Fingering row expects F-Fingering to be written and C-Fingering to
    // be left alone.
    PracticeSettings value;
    value.recorderKey = "F";
    for (const Row& r : rows) {
        std::vector<std::string> told;
        // A fresh store for each row, so keys written by an earlier row cannot make this row's
        // untouched key look written.
        MemorySettingsStore store({}, [&](const std::string& m) { told.push_back(m); });
        ASSERT_TRUE(store.save(r.writer, value)) << r.subject;
        // The "-" default tells an absent key apart from a written one.
        EXPECT_NE(store.profile().readText(r.writtenKey[0], r.writtenKey[1], "-"), "-") << r.subject;
        EXPECT_EQ(store.profile().readText(r.untouchedKey[0], r.untouchedKey[1], "-"), "-") << r.subject;
        EXPECT_TRUE(told.empty());

        // From here on saves fail with this reason. The message must start with the row's subject
        // and carry the store name and the reason in parentheses.
        store.failSaves("disk full");
        EXPECT_FALSE(store.save(r.writer, value));
        ASSERT_EQ(told.size(), 1u) << r.subject;
        // rfind with start position 0 is a starts-with test: it gives 0 only if the subject is a
        // prefix.
        EXPECT_EQ(told[0].rfind(r.subject, 0), 0u) << told[0];
        EXPECT_NE(told[0].find("\"memory\" (disk full)."), std::string::npos) << told[0];
    }
}

// Setup writes drillTimer, so 90 comes back. It does not write volume, so 64 is lost and the
// default is read instead.
TEST(SettingsStore, LoadsWhatWasSavedWithDefaultsForTheRest)
{
    MemorySettingsStore store;
    PracticeSettings value;
    value.drillTimer = 90;
    value.volume = 64; // Sound's key: Setup does not write it
    ASSERT_TRUE(store.save(SettingsWriter::Setup, value));
    const PracticeSettings back = store.load();
    EXPECT_EQ(back.drillTimer, 90);
    EXPECT_EQ(back.volume, PracticeSettings{}.volume);
}

TEST(SettingsStore, AFileThatCannotBeWrittenIsToldWithItsPath)
{
    // The folder does not exist, so the save cannot create the file.
    const std::filesystem::path path = "/nonexistent-folder/Fipplemate.ini";
    std::vector<std::string> told;
    FileSettingsStore store(path, [&](const std::string& m) { told.push_back(m); });
    EXPECT_FALSE(store.save(SettingsWriter::Sound, PracticeSettings{}));
    ASSERT_EQ(told.size(), 1u);
    // The message starts with the writer's subject, then the quoted path, then the reason in
    // parentheses.
    EXPECT_EQ(told[0].rfind("The sound settings could not be saved to \"" + path.string() + "\" (", 0), 0u) << told[0];
    // Nothing was written, so a load gives defaults.
    EXPECT_EQ(store.load().volume, PracticeSettings{}.volume);
}

// Read in binary mode so CR LF pairs compare byte for byte.
std::string fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A pitch standard that makes no sense reads as 440 and is logged, once per
// key however often the windows load; reading leaves the learner's text in
// the file, and Setup's OK writes the standard in its place.
TEST(SettingsStore, NonsensePitchStandardIsLoggedOnceAndKeptUntilSetupWrites)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "pitch-standard";
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "Fipplemate.ini";
    // The file has CR LF endings, a comment line and a later section; all of these must survive a
    // read unchanged.
    const std::string written = "; mine\r\n[General]\r\nRecorder Key=F\r\nPitch Standard=abc\r\n[Other]\r\nX=1\r\n";
    std::ofstream(path, std::ios::binary) << written;

    std::vector<std::string> logged;
    FileSettingsStore store(path, {});
    store.setLog([&](const std::string& line) { logged.push_back(line); });
    // Two loads give one log line, which shows the once-per-key rule.
    EXPECT_EQ(store.load().pitchStandard, 440);
    EXPECT_EQ(store.load().recorderKey, "F");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "Settings: [General] Pitch Standard=abc in " + path.string() +
                             " makes no sense; 440 is used instead.");
    // Loading must not rewrite the file, even after a value was replaced.
    EXPECT_EQ(fileBytes(path), written);

    PracticeSettings chosen = store.load();
    chosen.pitchStandard = 415;
    // Setup writes the standard in place of "abc", in the form "= 415" with a blank after the
    // equals sign.
    ASSERT_TRUE(store.save(SettingsWriter::Setup, chosen));
    const std::string after = fileBytes(path);
    EXPECT_NE(after.find("\r\nPitch Standard= 415\r\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("abc"), std::string::npos) << after;
    EXPECT_EQ(store.load().pitchStandard, 415);
    // 415 is in range, so reloading logs nothing new.
    EXPECT_EQ(logged.size(), 1u);
    // Other writers leave it be.
    std::ofstream(path, std::ios::binary) << written;
    for (const SettingsWriter w : {SettingsWriter::WriteINI, SettingsWriter::SelectNotes, SettingsWriter::Microphone,
                                   SettingsWriter::Sound, SettingsWriter::Fingering})
        ASSERT_TRUE(store.save(w, chosen));
    EXPECT_NE(fileBytes(path).find("Pitch Standard=abc\r\n"), std::string::npos);
}

// Which texts are put aside and told: each key once, whatever it held.
TEST(SettingsStore, PitchStandardsPutAsideAndTold)
{
    // Texts from 400 to 480 are read as written; anything else that parses reads as 440 and is
    // logged. An empty value counts as missing and is not logged.
    const struct {
        const char* text;
        int read;
        bool told;
    } rows[] = {
        {"abc", 440, true}, {"0", 440, true},    {"-5", 440, true},  {"999", 440, true}, {"399", 440, true},
        {"481", 440, true}, {"400", 400, false}, {"480", 480, false}, {" 415", 415, false},
        {"442 Hz", 442, false}, // the number the text starts with
        {"", 440, false},       // as if missing
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        std::vector<std::string> logged;
        MemorySettingsStore store(Profile::fromText(std::string("[General]\nPitch Standard=") + r.text + "\n"));
        store.setLog([&](const std::string& line) { logged.push_back(line); });
        // Loaded twice, so the check on logged.size() proves a key is told at most once.
        EXPECT_EQ(store.load().pitchStandard, r.read);
        EXPECT_EQ(store.load().pitchStandard, r.read);
        EXPECT_EQ(logged.size(), r.told ? 1u : 0u);
    }
    // Keys without the wish are put right silently.
    std::vector<std::string> logged;
    // Volume 300 reads as 127 without a log line. Drill Timer 0 is also given but only the volume
    // result is checked; neither is logged.
    MemorySettingsStore store(Profile::fromText("[MIDI]\nVolume=300\n[TimeValues]\nDrill Timer=0\n"));
    store.setLog([&](const std::string& line) { logged.push_back(line); });
    EXPECT_EQ(store.load().volume, 127);
    EXPECT_TRUE(logged.empty());
}

} // namespace
} // namespace fm
