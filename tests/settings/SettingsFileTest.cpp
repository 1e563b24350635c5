/*
 * Checks how ReadINI turns a Profile into a PracticeSettings record and how the writer functions
 * put that record back into the text. fields flattens a record, per-note tables included, into
 * "name=value" strings, so whole records compare at once and a mismatch names its field. read
 * parses a text and calls ReadINI. The tests cover defaults for absent keys, each key's read kind,
 * fallbacks for values out of range, named and Yes/No values, the keys::kKeyRows and
 * keys::kNoteRows tables, the exact text each writer produces, and a round trip through every
 * writer.
 */
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "support/UnusualSettings.h"

namespace fm {
namespace {

using namespace std::string_literals;

// A typed value as the test names it, so that a record's fields print.
std::string shown(const std::string& text)
{
    return text;
}
std::string shown(bool on)
{
    return on ? "on" : "off";
}
std::string shown(ViewMode v)
{
    return v == ViewMode::Notes ? "Notes" : v == ViewMode::Fingering ? "Fingering" : "Both";
}
std::string shown(AnswerType v)
{
    return v == AnswerType::Fingering ? "Fingering" : v == AnswerType::Play ? "Play" : "Both";
}
std::string shown(WindowLayout v)
{
    return v == WindowLayout::Vertical ? "Vertical" : "Horizontal";
}

// Every field of the record as "name=value", per-note tables included, so two
// records compare in one line and a difference names its field.
std::vector<std::string> fields(const PracticeSettings& s)
{
    std::vector<std::string> out{
        "recorderKey=" + s.recorderKey,
        "flip=" + std::to_string(s.flip),
        "viewMode=" + shown(s.viewMode),
        "layout=" + shown(s.layout),
        "pickaNoteSound=" + shown(s.pickaNoteSound),
        "autoWeighting=" + shown(s.autoWeighting),
        "reviewWeighting=" + shown(s.reviewWeighting),
        "soundOnError=" + shown(s.soundOnError),
        "answerType=" + shown(s.answerType),
        "pitchStandard=" + std::to_string(s.pitchStandard),
        "abAccidental=" + s.abAccidental,
        "cdAccidental=" + s.cdAccidental,
        "deAccidental=" + s.deAccidental,
        "fgAccidental=" + s.fgAccidental,
        "gaAccidental=" + s.gaAccidental,
        "windowTop=" + std::to_string(s.windowTop),
        "windowLeft=" + std::to_string(s.windowLeft),
        "answerDelay=" + std::to_string(s.answerDelay),
        "answerDuration=" + std::to_string(s.answerDuration),
        "drillTimer=" + std::to_string(s.drillTimer),
        "volume=" + std::to_string(s.volume),
        "midiDeviceNumber=" + std::to_string(s.midiDeviceNumber),
        "instrumentNumber=" + std::to_string(s.instrumentNumber),
        "noteDuration=" + std::to_string(s.noteDuration),
        "waveDeviceNumber=" + std::to_string(s.waveDeviceNumber),
        "waveDeviceName=" + s.waveDeviceName,
        "squelchValue=" + std::to_string(s.squelchValue),
        "peakHeight=" + std::to_string(s.peakHeight),
        "viewScale=" + std::to_string(s.viewScale),
        "micVolume=" + std::to_string(s.micVolume),
        "autoNoiseFloor=" + shown(s.autoNoiseFloor),
        "toneCheck=" + shown(s.toneCheck),
        "judgeWhilePlaying=" + shown(s.judgeWhilePlaying),
        "followFastPlaying=" + shown(s.followFastPlaying),
        "showIntonation=" + shown(s.showIntonation),
    };
    // Per-note tables are listed from index 1 to kNoteCount, leaving index 0 out. Each note adds
    // six entries named with its index, such as "weightC[3]=1".
    for (int i = 1; i <= kNoteCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const std::string at = "[" + std::to_string(i) + "]=";
        out.push_back("weightC" + at + std::to_string(s.weightC[n]));
        out.push_back("weightF" + at + std::to_string(s.weightF[n]));
        out.push_back("cActiveNotes" + at + shown(s.cActiveNotes[n]));
        out.push_back("fActiveNotes" + at + shown(s.fActiveNotes[n]));
        out.push_back("cFingering" + at + s.cFingering[n]);
        out.push_back("fFingering" + at + s.fFingering[n]);
    }
    return out;
}

// Parses the text into a Profile and reads a record from it, for tests that need only the record.
PracticeSettings read(const std::string& text)
{
    return ReadINI(Profile::fromText(text));
}

// The record holds what ReadINI must give when nothing is in the file; its
// own defaults are checked key by key elsewhere.
TEST(ReadINI, NoFileSectionsOnlyOrOtherSectionsGiveEveryDefault)
{
    const auto defaults = fields(PracticeSettings{});
    std::string sectionsOnly;
    // Every real section name is written with just a comment inside, so a section header on its
    // own must change no field.
    for (const char* s : {"General", "Accidental Preferences", "Location", "TimeValues", "MIDI", "WAVE", "Weighting-C",
                          "Weighting-F", "C-ActiveNotes", "F-ActiveNotes", "C-Fingering", "F-Fingering"})
        sectionsOnly += "["s + s + "]\n; nothing here\n";
    EXPECT_EQ(fields(ReadINI(Profile{})), defaults);
    EXPECT_EQ(fields(read(sectionsOnly)), defaults);
    // Keys before any section, or in sections of other names, are not ours.
    EXPECT_EQ(fields(read("Recorder Key=F\nWeight1=5\n[Generalx]\nRecorder Key=F\n[Weighting]\nWeight1=5\n")), defaults);
}

// One key and its expected effect. Exactly one of number and text is set, and expected holds a
// long long for number fields and a std::string for text fields, matching the getter the check
// calls.
struct KeyCase {
    const char* section;
    const char* key;
    const char* value;
    std::function<long long(const PracticeSettings&)> number; // set for number fields
    std::function<std::string(const PracticeSettings&)> text; // set for text fields
    std::variant<long long, std::string> expected;
};

// Each macro fills both function members of a KeyCase: NUM sets the number getter and leaves text
// null, TXT does the reverse. TXT passes its field through the shown overloads, so enums and flags
// compare as text.
#define NUM(f) [](const PracticeSettings& s) { return static_cast<long long>(s.f); }, nullptr
#define TXT(f) nullptr, [](const PracticeSettings& s) { return shown(s.f); }

// One file with every key set; the values show which read kind each key
// goes through.
TEST(ReadINI, EveryKeyAndItsReadKind)
{
    // The values tell the read kinds apart. Int reads stop at the first non-digit and keep 16
    // bits, so "600 seconds" gives 600 and 65610 gives 65610 - 65536 = 74. Text->Long reads need
    // the whole value and keep 32 bits, so "  70000  " stays 70000 and 1e4 is 10000. Weights round
    // halves to even, and named values must match exactly once blanks are trimmed.
    const std::vector<KeyCase> cases{
        {"General", "Recorder Key", "c", TXT(recorderKey), "c"s}, // kept as written
        {"General", "Orientation", " 1", NUM(flip), 1},
        {"General", "Notes", "Fingering", TXT(viewMode), "Fingering"s},
        {"General", "Layout", "vertical", TXT(layout), "Horizontal"s}, // only "Vertical" is the vertical window
        {"General", "Pick-A-Note Sound", "No", TXT(pickaNoteSound), "off"s},
        {"General", "Auto Weighting", "No", TXT(autoWeighting), "off"s},
        {"General", "Sound on Error", "Yes", TXT(soundOnError), "on"s},
        {"General", "Answer Type", "  Play  ", TXT(answerType), "Play"s},
        {"General", "Pitch Standard", "415.7", NUM(pitchStandard), 415}, // Int stops at the point
        {"Accidental Preferences", "A-Sharp/B-Flat", "A-Sharp", TXT(abAccidental), "A-Sharp"s},
        {"Accidental Preferences", "C-Sharp/D-Flat", "D-Flat", TXT(cdAccidental), "D-Flat"s},
        {"Accidental Preferences", "D-Sharp/E-Flat", "Either", TXT(deAccidental), "Either"s},
        {"Accidental Preferences", "F-Sharp/G-Flat", "G-Flat", TXT(fgAccidental), "G-Flat"s},
        {"Accidental Preferences", "G-Sharp/A-Flat", "G-Sharp", TXT(gaAccidental), "G-Sharp"s},
        {"Location", "Top Position", "-300", NUM(windowTop), -300},
        {"Location", "Left Position", "70000", NUM(windowLeft), 4464}, // Int keeps the low 16 bits
        {"TimeValues", "Answer Delay", "55.9", NUM(answerDelay), 55},  // Int stops at the point
        {"TimeValues", "Answer Duration", "+15", NUM(answerDuration), 15},
        {"TimeValues", "Drill Timer", "600 seconds", NUM(drillTimer), 600},
        {"MIDI", "Volume", "99.5", NUM(volume), 100},                 // Text->Long rounds, halves to even
        {"MIDI", "Midi Device Number", "65535", NUM(midiDeviceNumber), -1}, // 32-bit field, Int read
        {"MIDI", "Instrument Number", "65610", NUM(instrumentNumber), 74},
        {"MIDI", "Note Duration", "+1200", NUM(noteDuration), 1200},
        {"WAVE", "WAVE Device Number", "2", NUM(waveDeviceNumber), 2},
        {"WAVE", "WAVE Device Name", " alsa_input.usb-mic.mono ", TXT(waveDeviceName), "alsa_input.usb-mic.mono"s},
        {"WAVE", "Squelch Value", "  70000  ", NUM(squelchValue), 70000}, // Text->Long keeps 32 bits
        {"WAVE", "Peak Height", "2500.5", NUM(peakHeight), 2500},
        {"WAVE", "Scale Value", "12", NUM(viewScale), 12},
        {"WAVE", "Microphone Volume", "1e4", NUM(micVolume), 10000},
        {"WAVE", "Auto Noise Floor", "No", TXT(autoNoiseFloor), "off"s},
        {"WAVE", "Tone Check", " no ", TXT(toneCheck), "off"s}, // only "Yes" turns it on
        {"WAVE", "Judge While Playing", "No", TXT(judgeWhilePlaying), "off"s},
        {"WAVE", "Follow Fast Playing", "often", TXT(followFastPlaying), "off"s}, // not "Yes", so off
        {"WAVE", "Show Intonation", "No", TXT(showIntonation), "off"s},
        {"Weights", "Review Weighting", "Yes", TXT(reviewWeighting), "on"s},
        {"Weighting-C", "Weight1", "3", NUM(weightC[1]), 3},
        {"Weighting-C", "Weight28", "3.5", NUM(weightC[28]), 4},
        {"Weighting-F", "Weight1", "2.5", NUM(weightF[1]), 2},
        {"Weighting-F", "Weight28", "7 apples", NUM(weightF[28]), 7},
        {"C-ActiveNotes", "Note1", "No", TXT(cActiveNotes[1]), "off"s},
        {"C-ActiveNotes", "Note28", "", TXT(cActiveNotes[28]), "off"s}, // empty: the note is out
        {"F-ActiveNotes", "Note14", "yes", TXT(fActiveNotes[14]), "off"s}, // only "Yes" takes part
        {"C-Fingering", "Hole1", "OOOOOOOOO", TXT(cFingering[1]), "OOOOOOOOO"s},
        {"F-Fingering", "Hole28", "HCCCCCCCC", TXT(fFingering[28]), "HCCCCCCCC"s},
    };
    // Builds one CRLF file, opening a new section header whenever the section changes. The cases
    // are grouped by section, so each header appears once and every key lands in the first section
    // of its name.
    std::string file;
    std::string section;
    for (const KeyCase& c : cases) {
        if (section != c.section)
            file += "["s + c.section + "]\r\n";
        section = c.section;
        file += c.key + "="s + c.value + "\r\n";
    }
    const PracticeSettings s = read(file);
    // Whether the number getter is set decides which alternative of expected is read, so a case
    // must match its macro or std::get throws std::bad_variant_access.
    for (const KeyCase& c : cases) {
        if (c.number)
            EXPECT_EQ(c.number(s), std::get<long long>(c.expected)) << c.section << "/" << c.key;
        else
            EXPECT_EQ(c.text(s), std::get<std::string>(c.expected)) << c.section << "/" << c.key;
    }
    // Keys not in the file keep their defaults.
    EXPECT_EQ(s.weightC[2], 1);
    // Weight2, Note2, Hole2 and Hole27 were not written, so they keep the defaults: weight 1, the
    // note active, and the built-in fingering for that note.
    EXPECT_TRUE(s.cActiveNotes[2]);
    EXPECT_EQ(s.cFingering[2], s.defaultFingering[2]);
    EXPECT_EQ(s.fFingering[27], s.defaultFingering[27]);
}

// A file from before the listening switches, with its [WAVE] keys: all on.
TEST(ReadINI, ListeningSwitchesMissingFromAnOlderFileAreOn)
{
    // The values carry the leading blank that styleB writes, and Profile trims it before the
    // number is read.
    const PracticeSettings s = read("[WAVE]\nSquelch Value= 6000\nMicrophone Volume= 20000\n");
    EXPECT_EQ(s.squelchValue, 6000);
    EXPECT_TRUE(s.autoNoiseFloor);
    EXPECT_TRUE(s.toneCheck);
    EXPECT_TRUE(s.judgeWhilePlaying);
    EXPECT_TRUE(s.followFastPlaying);
}

TEST(ReadINI, EmptyValues)
{
    // Text keys give the empty text, named keys what any odd text gives, Int
    // and Text->Long keys their defaults.
    const PracticeSettings s = read("[General]\nRecorder Key=\nOrientation=\nNotes=\n[Location]\nTop Position=\n"
                                    "[MIDI]\nVolume=\nInstrument Number=\n[WAVE]\nSquelch Value=\n[C-Fingering]\nHole3=\n");
    // d is a default record. The numeric fields must equal it, while the text fields read as empty
    // and Notes reads as Both, because an empty value is present rather than missing.
    const PracticeSettings d;
    EXPECT_EQ(s.recorderKey, "");
    EXPECT_EQ(s.viewMode, ViewMode::Both);
    EXPECT_EQ(s.cFingering[3], "");
    EXPECT_EQ(s.flip, d.flip);
    EXPECT_EQ(s.windowTop, d.windowTop);
    EXPECT_EQ(s.volume, d.volume);
    EXPECT_EQ(s.instrumentNumber, d.instrumentNumber);
    EXPECT_EQ(s.squelchValue, d.squelchValue);
}

TEST(ReadINI, LongTextValuesAreCutTo255)
{
    // Text fields go through readText, which keeps at most 255 characters, so 300 and 400
    // characters both come back as 255.
    const std::string fingering(400, 'C');
    const PracticeSettings s = read("[WAVE]\nWAVE Device Name=" + std::string(300, 'V') + "\n[F-Fingering]\nHole5=" + fingering + "\n");
    EXPECT_EQ(s.waveDeviceName, std::string(255, 'V'));
    EXPECT_EQ(s.fFingering[5], std::string(255, 'C'));
}

TEST(ReadINI, MissingFingeringSectionGivesTheBuiltInTableForBothRecorders)
{
    // Only [C-Fingering] exists and it holds one key. Its other holes and every hole of the absent
    // [F-Fingering] come from defaultFingering, whose index 0 holds "OOOOOOOOO".
    const PracticeSettings s = read("[C-Fingering]\nHole2=OOOOOOOOO\n");
    for (int i = 1; i <= kNoteCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        EXPECT_EQ(s.fFingering[n], s.defaultFingering[n]) << i;
        if (i != 2) {
            EXPECT_EQ(s.cFingering[n], s.defaultFingering[n]) << i;
        }
    }
    EXPECT_EQ(s.cFingering[2], "OOOOOOOOO");
    EXPECT_EQ(s.defaultFingering[0], "OOOOOOOOO");
}

TEST(ReadINI, NonsenseFallsBackToSaneValues)
{
    const PracticeSettings d;
    // Values outside a key's sane range fall back. Weights below 1 become 1 (0.4 rounds to 0 and
    // then becomes 1, and x3 reads as 0), while 99999 is first clamped to 32767 and then kept.
    // Pitch Standard outside 400..480 becomes 440, and the other keys take the record's default.
    const std::vector<KeyCase> cases{
        {"Weighting-C", "Weight1", "abc", NUM(weightC[1]), 1},
        {"Weighting-C", "Weight2", "", NUM(weightC[2]), 1},
        {"Weighting-C", "Weight3", "0", NUM(weightC[3]), 1},
        {"Weighting-C", "Weight4", "-5", NUM(weightC[4]), 1},
        {"Weighting-C", "Weight5", "0.4", NUM(weightC[5]), 1},
        {"Weighting-F", "Weight6", "x3", NUM(weightF[6]), 1},
        {"Weighting-F", "Weight7", " 3", NUM(weightF[7]), 3},
        {"Weighting-F", "Weight8", "99999", NUM(weightF[8]), 32767},
        {"General", "Pitch Standard", "abc", NUM(pitchStandard), 440},
        {"General", "Pitch Standard", "0", NUM(pitchStandard), 440},
        {"General", "Pitch Standard", "-5", NUM(pitchStandard), 440},
        {"General", "Pitch Standard", "399", NUM(pitchStandard), 440},
        {"General", "Pitch Standard", "481", NUM(pitchStandard), 440},
        {"General", "Pitch Standard", "999", NUM(pitchStandard), 440},
        {"TimeValues", "Drill Timer", "0", NUM(drillTimer), d.drillTimer},
        {"TimeValues", "Answer Delay", "-4", NUM(answerDelay), d.answerDelay},
        {"TimeValues", "Answer Duration", "-1", NUM(answerDuration), d.answerDuration},
        {"MIDI", "Volume", "200", NUM(volume), d.volume},
        {"MIDI", "Midi Device Number", "-2", NUM(midiDeviceNumber), d.midiDeviceNumber},
        {"MIDI", "Instrument Number", "128", NUM(instrumentNumber), d.instrumentNumber},
        {"WAVE", "WAVE Device Number", "-7", NUM(waveDeviceNumber), d.waveDeviceNumber},
        {"WAVE", "Squelch Value", "-1", NUM(squelchValue), d.squelchValue},
        {"WAVE", "Peak Height", "-1", NUM(peakHeight), d.peakHeight},
        {"WAVE", "Scale Value", "0", NUM(viewScale), d.viewScale},
        {"WAVE", "Microphone Volume", "70000", NUM(micVolume), d.micVolume},
    };
    // The same keys at the edge of sense are kept.
    const std::vector<KeyCase> kept{
        {"General", "Pitch Standard", "400", NUM(pitchStandard), 400},
        {"General", "Pitch Standard", "480", NUM(pitchStandard), 480},
        {"TimeValues", "Drill Timer", "1", NUM(drillTimer), 1},
        {"TimeValues", "Answer Delay", "1", NUM(answerDelay), 1},
        {"TimeValues", "Answer Duration", "0", NUM(answerDuration), 0},
        {"MIDI", "Volume", "0", NUM(volume), 0},
        {"MIDI", "Midi Device Number", "-1", NUM(midiDeviceNumber), -1},
        {"MIDI", "Instrument Number", "127", NUM(instrumentNumber), 127},
        {"WAVE", "Microphone Volume", "65536", NUM(micVolume), 65536},
        {"Location", "Top Position", "-32768", NUM(windowTop), -32768},
    };
    // A note's length is held to 300..2000 ms: longer ones froze the window.
    const std::vector<KeyCase> held{
        {"MIDI", "Note Duration", "32767", NUM(noteDuration), 2000},
        {"MIDI", "Note Duration", "2001", NUM(noteDuration), 2000},
        {"MIDI", "Note Duration", "2000", NUM(noteDuration), 2000},
        {"MIDI", "Note Duration", "300", NUM(noteDuration), 300},
        {"MIDI", "Note Duration", "299", NUM(noteDuration), 300},
        {"MIDI", "Note Duration", "-1", NUM(noteDuration), 300},
        {"MIDI", "Note Duration", "", NUM(noteDuration), d.noteDuration},
    };
    // All three tables hold only NUM rows, so c.number is always set here; each row is read from a
    // file of its own.
    for (const auto* table : {&cases, &kept, &held}) {
        for (const KeyCase& c : *table) {
            const PracticeSettings s = read("["s + c.section + "]\n" + c.key + "=" + c.value + "\n");
            EXPECT_EQ(c.number(s), std::get<long long>(c.expected)) << c.section << "/" << c.key << "=" << c.value;
        }
    }
}

// Every writer's keys, the selected notes of both recorders among them.
void writeAll(Profile& p, const PracticeSettings& s)
{
    // Calls every writer except writeFingeringKeys, so every Yes/No and named key of both
    // recorders is rewritten from s.
    WriteINI(p, s);
    writeSetupKeys(p, s);
    writeSelectNotesKeys(p, s, "C");
    writeSelectNotesKeys(p, s, "F");
    writeMicrophoneKeys(p, s);
    writeSoundKeys(p, s);
}

// A Yes/No or named key holds a value, not its text: the exact name reads as
// its value and any other text as what the program always took it for (each
// place tested one name and took the other case for the rest). The writer
// puts the name back, so an odd text is put right by the next save.
TEST(ReadINI, NamedValuesFromOddTextsAndWrittenBack)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value; // as the file holds it
        std::function<std::string(const PracticeSettings&)> read;
        std::string expected;
        const char* written;
    };
// GOT is like TXT but yields only the getter, because Case has just one function member.
#define GOT(f) [](const PracticeSettings& s) { return shown(s.f); }
    const std::vector<Case> cases{
        // Only "No" keeps Pick-a-Note quiet.
        {"General", "Pick-A-Note Sound", "No", GOT(pickaNoteSound), "off", "No"},
        {"General", "Pick-A-Note Sound", "no", GOT(pickaNoteSound), "on", "Yes"},
        {"General", "Pick-A-Note Sound", "", GOT(pickaNoteSound), "on", "Yes"},
        {"General", "Pick-A-Note Sound", "  No  ", GOT(pickaNoteSound), "off", "No"}, // the file's blanks go
        {"General", "Pick-A-Note Sound", "Nope", GOT(pickaNoteSound), "on", "Yes"},
        // Every other switch is on with "Yes" alone.
        {"General", "Sound on Error", "Yes", GOT(soundOnError), "on", "Yes"},
        {"General", "Sound on Error", "yes", GOT(soundOnError), "off", "No"},
        {"General", "Sound on Error", "", GOT(soundOnError), "off", "No"},
        {"General", "Sound on Error", " Yes ", GOT(soundOnError), "on", "Yes"},
        {"General", "Auto Weighting", "YES", GOT(autoWeighting), "off", "No"},
        {"General", "Auto Weighting", "", GOT(autoWeighting), "off", "No"},
        {"Weights", "Review Weighting", "yes", GOT(reviewWeighting), "off", "No"},
        {"Weights", "Review Weighting", "", GOT(reviewWeighting), "off", "No"},
        {"Weights", "Review Weighting", "Maybe", GOT(reviewWeighting), "off", "No"},
        {"Weights", "Review Weighting", " Yes ", GOT(reviewWeighting), "on", "Yes"},
        {"WAVE", "Auto Noise Floor", "Yes please", GOT(autoNoiseFloor), "off", "No"},
        {"WAVE", "Tone Check", "maybe", GOT(toneCheck), "off", "No"},
        {"WAVE", "Judge While Playing", "", GOT(judgeWhilePlaying), "off", "No"},
        {"WAVE", "Follow Fast Playing", "\tYes", GOT(followFastPlaying), "on", "Yes"},
        // Intonation shows unless told "No", as a file from before the switch has it.
        {"WAVE", "Show Intonation", "No", GOT(showIntonation), "off", "No"},
        {"WAVE", "Show Intonation", " No ", GOT(showIntonation), "off", "No"},
        {"WAVE", "Show Intonation", "no", GOT(showIntonation), "on", "Yes"},
        {"WAVE", "Show Intonation", "", GOT(showIntonation), "on", "Yes"},
        {"C-ActiveNotes", "Note1", "yes", GOT(cActiveNotes[1]), "off", "No"},
        {"F-ActiveNotes", "Note14", "", GOT(fActiveNotes[14]), "off", "No"},
        {"F-ActiveNotes", "Note28", " Yes ", GOT(fActiveNotes[28]), "on", "Yes"},
        // Only "Notes" hides the chart and only "Fingering" the staff.
        {"General", "Notes", "Fingering", GOT(viewMode), "Fingering", "Fingering"},
        {"General", "Notes", " Notes ", GOT(viewMode), "Notes", "Notes"},
        {"General", "Notes", "notes", GOT(viewMode), "Both", "Both"},
        {"General", "Notes", "", GOT(viewMode), "Both", "Both"},
        {"General", "Notes", "Staff", GOT(viewMode), "Both", "Both"},
        // Only "Vertical" is the vertical window.
        {"General", "Layout", "Vertical", GOT(layout), "Vertical", "Vertical"},
        {"General", "Layout", "vertical", GOT(layout), "Horizontal", "Horizontal"},
        {"General", "Layout", "", GOT(layout), "Horizontal", "Horizontal"},
        {"General", "Layout", "Vertical ", GOT(layout), "Vertical", "Vertical"},
        // Follow Me showed both views for anything but "Play".
        {"General", "Answer Type", "Play", GOT(answerType), "Play", "Play"},
        {"General", "Answer Type", "Fingering", GOT(answerType), "Fingering", "Fingering"},
        {"General", "Answer Type", "play", GOT(answerType), "Both", "Both"},
        {"General", "Answer Type", "", GOT(answerType), "Both", "Both"},
        {"General", "Answer Type", "Fingering and Play", GOT(answerType), "Both", "Both"},
    };
#undef GOT
    // Each case reads its one-key file, writes every key back into the same Profile, then checks
    // the key's new text and reads once more. For example, "no" for Pick-A-Note Sound reads as on,
    // is written back as "Yes", and reads as on again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "=\"" + c.value + "\"");
        Profile p = Profile::fromText("["s + c.section + "]\n" + c.key + "=" + c.value + "\n");
        const PracticeSettings s = ReadINI(p);
        EXPECT_EQ(c.read(s), c.expected);
        writeAll(p, s);
        EXPECT_EQ(p.readText(c.section, c.key, "?"), c.written);
        EXPECT_EQ(c.read(ReadINI(p)), c.expected);
    }
}

