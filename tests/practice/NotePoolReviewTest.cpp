#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "practice/NotePool.h"
#include "practice/NotePoolFixture.h"
#include "practice/ReviewBoxes.h"

// The pool under review weighting: weights from the review boxes, the
// same limit as the other weightings.
namespace fm {
namespace {

using namespace pooltest;

constexpr std::int64_t kDay = ReviewBoxes::kDayMs;
constexpr std::int64_t kNow = 1'700'000'000'000;

class NotePoolReviewTest : public NotePoolTest {
protected:
    void useReview(const std::vector<int>& notes, const std::string& key = "C")
    {
        m_settings.recorderKey = key;
        m_settings.autoWeighting = false;
        m_settings.reviewWeighting = true;
        m_active = activeSet(notes);
        m_pool.setReviewWeights([this](const NoteTable<bool>& active) {
            ++m_asked;
            return m_boxes.weights(recorderLetter(m_settings.recorderKey), active, kNow);
        });
    }
    // Rests the note in box 2, reviewed an hour ago: not due.
    void reviewedToday(NoteIndex note, char recorder = 'C')
    {
        m_boxes.record(recorder, note, true, 1, kNow - kDay / 24);
    }

    ReviewBoxes m_boxes;
    int m_asked = 0;
};

TEST_F(NotePoolReviewTest, DueNotesStandMoreOftenInThePool)
{
    useReview({1, 2, 3, 4, 5, 6, 7, 8});
    for (NoteIndex n : {1, 2, 3, 4, 5})
        reviewedToday(n);
    SeededRandom random(11);
    next(random);

    const auto due = m_boxes.weights('C', m_active, kNow)[6];
    ASSERT_GT(due, 1);
    const auto counts = countsOf(m_pool.builtPool());
    for (int n : {1, 2, 3, 4, 5})
        EXPECT_EQ(counts.at(n), 1) << n;
    for (int n : {6, 7, 8})
        EXPECT_EQ(counts.at(n), due) << n;
    EXPECT_EQ(m_pool.totalWeight(), 5 + 3 * due);
    EXPECT_EQ(firstEqualNeighbours(m_pool.builtPool()), -1);
    EXPECT_EQ(m_asked, 1) << "the weights are taken once a build";
}

// The boxes' weights go through the same limit as any other: one due note
// among few cannot outweigh the rest.
TEST_F(NotePoolReviewTest, WeightsAreLimitedAsBefore)
{
    useReview({3, 9, 14});
    reviewedToday(9);
    reviewedToday(14);
    SeededRandom random(2);
    next(random);
    ASSERT_GT(m_boxes.weights('C', m_active, kNow)[3], 2);
    EXPECT_EQ(m_pool.maxWeight(), 2);
    EXPECT_EQ(m_pool.noteWeight()[3], 2);
    EXPECT_EQ(m_pool.totalWeight(), 4);

    // A source beyond any box's weight, against many notes: capped at 99.
    m_pool = NotePool{};
    m_settings.reviewWeighting = true;
    m_active = activeSet({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
    m_pool.setReviewWeights([](const NoteTable<bool>&) {
        NoteTable<std::int16_t> w;
        w.fill(30);
        w[5] = 32000;
        return w;
    });
    next(random);
    EXPECT_EQ(m_pool.noteWeight()[5], 99);
    EXPECT_EQ(m_pool.noteWeight()[6], 30);
    EXPECT_EQ(firstEqualNeighbours(m_pool.builtPool()), -1);
}

// Inactive notes take 1 whatever the boxes say; the active table reaches
// the source as it is.
TEST_F(NotePoolReviewTest, InactiveNotesWeighOne)
{
    useReview({2, 4, 6});
    NoteTable<bool> seen{};
    m_pool.setReviewWeights([&](const NoteTable<bool>& active) {
        seen = active;
        NoteTable<std::int16_t> w;
        w.fill(3);
        return w;
    });
    m_pool.noteWeight()[10] = 7;
    SeededRandom random(4);
    next(random);
    EXPECT_EQ(seen, m_active);
    EXPECT_EQ(m_pool.noteWeight()[10], 1);
    EXPECT_EQ(m_pool.noteWeight()[4], 3);
    EXPECT_EQ(m_pool.totalWeight(), 9);
}

// Review wins over automatic weighting; misses keep growing for a later
// switch back to it.
TEST_F(NotePoolReviewTest, ReviewWinsOverAutoAndMissesAreKept)
{
    useReview({1, 2, 3, 4, 5, 6});
    m_settings.autoWeighting = true;
    for (NoteIndex n : {1, 2, 3, 4, 5})
        reviewedToday(n);
    m_pool.addMiss(2);
    m_pool.addMiss(2);
    SeededRandom random(8);
    next(random);
    EXPECT_EQ(m_pool.noteWeight()[2], 1);
    EXPECT_GT(m_pool.noteWeight()[6], 1);
    EXPECT_EQ(m_pool.missCount()[2], 2);

    m_settings.reviewWeighting = false;
    m_pool.empty();
    next(random);
    EXPECT_EQ(m_pool.noteWeight()[2], 3);
    EXPECT_EQ(m_pool.noteWeight()[6], 1);
}

TEST_F(NotePoolReviewTest, WithoutASourceEveryNoteWeighsOne)
{
    m_settings.reviewWeighting = true;
    m_settings.autoWeighting = false;
    m_settings.weightC[3] = 4;
    m_active = activeSet({1, 2, 3, 4, 5});
    SeededRandom random(6);
    next(random);
    EXPECT_EQ(m_pool.totalWeight(), 5);
}

// Review off: the source is never asked, and pools come out as they do
// without one, draw for draw, under both other weightings.
TEST_F(NotePoolReviewTest, ReviewOffBuildsTheSamePools)
{
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic" : "manual");
        std::vector<NoteIndex> drawn[2];
        for (int withSource = 0; withSource < 2; ++withSource) {
            m_pool = NotePool{};
            m_asked = 0;
            m_draw = {0, Spelling::Table};
            if (automatic)
                useAuto({1, 3, 5, 6, 8, 10, 13});
            else
                useManual({{1, 2}, {3, 1}, {5, 4}, {6, 1}, {8, 3}, {10, 1}, {13, 2}});
            m_settings.reviewWeighting = false;
            if (withSource)
                m_pool.setReviewWeights([this](const NoteTable<bool>&) {
                    ++m_asked;
                    NoteTable<std::int16_t> w;
                    w.fill(5);
                    return w;
                });
            SeededRandom random(21);
            for (int i = 0; i < 60; ++i) {
                drawn[withSource].push_back(next(random));
                if (automatic && i % 7 == 0)
                    m_pool.addMiss(m_draw.currentNote);
            }
            EXPECT_EQ(m_asked, 0);
        }
        EXPECT_EQ(drawn[0], drawn[1]);
    }
}

} // namespace
} // namespace fm
