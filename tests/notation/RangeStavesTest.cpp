#include <string>

#include <gtest/gtest.h>

#include "notation/RangeStaves.h"

namespace fm {
namespace {

using namespace RangeStaves;

TEST(RangeStaves, StepsOfWrittenNotes)
{
    const struct {
        const char* written;
        int step;
    } rows[] = {{"C4", 0}, {"C#4", 0}, {"Db4", 1}, {"E4", 2}, {"Bb4", 6}, {"F5", 10}, {"A5", 12}, {"Ab6", 19}};
    for (const auto& r : rows)
        EXPECT_EQ(stepOf(r.written), r.step) << r.written;
}

TEST(RangeStaves, LedgerLinesNearestTheStaffFirst)
{
    const struct {
        int step;
        std::vector<int> ledgers;
    } rows[] = {
        {0, {0}},                  // C4 on its line
        {1, {}},                   // D4 hangs under the staff
        {11, {}},                  // G5 sits on it
        {12, {12}},                // A5
        {13, {12}},                // B5
        {18, {12, 14, 16, 18}},    // G6
        {19, {12, 14, 16, 18}},    // A-flat 6
    };
    for (const auto& r : rows)
        EXPECT_EQ(ledgerSteps(r.step), r.ledgers) << "step " << r.step;
}

class EachKey : public ::testing::TestWithParam<const char*> {};

// Bars of a staff follow one another from the clef to the closing bar line,
// and a black-key bar holds its sharp name and then its flat name a step
// higher.
TEST_P(EachKey, BarsTileTheirStaves)
{
    const std::string key = GetParam();
    int expectedLeft = kFirstBarLeft;
    int staff = 1;
    for (int n = 1; n <= kNoteCount; ++n) {
        SCOPED_TRACE("note " + std::to_string(n));
        const Bar b = bar(key, n);
        const int expectedStaff = n <= 10 ? 1 : n <= 20 ? 2 : 3;
        ASSERT_EQ(b.staff, expectedStaff);
        if (b.staff != staff) {
            EXPECT_EQ(bar(key, n - 1).right, kLastBarRight);
            staff = b.staff;
            expectedLeft = kFirstBarLeft;
        }
        EXPECT_EQ(b.left, expectedLeft);
        EXPECT_GT(b.right, b.left);
        EXPECT_EQ(b.left % 15, 0);
        expectedLeft = b.right;

        const std::string written = writtenNote(key, n);
        if (pairOf(key, n)) {
            ASSERT_EQ(b.heads.size(), 2u);
            EXPECT_EQ(b.heads[0].sign, Accidental::Sharp);
            EXPECT_EQ(b.heads[1].sign, Accidental::Flat);
            EXPECT_EQ(b.heads[1].step, b.heads[0].step + 1);
        } else {
            ASSERT_EQ(b.heads.size(), 1u);
            EXPECT_EQ(b.heads[0].sign, Accidental::Natural);
            EXPECT_EQ(b.heads[0].step, stepOf(written));
        }
        // Heads and their ledger lines stay inside the picture, half a
        // space from its edges.
        for (const Head& h : b.heads) {
            const int y = stepTop(b.staff, h.step);
            EXPECT_GE(y, kStaffSpace / 2);
            EXPECT_LE(y, kHeight[static_cast<std::size_t>(b.staff - 1)] - kStaffSpace / 2);
        }
    }
    EXPECT_EQ(bar(key, kNoteCount).right, kLastBarRight);
}

TEST_P(EachKey, BlackKeyBarsAreWiderOnTheirStaff)
{
    const std::string key = GetParam();
    for (int n = 1; n <= kNoteCount; ++n) {
        for (int m = 1; m <= kNoteCount; ++m) {
            const Bar a = bar(key, n);
            const Bar b = bar(key, m);
            if (a.staff == b.staff && pairOf(key, n) && !pairOf(key, m)) {
                EXPECT_GT(a.right - a.left, b.right - b.left) << n << " against " << m;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(RangeStaves, EachKey, ::testing::Values("C", "F"));

TEST(RangeStaves, AltoBarsStandElsewhere)
{
    // The first five bars match; the alto's B-flat makes the sixth wider
    // and shifts the rest.
    for (int n : {1, 2, 3, 4, 5})
        EXPECT_EQ(bar("C", n).left, bar("F", n).left) << n;
    EXPECT_NE(bar("C", 6).right, bar("F", 6).right);
    EXPECT_EQ(bar("C", 6).heads[0].step, stepOf("F4"));
    EXPECT_EQ(bar("F", 6).heads[1].step, stepOf("Bb4"));
    // Anything other than "C" is the alto.
    EXPECT_EQ(bar("c", 6).right, bar("F", 6).right);
    EXPECT_EQ(bar("C", 0).staff, 0);
}

} // namespace
} // namespace fm