#undef NUM
#undef TXT

// --- The key table -------------------------------------------------------

// A value the row reads as something other than its default, and keeps.
std::string otherValue(keys::ReadKind kind, std::optional<std::string_view> fallback, const keys::Range& sane,
                       const keys::Names& names)
{
    // Picks a value each read kind takes as non-default. For Text it is any other word; for YesNo
    // and Named it is the first listed name that differs from the fallback, or "none" if every
    // name equals it. For numbers it is the fallback plus one, or minus one when that would pass
    // sane.max, so a fallback of 10 with a maximum of 10 gives 9.
    if (kind == keys::ReadKind::Text)
        return "Other";
    if (kind == keys::ReadKind::YesNo || kind == keys::ReadKind::Named) {
        for (std::string_view name : names.names)
            if (name != *fallback)
                return std::string(name);
        return "none";
    }
    // Number rows need a fallback std::stoll can parse, and the YesNo and Named branch above also
    // dereferences fallback, so those rows need one too.
    const long long d = std::stoll(std::string(*fallback));
    return std::to_string(d + 1 <= sane.max ? d + 1 : d - 1);
}

// One key at a time in an otherwise empty file: each key must change exactly
// one field of the record (a per-note key the field of its own NoteIndex),
// and every field must be changed by exactly one key. A row filling a member
// no field shows or one another row fills, a member no row fills, and
// per-note reads out of step with the keys they asked for all show here.
TEST(SettingsKeys, EachKeyFillsOneFieldAndEveryFieldHasOneKey)
{
    // name strips "=value" from a fields entry, leaving for example "weightC[3]"; filledBy
    // collects, for each field name, every key that changed it.
    const std::vector<std::string> defaults = fields(PracticeSettings{});
    auto name = [](const std::string& field) { return field.substr(0, field.find('=')); };
    std::map<std::string, std::vector<std::string>> filledBy;
    // tryKey reads a file holding only one key and counts the entries that differ from the
    // defaults. at is "" for plain rows, which every name ends with, and "[i]" for note rows, so a
    // note key that fills another note's slot fails the check.
    auto tryKey = [&](std::string_view section, const std::string& key, const std::string& value, const std::string& at) {
        const std::vector<std::string> got = fields(read("["s + std::string(section) + "]\n" + key + "=" + value + "\n"));
        const std::string where = std::string(section) + "/" + key;
        int changed = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (got[i] != defaults[i]) {
                filledBy[name(defaults[i])].push_back(where);
                EXPECT_TRUE(name(defaults[i]).ends_with(at)) << where << " fills " << name(defaults[i]);
                ++changed;
            }
        EXPECT_EQ(changed, 1) << where << "=" << value;
    };
    // Plain rows give one key each. Note rows give kNoteCount keys in each of their sections,
    // named by the row's word plus the note number, as in Weight1 and Weight2.
    for (const keys::KeyRow& row : keys::kKeyRows)
        tryKey(row.section, std::string(row.key), otherValue(row.kind, row.fallback, row.sane, row.names), "");
    for (const keys::NoteRow& row : keys::kNoteRows)
        for (std::string_view section : row.sections)
            for (int i = 1; i <= kNoteCount; ++i)
                tryKey(section, std::string(row.word) + std::to_string(i), otherValue(row.kind, row.fallback, row.sane, row.names),
                       "[" + std::to_string(i) + "]");

    // Each field of the record must have been filled by exactly one key; the failure message lists
    // every key that filled it, or none.
    for (const std::string& field : defaults) {
        const auto& by = filledBy[name(field)];
        std::string keysSeen;
        for (const std::string& k : by)
            keysSeen += " " + k;
        EXPECT_EQ(by.size(), 1u) << name(field) << " is filled by:" << keysSeen;
    }
}

