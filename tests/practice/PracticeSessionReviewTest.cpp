#include <cstdint>

#include <gtest/gtest.h>

#include "practice/SessionFixture.h"

// The session puts each judged answer into its review boxes, at the wall
// clock's time, and builds its pools from them under review weighting.
namespace fm::test {
namespace {

constexpr std::int64_t kDay = ReviewBoxes::kDayMs;

class SessionReviewTest : public SessionTest {
protected:
    void SetUp() override
    {
        s.setWallClock([this] { return wallMs; });
        start("C");
    }
    std::int64_t wallMs = 1'700'000'000'000;
};

TEST_F(SessionReviewTest, FirstTriesMoveTheAskedNote)
{
    const NoteIndex first = s.currentNote();
    answer(true);
    EXPECT_EQ(s.review().box('C', first), 2);
    EXPECT_FALSE(s.review().due('C', first, wallMs + kDay - 1));
    EXPECT_TRUE(s.review().due('C', first, wallMs + kDay));

    // Wrong, then right at the second try: back to box 1 and there it stays.
    const NoteIndex second = s.currentNote();
    s.review().record('C', second, true, 1, wallMs - kDay);
    ASSERT_EQ(s.review().box('C', second), 2);
    answer(false);
    answer(false);
    answer(true);
    EXPECT_EQ(s.review().box('C', second), 1);
    EXPECT_EQ(s.review().box('F', first), 1) << "the alto's boxes are its own";
}

TEST_F(SessionReviewTest, TheAltoAnswersIntoItsOwnBoxes)
{
    start("F");
    const NoteIndex first = s.currentNote();
    answer(true);
    EXPECT_EQ(s.review().box('F', first), 2);
    EXPECT_EQ(s.review().box('C', first), 1);
}

TEST_F(SessionReviewTest, PoolsComeFromTheBoxesWhenAsked)
{
    auto& active = s.settings().cActiveNotes;
    active.fill(false);
    for (int n = 1; n <= 6; ++n)
        active[static_cast<std::size_t>(n)] = true;
    s.settings().reviewWeighting = true;
    // Notes 1..4 answered an hour ago: not due; 5 and 6 in box 1.
    for (NoteIndex n = 1; n <= 4; ++n)
        s.review().record('C', n, true, 1, wallMs - kDay / 24);
    start("C");
    const auto& w = s.pool().noteWeight();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(w[static_cast<std::size_t>(n)], 1) << n;
    EXPECT_GT(w[5], 1);
    EXPECT_EQ(w[5], w[6]);

    // A day on, the rested notes are due again.
    wallMs += kDay;
    start("C");
    EXPECT_GT(s.pool().noteWeight()[1], 1);
}

} // namespace
} // namespace fm::test
