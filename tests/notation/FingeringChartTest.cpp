/*
 * Checks the fingering chart's picture geometry and what showFingering returns for a note. The
 * kHoles table pins each position's picture stem, height, top offset in both orientations and
 * state names against holePositions and holeOffset. A second test keeps every picture inside the
 * strip, inside its section between two bars and clear of its neighbours. Parameterised suites
 * then run the default fingering table and a list of edge cases through showFingering. Each
 * compares the blank flags, and the picture list against names that pictures() builds from a state
 * string plus an Up or Down suffix.
 */
#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Fingering.h"
#include "notation/FingeringChart.h"

namespace fm {
namespace {

// Picture name stems in position order 1 to 9; pictures() and the geometry tests index this by
// position minus one.
constexpr const char* kStems[9]{"HoleOne", "HoleTwo",   "HoleThree", "HoleFour", "HoleFive",
                                "HoleSix", "HoleSeven", "HoleEight", "Bell"};

// Pictures for one state word per position ("-" shows nothing), e.g.
// "Open Closed - ..." -> {"HoleOneOpenUp", "HoleTwoClosedUp"}.
std::vector<std::string> pictures(const std::string& states, const char* suffix)
{
    std::vector<std::string> out;
    std::istringstream in(states);
    std::string state;
    // Each whitespace-separated word advances the position, so a "-" keeps later words on their
    // own positions. Reading stops at the end of the string, so an empty state string gives an
    // empty list, as the hidden and blank-strip cases expect.
    for (int pos = 0; in >> state; ++pos)
        if (state != "-")
            out.push_back(kStems[pos] + state + suffix);
    return out;
}

// The all-open state string with no bell picture, because the chart has no open bell picture. The
// cases expect it for the idle chart (note 0) and for an all-open entry.
constexpr const char* kIdle = "Open Open Open Open Open Open Open Open -";

// ---- strip geometry --------------------------------------------------------------

struct HoleRow {
    const char* stem;
    // Picture height; every picture's bottom is its top offset plus this height.
    int height;
    // Expected top offset with the thumb up, as holeOffset(position, false) returns it.
    int up;
    // Expected top offset with the thumb down, as holeOffset(position, true) returns it.
    int down;
    const char* open;    // nullptr: nothing shows for the letter
    const char* closed;
    // Name of state 2. Only the thumb ("Pinched") and positions seven and eight ("Half") have one.
    const char* half;
};

// Expected values per position, with index = position - 1. Up offsets grow down the table and down
// offsets shrink, so the Down set mirrors the strip: HoleOne sits at 270 in the Up set and at 4395
// in the Down set.
constexpr HoleRow kHoles[9]{
    {"HoleOne", 360, 270, 4395, "Open", "Closed", "Pinched"},
    {"HoleTwo", 360, 1065, 3600, "Open", "Closed", nullptr},
    {"HoleThree", 360, 1575, 3090, "Open", "Closed", nullptr},
    {"HoleFour", 360, 2085, 2580, "Open", "Closed", nullptr},
    {"HoleFive", 360, 2805, 1860, "Open", "Closed", nullptr},
    {"HoleSix", 360, 3300, 1365, "Open", "Closed", nullptr},
    {"HoleSeven", 345, 3810, 870, "Open", "Closed", "Half"},
    {"HoleEight", 345, 4230, 450, "Open", "Closed", "Half"},
    {"Bell", 285, 4650, 90, nullptr, "Closed", nullptr},
};

// Compares state names where nullptr means no picture. A null expected name needs a null actual
// one, and a null actual against a real name is reported directly rather than passed to
// EXPECT_STREQ.
void expectSameName(const char* actual, const char* expected, const std::string& what)
{
    if (expected == nullptr)
        EXPECT_EQ(actual, nullptr) << what;
    else if (actual == nullptr)
        ADD_FAILURE() << what << ": expected " << expected;
    else
        EXPECT_STREQ(actual, expected) << what;
}

TEST(HolePositions, StemsHeightsOffsetsAndStates)
{
    const auto& positions = holePositions();
    for (int i = 0; i < 9; ++i) {
        const HoleRow& r = kHoles[i];
        const HolePosition& p = positions[i];
        EXPECT_STREQ(p.stem, r.stem);
        EXPECT_EQ(p.height, r.height) << r.stem;
        EXPECT_EQ(p.upOffset, r.up) << r.stem;
        // holeOffset takes a 1-based position, while holePositions() is indexed from 0.
        EXPECT_EQ(holeOffset(i + 1, false), r.up) << r.stem;
        EXPECT_EQ(holeOffset(i + 1, true), r.down) << r.stem;
        // states is indexed 0 open, 1 closed, 2 half, matching the O, C and H labels in the
        // failure messages.
        expectSameName(p.states[0], r.open, std::string(r.stem) + " O");
        expectSameName(p.states[1], r.closed, std::string(r.stem) + " C");
        expectSameName(p.states[2], r.half, std::string(r.stem) + " H");
    }
}

// Every picture lies inside the strip, in its own section, clear of the bars
// and of its neighbours, in both sets.
TEST(HolePositions, PicturesFitTheirSectionsInBothSets)
{
    // bar1 closes the thumb section, bar2 the upper group.
    struct Set {
        bool down;
        int bar1Top, bar1Bottom, bar2Top, bar2Bottom;
    };
    // Bar edges per set. In the Down set bar1 (4125) lies below bar2 (2385), because the sections
    // run bottom to top.
    for (const Set& s : {Set{false, 855, 900, 2595, 2640}, Set{true, 4125, 4170, 2385, 2430}}) {
        for (int pos = 1; pos <= 9; ++pos) {
            const int top = holeOffset(pos, s.down);
            // Example: HoleOne in the Up set has 270 + 360 = 630 as its bottom, which lies above
            // bar1's top at 855.
            const int bottom = top + holePositions()[pos - 1].height;
            SCOPED_TRACE(std::string(kStems[pos - 1]) + (s.down ? " Down" : " Up"));
            EXPECT_GE(top, 0);
            EXPECT_LE(bottom, kChartHeight);
            // Section 1: thumb; section 2: holes two to four; section 3: the rest.
            // In the Down set the sections run bottom to top.
            const int section = pos == 1 ? 1 : pos <= 4 ? 2 : 3;
            if (section == 1) {
                // A thumb-up picture must end above bar1; a thumb-down picture must start below
                // bar1's bottom edge.
                EXPECT_TRUE(s.down ? top >= s.bar1Bottom : bottom <= s.bar1Top);
            } else if (section == 2) {
                EXPECT_TRUE(s.down ? (top >= s.bar2Bottom && bottom <= s.bar1Top)
                                   : (top >= s.bar1Bottom && bottom <= s.bar2Top));
            } else {
                EXPECT_TRUE(s.down ? bottom <= s.bar2Top : top >= s.bar2Bottom);
            }
            // Neighbour check. In the Up set, position pos+1 must start at or below this bottom:
            // HoleOne ends at 630 and HoleTwo starts at 1065. In the Down set, pos+1 must end at
            // or above this top.
            if (pos < 9) {
                const int next = holeOffset(pos + 1, s.down);
                if (s.down) {
                    // holePositions()[pos] is the row of position pos+1, because that table is
                    // 0-based.
                    EXPECT_LE(next + holePositions()[pos].height, top);
                } else {
                    EXPECT_GE(next, bottom);
                }
            }
        }
    }
}

// Valid positions are 1 to 9; 0, 10 and -1 must throw std::out_of_range in both orientations.
TEST(HolePositions, OffsetRejectsPositionsOutsideOneToNine)
{
    for (int pos : {0, 10, -1})
        for (bool down : {false, true})
            EXPECT_THROW(holeOffset(pos, down), std::out_of_range) << pos;
}

TEST(HolePictures, FortyTwoNamesBothSets)
{
    const std::vector<std::string> names = allHolePictureNames();
    // 21 base names, each with the Up and Down suffix, give 42. The set comparison below also
    // catches duplicates, which a size check alone would hide.
    EXPECT_EQ(names.size(), 42u);
    const std::set<std::string> actual(names.begin(), names.end());
    EXPECT_EQ(actual.size(), names.size()) << "duplicate names";

    const std::vector<std::string> base{
        "HoleOneOpen",    "HoleOneClosed",    "HoleOnePinched", "HoleTwoOpen",    "HoleTwoClosed",
        "HoleThreeOpen",  "HoleThreeClosed",  "HoleFourOpen",   "HoleFourClosed", "HoleFiveOpen",
        "HoleFiveClosed", "HoleSixOpen",      "HoleSixClosed",  "HoleSevenOpen",  "HoleSevenClosed",
        "HoleSevenHalf",  "HoleEightOpen",    "HoleEightClosed", "HoleEightHalf", "BellOpen",
        "BellClosed"};
    std::set<std::string> expected;
    for (const std::string& b : base) {
        expected.insert(b + "Up");
        expected.insert(b + "Down");
    }
    EXPECT_EQ(actual, expected);
}

// ---- ShowFingering: the default table ---------------------------------------------

struct ChartRow {
    int index;
    const char* states; // per position, "-" for nothing
};

// gtest calls this overload to label a failing parameter by its index instead of printing the
// struct's bytes.
void PrintTo(const ChartRow& r, std::ostream* os) { *os << "index " << r.index; }

// Expected pictures for each default fingering, indexed 1 to 28 as defaultFingering() is. Only
// index 26 has a ninth state word, a closed bell.
constexpr ChartRow kDefaultChart[] = {
    {1, "Closed Closed Closed Closed Closed Closed Closed Closed -"},
    {2, "Closed Closed Closed Closed Closed Closed Closed Half -"},
    {3, "Closed Closed Closed Closed Closed Closed Closed Open -"},
    {4, "Closed Closed Closed Closed Closed Closed Half Open -"},
    {5, "Closed Closed Closed Closed Closed Closed Open Open -"},
    {6, "Closed Closed Closed Closed Closed Open Closed Closed -"},
    {7, "Closed Closed Closed Closed Open Closed Closed Open -"},
    {8, "Closed Closed Closed Closed Open Open Open Open -"},
    {9, "Closed Closed Closed Open Closed Closed Open Open -"},
    {10, "Closed Closed Closed Open Open Open Open Open -"},
    {11, "Closed Closed Open Closed Closed Open Open Open -"},
    {12, "Closed Closed Open Open Open Open Open Open -"},
    {13, "Closed Open Closed Open Open Open Open Open -"},
    {14, "Open Closed Closed Open Open Open Open Open -"},
    {15, "Open Open Closed Open Open Open Open Open -"},
    {16, "Open Open Closed Closed Closed Closed Closed Open -"},
    {17, "Pinched Closed Closed Closed Closed Closed Open Open -"},
    {18, "Pinched Closed Closed Closed Closed Open Closed Open -"},
    {19, "Pinched Closed Closed Closed Open Closed Open Open -"},
    {20, "Pinched Closed Closed Closed Open Open Open Open -"},
    {21, "Pinched Closed Closed Open Open Closed Open Open -"},
    {22, "Pinched Closed Closed Open Open Open Open Open -"},
    {23, "Pinched Closed Closed Open Closed Closed Closed Open -"},
    {24, "Pinched Closed Closed Open Closed Closed Open Open -"},
    {25, "Pinched Closed Open Open Closed Closed Open Open -"},
    {26, "Pinched Closed Open Closed Closed Open Closed Open Closed"},
    {27, "Pinched Closed Open Closed Closed Open Closed Open -"},
    {28, "Pinched Closed Open Closed Open Open Open Open -"},
};

class DefaultChartTest : public ::testing::TestWithParam<ChartRow> {};

TEST_P(DefaultChartTest, BothOrientations)
{
    const ChartRow& r = GetParam();
    // defaultFingering() is read from index 1, so its entry 0 plays no part here.
    const std::string& fingering = defaultFingering()[r.index];
    // The Fingering and Both views must give the same pictures for a note.
    for (ViewMode view : {ViewMode::Fingering, ViewMode::Both}) {
        SCOPED_TRACE(static_cast<int>(view));
        // Flip 0 draws the Up set and sets blankUp; flip 1 draws the Down set with blankDown. Here
        // exactly one of the two flags is set each time.
        const ChartView up = showFingering(fingering, r.index, view, 0, true);
        EXPECT_TRUE(up.blankUp);
        EXPECT_FALSE(up.blankDown);
        EXPECT_EQ(up.holes, pictures(r.states, "Up"));

        const ChartView down = showFingering(fingering, r.index, view, 1, true);
        EXPECT_FALSE(down.blankUp);
        EXPECT_TRUE(down.blankDown);
        EXPECT_EQ(down.holes, pictures(r.states, "Down"));
    }
}

INSTANTIATE_TEST_SUITE_P(AllNotes, DefaultChartTest, ::testing::ValuesIn(kDefaultChart));

// No default fingering shows the open bell picture; only index 26 closes it.
TEST(DefaultChart, BellPicturesAcrossTheTable)
{
    // Scans the Up set only. BellOpenUp must never appear, and BellClosedUp appears only for index
    // 26, the one entry whose ninth letter closes the bell.
    for (int i = 1; i <= 28; ++i) {
        const ChartView v = showFingering(defaultFingering()[i], i, ViewMode::Both, 0, true);
        const bool closed = std::find(v.holes.begin(), v.holes.end(), "BellClosedUp") != v.holes.end();
        EXPECT_EQ(closed, i == 26) << i;
        EXPECT_EQ(std::find(v.holes.begin(), v.holes.end(), "BellOpenUp"), v.holes.end()) << i;
    }
}

// ---- ShowFingering: states and flags ---------------------------------------------------

struct FlowCase {
    const char* name;
    const char* fingering;
    // 0 means no note, which shows the all-open idle chart whatever the string holds.
    int note;
    ViewMode view;
    // Orientation: 0 is thumb up, and any other value, negative included, is thumb down.
    int flip;
    // false hides the whole chart: neither blank flag and no pictures, whatever the view or note.
    bool show;
    char blank;          // 'U' BlankUp, 'D' BlankDown, '-' neither
    const char* states;  // per position, "-" for nothing
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// In the Notes view a note gives neither flag nor pictures, while no note still shows the idle
// chart. Letters map by position: C works everywhere, O everywhere except the bell, and H only
// where a half state exists. Lower case, unknown characters and places past the string's end show
// nothing, and letters past the ninth are ignored.
constexpr FlowCase kFlow[] = {
    {"FlagNoHidesChartWithNote", "CCCCCCCCO", 1, ViewMode::Both, 0, false, '-', ""},
    {"FlagNoHidesIdleChart", "OOOOOOOOO", 0, ViewMode::Both, 0, false, '-', ""},
    {"FlagNoHidesIdleChartFlipped", "OOOOOOOOO", 0, ViewMode::Notes, 1, false, '-', ""},
    {"ShownWithNote", "CCCCCCCCO", 1, ViewMode::Both, 0, true, 'U', "Closed Closed Closed Closed Closed Closed Closed Closed -"},
    {"ShownWithNoteFlipped", "CCCCCCCCO", 1, ViewMode::Both, 1, true, 'D', "Closed Closed Closed Closed Closed Closed Closed Closed -"},
    {"NotesViewWithNoteShowsOnlyFrame", "CCCCCCCCO", 1, ViewMode::Notes, 0, true, '-', ""},
    {"NotesViewWithNoteFlippedShowsOnlyFrame", "CCCCCCCCO", 5, ViewMode::Notes, 1, true, '-', ""},
    {"NotesViewWithoutNoteShowsIdle", "OOOOOOOOO", 0, ViewMode::Notes, 0, true, 'U', kIdle},
    {"NotesViewWithoutNoteShowsIdleDown", "OOOOOOOOO", 0, ViewMode::Notes, 1, true, 'D', kIdle},
    {"IdleInFingeringView", "OOOOOOOOO", 0, ViewMode::Fingering, 0, true, 'U', kIdle},
    {"IdleAnyNonZeroFlipIsDown", "OOOOOOOOO", 0, ViewMode::Both, 2, true, 'D', kIdle},
    {"IdleNegativeFlipIsDown", "OOOOOOOOO", 0, ViewMode::Both, -1, true, 'D', kIdle},
    // The idle chart is all open whatever the entry holds.
    {"IdleIgnoresTheString", "CCCCCCCCC", 0, ViewMode::Both, 0, true, 'U', kIdle},
    // Any orientation other than 0 is thumb down, as for the idle chart.
    {"FlipTwoWithNoteIsDown", "CCCCCCCCO", 1, ViewMode::Both, 2, true, 'D', "Closed Closed Closed Closed Closed Closed Closed Closed -"},
    {"NegativeFlipWithNoteIsDown", "CCCCCCCCO", 1, ViewMode::Fingering, -1, true, 'D', "Closed Closed Closed Closed Closed Closed Closed Closed -"},
    {"OpenBellShowsNothing", "OOOOOOOOO", 3, ViewMode::Both, 0, true, 'U', kIdle},
    {"AllClosedIncludesBell", "CCCCCCCCC", 3, ViewMode::Both, 0, true,
     'U', "Closed Closed Closed Closed Closed Closed Closed Closed Closed"},
    // H has a picture only for the thumb and the double holes.
    {"HalfWhereItExists", "HHHHHHHHH", 3, ViewMode::Both, 1, true, 'D', "Pinched - - - - - Half Half -"},
    {"ShortStringLeavesPlacesEmpty", "CC", 4, ViewMode::Both, 0, true, 'U', "Closed Closed"},
    {"EmptyStringShowsBlankStrip", "", 4, ViewMode::Both, 0, true, 'U', ""},
    {"LongStringExtraIgnored", "CCCCCCCCCC", 4, ViewMode::Both, 0, true,
     'U', "Closed Closed Closed Closed Closed Closed Closed Closed Closed"},
    {"LowerCaseMatchesNothing", "ochochoch", 4, ViewMode::Both, 0, true, 'U', ""},
    {"UnknownLettersShowNothing", "OXCxH?O C", 4, ViewMode::Both, 0, true, 'U', "Open - Closed - - - Open - Closed"},
};

class ShowFingeringTest : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ShowFingeringTest, BlankAndHoles)
{
    const FlowCase& c = GetParam();
    // Each case is a single call; the fingering string may be shorter or longer than nine letters.
    const ChartView v = showFingering(c.fingering, c.note, c.view, c.flip, c.show);
    EXPECT_EQ(v.blankUp, c.blank == 'U');
    EXPECT_EQ(v.blankDown, c.blank == 'D');
    // The Down suffix is used only when the case expects blankDown. Cases with no pictures compare
    // against an empty list either way.
    EXPECT_EQ(v.holes, pictures(c.states, c.blank == 'D' ? "Down" : "Up"));
}

// The name generator makes each case's name its test name, so the names must be unique, valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ShowFingeringTest, ::testing::ValuesIn(kFlow),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fm