// The order of the file's description: sections as listed there, and in
// each the keys in their listed order; the per-note sections last.
TEST(SettingsKeys, ReadInTheDocumentedOrder)
{
    // Each note row appears once, written as its two sections joined by a blank, so the plain rows
    // must come first and the note rows after them.
    const std::vector<std::string> expected{
        "General|Recorder Key", "General|Orientation", "General|Notes", "General|Layout",
        "General|Pick-A-Note Sound", "General|Auto Weighting", "General|Sound on Error", "General|Answer Type",
        "General|Pitch Standard",
        "Accidental Preferences|A-Sharp/B-Flat", "Accidental Preferences|C-Sharp/D-Flat",
        "Accidental Preferences|D-Sharp/E-Flat", "Accidental Preferences|F-Sharp/G-Flat",
        "Accidental Preferences|G-Sharp/A-Flat",
        "Location|Top Position", "Location|Left Position",
        "TimeValues|Answer Delay", "TimeValues|Answer Duration", "TimeValues|Drill Timer",
        "MIDI|Volume", "MIDI|Midi Device Number", "MIDI|Instrument Number", "MIDI|Note Duration",
        "WAVE|WAVE Device Number", "WAVE|WAVE Device Name", "WAVE|Squelch Value", "WAVE|Peak Height", "WAVE|Scale Value",
        "WAVE|Microphone Volume", "WAVE|Auto Noise Floor", "WAVE|Tone Check", "WAVE|Judge While Playing",
        "WAVE|Follow Fast Playing", "WAVE|Show Intonation", "Weights|Review Weighting",
        "Weighting-C Weighting-F|Weight", "C-ActiveNotes F-ActiveNotes|Note", "C-Fingering F-Fingering|Hole",
    };
    std::vector<std::string> table;
    for (const keys::KeyRow& row : keys::kKeyRows)
        table.push_back(std::string(row.section) + "|" + std::string(row.key));
    for (const keys::NoteRow& row : keys::kNoteRows)
        table.push_back(std::string(row.sections[0]) + " " + std::string(row.sections[1]) + "|" + std::string(row.word));
    EXPECT_EQ(table, expected);
}

