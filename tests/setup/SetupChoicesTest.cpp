/*
 * Tests for the setup helpers. They cover the steppers for the drill timer and the answer time,
 * with their box and spoken texts, and how an accidental preference text is read. They also check
 * that SetupChoices copies out of PracticeSettings and back in without touching other fields, and
 * how pitch standards map to list entries. Each table test traces its input value, so a failing
 * row is named.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/SetupChoices.h"
#include "support/UnusualSettings.h"

namespace fm {
namespace {

// Pressing one arrow again and again from a start value.
std::vector<int> walk(std::int16_t start, std::int16_t (*arrow)(std::int16_t), int presses)
{
    std::vector<int> seen;
    // Each press feeds the previous result back in, so the start value itself is never recorded;
    // walk(540, drillTimerUp, 14) begins with 600.
    std::int16_t v = start;
    for (int i = 0; i < presses; ++i)
        seen.push_back(v = arrow(v));
    return seen;
}

// 540 rises by one minute to 600. From 600 it climbs in 300-second steps to the 3600 cap, and the
// last three presses stay there.
TEST(SetupTimerStepper, RightArrowFrom540StepsFiveMinutesAboveTenAndStopsAt3600)
{
    EXPECT_EQ(walk(540, drillTimerUp, 14),
              (std::vector<int>{600, 900, 1200, 1500, 1800, 2100, 2400, 2700, 3000, 3300, 3600, 3600, 3600,
                                3600}));
}

// 900 drops straight to 600, then falls by 60 seconds per press until the 60 floor holds for the
// final two presses.
TEST(SetupTimerStepper, LeftArrowFrom900StepsWholeMinutesFromTenAndStopsAt60)
{
    EXPECT_EQ(walk(900, drillTimerDown, 12),
              (std::vector<int>{600, 540, 480, 420, 360, 300, 240, 180, 120, 60, 60, 60}));
}

TEST(SetupTimerStepper, SingleStepsFromOddAndOutOfRangeValues)
{
    struct Row {
        std::int16_t from;
        std::int16_t down;
        std::int16_t up;
    };
    // A value off the grid moves by a plain 60 either way, as 90 goes up to 150. Values above 3600
    // come back to 3600, and zero or negative values come back to 60, whichever arrow is pressed.
    const Row rows[]{
        {90, 60, 150},      // no whole number of minutes
        {600, 540, 900},    // the boundary: down is fine, up is coarse
        {60, 60, 120},
        {3600, 3300, 3600},
        {5000, 3600, 3600}, // too large from the file comes back into range
        {0, 60, 60},
        {-120, 60, 60},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        EXPECT_EQ(drillTimerDown(r.from), r.down);
        EXPECT_EQ(drillTimerUp(r.from), r.up);
    }
}

TEST(SetupAnswerStepper, StepsByHalfSecondsWithin5And100)
{
    struct Row {
        std::int16_t from;
        std::int16_t down;
        std::int16_t up;
    };
    // Values count tenths of a second, so a step of 5 is half a second within 0.5 to 10 seconds.
    // An odd value such as 7 moves by 5 without snapping (7 up gives 12), 200 clamps to 100, and 0
    // lifts to 5.
    const Row rows[]{
        {5, 5, 10}, {20, 15, 25}, {95, 90, 100}, {100, 95, 100}, {7, 5, 12}, {200, 100, 100}, {0, 5, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        EXPECT_EQ(answerTimeDown(r.from), r.down);
        EXPECT_EQ(answerTimeUp(r.from), r.up);
    }
}

TEST(SetupStepperText, BoxTexts)
{
    struct Row {
        std::string (*format)(std::int16_t);
        std::int16_t value;
        const char* text;
    };
    // The drill timer text divides seconds by 60 and prints up to 15 significant digits, as 100
    // gives 1.66666666666667. A leading space holds the sign's place, so a minus replaces it. The
    // answer time text always shows one decimal and drops the leading zero.
    const Row rows[]{
        {drillTimerText, 300, " 5 min"},
        {drillTimerText, 90, " 1.5 min"},
        {drillTimerText, 60, " 1 min"},
        {drillTimerText, 3600, " 60 min"},
        {drillTimerText, 100, " 1.66666666666667 min"},
        {drillTimerText, 0, " 0 min"},
        {drillTimerText, -90, "-1.5 min"},
        {answerTimeText, 5, ".5 sec"},
        {answerTimeText, 20, "2.0 sec"},
        {answerTimeText, 15, "1.5 sec"},
        {answerTimeText, 100, "10.0 sec"},
        {answerTimeText, 0, ".0 sec"},
        {answerTimeText, -5, "-.5 sec"},
        // What a screen reader says: the shown figure, a leading zero, no
        // decimal that is zero.
        {drillTimerSpoken, 300, "5 min"},
        {drillTimerSpoken, 90, "1.5 min"},
        {drillTimerSpoken, -90, "-1.5 min"},
        {answerTimeSpoken, 5, "0.5 s"},
        {answerTimeSpoken, 15, "1.5 s"},
        {answerTimeSpoken, 20, "2 s"},
        {answerTimeSpoken, 100, "10 s"},
        {answerTimeSpoken, -5, "-0.5 s"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(r.format(r.value), r.text);
    }
}

TEST(SetupAccidentals, PreferenceTextSelectsSharpFlatOrEither)
{
    struct Row {
        AccidentalPair pair;
        const char* preference;
        AccidentalChoice choice;
    };
    // Only the exact, case-sensitive name of the pair's own sharp or flat selects it. Another
    // pair's name, a lowercase spelling or an empty text all give Either.
    const Row rows[]{
        {AccidentalPair::AB, "A-Sharp", AccidentalChoice::Sharp},
        {AccidentalPair::AB, "B-Flat", AccidentalChoice::Flat},
        {AccidentalPair::CD, "D-Flat", AccidentalChoice::Flat},
        {AccidentalPair::DE, "D-Sharp", AccidentalChoice::Sharp},
        {AccidentalPair::FG, "G-Flat", AccidentalChoice::Flat},
        {AccidentalPair::GA, "G-Sharp", AccidentalChoice::Sharp},
        {AccidentalPair::GA, "Either", AccidentalChoice::Either},
        {AccidentalPair::GA, "A-Sharp", AccidentalChoice::Either}, // another pair's name
        {AccidentalPair::CD, "c-sharp", AccidentalChoice::Either},  // case counts
        {AccidentalPair::CD, "", AccidentalChoice::Either},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.preference);
        EXPECT_EQ(accidentalChoiceFor(r.pair, r.preference), r.choice);
    }
    // For every pair and every choice, the text written by accidentalValue must read back as the
    // same choice.
    for (AccidentalPair pair : kAllPairs)
        for (AccidentalChoice choice : {AccidentalChoice::Sharp, AccidentalChoice::Flat, AccidentalChoice::Either})
            EXPECT_EQ(accidentalChoiceFor(pair, accidentalValue(pair, choice)), choice);
}

TEST(SetupChoicesValue, TakenFromAndPutBackIntoTheSettingsLeavingTheRestAlone)
{
    const PracticeSettings s = test::unusualSettings();
    const SetupChoices c = s.setup();
    EXPECT_EQ(c.recorderKey, s.recorderKey);
    EXPECT_EQ(c.flip, s.flip);
    EXPECT_EQ(c.drillTimer, s.drillTimer);
    EXPECT_EQ(c.answerType, s.answerType);
    for (AccidentalPair pair : kAllPairs)
        EXPECT_EQ(c.preference(pair), s.preference(pair));

    // These non-setup fields are set before the assignment, so the later checks prove that writing
    // through setup() leaves them alone.
    PracticeSettings target;
    target.volume = 64;
    target.viewMode = ViewMode::Notes;
    target.weightC[3] = 7;
    target.setup() = c;
    EXPECT_EQ(target.setup(), c);
    EXPECT_NE(target.setup(), PracticeSettings{}.setup());
    EXPECT_EQ(target.volume, 64);
    EXPECT_EQ(target.viewMode, ViewMode::Notes);
    EXPECT_EQ(target.weightC[3], 7);
}

// The named standards and "Other": each offered value shows its own entry
// and each entry gives its value back; any other value shows "Other".
TEST(SetupPitchStandard, NamesAndEntries)
{
    EXPECT_EQ(pitchStandardNames(), (std::vector<std::string>{"415 Hz (baroque)", "430 Hz", "440 Hz (modern)",
                                                               "442 Hz", "443 Hz", "Other"}));
    const struct {
        int hz;
        std::size_t entry;
    } rows[] = {{415, 0}, {430, 1}, {440, 2}, {442, 3}, {443, 4}, {400, 5}, {441, 5}, {480, 5}, {0, 5}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.hz);
        EXPECT_EQ(pitchStandardEntry(r.hz), r.entry);
        // Only the named entries turn back into a frequency. "Other" and out-of-range indices such
        // as 99 give nullopt.
        if (r.entry < 5)
            EXPECT_EQ(pitchStandardOf(r.entry), r.hz);
    }
    EXPECT_EQ(pitchStandardOf(5), std::nullopt);
    EXPECT_EQ(pitchStandardOf(99), std::nullopt);
}

} // namespace
} // namespace fm
