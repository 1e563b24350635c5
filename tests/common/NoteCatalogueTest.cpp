/*
 * Pins the note catalogue against hand-written tables for the soprano key "C" and the alto key
 * "F". The tables cover written note names in both spellings, played MIDI numbers, enharmonic
 * pairs, answer buttons and window captions. Table-driven tests walk each row and compare every
 * lookup. Other tests sweep all indices to prove coverage, such as each index being named by
 * exactly one button. Only the exact key "C" selects the soprano branch; every other string,
 * including lowercase and padded ones, is treated as alto.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/NoteCatalogue.h"

namespace fm {
namespace {

// ---- written notes and MIDI numbers -----------------------------------------

struct CatalogueRow {
    // Catalogue index, 1 to 28 in this table; indices outside that range have no note.
    int index;
    const char* cTable; // key "C", table spelling
    const char* cOther; // key "C", other spelling (same as table for naturals)
    // In every row cMidi is index + 71 and fMidi is index + 64, so index 8 sounds 79 in C and 72
    // in F.
    int cMidi;
    const char* fTable;
    const char* fOther;
    int fMidi;
};

// The full catalogue, written out by hand.
constexpr CatalogueRow kCatalogue[] = {
    {1, "C4", "C4", 72, "F4", "F4", 65},
    {2, "C#4", "Db4", 73, "F#4", "Gb4", 66},
    {3, "D4", "D4", 74, "G4", "G4", 67},
    {4, "Eb4", "D#4", 75, "Ab4", "G#4", 68},
    {5, "E4", "E4", 76, "A4", "A4", 69},
    {6, "F4", "F4", 77, "Bb4", "A#4", 70},
    {7, "F#4", "Gb4", 78, "B4", "B4", 71},
    {8, "G4", "G4", 79, "C5", "C5", 72},
    {9, "Ab4", "G#4", 80, "C#5", "Db5", 73},
    {10, "A4", "A4", 81, "D5", "D5", 74},
    {11, "Bb4", "A#4", 82, "Eb5", "D#5", 75},
    {12, "B4", "B4", 83, "E5", "E5", 76},
    {13, "C5", "C5", 84, "F5", "F5", 77},
    {14, "C#5", "Db5", 85, "F#5", "Gb5", 78},
    {15, "D5", "D5", 86, "G5", "G5", 79},
    {16, "Eb5", "D#5", 87, "Ab5", "G#5", 80},
    {17, "E5", "E5", 88, "A5", "A5", 81},
    {18, "F5", "F5", 89, "Bb5", "A#5", 82},
    {19, "F#5", "Gb5", 90, "B5", "B5", 83},
    {20, "G5", "G5", 91, "C6", "C6", 84},
    {21, "Ab5", "G#5", 92, "C#6", "Db6", 85},
    {22, "A5", "A5", 93, "D6", "D6", 86},
    {23, "Bb5", "A#5", 94, "Eb6", "D#6", 87},
    {24, "B5", "B5", 95, "E6", "E6", 88},
    {25, "C6", "C6", 96, "F6", "F6", 89},
    {26, "C#6", "Db6", 97, "F#6", "Gb6", 90},
    {27, "D6", "D6", 98, "G6", "G6", 91},
    {28, "Eb6", "D#6", 99, "Ab6", "G#6", 92},
};

// GoogleTest calls this overload to print a parameter in failure output, so a failing row reports
// just its index.
void PrintTo(const CatalogueRow& r, std::ostream* os) { *os << "index " << r.index; }

class CatalogueTest : public ::testing::TestWithParam<CatalogueRow> {};

TEST_P(CatalogueTest, WrittenNotesInBothSpellingsAndPlayedMidiNote)
{
    const CatalogueRow& r = GetParam();
    EXPECT_EQ(writtenNote("C", r.index), r.cTable);
    // The third argument true asks for the other spelling; index 2 in C gives Db4 instead of the
    // table's C#4.
    EXPECT_EQ(writtenNote("C", r.index, true), r.cOther);
    EXPECT_EQ(writtenNote("F", r.index), r.fTable);
    EXPECT_EQ(writtenNote("F", r.index, true), r.fOther);
    EXPECT_EQ(midiNote("C", r.index), r.cMidi);
    EXPECT_EQ(midiNote("F", r.index), r.fMidi);
    // Any key other than "C" takes the alto branch.
    EXPECT_EQ(writtenNote("c", r.index), r.fTable);
    EXPECT_EQ(midiNote("c", r.index), r.fMidi);
    // An empty key falls to the alto branch too.
    EXPECT_EQ(midiNote("", r.index), r.fMidi);
}

INSTANTIATE_TEST_SUITE_P(AllIndices, CatalogueTest, ::testing::ValuesIn(kCatalogue));

TEST(Catalogue, NoWrittenNoteOutsideTheRange)
{
    // 0 and -1 lie below the first index, while 29 and 100 lie past the last row.
    for (int index : {0, -1, 29, 100}) {
        EXPECT_EQ(writtenNote("C", index), "") << index;
        EXPECT_EQ(writtenNote("F", index, true), "") << index;
        EXPECT_EQ(pairOf("C", index), std::nullopt) << index;
    }
}

TEST(Catalogue, ErrorSoundIsNotACatalogueNote)
{
    // The catalogue's MIDI numbers span 65 to 99, so 22 can never coincide with a played catalogue
    // note.
    EXPECT_EQ(kErrorMidiNote, 22);
    EXPECT_EQ(kErrorInstrument, 20);
}

// ---- enharmonic pairs ----------------------------------------------------------

struct PairRow {
    // The index lists below give, in ascending order, where this pair occurs in each key.
    AccidentalPair pair;
    const char* sharpName;
    const char* flatName;
    std::vector<int> cIndices;
    std::vector<int> fIndices;
    AnswerButton sharpButton;
    AnswerButton flatButton;
    int line; // 0: the pair has no line
    // The spelling that choosing the sharp name selects. For AB, index 11 in C is tabled as Bb4,
    // so A-Sharp is Other; for CD, index 2 is tabled as C#4, so C-Sharp is Table.
    Spelling sharpSpelling;
    Spelling flatSpelling;
};

const std::vector<PairRow>& pairRows()
{
    // Function-local static, built once on first use and shared by every test below.
    static const std::vector<PairRow> rows{
        {AccidentalPair::AB, "A-Sharp", "B-Flat", {11, 23}, {6, 18}, AnswerButton::ASharp, AnswerButton::BFlat, 4, Spelling::Other, Spelling::Table},
        {AccidentalPair::CD, "C-Sharp", "D-Flat", {2, 14, 26}, {9, 21}, AnswerButton::CSharp, AnswerButton::DFlat, 3, Spelling::Table, Spelling::Other},
        {AccidentalPair::DE, "D-Sharp", "E-Flat", {4, 16, 28}, {11, 23}, AnswerButton::DSharp, AnswerButton::EFlat, 1, Spelling::Other, Spelling::Table},
        {AccidentalPair::FG, "F-Sharp", "G-Flat", {7, 19}, {2, 14, 26}, AnswerButton::FSharp, AnswerButton::GFlat, 2, Spelling::Table, Spelling::Other},
        {AccidentalPair::GA, "G-Sharp", "A-Flat", {9, 21}, {4, 16, 28}, AnswerButton::GSharp, AnswerButton::AFlat, 0, Spelling::Other, Spelling::Table},
    };
    return rows;
}

std::vector<int> indicesOfPair(std::string_view key, AccidentalPair pair)
{
    std::vector<int> out;
    // Sweeps the indices in order, so the result is ascending and can be compared directly with
    // the table's lists.
    for (int i = 1; i <= kNoteCount; ++i)
        if (pairOf(key, i) == pair)
            out.push_back(i);
    return out;
}

TEST(AccidentalPairs, IndicesPerKey)
{
    for (const PairRow& row : pairRows()) {
        SCOPED_TRACE(row.sharpName);
        EXPECT_EQ(indicesOfPair("C", row.pair), row.cIndices);
        EXPECT_EQ(indicesOfPair("F", row.pair), row.fIndices);
    }
    // Every other index is a natural note.
    int accidentals = 0;
    // In key C the five pairs take 2 + 3 + 3 + 2 + 2 = 12 indices, matching the table rows.
    for (int i = 1; i <= kNoteCount; ++i)
        accidentals += pairOf("C", i).has_value();
    EXPECT_EQ(accidentals, 12);
}

TEST(AccidentalPairs, InfoButtonsAndLines)
{
    for (const PairRow& row : pairRows()) {
        SCOPED_TRACE(row.sharpName);
        const PairInfo& info = pairInfo(row.pair);
        // EXPECT_STREQ compares the characters of the C strings, not their pointers.
        EXPECT_STREQ(info.sharpName, row.sharpName);
        EXPECT_STREQ(info.flatName, row.flatName);
        EXPECT_EQ(info.sharpButton, row.sharpButton);
        EXPECT_EQ(info.flatButton, row.flatButton);
        EXPECT_EQ(info.line, row.line);
    }
}

TEST(AccidentalPairs, SpellingFromPreference)
{
    for (const PairRow& row : pairRows()) {
        SCOPED_TRACE(row.sharpName);
        EXPECT_EQ(spellingForPreference(row.pair, row.sharpName), row.sharpSpelling);
        EXPECT_EQ(spellingForPreference(row.pair, row.flatName), row.flatSpelling);
        // "Either", and anything unexpected, leaves the choice open.
        EXPECT_EQ(spellingForPreference(row.pair, "Either"), Spelling::Unset);
        EXPECT_EQ(spellingForPreference(row.pair, ""), Spelling::Unset);
        // Matching is case-sensitive, so the lowercase name of a real flat still yields Unset.
        EXPECT_EQ(spellingForPreference(row.pair, "b-flat"), Spelling::Unset);
    }
    // Another pair's name does not count.
    EXPECT_EQ(spellingForPreference(AccidentalPair::AB, "C-Sharp"), Spelling::Unset);
}

TEST(AccidentalPairs, VisibilityFollowsPreference)
{
    for (const PairRow& row : pairRows()) {
        SCOPED_TRACE(row.sharpName);
        // Naming one spelling shows only that button and never the line, for every pair.
        const AccidentalVisibility flat = accidentalVisibility(row.pair, row.flatName);
        EXPECT_FALSE(flat.sharpVisible);
        EXPECT_TRUE(flat.flatVisible);
        EXPECT_FALSE(flat.lineVisible);

        const AccidentalVisibility sharp = accidentalVisibility(row.pair, row.sharpName);
        EXPECT_TRUE(sharp.sharpVisible);
        EXPECT_FALSE(sharp.flatVisible);
        EXPECT_FALSE(sharp.lineVisible);

        for (const char* other : {"Either", "", "nonsense"}) {
            const AccidentalVisibility both = accidentalVisibility(row.pair, other);
            EXPECT_TRUE(both.sharpVisible) << other;
            EXPECT_TRUE(both.flatVisible) << other;
            // With the choice open both buttons show, and the line shows only when the pair has
            // one, so GA's line stays hidden.
            EXPECT_EQ(both.lineVisible, row.line != 0) << other;
        }
    }
}

TEST(AccidentalPairs, PreferenceDecidesTheDrawnSpelling)
{
    // Alto, index 6: "A-Sharp" shows A#4, "B-Flat" Bb4.
    auto pair = pairOf("F", 6);
    // ASSERT ends the test on a missing pair before *pair is read.
    ASSERT_EQ(pair, AccidentalPair::AB);
    EXPECT_EQ(spellingForPreference(*pair, "A-Sharp"), Spelling::Other);
    EXPECT_EQ(writtenNote("F", 6, true), "A#4");
    EXPECT_EQ(spellingForPreference(*pair, "B-Flat"), Spelling::Table);
    EXPECT_EQ(writtenNote("F", 6, false), "Bb4");

    // Soprano, index 2: "D-Flat" shows Db4.
    pair = pairOf("C", 2);
    ASSERT_EQ(pair, AccidentalPair::CD);
    EXPECT_EQ(spellingForPreference(*pair, "D-Flat"), Spelling::Other);
    EXPECT_EQ(writtenNote("C", 2, true), "Db4");
}

// ---- answer buttons --------------------------------------------------------------

struct ButtonRow {
    AnswerButton button;
    const char* objectName;
    // Unset for the seven letter buttons; each pair button carries the same spelling as the
    // matching PairRow entry, e.g. FSharp is Table like FG's sharp.
    Spelling spelling;
    std::vector<NoteIndex> c;
    std::vector<NoteIndex> f;
};

const std::vector<ButtonRow>& buttonRows()
{
    static const std::vector<ButtonRow> rows{
        {AnswerButton::A, "Command1", Spelling::Unset, {10, 22}, {5, 17}},
        {AnswerButton::B, "Command2", Spelling::Unset, {12, 24}, {7, 19}},
        {AnswerButton::C, "Command3", Spelling::Unset, {1, 13, 25}, {8, 20}},
        {AnswerButton::D, "Command4", Spelling::Unset, {3, 15, 27}, {10, 22}},
        {AnswerButton::E, "Command5", Spelling::Unset, {5, 17}, {12, 24}},
        {AnswerButton::F, "Command6", Spelling::Unset, {6, 18}, {1, 13, 25}},
        {AnswerButton::G, "Command7", Spelling::Unset, {8, 20}, {3, 15, 27}},
        {AnswerButton::FSharp, "Command23", Spelling::Table, {7, 19}, {2, 14, 26}},
        {AnswerButton::GFlat, "Command24", Spelling::Other, {7, 19}, {2, 14, 26}},
        {AnswerButton::DSharp, "Command26", Spelling::Other, {4, 16, 28}, {11, 23}},
        {AnswerButton::EFlat, "Command27", Spelling::Table, {4, 16, 28}, {11, 23}},
        {AnswerButton::CSharp, "Command28", Spelling::Table, {2, 14, 26}, {9, 21}},
        {AnswerButton::DFlat, "Command29", Spelling::Other, {2, 14, 26}, {9, 21}},
        {AnswerButton::ASharp, "Command30", Spelling::Other, {11, 23}, {6, 18}},
        {AnswerButton::AFlat, "Command31", Spelling::Table, {9, 21}, {4, 16, 28}},
        {AnswerButton::BFlat, "Command32", Spelling::Table, {11, 23}, {6, 18}},
        {AnswerButton::GSharp, "Command33", Spelling::Other, {9, 21}, {4, 16, 28}},
    };
    return rows;
}

std::vector<NoteIndex> indices(std::string_view key, AnswerButton button)
{
    // buttonIndices returns a range; copying it into a vector lets EXPECT_EQ compare and print it.
    auto span = buttonIndices(key, button);
    return {span.begin(), span.end()};
}

TEST(AnswerButtons, IndicesNamesAndSpellings)
{
    // A button added to allAnswerButtons but not to this table fails here before any row is
    // checked.
    ASSERT_EQ(allAnswerButtons().size(), buttonRows().size());
    for (const ButtonRow& row : buttonRows()) {
        SCOPED_TRACE(row.objectName);
        EXPECT_EQ(buttonSpelling(row.button), row.spelling);
        EXPECT_EQ(indices("C", row.button), row.c);
        EXPECT_EQ(indices("F", row.button), row.f);
    }
}

TEST(AnswerButtons, EachIndexIsNamedByOneLetterOrOnePairOfButtons)
{
    // Letters cover the naturals and pairs the accidentals; together every
    // index of a key exactly once (pair buttons counted once per pair).
    for (const char* key : {"C", "F"}) {
        SCOPED_TRACE(key);
        std::multiset<int> seen;
        for (const ButtonRow& row : buttonRows()) {
            // Each pair's two buttons share the same indices; skipping one button per pair (the
            // flat, or GSharp for GA) makes every index count once.
            const bool secondOfPair = row.button == AnswerButton::GFlat || row.button == AnswerButton::EFlat ||
                                      row.button == AnswerButton::DFlat || row.button == AnswerButton::BFlat ||
                                      row.button == AnswerButton::GSharp;
            if (secondOfPair)
                continue;
            for (NoteIndex i : indices(key, row.button)) {
                seen.insert(i);
                // Letter buttons may hit only naturals, and pair buttons only accidentals.
                EXPECT_EQ(pairOf(key, i).has_value(), row.spelling != Spelling::Unset) << i;
            }
        }
        // The size alone could hide a duplicate that offsets a gap; the per-index count below
        // rejects both.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(kNoteCount));
        for (int i = 1; i <= kNoteCount; ++i)
            EXPECT_EQ(seen.count(i), 1u) << i;
    }
}

TEST(AnswerButtons, AnyKeyButCIsTheAlto)
{
    // Only the exact string "C" is soprano; lowercase, empty, another letter and a trailing space
    // all give the alto indices.
    for (const char* key : {"c", "f", "", "G", "C "}) {
        for (AnswerButton b : allAnswerButtons())
            EXPECT_EQ(indices(key, b), indices("F", b)) << '"' << key << "\" " << static_cast<int>(b);
    }
}

TEST(AnswerButtons, IndexZeroMatchesNoButton)
{
    // Index 0 is outside the catalogue, so no button's list may contain it.
    for (const char* key : {"C", "F"})
        for (AnswerButton b : allAnswerButtons())
            for (NoteIndex i : buttonIndices(key, b))
                EXPECT_NE(i, 0) << key << ' ' << static_cast<int>(b);
}

// ---- captions ----------------------------------------------------------------------

TEST(WindowCaption, PerKey)
{
    EXPECT_EQ(windowCaption("C"), "Fipplemate (Soprano/Descant Recorders)");
    EXPECT_EQ(windowCaption("F"), "Fipplemate (Alto/Treble Recorders)");
    // Lowercase "c" gets the alto caption, like any key that is not exactly "C".
    EXPECT_EQ(windowCaption("c"), "Fipplemate (Alto/Treble Recorders)");
}

} // namespace
TEST(SpokenNames, AccidentalsAreSaidInWords)
{
    // A trailing # or b, and the words Sharp or Flat, become spoken words; text with neither, such
    // as "", "A" and "Bx", comes back unchanged.
    const std::pair<const char*, const char*> rows[] = {
        {"F#", "F sharp"}, {"Bb", "B flat"}, {"ASharp", "A sharp"}, {"GFlat", "G flat"},
        {"A", "A"}, {"", ""}, {"Bx", "Bx"},
    };
    for (const auto& [written, spoken] : rows)
        EXPECT_EQ(spokenNoteName(written), spoken) << written;
}

} // namespace fm