TEST(WriteINI, FreshFile)
{
    // WriteINI on its own writes only the window position and the two view keys, creating
    // [Location] and then [General]. Non-negative numbers get a leading blank, as " 1000" shows.
    Profile p;
    WriteINI(p, PracticeSettings{});
    EXPECT_EQ(p.text(), "[Location]\nTop Position= 1000\nLeft Position= 1000\n"
                        "[General]\nNotes=Both\nLayout=Horizontal\n");
}

TEST(WriteINI, AfterSetupOnAFreshFile)
{
    PracticeSettings s;
    s.flip = 1;
    s.drillTimer = 600;
    Profile p;
    writeSetupKeys(p, s);
    // writeSetupKeys on an empty Profile creates [General], [TimeValues] and [Accidental
    // Preferences] in that order, with each key appended in the order it is written.
    const std::string setupText = "[General]\nRecorder Key=C\nOrientation= 1\nAnswer Type=Both\nSound on Error=No\n"
                                  "Layout=Horizontal\nPick-A-Note Sound=Yes\nPitch Standard= 440\n"
                                  "[TimeValues]\nAnswer Delay= 20\nAnswer Duration= 10\nDrill Timer= 600\n"
                                  "[Accidental Preferences]\nA-Sharp/B-Flat=B-Flat\nC-Sharp/D-Flat=C-Sharp\n"
                                  "D-Sharp/E-Flat=E-Flat\nF-Sharp/G-Flat=F-Sharp\nG-Sharp/A-Flat=A-Flat\n";
    EXPECT_EQ(p.text(), setupText);

    // WriteINI then rewrites Layout where it stands, adds Notes as the last line of the existing
    // [General] section, and appends the missing [Location] at the end. -300 is written without
    // the leading blank.
    s.layout = WindowLayout::Vertical;
    s.viewMode = ViewMode::Notes;
    s.windowTop = -300;
    WriteINI(p, s);
    EXPECT_EQ(p.text(), "[General]\nRecorder Key=C\nOrientation= 1\nAnswer Type=Both\nSound on Error=No\n"
                        "Layout=Vertical\nPick-A-Note Sound=Yes\nPitch Standard= 440\nNotes=Notes\n"
                        "[TimeValues]\nAnswer Delay= 20\nAnswer Duration= 10\nDrill Timer= 600\n"
                        "[Accidental Preferences]\nA-Sharp/B-Flat=B-Flat\nC-Sharp/D-Flat=C-Sharp\n"
                        "D-Sharp/E-Flat=E-Flat\nF-Sharp/G-Flat=F-Sharp\nG-Sharp/A-Flat=A-Flat\n"
                        "[Location]\nTop Position=-300\nLeft Position= 1000\n");
    // Reading the combined text gives back the values of both writers.
    const PracticeSettings back = ReadINI(p);
    EXPECT_EQ(back.flip, 1);
    EXPECT_EQ(back.windowTop, -300);
    EXPECT_EQ(back.layout, WindowLayout::Vertical);
}

