#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "common/Fingering.h"
#include "notation/FingeringEditor.h"
#include "support/Fingerings.h"

namespace fm {
namespace {

using fm::test::numbered;

// ---- hole pictures and clicks --------------------------------------------------

struct HoleCase {
    int position;
    char letter;
    const char* picture; // control name, "" for none
    char afterClick;
};

constexpr HoleCase kHoleCases[] = {
    // Thumb: open, closed, pinched; an unknown letter shows nothing and so
    // can't be clicked.
    {1, 'O', "HoleOneOpen", 'C'},
    {1, 'C', "HoleOneClosed", 'H'},
    {1, 'H', "HoleOnePinched", 'O'},
    {1, 'c', "", 'c'},
    {1, '\0', "", '\0'},
    // Single holes: C closed, anything else open and closed by a click.
    {2, 'O', "HoleTwoOpen", 'C'},
    {2, 'C', "HoleTwoClosed", 'O'},
    {4, 'H', "HoleFourOpen", 'C'},
    {6, 'x', "HoleSixOpen", 'C'},
    {5, '\0', "HoleFiveOpen", 'C'},
    // Double holes: open, closed, half.
    {7, 'O', "HoleSevenOpen", 'C'},
    {7, 'C', "HoleSevenClosed", 'H'},
    {7, 'H', "HoleSevenHalf", 'O'},
    {8, 'H', "HoleEightHalf", 'O'},
    {8, ' ', "", ' '},
    // The bell: its open picture is drawn here, unlike the chart's.
    {9, 'O', "BellOpen", 'C'},
    {9, 'C', "BellClosed", 'O'},
    {9, 'H', "BellOpen", 'C'},
    // No such position.
    {0, 'O', "", 'O'},
    {10, 'C', "", 'C'},
};

TEST(EditorHoles, PictureAndClickPerPositionAndLetter)
{
    for (const HoleCase& c : kHoleCases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << " letter '" << c.letter << "'");
        EXPECT_EQ(editorHolePicture(c.position, c.letter), c.picture);
        EXPECT_EQ(clickedHole(c.position, c.letter), c.afterClick);
    }
}

// A click changes only the clicked position, and leaves the table alone
// until the note is stored.
TEST(EditorHoles, ThumbCyclesInThreeClicksHoleTwoInTwo)
{
    NoteTable<std::string> table{};
    table.fill("OOOOOOOOO");
    FingeringEditor e;
    e.open("C", 5, table, defaultFingering());
    std::string seen;
    for (int i = 0; i < 3; ++i) {
        e.clickHole(1);
        seen += e.hole(1);
    }
    EXPECT_EQ(seen, "CHO");
    e.clickHole(2);
    seen = e.hole(2);
    e.clickHole(2);
    seen += e.hole(2);
    EXPECT_EQ(seen, "CO");
    for (int p = 3; p <= 9; ++p)
        EXPECT_EQ(e.hole(p), 'O') << p;
    e.clickHole(9);
    EXPECT_EQ(e.working()[5], "OOOOOOOOO");
    e.confirm();
    EXPECT_EQ(e.working()[5], "OOOOOOOOC");
}

// Each picture's name says its state and, truthfully, what a click makes of it.
TEST(EditorHoles, AccessibleNamesSayWhatAClickDoes)
{
    EXPECT_EQ(holeAccessibleName(1, 'O'), "Thumb hole: open, click to close");
    EXPECT_EQ(holeAccessibleName(1, 'C'), "Thumb hole: closed, click to pinch");
    EXPECT_EQ(holeAccessibleName(1, 'H'), "Thumb hole: pinched, click to open");
    EXPECT_EQ(holeAccessibleName(3, 'C'), "Hole 2: closed, click to open");
    EXPECT_EQ(holeAccessibleName(3, 'H'), "Hole 2: open, click to close");
    EXPECT_EQ(holeAccessibleName(7, 'C'), "Hole 6: closed, click to half cover");
    EXPECT_EQ(holeAccessibleName(8, 'H'), "Hole 7: half covered, click to open");
    EXPECT_EQ(holeAccessibleName(9, 'O'), "Bell: open, click to close");
    EXPECT_EQ(holeAccessibleName(7, 'x'), "");

    for (int position = 1; position <= 9; ++position) {
        for (char letter : {'O', 'C', 'H', 'x'}) {
            const std::string name = holeAccessibleName(position, letter);
            ASSERT_EQ(name.empty(), editorHolePicture(position, letter).empty()) << position << letter;
            if (name.empty())
                continue;
            const char after = clickedHole(position, letter);
            const std::string expected = after == 'O' ? "open" : after == 'C' ? "close" : position == 1 ? "pinch" : "half cover";
            EXPECT_EQ(name.substr(name.find("click to ") + 9), expected) << name;
        }
    }
}

// ---- the editor ------------------------------------------------------------------


std::string holes(const FingeringEditor& e)
{
    std::string s;
    for (int p = 1; p <= 9; ++p)
        s += e.hole(p);
    return s;
}

class FingeringEditorTest : public testing::Test {
protected:
    void SetUp() override { editor.open("F", 3, handedIn, defaultFingering()); }
    const NoteTable<std::string> handedIn = numbered();
    FingeringEditor editor;
};

TEST_F(FingeringEditorTest, OpensOnTheNoteWithBothCopies)
{
    EXPECT_EQ(editor.recorderKey(), "F");
    EXPECT_EQ(editor.editorNote(), 3);
    EXPECT_EQ(holes(editor), handedIn[3]);
    for (int i = 1; i <= kNoteCount; ++i)
        EXPECT_EQ(editor.working()[i], handedIn[i]) << i;
    editor.useDefault();
    EXPECT_EQ(holes(editor), defaultFingering()[3]);
}

TEST_F(FingeringEditorTest, BackAndForwardWrapAndStoreTheClicksFirst)
{
    struct Step {
        bool forward;
        int from;
        int to;
    };
    for (const Step s : {Step{false, 1, 28}, Step{true, 28, 1}, Step{false, 14, 13}, Step{true, 14, 15}}) {
        SCOPED_TRACE(testing::Message() << (s.forward ? "forward from " : "back from ") << s.from);
        editor.open("C", s.from, handedIn, defaultFingering());
        editor.clickHole(1); // O -> C
        editor.clickHole(9); // O -> C
        s.forward ? editor.forward() : editor.back();
        EXPECT_EQ(editor.editorNote(), s.to);
        EXPECT_EQ(holes(editor), handedIn[s.to]);
        std::string clicked = handedIn[s.from];
        clicked.front() = 'C';
        clicked.back() = 'C';
        EXPECT_EQ(editor.working()[s.from], clicked);
        // Coming back shows the stored clicks.
        s.forward ? editor.back() : editor.forward();
        EXPECT_EQ(holes(editor), clicked);
    }
}

TEST_F(FingeringEditorTest, DefaultDropsTheClicksOfTheShownNoteOnly)
{
    editor.clickHole(2);
    editor.forward(); // note 3 stored with its click
    editor.clickHole(8);
    editor.useDefault();
    EXPECT_EQ(editor.editorNote(), 4);
    EXPECT_EQ(holes(editor), defaultFingering()[4]);
    EXPECT_EQ(editor.working()[4], defaultFingering()[4]);
    EXPECT_NE(editor.working()[3], handedIn[3]);
    for (int i = 5; i <= kNoteCount; ++i)
        EXPECT_EQ(editor.working()[i], handedIn[i]) << i;
}

TEST_F(FingeringEditorTest, CancelGivesBackTheTableAsHandedIn)
{
    for (int i = 0; i < 5; ++i) {
        editor.clickHole(1 + i);
        editor.back();
    }
    editor.useDefault();
    editor.clickHole(7);
    editor.cancel();
    for (int i = 1; i <= kNoteCount; ++i)
        EXPECT_EQ(editor.working()[i], handedIn[i]) << i;
}

TEST_F(FingeringEditorTest, ConfirmStoresTheShownNotesClicks)
{
    editor.clickHole(7);
    editor.clickHole(7);
    editor.confirm();
    std::string expected = handedIn[3];
    expected[6] = 'H';
    EXPECT_EQ(editor.working()[3], expected);
}

// Nothing is validated: a short or odd entry survives a visit unchanged, and
// a three-state position with an unknown letter can't be clicked.
TEST_F(FingeringEditorTest, OddEntriesPassThroughUntouched)
{
    NoteTable<std::string> odd = handedIn;
    odd[10] = "";
    odd[11] = "CCx";
    odd[12] = "hCCCCCCCo";
    editor.open("C", 11, odd, defaultFingering());
    EXPECT_EQ(editor.hole(3), 'x');
    EXPECT_EQ(editor.hole(4), '\0');
    editor.clickHole(1); // C -> H
    editor.back();
    EXPECT_EQ(editor.working()[11], "HCx");
    editor.back();
    EXPECT_EQ(editor.working()[10], "");
    editor.open("C", 12, odd, defaultFingering());
    editor.clickHole(1);
    EXPECT_EQ(holes(editor), "hCCCCCCCo");
    editor.forward();
    EXPECT_EQ(editor.working()[12], "hCCCCCCCo");
    editor.back();
    editor.clickHole(9); // an unknown letter at a two-state position closes
    editor.forward();
    EXPECT_EQ(editor.working()[12], "hCCCCCCCC");
    // A letter clicked in beyond a short entry's end leaves blanks before it.
    editor.open("C", 10, odd, defaultFingering());
    editor.clickHole(3);
    editor.confirm();
    EXPECT_EQ(editor.working()[10], "  C");
}

TEST(FingeringEditor, NoteOutsideTheTableIsHeldToIt)
{
    FingeringEditor e;
    e.open("C", 0, defaultFingering(), defaultFingering());
    EXPECT_EQ(e.editorNote(), 1);
    e.open("C", 40, defaultFingering(), defaultFingering());
    EXPECT_EQ(e.editorNote(), 28);
}

// ---- names ---------------------------------------------------------------------

TEST(EditorNoteNames, TableFormAndSpokenWithOctave)
{
    struct Case {
        const char* key;
        int index;
        const char* picture;
        const char* spoken;
    };
    for (const Case& c : {Case{"C", 2, "CSharp", "C sharp 4"}, Case{"C", 28, "EFlat", "E flat 6"},
                          Case{"C", 13, "C", "C 5"}, Case{"F", 28, "AFlat", "A flat 6"},
                          Case{"F", 6, "BFlat", "B flat 4"}, Case{"x", 1, "F", "F 4"}}) {
        EXPECT_EQ(editorNoteName(c.key, c.index), c.picture) << c.key << c.index;
        EXPECT_EQ(editorSpokenNote(c.key, c.index), c.spoken) << c.key << c.index;
    }
}

// ---- the staff preview ------------------------------------------------------------

// The editor's offsets, row by row as the design lists them; 0 for no sign.
struct OffsetRow {
    int index;
    int cNote, cSign;
    int fNote, fSign;
};
constexpr OffsetRow kOffsets[] = {
    {1, 1655, 0, 1350, 0},      {2, 1655, 1955, 1350, 1660}, {3, 1555, 0, 1250, 0},
    {4, 1455, 1675, 1150, 1375}, {5, 1455, 0, 1150, 0},      {6, 1350, 0, 1550, 1300},
    {7, 1350, 1660, 1550, 0},   {8, 1250, 0, 1450, 0},      {9, 1150, 1400, 1450, 1260},
    {10, 1150, 0, 1350, 0},     {11, 1550, 1300, 1250, 1000}, {12, 1550, 0, 1250, 0},
    {13, 1450, 0, 1150, 0},     {14, 1450, 1260, 1150, 960}, {15, 1350, 0, 1050, 0},
    {16, 1250, 1005, 950, 705}, {17, 1250, 0, 950, 0},      {18, 1150, 0, 850, 605},
    {19, 1150, 960, 850, 0},    {20, 1050, 0, 750, 0},      {21, 950, 650, 750, 560},
    {22, 950, 0, 660, 0},       {23, 850, 605, 550, 305},   {24, 850, 0, 550, 0},
    {25, 750, 0, 450, 0},       {26, 750, 560, 450, 260},   {27, 660, 0, 350, 0},
    {28, 550, 300, 250, 0},
};

constexpr int kL = 1320;
constexpr int kT = 180; // the staff picture's top; the offsets count from kT + 20

TEST(EditorStaff, NoteAndSignTopsFromTheOffsets)
{
    for (const OffsetRow& r : kOffsets) {
        for (const char* key : {"C", "F"}) {
            const bool c = std::strcmp(key, "C") == 0;
            const int note = c ? r.cNote : r.fNote;
            const int sign = c ? r.cSign : r.fSign;
            SCOPED_TRACE(testing::Message() << "key " << key << " index " << r.index);
            const StaffView v = editorStaffPreview(key, r.index, kT);
            EXPECT_EQ(v.noteTop, kT + 20 + note);
            EXPECT_EQ(editorStaffPlacement(key, kL, kT).noteTops[r.index], kT + 20 + note);
            const Accidental a = staffEntry(key, r.index).accidental;
            EXPECT_EQ(v.sharp, a == Accidental::Sharp);
            EXPECT_EQ(v.flat, a == Accidental::Flat);
            // The F key's A-flat 6 has its flat at offset 0.
            if (a != Accidental::Natural)
                EXPECT_EQ(v.signTop, kT + 20 + sign);
            else
                EXPECT_EQ(sign, 0);
            EXPECT_EQ(v.noteUp, staffEntry(key, r.index).stem == Stem::Up);
            EXPECT_NE(v.noteUp, v.noteDown);
            EXPECT_EQ(v.staffPicture, StaffView::Picture::Show);
        }
    }
}

TEST(EditorStaff, ColumnsAndBarsFollowTheStaffPicture)
{
    for (const auto& [l, t] : {std::pair{kL, kT}, std::pair{0, 0}, std::pair{-30, 45}}) {
        const StaffPlacement p = editorStaffPlacement("C", l, t);
        EXPECT_EQ(p.barLeft, l + 1290);
        EXPECT_EQ(p.noteLeft, l + 1395);
        EXPECT_EQ(p.flatLeft, l + 1175);
        EXPECT_EQ(p.sharpLeft, l + 1075);
        const std::array<int, 5> below{2220, 1030, 830, 630, 430};
        for (std::size_t b = 0; b < 5; ++b)
            EXPECT_EQ(p.barTop[b], t + 20 + below[b]) << "StaffBar" << b + 1;
    }
}

TEST(EditorStaff, LedgerWordsByIndex)
{
    // Each key's words, one letter per index: N None, M Middle-C, 1 One,
    // a OneAltNone, 2 Two, 3 Three, b ThreeAltTwo, c ThreeAltFour, 4 Four.
    const struct {
        const char* key;
        const char* words;
    } keys[]{{"C", "MMNNNNNNNNNNNNNNNNNNa111222b"}, {"F", "NNNNNNNNNNNNNNNa111222b33c44"}};
    const auto word = [](char w) -> std::string_view {
        switch (w) {
        case 'M': return "Middle-C";
        case '1': return "One";
        case 'a': return "OneAltNone";
        case '2': return "Two";
        case '3': return "Three";
        case 'b': return "ThreeAltTwo";
        case 'c': return "ThreeAltFour";
        case '4': return "Four";
        default: return "None";
        }
    };
    for (const auto& k : keys) {
        ASSERT_EQ(std::strlen(k.words), 28u);
        for (int i = 1; i <= kNoteCount; ++i)
            EXPECT_EQ(editorLedgerWord(k.key, i), word(k.words[i - 1])) << k.key << " " << i;
    }
    EXPECT_EQ(editorLedgerWord("c", 27), "Four"); // anything but "C" is the alto
}

TEST(EditorStaff, LedgerBarsByWord)
{
    const struct {
        const char* word;
        const char* bars; // StaffBar numbers
    } rows[]{{"None", ""},           {"Middle-C", "1"}, {"One", "2"},           {"OneAltNone", "2"},
             {"Two", "23"},          {"Three", "234"},  {"ThreeAltTwo", "234"}, {"ThreeAltFour", "234"},
             {"Four", "2345"},       {"", ""},          {"Five", ""}};
    for (const auto& r : rows) {
        const std::array<bool, 5> bars = editorLedgerBars(r.word);
        std::string shown;
        for (int b = 0; b < 5; ++b)
            if (bars[static_cast<std::size_t>(b)])
                shown += static_cast<char>('1' + b);
        EXPECT_EQ(shown, r.bars) << r.word;
    }
}

TEST(EditorStaff, EdgeNotes)
{
    // Key C note 2: C sharp on the middle-C line, stem up.
    StaffView v = editorStaffPreview("C", 2, kT);
    EXPECT_EQ(v.bars, (std::array<bool, 5>{true, false, false, false, false}));
    EXPECT_TRUE(v.noteUp && v.sharp && !v.flat);
    EXPECT_EQ(v.signTop, kT + 20 + 1955);
    // Key F note 28: A flat above four ledger lines, stem down, flat at T.
    v = editorStaffPreview("F", 28, kT);
    EXPECT_EQ(v.bars, (std::array<bool, 5>{false, true, true, true, true}));
    EXPECT_TRUE(v.noteDown && v.flat && !v.sharp);
    EXPECT_EQ(v.signTop, kT + 20);
    EXPECT_EQ(v.noteTop, kT + 20 + 250);
    // Nothing for an index outside the table.
    v = editorStaffPreview("C", 0, kT);
    EXPECT_FALSE(v.noteUp || v.noteDown || v.sharp || v.flat);
}

// Staff position of the note as the tables write it, C4 = 0, one per letter.
int staffPosition(std::string_view key, int index)
{
    const std::string written = writtenNote(key, index);
    const int letter = static_cast<int>(std::string_view("CDEFGAB").find(written[0]));
    return 7 * (written.back() - '4') + letter;
}

// The row (twips below the staff picture's top) a head at position p should
// sit on: the staff's lines and spaces, and above the staff the editor's own
// ledger lines, which it sets 200 twips apart from A5 up.
double expectedRow(int p)
{
    return p <= 11 ? 2250 - 97.5 * p : 20 + 1030 + 15 - 100.0 * (p - 12);
}

// The tables and the pictures' reference points together put each head on
// its line or space and each sign level with its head, within a pixel.
TEST(EditorStaff, HeadsSitOnTheirPlacesAndSignsBesideThem)
{
    for (const char* key : {"C", "F"}) {
        for (int i = 1; i <= kNoteCount; ++i) {
            SCOPED_TRACE(testing::Message() << "key " << key << " index " << i);
            const StaffView v = editorStaffPreview(key, i, 0);
            const int head = v.noteTop + (v.noteUp ? kEditorHeadUp : kEditorHeadDown);
            EXPECT_LE(std::abs(head - expectedRow(staffPosition(key, i))), 15);
            // Ledger lines: StaffBar1 for middle C, then one per line from A5 up.
            const int p = staffPosition(key, i);
            const int above = p >= 12 ? (p - 12) / 2 + 1 : 0;
            for (int b = 1; b <= 4; ++b)
                EXPECT_EQ(v.bars[static_cast<std::size_t>(b)], b <= above) << "StaffBar" << b + 1;
            EXPECT_EQ(v.bars[0], p == 0);
            if (!v.sharp && !v.flat)
                continue;
            const int sign = v.signTop + (v.sharp ? kEditorSharpCentre : kEditorFlatBowl);
            // The table sets key C's A-flat 5 flat 50 twips high.
            const int allowed = std::strcmp(key, "C") == 0 && i == 21 ? 50 : 15;
            EXPECT_LE(std::abs(sign - head), allowed);
        }
    }
}

} // namespace
} // namespace fm
