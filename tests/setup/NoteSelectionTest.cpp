/*
 * Tests NoteSelection, the model behind the Select Notes weights, through its own calls and with
 * no window. Each case builds a selection from maps of NoteIndex to weight with handedIn, applies
 * arrow, box, All, None, Reset and switch calls in order, and compares the active notes and their
 * weights as one map taken by activeWeights. The cases fit one rule for the maximum: the total of
 * the active weights minus the heaviest, at least 1 and at most 15, shown as "-" with fewer than
 * three notes or straight after All. Parametrised suites cover the handed-in maximum and the
 * clicks; single tests cover arrow announcements, box text, out-of-range notes, the two switches,
 * OK and Cancel.
 */
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/NoteSelection.h"

namespace fm {
namespace {

using Weights = std::map<int, int>; // active NoteIndex -> weight

// A selection handed in as the Select Notes dialog does.
// `stored` gives weights to notes that are not active.
NoteSelection handedIn(const Weights& active, const Weights& stored = {}, bool autoWeighting = false)
{
    // Every flag starts false and every weight starts at 1, so a note named in neither map is left
    // out at weight 1.
    NoteTable<bool> flags;
    flags.fill(false);
    NoteTable<std::int16_t> weights;
    weights.fill(1);
    for (const auto& [note, weight] : stored)
        weights[static_cast<std::size_t>(note)] = static_cast<std::int16_t>(weight);
    // Stored weights are written first, so a note given in both maps ends up with its active
    // weight.
    for (const auto& [note, weight] : active) {
        flags[static_cast<std::size_t>(note)] = true;
        weights[static_cast<std::size_t>(note)] = static_cast<std::int16_t>(weight);
    }
    // Review weighting is not passed here; only the automatic switch can be set through this
    // helper.
    return NoteSelection(flags, weights, autoWeighting);
}

Weights allNotes(int weight)
{
    Weights w;
    // Starts at 1 because NoteIndex counts from 1; index 0 of a NoteTable is never filled.
    for (int n = 1; n <= kNoteCount; ++n)
        w[n] = weight;
    return w;
}

// The active notes with their weights, to compare whole states.
Weights activeWeights(const NoteSelection& s)
{
    Weights out;
    // Only active notes enter the map, so stored weights of left-out notes never affect a
    // comparison.
    for (int n = 1; n <= kNoteCount; ++n)
        if (s.isActive(n))
            out[n] = s.weights()[static_cast<std::size_t>(n)];
    return out;
}

// ---- the maximum of what is handed in -------------------------------------

struct MaximumCase {
    // Used as the suffix of the instance name, so a failure names its case.
    const char* name;
    Weights active;
    Weights stored;
    // Expected maxWeight(); for {5,5,1,1,1} it is 13 - 5 = 8.
    int max;
    // "-" means no maximum is shown; noMaximum() is checked against it.
    const char* readout;
};

class HandedIn : public ::testing::TestWithParam<MaximumCase> {};

TEST_P(HandedIn, CountsAndComputesTheMaximumWithoutRebalancing)
{
    const MaximumCase& c = GetParam();
    // Built with automatic weighting off, so the arrows' rules apply.
    const NoteSelection s = handedIn(c.active, c.stored);
    EXPECT_EQ(s.maxWeight(), c.max);
    EXPECT_EQ(s.maxReadout(), c.readout);
    EXPECT_EQ(s.noMaximum(), std::string(c.readout) == "-");
    // Handed-in weights stay as they are, even above the maximum.
    EXPECT_EQ(activeWeights(s), c.active);
    // Sums the weights and counts the notes above 1; for {5,5,1,1,1} total is 13 and two are
    // weighted.
    int total = 0, heavy = 0;
    for (const auto& [note, weight] : c.active) {
        total += weight;
        heavy += weight > 1;
    }
    EXPECT_EQ(s.numberChecked(), static_cast<int>(c.active.size()));
    EXPECT_EQ(s.totalWeight(), total);
    EXPECT_EQ(s.numberWeighted(), heavy);
}

// For "tooHeavyStaysUntilAClick" the maximum is 13 - 10 = 3, yet the 10 stays as handed in; for
// "allOfOneCappedAt15" 28 - 1 = 27 is held to 15.
INSTANTIATE_TEST_SUITE_P(
    NoteSelection, HandedIn,
    ::testing::Values(MaximumCase{"none", {}, {}, 1, "-"}, MaximumCase{"one", {{4, 6}}, {}, 1, "-"},
                      MaximumCase{"two", {{1, 1}, {28, 1}}, {}, 1, "-"},
                      MaximumCase{"threeOfOne", {{1, 1}, {2, 1}, {3, 1}}, {}, 2, "2"},
                      MaximumCase{"fiveFiveOneOneOne", {{1, 5}, {2, 5}, {3, 1}, {4, 1}, {5, 1}}, {}, 8, "8"},
                      MaximumCase{"twoHeavyOnesShareTheSum", {{1, 4}, {2, 4}, {3, 2}}, {}, 6, "6"},
                      MaximumCase{"allOfOneCappedAt15", allNotes(1), {}, 15, "15"},
                      MaximumCase{"tooHeavyStaysUntilAClick", {{1, 10}, {2, 1}, {3, 1}, {4, 1}}, {}, 3, "3"},
                      MaximumCase{"inactiveWeightsDoNotCount", {{1, 1}, {2, 1}, {3, 1}}, {{9, 12}}, 2, "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the learner's clicks ---------------------------------------------------

using Action = std::function<void(NoteSelection&)>;

// Each helper wraps one call so a case can list its clicks as data; the note number is captured by
// value.
Action right(int n)
{
    return [n](NoteSelection& s) { s.rightArrow(n); };
}
Action left(int n)
{
    return [n](NoteSelection& s) { s.leftArrow(n); };
}
Action box(int n)
{
    return [n](NoteSelection& s) { s.clickWeightBox(n); };
}
const Action all = [](NoteSelection& s) { s.selectAll(); };
const Action none = [](NoteSelection& s) { s.selectNone(); };
const Action reset = [](NoteSelection& s) { s.resetWeights(); };

struct ClickCase {
    const char* name;
    Weights active;
    Weights stored;
    std::vector<Action> actions;
    // For "boxOfWeightSevenLowersTheRest": leaving note 1 out leaves {7,2,1}; 10 - 7 = 3, the 7
    // comes down to 3, and {3,2,1} keeps the maximum at 6 - 3 = 3.
    Weights expected;       // active notes and weights afterwards
    const char* readout;
};

class Clicks : public ::testing::TestWithParam<ClickCase> {};

TEST_P(Clicks, KeepEveryWeightWithinTheMaximum)
{
    const ClickCase& c = GetParam();
    NoteSelection s = handedIn(c.active, c.stored);
    // Actions run in list order on the same selection.
    for (const Action& a : c.actions)
        a(s);
    EXPECT_EQ(activeWeights(s), c.expected);
    EXPECT_EQ(s.maxReadout(), c.readout);
    // With "-" shown no bound is checked, since after All the weights are compared with nothing on
    // screen.
    if (!s.noMaximum()) {
        for (const auto& [note, weight] : c.expected)
            EXPECT_LE(weight, s.maxWeight()) << "note " << note;
    }
}

// "firstClickRebalancesWhatWasHandedIn": right(2) gives {10,2,1,1}, maximum 14 - 10 = 4, so the 10
// drops to 4 and {4,2,1,1} keeps 8 - 4 = 4. "capHoldsSeveralHeavyNotes": 61 - 20 = 41 is capped at
// 15, so each 20 becomes 15.
INSTANTIATE_TEST_SUITE_P(
    NoteSelection, Clicks,
    ::testing::Values(
        // Three notes of weight 1: 2 is allowed, one more wraps to 1.
        ClickCase{"threeNotesRaiseOnce", {{1, 1}, {2, 1}, {3, 1}}, {}, {right(1)}, {{1, 2}, {2, 1}, {3, 1}}, "2"},
        ClickCase{"threeNotesRaiseTwiceWraps", {{1, 1}, {2, 1}, {3, 1}}, {}, {right(1), right(1)},
                  {{1, 1}, {2, 1}, {3, 1}}, "2"},
        ClickCase{"twoNotesStayAtOne", {{5, 1}, {6, 1}}, {}, {right(5), right(6)}, {{5, 1}, {6, 1}}, "-"},
        ClickCase{"twoNotesLeftArrowStaysAtOne", {{5, 1}, {6, 1}}, {}, {left(6)}, {{5, 1}, {6, 1}}, "-"},
        ClickCase{"lowerOneFiveOfFiveFiveOneOneOne", {{1, 5}, {2, 5}, {3, 1}, {4, 1}, {5, 1}}, {}, {left(1)},
                  {{1, 4}, {2, 5}, {3, 1}, {4, 1}, {5, 1}}, "7"},
        ClickCase{"leftArrowAtOneWrapsToTheMaximum", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {}, {left(2)},
                  {{1, 1}, {2, 3}, {3, 1}, {4, 1}}, "3"},
        // The box of a note of weight 7 leaves it out; the other 7 then
        // outweighs the rest and comes down to their sum.
        ClickCase{"boxOfWeightSevenLowersTheRest", {{1, 7}, {2, 7}, {3, 2}, {4, 1}}, {}, {box(1)},
                  {{2, 3}, {3, 2}, {4, 1}}, "3"},
        ClickCase{"boxOfInactiveNoteAddsItWithWeightOne", {{1, 2}, {2, 1}, {3, 1}}, {{7, 9}}, {box(7)},
                  {{1, 2}, {2, 1}, {3, 1}, {7, 1}}, "3"},
        ClickCase{"leftArrowOfInactiveNoteTakesTheMaximum", {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}, {},
                  {left(10)}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {10, 4}}, "5"},
        ClickCase{"rightArrowOfInactiveNoteKeepsAnAllowedWeight", {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, {{9, 2}},
                  {right(9)}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {9, 2}}, "4"},
        ClickCase{"rightArrowOfInactiveNoteDropsATooHighWeight", {{1, 1}, {2, 1}, {3, 1}}, {{9, 3}}, {right(9)},
                  {{1, 1}, {2, 1}, {3, 1}, {9, 1}}, "3"},
        // Handed-in weights are only rebalanced by the first click.
        ClickCase{"firstClickRebalancesWhatWasHandedIn", {{1, 10}, {2, 1}, {3, 1}, {4, 1}}, {}, {right(2)},
                  {{1, 4}, {2, 2}, {3, 1}, {4, 1}}, "4"},
        ClickCase{"capHoldsSeveralHeavyNotes", {{1, 20}, {2, 20}, {3, 20}}, {}, {box(4)},
                  {{1, 15}, {2, 15}, {3, 15}, {4, 1}}, "15"},
        ClickCase{"allShowsNoMaximum", {{1, 3}, {2, 1}, {3, 1}, {4, 1}}, {}, {all}, allNotes(1), "-"},
        ClickCase{"allThenFirstChangeShowsFifteen", {}, {}, {all, right(1)},
                  [] {
                      // Built in a lambda called at once: all notes at 1 except note 1, raised to
                      // 2 by the first right arrow after All.
                      Weights w = allNotes(1);
                      w[1] = 2;
                      return w;
                  }(),
                  "15"},
        ClickCase{"noneLeavesNothing", {{1, 3}, {2, 1}, {3, 1}}, {}, {none}, {}, "-"},
        ClickCase{"noneResetsStoredWeights", {{1, 3}, {2, 1}, {3, 1}, {4, 1}}, {}, {none, right(1)}, {{1, 1}}, "-"},
        ClickCase{"resetKeepsTheFlags", {{1, 3}, {2, 2}, {3, 1}, {4, 1}}, {{9, 5}}, {reset},
                  {{1, 1}, {2, 1}, {3, 1}, {4, 1}}, "3"},
        ClickCase{"resetAfterAllShowsTheMaximum", {}, {}, {all, reset}, allNotes(1), "15"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoteSelection, AllComputesTheMaximumItDoesNotShow)
{
    // Two notes of weight 1 give a maximum of 1; after All the 28 notes give 27, capped at 15.
    NoteSelection s = handedIn({{1, 1}, {2, 1}});
    s.selectAll();
    EXPECT_EQ(s.maxReadout(), "-");
    EXPECT_EQ(s.maxWeight(), 15);
    // The maximum in force is 15: the left arrow of a note of weight 1 wraps to it.
    s.leftArrow(3);
    EXPECT_EQ(s.weights()[3], 15);
    EXPECT_EQ(s.maxReadout(), "15");
}

TEST(NoteSelection, ArrowNamesAnnounceWhatTheClickGives)
{
    // Total 6 minus the heaviest 2 gives 4.
    NoteSelection s = handedIn({{1, 1}, {2, 2}, {3, 1}, {4, 1}, {5, 1}}, {{9, 7}}); // maximum 4
    EXPECT_EQ(s.weightAfterRightArrow(1), 2);
    EXPECT_EQ(s.weightAfterLeftArrow(1), 4);  // wraps
    EXPECT_EQ(s.weightAfterLeftArrow(2), 1);
    EXPECT_EQ(s.weightAfterRightArrow(9), 1); // stored 7 is above the maximum
    EXPECT_EQ(s.weightAfterLeftArrow(9), 4);
    // 2 to 3 (total 7 - 3 = 4), then 3 to 4 (total 8 - 4 = 4): note 2 now sits at the maximum, so
    // the next right arrow wraps to 1.
    s.rightArrow(2);
    s.rightArrow(2);
    EXPECT_EQ(s.weights()[2], 4);
    EXPECT_EQ(s.weightAfterRightArrow(2), 1);
}

TEST(NoteSelection, WeightBoxesShowActiveWeightsOnly)
{
    // Built by hand with automatic weighting on, to show the boxes keep their text whatever the
    // switch.
    NoteTable<bool> flags;
    flags.fill(false);
    flags[1] = true;
    flags[2] = false; // left out, with a weight of its own
    flags[3] = true;
    flags[4] = true;
    NoteTable<std::int16_t> weights;
    weights.fill(1);
    weights[1] = 3;
    weights[2] = 5;
    NoteSelection s(flags, weights, true);
    EXPECT_EQ(s.weightBoxText(1), "3");
    // Note 2 holds a weight of 5 but is left out, so its box is empty.
    EXPECT_EQ(s.weightBoxText(2), "");
    EXPECT_EQ(s.weightBoxText(3), "1");
    // Note 5 is left out at the default weight 1; its box is empty too.
    EXPECT_EQ(s.weightBoxText(5), "");
    EXPECT_EQ(s.numberChecked(), 3);
    s.clickWeightBox(2); // the click makes it active, at weight 1
    EXPECT_TRUE(s.activeNotes()[2]);
    EXPECT_EQ(s.weightBoxText(2), "1");
}

TEST(NoteSelection, NotesOutsideTheRangeAreIgnored)
{
    NoteSelection s = handedIn({{1, 1}, {2, 1}, {3, 1}});
    // A copy taken before the clicks, so both whole tables can be compared afterwards.
    const NoteSelection before = s;
    // 0 and -1 lie below NoteIndex 1 and 29 lies above the last note; each click on them must
    // change nothing.
    for (int n : {0, 29, -1}) {
        s.rightArrow(n);
        s.leftArrow(n);
        s.clickWeightBox(n);
    }
    EXPECT_EQ(s.activeNotes(), before.activeNotes());
    EXPECT_EQ(s.weights(), before.weights());
}

// ---- the switch, OK and Cancel ----------------------------------------------

struct SwitchCase {
    bool handedIn;
    const char* caption;
    bool arrowsShown;
};

TEST(NoteSelection, SwitchCaptionArrowsAndToggle)
{
    const SwitchCase cases[] = {
        {true, "Auto", false},
        {false, "Manual", true},
    };
    // Each starting state of the switch is checked, then one toggle must flip the setting and the
    // arrows.
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.handedIn);
        NoteSelection s = handedIn({{1, 1}, {2, 1}, {3, 1}}, {}, c.handedIn);
        EXPECT_EQ(s.toggleCaption(), c.caption);
        EXPECT_EQ(s.arrowsShown(), c.arrowsShown);
        s.toggleAutoWeighting();
        EXPECT_EQ(s.autoWeighting(), !c.handedIn);
        EXPECT_EQ(s.arrowsShown(), !c.arrowsShown);
        // Only checks that the caption changed, not which caption it now shows.
        EXPECT_NE(s.toggleCaption(), c.caption);
    }
}

TEST(NoteSelection, OkNeedsTwoActiveNotes)
{
    struct Row {
        Weights active;
        bool ok;
    };
    // None and one active note refuse OK; two notes and every note allow it.
    const Row rows[] = {{{}, false}, {{{7, 1}}, false}, {{{7, 1}, {28, 1}}, true}, {allNotes(1), true}};
    for (const Row& r : rows)
        EXPECT_EQ(handedIn(r.active).canConfirm(), r.ok) << r.active.size() << " active";
}

TEST(NoteSelection, NoneThenCancelRestoresWhatWasHandedIn)
{
    const Weights active{{1, 2}, {3, 1}, {5, 1}, {8, 1}};
    // Comes in with automatic weighting on and a stored weight of 4 for note 20, which is left
    // out.
    NoteSelection s = handedIn(active, {{20, 4}}, true);
    s.selectNone();
    EXPECT_FALSE(s.canConfirm());
    s.toggleAutoWeighting();
    // The left arrow brings note 12 in; Cancel must leave it out again.
    s.leftArrow(12);
    s.selectAll();
    s.rightArrow(2);
    // Cancel undoes every step since the selection was made, the None included.
    s.cancel();
    EXPECT_EQ(activeWeights(s), active);
    EXPECT_EQ(s.weights()[20], 4);
    EXPECT_TRUE(s.autoWeighting());
    EXPECT_FALSE(s.activeNotes()[12]);
    EXPECT_TRUE(s.canConfirm());
}

} // namespace
} // namespace fm

namespace fm {
namespace {

// Automatic and review weighting exclude each other; what comes in both on
// is review. Each step turns one switch and shows what is in force.
TEST(NoteSelection, ReviewAndAutoExcludeEachOther)
{
    enum Step { Toggle, ReviewOn, ReviewOff };
    struct Row {
        const char* name;
        bool autoIn, reviewIn;
        std::vector<Step> steps;
        bool automatic, review;
        const char* caption;
    };
    const Row rows[] = {
        {"review in", false, true, {}, false, true, "Review"},
        {"both in", true, true, {}, false, true, "Review"},
        {"review turns auto off", true, false, {ReviewOn}, false, true, "Review"},
        {"auto turns review off", false, true, {Toggle}, true, false, "Auto"},
        {"review off is manual", false, true, {ReviewOff}, false, false, "Manual"},
        {"auto off keeps review off", true, false, {ReviewOn, Toggle, Toggle}, false, false, "Manual"},
        {"review off leaves auto alone", true, false, {ReviewOff}, true, false, "Auto"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        NoteTable<bool> flags;
        flags.fill(true);
        NoteTable<std::int16_t> weights;
        weights.fill(1);
        // The fourth argument hands in the review switch.
        NoteSelection s(flags, weights, r.autoIn, r.reviewIn);
        for (Step step : r.steps) {
            if (step == Toggle)
                s.toggleAutoWeighting();
            else
                s.setReviewWeighting(step == ReviewOn);
        }
        EXPECT_EQ(s.autoWeighting(), r.automatic);
        EXPECT_EQ(s.reviewWeighting(), r.review);
        EXPECT_EQ(s.toggleCaption(), r.caption);
        // The arrows show only under manual weighting, with both switches off.
        EXPECT_EQ(s.arrowsShown(), !r.automatic && !r.review);
        // Cancel gives back review as it came in, and automatic only when review did not also come
        // in, since both in is read as review.
        s.cancel();
        EXPECT_EQ(s.reviewWeighting(), r.reviewIn);
        EXPECT_EQ(s.autoWeighting(), r.autoIn && !r.reviewIn);
    }
}

} // namespace
} // namespace fm