TEST(Writers, MicrophoneAndSoundKeysOnAFreshFile)
{
    PracticeSettings s;
    s.midiDeviceNumber = -1;
    s.volume = 0;
    s.squelchValue = 1234;
    s.toneCheck = false;
    Profile p;
    // Both writers run on an empty Profile: [WAVE] comes from the microphone keys and [MIDI] from
    // the sound keys. Switches are written as Yes/No and numbers in the blank-padded style, so the
    // -1 device numbers have no blank and Volume 0 has one.
    writeMicrophoneKeys(p, s);
    writeSoundKeys(p, s);
    EXPECT_EQ(p.text(), "[WAVE]\nWAVE Device Number=-1\nWAVE Device Name=\nSquelch Value= 1234\nPeak Height= 2500\nScale Value= 10\n"
                        "Microphone Volume= 30000\nAuto Noise Floor=Yes\nTone Check=No\nJudge While Playing=Yes\n"
                        "Follow Fast Playing=Yes\nShow Intonation=Yes\n"
                        "[MIDI]\nVolume= 0\nMidi Device Number=-1\nInstrument Number= 74\nNote Duration= 1000\n");
}

TEST(Writers, NumberStyles)
{
    // styleB puts one blank where a minus sign would stand when the number is not negative; styleP
    // writes the plain number.
    EXPECT_EQ(styleB(1), " 1");
    EXPECT_EQ(styleB(0), " 0");
    EXPECT_EQ(styleB(-1), "-1");
    EXPECT_EQ(styleP(3), "3");
    EXPECT_EQ(styleP(0), "0");
    EXPECT_EQ(styleP(-3), "-3");
}

