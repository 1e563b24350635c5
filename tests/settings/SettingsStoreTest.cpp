#include <filesystem>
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
    PracticeSettings value;
    value.recorderKey = "F";
    for (const Row& r : rows) {
        std::vector<std::string> told;
        MemorySettingsStore store({}, [&](const std::string& m) { told.push_back(m); });
        ASSERT_TRUE(store.save(r.writer, value)) << r.subject;
        EXPECT_NE(store.profile().readText(r.writtenKey[0], r.writtenKey[1], "-"), "-") << r.subject;
        EXPECT_EQ(store.profile().readText(r.untouchedKey[0], r.untouchedKey[1], "-"), "-") << r.subject;
        EXPECT_TRUE(told.empty());

        store.failSaves("disk full");
        EXPECT_FALSE(store.save(r.writer, value));
        ASSERT_EQ(told.size(), 1u) << r.subject;
        EXPECT_EQ(told[0].rfind(r.subject, 0), 0u) << told[0];
        EXPECT_NE(told[0].find("\"memory\" (disk full)."), std::string::npos) << told[0];
    }
}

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
    const std::filesystem::path path = "/nonexistent-folder/Fipplemate.ini";
    std::vector<std::string> told;
    FileSettingsStore store(path, [&](const std::string& m) { told.push_back(m); });
    EXPECT_FALSE(store.save(SettingsWriter::Sound, PracticeSettings{}));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("The sound settings could not be saved to \"" + path.string() + "\" (", 0), 0u) << told[0];
    EXPECT_EQ(store.load().volume, PracticeSettings{}.volume);
}

} // namespace
} // namespace fm
