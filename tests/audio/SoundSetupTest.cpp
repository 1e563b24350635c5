/*
 * Checks with GoogleTest the pure functions and the SoundSetup model behind the Sound Setup
 * dialog: the General MIDI name table, the volume slider's mapping, the hold and caption of note
 * durations, the test-note range per key, the output-device listing and lookups, and the slice of
 * sound settings the model keeps. A RecordingMidiOutput takes the model's MIDI traffic and keeps
 * it as a text log, so each check compares log lines. The last case follows the call order the
 * model needs. Construction holds the values to the controls and touches no output.
 * openStoredInstrument and then openListedDevice open the device. confirm saves through a settings
 * store and closes the device, and cancel gives back the values handed in.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "audio/GeneralMidi.h"
#include "audio/MIDIFunctions.h"
#include "audio/SoundSetup.h"
#include "settings/SettingsStore.h"
#include "support/RecordingMidiOutput.h"

namespace fm {
namespace {

TEST(GeneralMidi, EachEntryIsItsNumberAndNameWithOneTrailingBlankButProgram85)
{
    const auto& names = generalMidiInstruments();
    std::set<std::string_view> seen;
    // Each entry is numbered from one, not from zero: program 0 must start with "1 " and program
    // 127 with "128 ".
    for (int program = 0; program < kGeneralMidiPrograms; ++program) {
        const std::string_view text = names[static_cast<std::size_t>(program)];
        SCOPED_TRACE(std::string(text));
        const std::string number = std::to_string(program + 1) + " ";
        EXPECT_EQ(text.substr(0, number.size()), number);
        // At least two characters follow the number, so no entry is a bare number with only its
        // trailing blank.
        EXPECT_GT(text.size(), number.size() + 1);
        // Only entry 85, "86 Lead 6 (voice)", ends without the blank. Every other entry ends in
        // exactly one blank, which is checked by requiring that the character before it is not
        // also a blank.
        if (program == 85) {
            EXPECT_NE(text.back(), ' ');
        } else {
            EXPECT_EQ(text.back(), ' ');
            EXPECT_NE(text[text.size() - 2], ' ');
        }
        // The name after the number must be unique; std::set::insert sets .second to false when it
        // meets a repeat.
        EXPECT_TRUE(seen.insert(text.substr(number.size())).second) << "named twice";
    }
}

TEST(GeneralMidi, NamesAsTheListHasAlwaysShownThem)
{
    const struct {
        int program;
        std::string_view text;
    } rows[]{
        {0, "1 Acoustic Grand Piano "}, {20, "21 Reed Organ "},         {24, "25 Guitar (nylon) "},
        {50, "51 SynthStrings 1 "},     {74, "75 Recorder "},           {79, "80 Ocarina "},
        {80, "81 Lead 1(square) "},     {85, "86 Lead 6 (voice)"},      {87, "88 Lead 8 (bass+lead) "},
        {103, "104 FX 8 (sci-fi) "},    {109, "110 Bag Pipe "},         {127, "128 Gunshot "},
    };
    // These are exact spellings, spacing quirks included, such as "81 Lead 1(square) " with no
    // blank before the parenthesis.
    for (const auto& r : rows)
        EXPECT_EQ(generalMidiInstruments()[static_cast<std::size_t>(r.program)], r.text) << r.program;
}

TEST(SoundSetup, VolumeSliderStepsOfTenFrom27HalvesToEven)
{
    const struct {
        std::int32_t volume;
        int position;
    } rows[]{
        {127, 10}, {100, 7}, {97, 7}, {27, 0},  {32, 0},   // 0.5 goes to 0
        {42, 2},   {52, 2},  {62, 4}, {117, 9}, {122, 10}, // 1.5, 2.5, 3.5, 9.0, 9.5
        {26, 0},   {0, 0},   {-40, 0}, {128, 10}, {1000, 10},
    };
    // The position is (volume - 27) / 10, rounded half to even and held to 0..kVolumeSliderMax.
    // For example, 100 gives 7.3, so 7; 52 gives 2.5, so 2; 122 gives 9.5, so 10. Anything below
    // 27, negative values included, gives 0, and anything above 127 gives 10.
    for (const auto& r : rows)
        EXPECT_EQ(volumeSliderPosition(r.volume), r.position) << r.volume;
    // sliderVolume is the inverse on the steps (position 7 gives 97), and mapping its result back
    // returns the same position, so a step never drifts.
    for (int position = 0; position <= kVolumeSliderMax; ++position) {
        EXPECT_EQ(sliderVolume(position), 27 + 10 * position);
        EXPECT_EQ(volumeSliderPosition(sliderVolume(position)), position);
    }
}

TEST(SoundSetup, DurationHeldTo300To2000AndCaptionedInStyleB)
{
    const struct {
        int ms;
        std::int16_t held;
    } rows[]{{1000, 1000}, {300, 300}, {2000, 2000}, {299, 300}, {2001, 2000}, {-5, 300}, {1050, 1050}};
    // Durations are held to 300..2000 and narrowed to int16_t, so even -5 comes out as 300.
    for (const auto& r : rows)
        EXPECT_EQ(clampNoteDuration(r.ms), r.held) << r.ms;
    // The caption puts a blank before the number and " ms" after it.
    EXPECT_EQ(durationCaption(1000), " 1000 ms");
    EXPECT_EQ(durationCaption(300), " 300 ms");
}

// The note a name stands for, in the list's own spelling: C4 is 60.
std::string pitchName(int midi)
{
    static constexpr std::array<const char*, 12> kNames{"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                                        "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
    // The octave is midi / 12 - 1, so 60 is C4 and 92 (92 % 12 = 8) is G#/Ab6. Only notes from 60
    // up are passed here.
    return std::string(kNames[static_cast<std::size_t>(midi % 12)]) + std::to_string(midi / 12 - 1);
}

TEST(SoundSetup, TestNotesNameTheNotesTestPlays)
{
    const struct {
        const char* key;
        int firstMidi;
        const char* first;
        const char* eighth;
        const char* last;
    } rows[]{
        {"C", 72, "C4", "G4", "D#/Eb6"}, // written: the soprano sounds an octave up
        {"F", 65, "F4", "C5", "G#/Ab6"},
        {"c", 65, "F4", "C5", "G#/Ab6"}, // any key but "C" is the alto
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        const std::vector<std::string> notes = testNoteNames(r.key);
        ASSERT_EQ(notes.size(), 28u);
        EXPECT_EQ(notes.front(), r.first);
        EXPECT_EQ(notes[7], r.eighth);
        EXPECT_EQ(notes.back(), r.last);
        // testMidiNote rises one semitone per position from the key's first note. Under "C" the
        // names are written an octave below the sound, so position 27 sounds 99 but reads as 87,
        // D#/Eb6.
        for (int position = 0; position < 28; ++position) {
            EXPECT_EQ(testMidiNote(r.key, position), r.firstMidi + position);
            const int written = r.firstMidi + position - (r.key == std::string("C") ? 12 : 0);
            EXPECT_EQ(notes[static_cast<std::size_t>(position)], pitchName(written)) << position;
        }
    }
}

// Flattens the device list into name and number pairs, so that a whole listing compares with one
// EXPECT_EQ.
std::vector<std::pair<std::string, int>> listed(MidiOutput& output)
{
    std::vector<std::pair<std::string, int>> out;
    for (const OutputDevice& d : listOutputDevices(output))
        out.emplace_back(d.name, d.number);
    return out;
}

using Listing = std::vector<std::pair<std::string, int>>;

TEST(SoundSetup, DeviceListShowsTheDefaultFirstAndEachDeviceOnce)
{
    test::RecordingMidiOutput output;
    output.devices = 2;
    // With no names set, the recording output calls each device "device N". The default, -1, heads
    // the list ahead of devices 0 and 1.
    EXPECT_EQ(listed(output), (Listing{{"device -1", -1}, {"device 0", 0}, {"device 1", 1}}));

    // The system's shape: -1 and 0 are the built-in synthesizer.
    output.devices = 3;
    output.alsoDefault = 0;
    output.names = {{-1, "Synth"}, {0, "Synth"}, {1, "Port A"}, {2, "Port B"}};
    // Number 0 is marked by alsoDefault as the default's other number and carries the same name,
    // so it is left out and the synthesizer appears once, under -1.
    EXPECT_EQ(listed(output), (Listing{{"Synth", -1}, {"Port A", 1}, {"Port B", 2}}));

    // A device whose name cannot be read is left out.
    output.names[1] = "";
    EXPECT_EQ(listed(output), (Listing{{"Synth", -1}, {"Port B", 2}}));
    output.names[-1] = "";
    // Even the default drops out once its name is empty, which leaves Port B alone.
    EXPECT_EQ(listed(output), (Listing{{"Port B", 2}}));
}

TEST(SoundSetup, StoredDeviceIsFoundByItsNumberElseFallsBack)
{
    const std::vector<OutputDevice> system{{"Synth", -1}, {"Port B", 2}, {"Port C", 3}};
    const std::vector<OutputDevice> noDefault{{"Port B", 2}, {"Port C", 3}};
    const struct {
        const std::vector<OutputDevice>* list;
        std::int32_t stored;
        std::optional<std::size_t> entry;
    } rows[]{
        {&system, -1, 0},    {&system, 2, 1},    {&system, 3, 2},
        {&system, 0, 0},     // the default's other number: the default
        {&system, 1, 0},     // not listed (its name could not be read)
        {&system, 9, 0},     // gone
        {&noDefault, 3, 1},  {&noDefault, -1, 0}, {&noDefault, 9, 0},
    };
    // deviceEntry returns the index of the entry carrying the stored number. When none carries it,
    // it falls back to entry 0, whether or not that entry is the default (noDefault with 9 gives
    // Port B's index 0).
    for (const auto& r : rows)
        EXPECT_EQ(deviceEntry(*r.list, r.stored), r.entry) << r.stored;
    // An empty list has no entry to fall back to, so the result is nullopt.
    EXPECT_EQ(deviceEntry({}, -1), std::nullopt);
}

TEST(SoundSetup, InstrumentEntryOfAProgramOutsideGeneralMidiIsTheNearest)
{
    // instrumentEntry holds a program to 0..127: 128 gives 127 and -1 gives 0.
    EXPECT_EQ(instrumentEntry(0), 0);
    EXPECT_EQ(instrumentEntry(74), 74);
    EXPECT_EQ(instrumentEntry(127), 127);
    EXPECT_EQ(instrumentEntry(128), 127);
    EXPECT_EQ(instrumentEntry(-1), 0);
}

// The slice comes in held to the controls, opens the device as the dialog
// opens, is saved by OK through the store (a failure told there, once) and
// goes back as it came with Cancel.
TEST(SoundSetup, TheSliceInSavedAndGivenBack)
{
    test::RecordingMidiOutput output;
    MIDIFunctions midi(output);
    const SoundPrefs in{.volume = 100, .midiDeviceNumber = 7, .instrumentNumber = 200, .noteDuration = 5000};
    SoundSetup setup(midi, in, "F");
    EXPECT_EQ(setup.values().volume, 97);         // the slider's step
    EXPECT_EQ(setup.values().noteDuration, 2000); // the scroll bar's end
    EXPECT_EQ(setup.durationText(), " 2000 ms");
    EXPECT_EQ(setup.testNotes().front(), "F4");
    EXPECT_TRUE(output.log.empty());

    // The stored device number, 7, is opened as it stands. The program change 193 carries 200 held
    // to 127, and that held value is written back into values().
    EXPECT_TRUE(setup.openStoredInstrument());
    EXPECT_EQ(setup.values().instrumentNumber, 127);
    // No entry carries 7, so the device is closed and the fallback -1 is opened with the same
    // program change.
    EXPECT_TRUE(setup.openListedDevice());
    EXPECT_EQ(setup.values().midiDeviceNumber, -1); // device 7 is gone
    EXPECT_EQ(output.log, (std::vector<std::string>{"open 7", "msg 193 127 0", "close", "open -1", "msg 193 127 0"}));

    MemorySettingsStore store;
    // Confirming closes the device and saves values(), so a load from the store returns them
    // equal.
    EXPECT_TRUE(setup.confirm(store));
    EXPECT_EQ(output.log.back(), "close");
    EXPECT_EQ(store.load().sound(), setup.values());

    std::vector<std::string> told;
    MemorySettingsStore failing({}, [&](const std::string& m) { told.push_back(m); });
    failing.failSaves("disk full");
    EXPECT_FALSE(setup.confirm(failing));
    // The message names the store's location "memory" and the reason it was given.
    EXPECT_EQ(told, std::vector<std::string>{"The sound settings could not be saved to \"memory\" (disk full)."});

    // cancel restores the slice exactly as handed in, including the unheld 200 and 5000.
    setup.cancel();
    EXPECT_EQ(setup.values(), in);
}

} // namespace
} // namespace fm