// Splits text at each LF, keeping any CR inside the piece, and drops only the empty piece after a
// final LF, so "a\n\nb\n" gives "a", "" and "b". A last line without an LF is kept whole, because
// substr clamps the npos length.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto nl = text.find('\n', pos);
        out.push_back(text.substr(pos, nl - pos));
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
    return out;
}

TEST(Writers, SelectNotesWritesOnlyTheEditedRecorder)
{
    // The file holds only C-recorder sections, a blank line and a comment, and all of it must
    // remain as the first lines of the result.
    const std::string otherC = "[Weighting-C]\nWeight1=9\nWeight2=8\n\n[C-ActiveNotes]\nNote1=No\n; mine\n";
    for (const char* key : {"F", "c", "x"}) { // anything but "C" edits the alto
        PracticeSettings s;
        s.autoWeighting = false;
        s.weightF[1] = 3;
        s.weightF[28] = -2;
        s.fActiveNotes[2] = false;
        s.weightC[1] = 5; // not written
        Profile p = Profile::fromText(otherC);
        writeSelectNotesKeys(p, s, key);

        // The original lines stay unchanged, followed by the new sections in write order: Auto
        // Weighting under [General], Review Weighting under [Weights], then all of [Weighting-F]
        // and [F-ActiveNotes]. Weights are written without a leading blank, as "Weight1=3" and
        // "Weight28=-2". Unchanged weights read 1 and unchanged notes read Yes.
        std::vector<std::string> expected = lines(otherC);
        expected.insert(expected.end(), {"[General]", "Auto Weighting=No", "[Weights]", "Review Weighting=No", "[Weighting-F]"});
        for (int i = 1; i <= kNoteCount; ++i)
            expected.push_back("Weight" + std::to_string(i) + "=" + (i == 1 ? "3" : i == 28 ? "-2" : "1"));
        expected.push_back("[F-ActiveNotes]");
        for (int i = 1; i <= kNoteCount; ++i)
            expected.push_back("Note" + std::to_string(i) + "=" + (i == 2 ? "No" : "Yes"));
        EXPECT_EQ(lines(p.text()), expected) << key;
    }

    PracticeSettings s;
    s.weightC[4] = 6;
    // Writing the C tables leaves [Weighting-F] alone and adds no F-ActiveNotes keys, so the F
    // lookups show the old value and the fallback.
    Profile p = Profile::fromText("[Weighting-F]\nWeight4=2\n");
    writeSelectNotesKeys(p, s, "C");
    EXPECT_EQ(p.readText("Weighting-C", "Weight4", ""), "6");
    EXPECT_EQ(p.readText("Weighting-F", "Weight4", ""), "2");
    EXPECT_EQ(p.readText("C-ActiveNotes", "Note28", ""), "Yes");
    EXPECT_EQ(p.readText("F-ActiveNotes", "Note28", "none"), "none");
}

