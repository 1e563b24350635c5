/*
 * Checks what a default-built PracticeSettings holds. The key defaults are a table of rows, each
 * with a getter lambda and an expected value; both are held in one variant of string or integer,
 * so a single comparison covers strings, numbers, enums and bools. Further tests check the
 * per-note weights, active flags and fingerings against a local copy of the built-in strings,
 * check the shape of defaultFingering(), and check that each accidental pair maps to its own
 * preference.
 */
#include <functional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "common/Fingering.h"
#include "settings/PracticeSettings.h"

namespace fm {
namespace {

// What a missing settings file gives, one row per key.
struct DefaultRow {
    // Used only to name the failing key in the message.
    const char* key;
    std::function<std::variant<std::string, long long>(const PracticeSettings&)> get;
    std::variant<std::string, long long> expected;
};

// Named values compare by their number in their enum; a bool as 0 or 1.
template <typename T>
std::variant<std::string, long long> value(const T& v)
{
    // Strings stay strings; anything else becomes long long, so value(true) is 1 and an enum is
    // its number.
    if constexpr (std::is_same_v<T, std::string>)
        return v;
    else
        return static_cast<long long>(v);
}

// Expands to a getter lambda that reads one member and passes it through value().
#define FIELD(f) [](const PracticeSettings& s) { return value(s.f); }

TEST(PracticeSettingsDefaults, EveryKeyHasItsDefault)
{
    const std::vector<DefaultRow> rows{
        {"Recorder Key", FIELD(recorderKey), std::string("C")},
        {"Orientation", FIELD(flip), 0LL},
        {"Notes", FIELD(viewMode), value(ViewMode::Both)},
        {"Layout", FIELD(layout), value(WindowLayout::Horizontal)},
        {"Pick-A-Note Sound", FIELD(pickaNoteSound), value(true)},
        {"Auto Weighting", FIELD(autoWeighting), value(true)},
        {"Review Weighting", FIELD(reviewWeighting), value(false)},
        {"Sound on Error", FIELD(soundOnError), value(false)},
        {"Answer Type", FIELD(answerType), value(AnswerType::Both)},
        {"Pitch Standard", FIELD(pitchStandard), 440LL},
        {"A-Sharp/B-Flat", FIELD(abAccidental), std::string("B-Flat")},
        {"C-Sharp/D-Flat", FIELD(cdAccidental), std::string("C-Sharp")},
        {"D-Sharp/E-Flat", FIELD(deAccidental), std::string("E-Flat")},
        {"F-Sharp/G-Flat", FIELD(fgAccidental), std::string("F-Sharp")},
        {"G-Sharp/A-Flat", FIELD(gaAccidental), std::string("A-Flat")},
        {"Top Position", FIELD(windowTop), 1000LL},
        {"Left Position", FIELD(windowLeft), 1000LL},
        {"Answer Delay", FIELD(answerDelay), 20LL},
        {"Answer Duration", FIELD(answerDuration), 10LL},
        {"Drill Timer", FIELD(drillTimer), 300LL},
        {"Volume", FIELD(volume), 127LL},
        {"Midi Device Number", FIELD(midiDeviceNumber), -1LL},
        {"Instrument Number", FIELD(instrumentNumber), 74LL},
        {"Note Duration", FIELD(noteDuration), 1000LL},
        {"WAVE Device Number", FIELD(waveDeviceNumber), -1LL},
        {"WAVE Device Name", FIELD(waveDeviceName), std::string("")},
        {"Squelch Value", FIELD(squelchValue), 5000LL},
        {"Peak Height", FIELD(peakHeight), 2500LL},
        {"Scale Value", FIELD(viewScale), 10LL},
        {"Microphone Volume", FIELD(micVolume), 30000LL},
        {"Auto Noise Floor", FIELD(autoNoiseFloor), value(true)},
        {"Tone Check", FIELD(toneCheck), value(true)},
        {"Judge While Playing", FIELD(judgeWhilePlaying), value(true)},
        {"Follow Fast Playing", FIELD(followFastPlaying), value(true)},
        {"Show Intonation", FIELD(showIntonation), value(true)},
    };

    const PracticeSettings s;
    // Appending row.key names the row whose default differs.
    for (const DefaultRow& row : rows)
        EXPECT_EQ(row.get(s), row.expected) << row.key;
}

#undef FIELD

// The built-in fingering of each index, thumb hole first, bell last.
constexpr const char* kDefaultFingering[29] = {
    "OOOOOOOOO",
    "CCCCCCCCO", "CCCCCCCHO", "CCCCCCCOO", "CCCCCCHOO", "CCCCCCOOO", "CCCCCOCCO", "CCCCOCCOO",
    "CCCCOOOOO", "CCCOCCOOO", "CCCOOOOOO", "CCOCCOOOO", "CCOOOOOOO", "COCOOOOOO", "OCCOOOOOO",
    "OOCOOOOOO", "OOCCCCCOO", "HCCCCCOOO", "HCCCCOCOO", "HCCCOCOOO", "HCCCOOOOO", "HCCOOCOOO",
    "HCCOOOOOO", "HCCOCCCOO", "HCCOCCOOO", "HCOOCCOOO", "HCOCCOCOC", "HCOCCOCOO", "HCOCOOOOO",
};

TEST(PracticeSettingsDefaults, PerNoteTables)
{
    const PracticeSettings s;
    // Only indices 1 to kNoteCount are checked here; index 0 is covered by the table test below.
    for (int i = 1; i <= kNoteCount; ++i) {
        SCOPED_TRACE(i);
        const auto idx = static_cast<std::size_t>(i);
        EXPECT_EQ(s.weightC[idx], 1);
        EXPECT_EQ(s.weightF[idx], 1);
        EXPECT_TRUE(s.cActiveNotes[idx]);
        EXPECT_TRUE(s.fActiveNotes[idx]);
        // Soprano and alto start from the same built-in strings.
        EXPECT_EQ(s.defaultFingering[idx], kDefaultFingering[i]);
        EXPECT_EQ(s.cFingering[idx], kDefaultFingering[i]);
        EXPECT_EQ(s.fFingering[idx], kDefaultFingering[i]);
    }
}

TEST(DefaultFingering, TableAndItsShape)
{
    // Index 0 of the table is the all-open fingering, and 1 to kNoteCount hold the note
    // fingerings.
    const auto& table = defaultFingering();
    EXPECT_STREQ(kAllOpenFingering, "OOOOOOOOO");
    EXPECT_EQ(table[0], kAllOpenFingering);
    for (int i = 1; i <= kNoteCount; ++i) {
        SCOPED_TRACE(i);
        const std::string& f = table[static_cast<std::size_t>(i)];
        EXPECT_EQ(f, kDefaultFingering[i]);
        // An ASSERT, so a string of the wrong length stops this index before f[8] reads past its
        // end.
        ASSERT_EQ(f.size(), 9u);
        // Pinched thumb from index 17 up; only index 26 closes the bell.
        EXPECT_EQ(f[0] == 'H', i >= 17);
        // Only index 26, "HCOCCOCOC", ends in C; every other string leaves the bell open.
        EXPECT_EQ(f[8] == 'C', i == 26);
        // Half holes only on the double holes: position 8 at index 2, 7 at 4.
        for (std::size_t p = 1; p < 9; ++p)
            EXPECT_EQ(f[p] == 'H', (i == 2 && p == 7) || (i == 4 && p == 6)) << "position " << p + 1;
    }
}

// Each field gets a distinct value, so a pair mapped to the wrong field fails.
TEST(PracticeSettings, PreferenceOfEachPair)
{
    PracticeSettings s;
    s.abAccidental = "ab";
    s.cdAccidental = "cd";
    s.deAccidental = "de";
    s.fgAccidental = "fg";
    s.gaAccidental = "ga";
    EXPECT_EQ(s.preference(AccidentalPair::AB), "ab");
    EXPECT_EQ(s.preference(AccidentalPair::CD), "cd");
    EXPECT_EQ(s.preference(AccidentalPair::DE), "de");
    EXPECT_EQ(s.preference(AccidentalPair::FG), "fg");
    EXPECT_EQ(s.preference(AccidentalPair::GA), "ga");
}

} // namespace
} // namespace fm
