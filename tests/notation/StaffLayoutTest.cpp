/*
 * Tests the staff layout for the two fingering keys, "C" and any other key, which gets the alto
 * tables. It checks each note index from 1 to 28 against a hand-written table, both through the
 * per-note entries and through the raw per-key strings. It also checks which note-name picture
 * shows for each spelling and where the staff parts are placed for a given left and top. Finally
 * it checks what showStaffNote turns on for each note, spelling and view. Tests that place notes
 * rebuild the expected top from the same table row, so a change to a listed top shows up in
 * several tests at once.
 */
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "notation/StaffLayout.h"

namespace fm {
namespace {

// ---- per-key tables ---------------------------------------------------------

struct StaffRow {
    // Exactly "C" selects the C tables; the alto rows are listed under "F".
    const char* key;
    // One-based note index, 1 to 28 in each key; the raw table strings are read at index - 1.
    int index;
    const char* written;  // table spelling, e.g. "C#4"
    char stem;            // 'U' or 'D'
    char accidental;      // 'N', 'S' or 'F'
    // Compared as stored against both staffEntry and the raw ledger string, with no meaning
    // checked here.
    char ledger;
    // Top of the note picture relative to the staff, before the placement shift of top - 365 is
    // added.
    int noteTop;
    const char* nameNo;   // name picture for the table spelling
    // Picture name shown for the Other and Unset spellings; for naturals it equals nameNo.
    const char* nameOther;
};

// Both keys, written out by hand from the notation tables.
constexpr StaffRow kRows[] = {
    {"C", 1, "C4", 'U', 'N', 'G', 2048, "C", "C"},
    {"C", 2, "C#4", 'U', 'S', 'H', 2048, "CSharp", "DFlat"},
    {"C", 3, "D4", 'U', 'N', '0', 1950, "D", "D"},
    {"C", 4, "Eb4", 'U', 'F', '0', 1853, "EFlat", "DSharp"},
    {"C", 5, "E4", 'U', 'N', '0', 1853, "E", "E"},
    {"C", 6, "F4", 'U', 'N', '0', 1755, "F", "F"},
    {"C", 7, "F#4", 'U', 'S', '0', 1755, "FSharp", "GFlat"},
    {"C", 8, "G4", 'U', 'N', '0', 1658, "G", "G"},
    {"C", 9, "Ab4", 'U', 'F', '0', 1560, "AFlat", "GSharp"},
    {"C", 10, "A4", 'U', 'N', '0', 1560, "A", "A"},
    {"C", 11, "Bb4", 'D', 'F', '0', 1463, "BFlat", "ASharp"},
    {"C", 12, "B4", 'D', 'N', '0', 1463, "B", "B"},
    {"C", 13, "C5", 'D', 'N', '0', 1365, "C", "C"},
    {"C", 14, "C#5", 'D', 'S', '0', 1365, "CSharp", "DFlat"},
    {"C", 15, "D5", 'D', 'N', '0', 1268, "D", "D"},
    {"C", 16, "Eb5", 'D', 'F', '0', 1170, "EFlat", "DSharp"},
    {"C", 17, "E5", 'D', 'N', '0', 1170, "E", "E"},
    {"C", 18, "F5", 'D', 'N', '0', 1073, "F", "F"},
    {"C", 19, "F#5", 'D', 'S', '0', 1073, "FSharp", "GFlat"},
    {"C", 20, "G5", 'D', 'N', '0', 975, "G", "G"},
    {"C", 21, "Ab5", 'D', 'F', 'P', 878, "AFlat", "GSharp"},
    {"C", 22, "A5", 'D', 'N', 'O', 878, "A", "A"},
    {"C", 23, "Bb5", 'D', 'F', 'O', 780, "BFlat", "ASharp"},
    {"C", 24, "B5", 'D', 'N', 'O', 780, "B", "B"},
    {"C", 25, "C6", 'D', 'N', 'M', 683, "C", "C"},
    {"C", 26, "C#6", 'D', 'S', 'M', 683, "CSharp", "DFlat"},
    {"C", 27, "D6", 'D', 'N', 'M', 585, "D", "D"},
    {"C", 28, "Eb6", 'D', 'F', 'L', 488, "EFlat", "DSharp"},
    {"F", 1, "F4", 'U', 'N', '0', 1755, "F", "F"},
    {"F", 2, "F#4", 'U', 'S', '0', 1755, "FSharp", "GFlat"},
    {"F", 3, "G4", 'U', 'N', '0', 1658, "G", "G"},
    {"F", 4, "Ab4", 'U', 'F', '0', 1560, "AFlat", "GSharp"},
    {"F", 5, "A4", 'U', 'N', '0', 1560, "A", "A"},
    {"F", 6, "Bb4", 'D', 'F', '0', 1463, "BFlat", "ASharp"},
    {"F", 7, "B4", 'D', 'N', '0', 1463, "B", "B"},
    {"F", 8, "C5", 'D', 'N', '0', 1365, "C", "C"},
    {"F", 9, "C#5", 'D', 'S', '0', 1365, "CSharp", "DFlat"},
    {"F", 10, "D5", 'D', 'N', '0', 1268, "D", "D"},
    {"F", 11, "Eb5", 'D', 'F', '0', 1170, "EFlat", "DSharp"},
    {"F", 12, "E5", 'D', 'N', '0', 1170, "E", "E"},
    {"F", 13, "F5", 'D', 'N', '0', 1073, "F", "F"},
    {"F", 14, "F#5", 'D', 'S', '0', 1073, "FSharp", "GFlat"},
    {"F", 15, "G5", 'D', 'N', '0', 975, "G", "G"},
    {"F", 16, "Ab5", 'D', 'F', 'P', 878, "AFlat", "GSharp"},
    {"F", 17, "A5", 'D', 'N', 'O', 878, "A", "A"},
    {"F", 18, "Bb5", 'D', 'F', 'O', 780, "BFlat", "ASharp"},
    {"F", 19, "B5", 'D', 'N', 'O', 780, "B", "B"},
    {"F", 20, "C6", 'D', 'N', 'M', 683, "C", "C"},
    {"F", 21, "C#6", 'D', 'S', 'M', 683, "CSharp", "DFlat"},
    {"F", 22, "D6", 'D', 'N', 'M', 585, "D", "D"},
    {"F", 23, "Eb6", 'D', 'F', 'L', 488, "EFlat", "DSharp"},
    {"F", 24, "E6", 'D', 'N', 'K', 488, "E", "E"},
    {"F", 25, "F6", 'D', 'N', 'K', 390, "F", "F"},
    {"F", 26, "F#6", 'D', 'S', 'U', 390, "FSharp", "GFlat"},
    {"F", 27, "G6", 'D', 'N', 'I', 293, "G", "G"},
    {"F", 28, "Ab6", 'D', 'F', 'I', 195, "AFlat", "GSharp"},
};

// Gives each parameterised case a short key and index label in failure output, instead of a dump
// of the struct's bytes.
void PrintTo(const StaffRow& r, std::ostream* os) { *os << "key " << r.key << " index " << r.index; }

// Precondition: key must be "C" or "F" and index must be a pair present in kRows, because the
// result of find_if is dereferenced without a check.
const StaffRow& row(const char* key, int index)
{
    // Keys are compared with strcmp, so "C" and "c" are different rows.
    return *std::find_if(std::begin(kRows), std::end(kRows), [&](const StaffRow& r) {
        return std::strcmp(r.key, key) == 0 && r.index == index;
    });
}

// Staff position of a written note, C4 = 0, one per letter.
int staffPosition(const char* written)
{
    // The accidental is skipped because only the first and last characters are read, so "C#4" and
    // "C4" both give 0. The first character must be one of these seven uppercase letters, and the
    // octave must be a single trailing digit.
    const std::string letters = "CDEFGAB";
    const int letter = static_cast<int>(letters.find(written[0]));
    const int octave = written[std::strlen(written) - 1] - '0';
    // Worked examples: "Bb4" gives 7*0 + 6 = 6, and "Eb6" gives 7*2 + 2 = 16.
    return 7 * (octave - 4) + letter;
}

// Runs once for each of the 56 rows in kRows.
class StaffTableTest : public ::testing::TestWithParam<StaffRow> {};

TEST_P(StaffTableTest, EntryStringsAndNames)
{
    const StaffRow& r = GetParam();
    // Stem and accidental come back as enums, while the row holds letters; the ternaries below map
    // 'U'/'D' and 'S'/'F'/other onto them.
    const StaffEntry e = staffEntry(r.key, r.index);
    EXPECT_EQ(e.stem, r.stem == 'U' ? Stem::Up : Stem::Down);
    EXPECT_EQ(e.accidental, r.accidental == 'S'   ? Accidental::Sharp
                            : r.accidental == 'F' ? Accidental::Flat
                                                  : Accidental::Natural);
    EXPECT_EQ(e.ledger, r.ledger);
    EXPECT_EQ(e.noteTop, r.noteTop);

    // The raw tables are strings with one character per note, read with a zero-based index.
    const StaffTables& t = staffTables(r.key);
    EXPECT_EQ(t.stem[r.index - 1], r.stem);
    EXPECT_EQ(t.accidental[r.index - 1], r.accidental);
    EXPECT_EQ(t.ledger[r.index - 1], r.ledger);

    // The last argument asks for the name to be shown; Other and Unset both give the other
    // spelling's picture, and only Table gives the listed spelling.
    EXPECT_EQ(noteNamePicture(r.key, r.index, Spelling::Table, true), r.nameNo);
    for (Spelling spelling : {Spelling::Other, Spelling::Unset})
        EXPECT_EQ(noteNamePicture(r.key, r.index, spelling, true), r.nameOther) << static_cast<int>(spelling);
}

// The listed tops follow 195 + 97.5 * (19 - p), halves rounded up.
TEST_P(StaffTableTest, NoteTopFollowsStaffPositionRule)
{
    // Both the table value and the value from staffEntry must equal the formula, so a hand typo in
    // kRows fails here too.
    const StaffRow& r = GetParam();
    const int p = staffPosition(r.written);
    const double exact = 195 + 97.5 * (19 - p);
    // Rounds halves up, and the values are always positive. For C4, p = 0 gives 195 + 1852.5 =
    // 2047.5, which truncates to 2047 and adds 1 to give 2048. For D4, p = 1 gives exactly 1950.
    const int rounded = static_cast<int>(exact) + (exact - static_cast<int>(exact) >= 0.5 ? 1 : 0);
    EXPECT_EQ(r.noteTop, rounded) << r.written;
    EXPECT_EQ(staffEntry(r.key, r.index).noteTop, rounded) << r.written;
}

INSTANTIATE_TEST_SUITE_P(BothKeys, StaffTableTest, ::testing::ValuesIn(kRows));

// A length of 28 means each string holds one character per note and ends right after the last
// note.
TEST(StaffTables, StringsCoverAllIndices)
{
    for (const char* key : {"C", "F"}) {
        const StaffTables& t = staffTables(key);
        EXPECT_EQ(std::strlen(t.stem), 28u) << key;
        EXPECT_EQ(std::strlen(t.accidental), 28u) << key;
        EXPECT_EQ(std::strlen(t.ledger), 28u) << key;
    }
}

TEST(StaffTables, KeysShareNotesFromF4Up)
{
    // k runs from 1 to 23. C index k + 5 is the same written note as alto index k; for example, C
    // row 6 and F row 1 are both F4. This shows the alto table is the C table shifted by five
    // indices from F4 up.
    for (int k = 1; k + 5 <= 28; ++k) {
        const StaffEntry c = staffEntry("C", k + 5);
        const StaffEntry f = staffEntry("F", k);
        EXPECT_EQ(c.stem, f.stem) << k;
        EXPECT_EQ(c.accidental, f.accidental) << k;
        EXPECT_EQ(c.ledger, f.ledger) << k;
        EXPECT_EQ(c.noteTop, f.noteTop) << k;
        // Unset is left out here because it names the same picture as Other.
        for (Spelling flag : {Spelling::Table, Spelling::Other})
            EXPECT_EQ(noteNamePicture("C", k + 5, flag, true), noteNamePicture("F", k, flag, true)) << k;
    }
}

TEST(StaffTables, AnyKeyButExactCUsesAltoTables)
{
    const StaffTables& alto = staffTables("F");
    // The C and alto ledger strings must differ, or the equality checks that follow would pass for
    // any key.
    EXPECT_STRNE(staffTables("C").ledger, alto.ledger);
    // The key test is exact and case-sensitive: lowercase, empty, another letter, and "C" with a
    // trailing space all get the alto tables.
    for (const char* key : {"c", "", "G", "C "}) {
        EXPECT_STREQ(staffTables(key).stem, alto.stem) << "'" << key << "'";
        EXPECT_STREQ(staffTables(key).accidental, alto.accidental) << "'" << key << "'";
        EXPECT_STREQ(staffTables(key).ledger, alto.ledger) << "'" << key << "'";
        for (int i = 1; i <= 28; ++i) {
            EXPECT_EQ(staffEntry(key, i).noteTop, staffEntry("F", i).noteTop) << key << " " << i;
            EXPECT_EQ(noteNamePicture(key, i, Spelling::Table, true), noteNamePicture("F", i, Spelling::Table, true));
        }
    }
}

// ---- note names ---------------------------------------------------------------

TEST(NoteName, HiddenWithoutNoteOrWhenNotToBeShown)
{
    // Index 0 means no note. It gives an empty name for any spelling, and so does a false show
    // flag, even for a valid note.
    EXPECT_EQ(noteNamePicture("C", 0, Spelling::Table, true), "");
    EXPECT_EQ(noteNamePicture("F", 0, Spelling::Unset, true), "");
    EXPECT_EQ(noteNamePicture("C", 2, Spelling::Table, false), "");
    EXPECT_EQ(noteNamePicture("F", 5, Spelling::Unset, false), "");
    EXPECT_EQ(noteNamePicture("C", 2, Spelling::Table, true), "CSharp");
}

TEST(NoteName, EveryNamePictureIsReachableAndNoOther)
{
    // The reference list has 17 distinct pictures: 7 naturals, 5 sharps and 5 flats.
    const std::set<std::string> pictures(kNoteNamePictures.begin(), kNoteNamePictures.end());
    EXPECT_EQ(pictures.size(), 17u);
    std::set<std::string> shown;
    for (const char* key : {"C", "F"})
        for (int i = 1; i <= 28; ++i)
            for (Spelling flag : {Spelling::Table, Spelling::Other})
                shown.insert(noteNamePicture(key, i, flag, true));
    // Set equality checks both ways: every shown picture is in the list, and every listed picture
    // is reached by some key, index and spelling. An empty result would also break the match.
    EXPECT_EQ(shown, pictures);
}

// ---- placement ------------------------------------------------------------------

TEST(StaffPlacement, EdgesAndBarTopsFollowTheStaffPicture)
{
    // A negative left and a small top are included to show that the offsets are plain additions,
    // with no clamping.
    for (const auto& [l, t] : {std::pair{0, 0}, std::pair{2580, 420}, std::pair{-15, 7}}) {
        const StaffPlacement p = placeStaff("C", l, t);
        EXPECT_EQ(p.barLeft, l + 1280);
        EXPECT_EQ(p.noteLeft, l + 1395);
        EXPECT_EQ(p.flatLeft, l + 1175);
        EXPECT_EQ(p.sharpLeft, l + 1100);
        // StaffBar1..StaffBar5; each line is drawn 15 twips below the bar's top.
        const std::array<int, 5> lineBelowT{2250, 1080, 885, 690, 495};
        for (int b = 0; b < 5; ++b) {
            // Worked example for t = 420: StaffBar1's top is 420 + 2250 - 15 = 2655.
            EXPECT_EQ(p.barTop[b] + 15 - t, lineBelowT[b]) << "StaffBar" << b + 1;
            // Bar tops do not depend on the key; only the note tops do.
            EXPECT_EQ(placeStaff("F", l, t).barTop[b], p.barTop[b]);
        }
    }
}

// Unlike the bar tops, note tops come from the key's own table, shifted by top - 365.
TEST(StaffPlacement, NoteTopsPerKeyFromListedTable)
{
    const int t = 420;
    for (const char* key : {"C", "F"}) {
        const StaffPlacement p = placeStaff(key, 2580, t);
        for (int i = 1; i <= 28; ++i)
            EXPECT_EQ(p.noteTops[i], t - 365 + row(key, i).noteTop) << key << " " << i;
    }
}

// Middle C's ledger line lies one line spacing below the bottom staff line.
TEST(StaffPlacement, MiddleCLineSitsBelowTheStaff)
{
    const StaffPlacement p = placeStaff("C", 0, 0);
    // 2250 = 2055 + 195 and 1080 = 1275 - 195. 195 is two staff steps of 97.5, which is one line
    // spacing under the formula above.
    EXPECT_EQ(p.barTop[0] + 15, 2055 + 195);
    EXPECT_EQ(p.barTop[1] + 15, 1275 - 195);
}

// ---- ShowStaffNote -------------------------------------------------------------------

constexpr int kLeft = 2580;
// Fixed placement used by every showStaffNote case; expected tops are built from it with the same
// top - 365 shift.
constexpr int kTop = 420;

// One expected result of showStaffNote. Offsets are measured from y, the note's table top in the
// tables the key selects.
struct StaffCase {
    const char* key;
    int index;
    Spelling spelling;
    // Each digit marks a StaffBar that must show; any digit not in the string must be hidden.
    const char* bars;  // StaffBar numbers shown, e.g. "234"
    char stem;         // 'U' NoteUp, 'D' NoteDown
    // Zero keeps the table position; -98 moves the head one step up, and +98 moves it one step
    // down.
    int noteDy;        // note top minus Y
    char sign;         // 'S' Sharp, 'F' Flat, '-' none
    // Measured from the table top y, not from the shifted head, so a respelled sign's offset
    // already includes the head's move.
    int signDy;        // sign top minus Y
};

void PrintTo(const StaffCase& c, std::ostream* os)
{
    *os << "key " << c.key << " index " << c.index << " spelling " << static_cast<int>(c.spelling);
}

// With Unset spelling the head stays at the table position with no sign. Only Other moves the head
// and swaps the sign for a respelled accidental.
constexpr StaffCase kStaffCases[] = {
    // C4 on its ledger line, flag irrelevant for naturals.
    {"C", 1, Spelling::Table, "1", 'U', 0, '-', 0},
    {"C", 1, Spelling::Other, "1", 'U', 0, '-', 0},
    {"C", 1, Spelling::Unset, "1", 'U', 0, '-', 0},
    // C#4 keeps the line; Db4 moves up into the space without it.
    {"C", 2, Spelling::Table, "1", 'U', 0, 'S', 317},
    {"C", 2, Spelling::Other, "", 'U', -98, 'F', 127},
    {"C", 2, Spelling::Unset, "", 'U', 0, '-', 0},
    // Table flats below the middle line.
    {"C", 4, Spelling::Table, "", 'U', 0, 'F', 220},
    {"C", 4, Spelling::Other, "", 'U', 98, 'S', 410},
    // B-flat on the middle line: A-sharp below it takes an up stem.
    {"C", 11, Spelling::Table, "", 'D', 0, 'F', 220},
    {"C", 11, Spelling::Other, "", 'U', 98, 'S', 410},
    {"F", 6, Spelling::Table, "", 'D', 0, 'F', 220},
    {"F", 6, Spelling::Other, "", 'U', 98, 'S', 410},
    // Other B-flats and flats above the middle line keep the table stem.
    {"C", 23, Spelling::Other, "2", 'D', 98, 'S', 410},
    {"F", 11, Spelling::Other, "", 'D', 98, 'S', 410},
    {"C", 14, Spelling::Other, "", 'D', -98, 'F', 127},
    {"C", 14, Spelling::Table, "", 'D', 0, 'S', 317},
    {"C", 12, Spelling::Other, "", 'D', 0, '-', 0},
    // A-flat on the first ledger line above; G-sharp in the space below it.
    {"C", 21, Spelling::Table, "2", 'D', 0, 'F', 220},
    {"C", 21, Spelling::Other, "", 'D', 98, 'S', 410},
    {"F", 16, Spelling::Table, "2", 'D', 0, 'F', 220},
    {"F", 16, Spelling::Other, "", 'D', 98, 'S', 410},
    {"F", 16, Spelling::Unset, "", 'D', 0, '-', 0},
    {"C", 22, Spelling::Other, "2", 'D', 0, '-', 0},
    {"C", 25, Spelling::Unset, "23", 'D', 0, '-', 0},
    {"C", 26, Spelling::Other, "23", 'D', -98, 'F', 127},
    // E-flat with three lines above; D-sharp one step lower with two.
    {"C", 28, Spelling::Table, "234", 'D', 0, 'F', 220},
    {"C", 28, Spelling::Other, "23", 'D', 98, 'S', 410},
    {"F", 23, Spelling::Table, "234", 'D', 0, 'F', 220},
    {"F", 23, Spelling::Unset, "23", 'D', 0, '-', 0},
    {"F", 24, Spelling::Other, "234", 'D', 0, '-', 0},
    // F-sharp with three lines; G-flat one step higher with four.
    {"F", 26, Spelling::Table, "234", 'D', 0, 'S', 317},
    {"F", 26, Spelling::Other, "2345", 'D', -98, 'F', 127},
    {"F", 26, Spelling::Unset, "234", 'D', 0, '-', 0},
    {"F", 27, Spelling::Table, "2345", 'D', 0, '-', 0},
    {"F", 28, Spelling::Table, "2345", 'D', 0, 'F', 220},
    {"F", 28, Spelling::Other, "2345", 'D', 98, 'S', 410},
    // Any key other than "C" takes the alto tables.
    {"G", 1, Spelling::Table, "", 'U', 0, '-', 0},
    {"c", 26, Spelling::Other, "2345", 'D', -98, 'F', 127},
};

class ShowStaffNoteTest : public ::testing::TestWithParam<StaffCase> {};

TEST_P(ShowStaffNoteTest, LedgerSignAndNote)
{
    const StaffCase& c = GetParam();
    // Mirrors the key rule: any key other than exactly "C" is checked against the alto rows.
    const char* tableKey = std::strcmp(c.key, "C") == 0 ? "C" : "F";
    // Worked example: C index 1 gives y = 420 - 365 + 2048 = 2103.
    const int y = kTop - 365 + row(tableKey, c.index).noteTop;
    const StaffPlacement p = placeStaff(c.key, kLeft, kTop);

    // The notes-only view and the both view must draw the same staff; the fingering view is
    // checked separately below.
    for (ViewMode view : {ViewMode::Notes, ViewMode::Both}) {
        SCOPED_TRACE(static_cast<int>(view));
        const StaffView v = showStaffNote(p, c.key, c.index, c.spelling, view);
        EXPECT_EQ(v.staffPicture, StaffView::Picture::Show);
        for (int b = 0; b < 5; ++b)
            EXPECT_EQ(v.bars[b], std::strchr(c.bars, '1' + b) != nullptr) << "StaffBar" << b + 1;
        EXPECT_EQ(v.noteUp, c.stem == 'U');
        EXPECT_EQ(v.noteDown, c.stem == 'D');
        EXPECT_EQ(v.noteTop, y + c.noteDy);
        EXPECT_EQ(v.sharp, c.sign == 'S');
        EXPECT_EQ(v.flat, c.sign == 'F');
        // signTop is checked only when a sign shows, because its value is not specified otherwise.
        if (c.sign != '-') {
            EXPECT_EQ(v.signTop, y + c.signDy);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ShowStaffNoteTest, ::testing::ValuesIn(kStaffCases));

// Looks only at the visibility flags; staffPicture and the top values are left for the caller to
// check.
bool nothingOnStaff(const StaffView& v)
{
    return std::none_of(v.bars.begin(), v.bars.end(), [](bool b) { return b; }) && !v.noteUp && !v.noteDown &&
           !v.sharp && !v.flat;
}

// Index 0 keeps the staff picture in every view and every spelling, even the fingering view, which
// hides the staff for any real note.
TEST(ShowStaffNote, NoNoteHidesEverythingAndKeepsTheStaff)
{
    for (const char* key : {"C", "F"})
        for (ViewMode view : {ViewMode::Notes, ViewMode::Fingering, ViewMode::Both})
            for (Spelling flag : {Spelling::Table, Spelling::Other, Spelling::Unset}) {
                const StaffView v = showStaffNote(placeStaff(key, kLeft, kTop), key, 0, flag, view);
                EXPECT_EQ(v.staffPicture, StaffView::Picture::Keep) << key << static_cast<int>(view) << static_cast<int>(flag);
                EXPECT_TRUE(nothingOnStaff(v)) << key << static_cast<int>(view) << static_cast<int>(flag);
            }
}

// The fingering view hides the staff picture for every note and spelling, not just keeps it.
TEST(ShowStaffNote, FingeringViewHidesTheStaffAndAllItsPictures)
{
    for (const char* key : {"C", "F"})
        for (int i = 1; i <= 28; ++i)
            for (Spelling flag : {Spelling::Table, Spelling::Other, Spelling::Unset}) {
                const StaffView v = showStaffNote(placeStaff(key, kLeft, kTop), key, i, flag, ViewMode::Fingering);
                EXPECT_EQ(v.staffPicture, StaffView::Picture::Hide) << key << i << static_cast<int>(flag);
                EXPECT_TRUE(nothingOnStaff(v)) << key << i << static_cast<int>(flag);
            }
}

// In the staff views exactly one note picture shows, and at most one sign.
TEST(ShowStaffNote, ExactlyOneNoteAndAtMostOneSignForEveryNote)
{
    // Every key, index and spelling is checked, not just the chosen cases above.
    for (const char* key : {"C", "F"}) {
        const StaffPlacement p = placeStaff(key, kLeft, kTop);
        for (int i = 1; i <= 28; ++i)
            for (Spelling flag : {Spelling::Table, Spelling::Other, Spelling::Unset}) {
                const StaffView v = showStaffNote(p, key, i, flag, ViewMode::Both);
                EXPECT_NE(v.noteUp, v.noteDown) << key << i << static_cast<int>(flag);
                EXPECT_FALSE(v.sharp && v.flat) << key << i << static_cast<int>(flag);
                // A sign shows only when the key's table spelling has an accidental and a spelling
                // has been chosen. Unset draws no sign even for an accidental note.
                const bool accidental = row(key, i).accidental != 'N';
                const bool formFlag = flag != Spelling::Unset;
                EXPECT_EQ(v.sharp || v.flat, accidental && formFlag) << key << i << static_cast<int>(flag);
            }
    }
}

} // namespace
} // namespace fm