TEST(Writers, FingeringWritesAll28HolesOfTheEditedRecorder)
{
    // The file has two lines of [F-Fingering]. Writing the C table appends [C-Fingering] and all
    // its holes after them, so the result has 2 + 1 + 28 lines with the header at index 2.
    NoteTable<std::string> table = PracticeSettings{}.defaultFingering;
    table[7] = "OOOOOOOOO";
    Profile p = Profile::fromText("[F-Fingering]\nHole7=CCCCCCCCC\n");
    writeFingeringKeys(p, "C", table);
    const std::vector<std::string> all = lines(p.text());
    ASSERT_EQ(all.size(), 2u + 1u + 28u);
    EXPECT_EQ(all[2], "[C-Fingering]");
    for (int i = 1; i <= kNoteCount; ++i)
        EXPECT_EQ(all[static_cast<std::size_t>(2 + i)], "Hole" + std::to_string(i) + "=" + table[static_cast<std::size_t>(i)]);
    // Writing the F table then replaces Hole7 in place and adds the other holes, so reading Hole28
    // afterwards gives the table's value.
    writeFingeringKeys(p, "F", table);
    EXPECT_EQ(p.readText("F-Fingering", "Hole7", ""), "OOOOOOOOO");
    EXPECT_EQ(ReadINI(p).fFingering[28], table[28]);
}

