/*
 * Checks ReviewBoxes, which keeps each note of each recorder letter in a box from 1 to 5. A right
 * answer at the first attempt moves the note up one box, and a miss at the first attempt sends it
 * to box 1. Later attempts change nothing. Each box has a rest period after the last review; once
 * it is over the note is due and its selection weight rises above 1. Replaying saved HistoryAnswer
 * records must give the same boxes and weights as recording answers live.
 */
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "practice/PracticeHistory.h"
#include "practice/ReviewBoxes.h"

namespace fm {
namespace {

constexpr std::int64_t kDay = ReviewBoxes::kDayMs;
constexpr std::int64_t kStart = 1'700'000'000'000; // some day in 2023, in ms

// Every note is active, so weights depend only on boxes and times.
NoteTable<bool> allActive()
{
    NoteTable<bool> t;
    t.fill(true);
    return t;
}

// ---- moves between boxes -------------------------------------------------------

struct Try {
    bool right;
    int attempt;
};

struct MoveCase {
    const char* name;
    std::vector<Try> tries;
    int box;
};

// Lets gtest show a case by its name in failure messages.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ReviewMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ReviewMoves, RightFirstTriesClimbAndAMissFallsToOne)
{
    const MoveCase& c = GetParam();
    ReviewBoxes boxes;
    std::int64_t t = kStart;
    for (const Try& x : c.tries)
        boxes.record('C', 7, x.right, x.attempt, t += kDay);
    EXPECT_EQ(boxes.box('C', 7), c.box);
    // Note 8 is never recorded, so it must stay in box 1.
    EXPECT_EQ(boxes.box('C', 8), 1) << "another note moved";
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviewMoves, ::testing::Values(
    MoveCase{"untouched", {}, 1},
    MoveCase{"one right", {{true, 1}}, 2},
    MoveCase{"four right", {{true, 1}, {true, 1}, {true, 1}, {true, 1}}, 5},
    MoveCase{"no box above five", {{true, 1}, {true, 1}, {true, 1}, {true, 1}, {true, 1}, {true, 1}}, 5},
    MoveCase{"a miss from five", {{true, 1}, {true, 1}, {true, 1}, {true, 1}, {false, 1}}, 1},
    MoveCase{"a miss from three, then right", {{true, 1}, {true, 1}, {false, 1}, {true, 1}}, 2},
    // The miss at the first try counted; the second try's right does not.
    MoveCase{"right at the second try", {{true, 1}, {false, 1}, {true, 2}}, 1},
    MoveCase{"later tries count for nothing", {{true, 1}, {true, 1}, {false, 2}, {false, 3}, {true, 4}}, 3},
    MoveCase{"attempt zero is no first try", {{true, 0}}, 1}),
    [](const auto& info) {
        // gtest names accept only letters, digits and underscores, so "one right" becomes
        // "one_right".
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(ReviewBoxes, NotesOutsideTheCatalogueAreIgnored)
{
    ReviewBoxes boxes;
    boxes.record('C', 0, true, 1, kStart);
    // Index 0 and one past kNoteCount lie outside 1..kNoteCount; recording them changes nothing,
    // and they read as box 1 and due.
    boxes.record('C', kNoteCount + 1, true, 1, kStart);
    EXPECT_EQ(boxes.box('C', 0), 1);
    EXPECT_EQ(boxes.box('C', kNoteCount + 1), 1);
    EXPECT_TRUE(boxes.due('C', kNoteCount + 1, kStart));
}

// ---- due times -----------------------------------------------------------------

struct DueCase {
    int box;
    std::int64_t restDays;
};

class ReviewDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(ReviewDue, DueExactlyWhenTheRestIsOver)
{
    const DueCase c = GetParam();
    ReviewBoxes boxes;
    // Climb to the box; the last right answer is the last review.
    std::int64_t t = kStart;
    for (int b = 1; b < c.box; ++b)
        boxes.record('F', 12, true, 1, t += 30 * kDay);
    ASSERT_EQ(boxes.box('F', 12), c.box);
    EXPECT_EQ(ReviewBoxes::restMs(c.box), c.restDays * kDay);
    const auto active = allActive();
    // Box 1 has no rest, so the note is due at once and weighted above 1.
    if (c.box == 1) {
        EXPECT_TRUE(boxes.due('F', 12, t));
        EXPECT_GT(boxes.weights('F', active, t)[12], 1);
        return;
    }
    const std::int64_t dueAt = t + c.restDays * kDay;
    EXPECT_FALSE(boxes.due('F', 12, t));
    // Example: in box 3 the note is due exactly three days after its last right; one millisecond
    // earlier it is not due and weighs 1.
    EXPECT_FALSE(boxes.due('F', 12, dueAt - 1));
    EXPECT_TRUE(boxes.due('F', 12, dueAt));
    EXPECT_EQ(boxes.weights('F', active, dueAt - 1)[12], 1);
    EXPECT_GT(boxes.weights('F', active, dueAt)[12], 1);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ReviewDue,
                         ::testing::Values(DueCase{1, 0}, DueCase{2, 1}, DueCase{3, 3}, DueCase{4, 7}, DueCase{5, 14}));

// ---- weights -------------------------------------------------------------------

// Notes 1..5 climbed to boxes 1..5 with their last review at kStart.
ReviewBoxes ladder()
{
    ReviewBoxes boxes;
    // Note n gets n-1 first-try rights a day apart, the last at kStart; note 3, for example, gets
    // them at kStart minus one day and at kStart.
    for (NoteIndex n = 1; n <= 5; ++n)
        for (int k = 1; k < n; ++k)
            boxes.record('C', n, true, 1, kStart - (n - 1 - k) * kDay);
    return boxes;
}

TEST(ReviewWeights, LowerBoxesAndLongerWaitsWeighMore)
{
    const ReviewBoxes boxes = ladder();
    const auto active = allActive();
    // Long after: all due, two rests late at least.
    const auto late = boxes.weights('C', active, kStart + 200 * kDay);
    for (NoteIndex n = 1; n < 5; ++n)
        EXPECT_GE(late[n], late[n + 1]) << n;
    EXPECT_GT(late[1], late[5]);

    // The same box, waited longer, never weighs less.
    std::int16_t before = 0;
    // Box 2's weight is checked on each of 30 days and must never drop.
    for (std::int64_t day = 1; day <= 30; ++day) {
        const std::int16_t w = boxes.weights('C', active, kStart + day * kDay)[2];
        EXPECT_GE(w, before) << day;
        before = w;
    }
    EXPECT_GT(boxes.weights('C', active, kStart + 30 * kDay)[2], boxes.weights('C', active, kStart + kDay)[2]);
}

TEST(ReviewWeights, NotDueInactiveAndUnknownNotes)
{
    ReviewBoxes boxes = ladder();
    auto active = allActive();
    active[3] = false;
    // Two days after kStart, only the notes in boxes 1 and 2 have rested long enough.
    const auto w = boxes.weights('C', active, kStart + 2 * kDay);
    // Note 0 is outside the catalogue and gets the base weight 1.
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(w[3], 1) << "inactive";
    EXPECT_EQ(w[4], 1) << "box 4 rests a week";
    EXPECT_EQ(w[5], 1);
    EXPECT_GT(w[1], 1) << "box 1 is always due";
    EXPECT_GT(w[2], 1) << "box 2 rested its day";
    // A note never asked is in box 1.
    EXPECT_EQ(w[20], w[1]);
}

TEST(ReviewBoxes, RecorderTypesKeepTheirOwnBoxes)
{
    ReviewBoxes boxes;
    boxes.record('C', 10, true, 1, kStart);
    boxes.record('C', 10, true, 1, kStart + kDay);
    boxes.record('F', 10, false, 1, kStart + kDay);
    boxes.record('F', 11, true, 1, kStart + kDay);
    EXPECT_EQ(boxes.box('C', 10), 3);
    EXPECT_EQ(boxes.box('F', 10), 1);
    EXPECT_EQ(boxes.box('C', 11), 1);
    EXPECT_EQ(boxes.box('F', 11), 2);
    const auto active = allActive();
    // The same note at the same time weighs differently per letter, because C's note 10 is in box
    // 3 and F's is in box 1.
    EXPECT_NE(boxes.weights('C', active, kStart + kDay + 1)[10], boxes.weights('F', active, kStart + kDay + 1)[10]);
    EXPECT_EQ(recorderLetter("C"), 'C');
    EXPECT_EQ(recorderLetter("F"), 'F');
    EXPECT_EQ(recorderLetter("c"), 'F'); // as everywhere, only "C" is the soprano
}

// Loading the history gives the boxes that answering live gave.
TEST(ReviewBoxes, ReplayingTheHistoryEqualsRecording)
{
    // A fixed seed makes every run replay the same 2000 answers.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> note(1, kNoteCount);
    std::uniform_int_distribution<int> attempt(1, 3);
    std::bernoulli_distribution right(0.7);
    std::bernoulli_distribution soprano(0.5);
    // Gaps from one second to three days mix answers given while due with answers given while
    // still resting.
    std::uniform_int_distribution<std::int64_t> gap(1000, 3 * kDay);

    ReviewBoxes live;
    ReviewBoxes replayed;
    std::int64_t t = kStart;
    for (int i = 0; i < 2000; ++i) {
        HistoryAnswer a;
        a.timeMs = t += gap(gen);
        a.recorder = soprano(gen) ? 'C' : 'F';
        a.noteIndex = note(gen);
        a.right = right(gen);
        a.attempt = attempt(gen);
        live.record(a.recorder, static_cast<NoteIndex>(a.noteIndex), a.right, a.attempt, a.timeMs);
        replayed.replay(a);
    }
    HistoryAnswer odd;
    // The record's other fields are left at their defaults; the comparisons below require it to
    // change nothing.
    odd.noteIndex = 99; // from a newer catalogue: skipped
    replayed.replay(odd);

    const auto active = allActive();
    for (char r : {'C', 'F'}) {
        for (NoteIndex n = 1; n <= kNoteCount; ++n)
            EXPECT_EQ(live.box(r, n), replayed.box(r, n)) << r << n;
        // Weights are compared at the last answer's time and up to 20 days later, so rests ending
        // at different times are all covered.
        for (std::int64_t later : {std::int64_t{0}, kDay, 5 * kDay, 20 * kDay})
            EXPECT_EQ(live.weights(r, active, t + later), replayed.weights(r, active, t + later));
    }
}

} // namespace
} // namespace fm
