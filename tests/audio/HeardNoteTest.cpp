// The name Microphone Setup gives a heard note, by the learner's
// accidental preferences.
#include <gtest/gtest.h>

#include <string>

#include "audio/HeardNote.h"
#include "audio/MicrophoneSetup.h"
#include "audio/NoteDetector.h"

namespace fm {
namespace {

// Each frequency is divided by kHzPerIndex to give the position heardNoteName takes. A natural
// gets the same name under every preference. An accidental gets its sharp name, its flat name, or
// both joined by "/" when the preference is Either or not a recognised spelling.
TEST(HeardNoteName, EveryBandByPreference)
{
    // A row with an empty natural is an accidental. Natural rows give only hz and a name, so sharp
    // and flat stay empty.
    struct Row {
        double hz;
        const char* natural; // or empty for an accidental
        const char* sharp = "";
        const char* flat = "";
    };
    // These are the equal-tempered semitones at A=440 from F4 up to D7#/E7b, one row per band.
    const Row rows[] = {
        {349.23, "F4"},        {369.99, "", "F4#", "G4b"}, {392.00, "G4"},  {415.30, "", "G4#", "A4b"},
        {440.00, "A4"},        {466.16, "", "A4#", "B4b"}, {493.88, "B4"},  {523.25, "C5"},
        {554.37, "", "C5#", "D5b"}, {587.33, "D5"},       {622.25, "", "D5#", "E5b"}, {659.26, "E5"},
        {698.46, "F5"},        {739.99, "", "F5#", "G5b"}, {783.99, "G5"},  {830.61, "", "G5#", "A5b"},
        {880.00, "A5"},        {932.33, "", "A5#", "B5b"}, {987.77, "B5"},  {1046.50, "C6"},
        {1108.73, "", "C6#", "D6b"}, {1174.66, "D6"},     {1244.51, "", "D6#", "E6b"}, {1318.51, "E6"},
        {1396.91, "F6"},       {1479.98, "", "F6#", "G6b"}, {1567.98, "G6"}, {1661.22, "", "G6#", "A6b"},
        {1760.00, "A6"},       {1864.66, "", "A6#", "B6b"}, {1975.53, "B6"}, {2093.00, "C7"},
        {2217.46, "", "C7#", "D7b"}, {2349.32, "D7"},     {2489.02, "", "D7#", "E7b"},
    };
    const AccidentalPreferences sharps{"A-Sharp", "C-Sharp", "D-Sharp", "F-Sharp", "G-Sharp"};
    const AccidentalPreferences flats{"B-Flat", "D-Flat", "E-Flat", "G-Flat", "A-Flat"};
    const AccidentalPreferences either{"Either", "Either", "Either", "Either", "Either"};
    // None of these match an accepted spelling exactly: one is blank, one differs in case, one has
    // a trailing space, two are other words. They must all name as Either does.
    const AccidentalPreferences unknown{"", "c-sharp", "X", "F-Sharp ", "Yes"};
    for (const Row& r : rows) {
        const double position = r.hz / kHzPerIndex;
        const std::string natural = r.natural;
        if (!natural.empty()) {
            // A natural's name must not depend on the preferences.
            for (const auto* prefs : {&sharps, &flats, &either})
                EXPECT_EQ(heardNoteName(position, *prefs), natural) << r.hz;
            continue;
        }
        // For example, 369.99 Hz gives "F4#/G4b".
        const std::string both = std::string(r.sharp) + "/" + r.flat;
        EXPECT_EQ(heardNoteName(position, sharps), r.sharp) << r.hz;
        EXPECT_EQ(heardNoteName(position, flats), r.flat) << r.hz;
        EXPECT_EQ(heardNoteName(position, either), both) << r.hz;
        EXPECT_EQ(heardNoteName(position, unknown), both) << r.hz;
    }
    // Outside every band, and on a bound.
    for (double hz : {300.0, 338.85, 359.61, 2559.0, 3000.0})
        EXPECT_EQ(heardNoteName(hz / kHzPerIndex, either), "") << hz;
}

// Each of the five preferences governs only its own pair of accidentals.
TEST(HeardNoteName, EachPairReadsItsOwnPreference)
{
    // Setup's choices with only F#/Gb flat: the other pairs' sharps stay sharp.
    SetupChoices choices;
    choices.abAccidental = "A-Sharp";
    choices.cdAccidental = "C-Sharp";
    choices.deAccidental = "D-Sharp";
    choices.fgAccidental = "G-Flat";
    choices.gaAccidental = "G-Sharp";
    // The five Setup fields are copied in the order A/B, C/D, D/E, F/G, G/A, as the next line
    // checks.
    const AccidentalPreferences prefs = accidentalPreferences(choices);
    EXPECT_EQ(prefs, (AccidentalPreferences{"A-Sharp", "C-Sharp", "D-Sharp", "G-Flat", "G-Sharp"}));
    // Both octaves of F#/Gb come out flat, while G#, A#, C# and D# stay sharp.
    const std::pair<double, const char*> cases[] = {
        {739.99, "G5b"}, {369.99, "G4b"}, {830.61, "G5#"}, {466.16, "A4#"}, {554.37, "C5#"}, {622.25, "D5#"},
    };
    for (const auto& [hz, name] : cases)
        EXPECT_EQ(heardNoteName(hz / kHzPerIndex, prefs), name) << hz;
}

// A recorder built for another standard is named against it: its notes as
// it plays them, and as the learner reads them on the soprano's staff, an
// octave below.
TEST(HeardNoteName, AgainstThePitchStandard)
{
    struct Case {
        double hz;
        double a4;
        const char* sounding;
        const char* written; // on the soprano
    };
    // The same 415 Hz is A4 at A=415 but G4# at A=440. 329.39 Hz is F4 at A=415, yet at A=440 it
    // lies below the lowest band (F4 at 349.23 Hz), so it gets no name.
    const Case cases[] = {
        {415.00, 415, "A4", "A3"},     {415.00, 440, "G4#", "G3#"}, {329.39, 415, "F4", "F3"},
        {329.39, 440, "", ""},         {2347.59, 415, "D7#", "D6#"}, {493.52, 415, "C5", "C4"},
        {442.00, 442, "A4", "A3"},     {2715.29, 480, "D7#", "D6#"}, {317.48, 400, "F4", "F3"},
    };
    const AccidentalPreferences sharps{"A-Sharp", "C-Sharp", "D-Sharp", "F-Sharp", "G-Sharp"};
    for (const Case& c : cases) {
        const double position = c.hz / kHzPerIndex;
        EXPECT_EQ(heardNoteName(position, sharps, c.a4), c.sounding) << c.hz << " Hz at A=" << c.a4;
        // With key "C" the written name is an octave below the sounding one. With key "F" the two
        // are equal.
        EXPECT_EQ(writtenHeardNoteName(position, sharps, "C", c.a4), c.written) << c.hz << " Hz at A=" << c.a4;
        EXPECT_EQ(writtenHeardNoteName(position, sharps, "F", c.a4), c.sounding) << c.hz << " Hz at A=" << c.a4;
    }
}

} // namespace
} // namespace fm