// Whatever the dialogs write, the next load reads back.
TEST(Writers, EverythingWrittenReadsBack)
{
    // Every value unusual, and those with a range at its edges.
    PracticeSettings s = test::unusualSettings();
    // The overrides put ranged values at edges that are kept, such as Note Duration at 300 and
    // Left Position at 32767, the top of the 16-bit range. weightF gets a distinct value for each
    // note, from 101 upward.
    s.answerType = AnswerType::Play;
    s.deAccidental = "D-Sharp";
    s.windowTop = -300;
    s.windowLeft = 32767;
    s.drillTimer = 3600;
    s.instrumentNumber = 0;
    s.noteDuration = 300;
    s.squelchValue = 100000;
    s.peakHeight = 0;
    s.micVolume = 65535;
    for (int i = 1; i <= kNoteCount; ++i)
        s.weightF[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(100 + i);

    // The file starts with a byte-order mark, a comment and CRLF lines, and already holds Layout.
    // The writers must keep that prefix, edit Layout in place and end every new line with CRLF.
    Profile p = Profile::fromText("\xEF\xBB\xBF; kept\r\n[General]\r\nLayout=Horizontal\r\n");
    writeSetupKeys(p, s);
    writeSelectNotesKeys(p, s, "C");
    writeSelectNotesKeys(p, s, "F");
    writeFingeringKeys(p, "C", s.cFingering);
    writeFingeringKeys(p, "F", s.fFingering);
    writeMicrophoneKeys(p, s);
    writeSoundKeys(p, s);
    WriteINI(p, s);
    // The text is parsed afresh rather than reading p again, so the check covers the bytes as a
    // later load would see them.
    EXPECT_EQ(fields(ReadINI(Profile::fromText(p.text()))), fields(s));
    EXPECT_EQ(p.text().rfind("\xEF\xBB\xBF; kept\r\n[General]\r\nLayout=Vertical\r\n", 0), 0u);
    // No writer adds a blank line, so the text never holds two LFs in a row.
    EXPECT_EQ(p.text().find("\n\n"), std::string::npos);
    const std::string text = p.text();
    // Every LF must follow a CR. text[nl - 1] is always in range, because the text begins with the
    // byte-order mark and never with an LF.
    for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', nl + 1))
        ASSERT_EQ(text[nl - 1], '\r') << "a bare line feed at " << nl;
}

} // namespace
} // namespace fm
