// The records of judged answers the practice window hands to the history.
#include "SessionFixture.h"

#include "audio/PitchBands.h"
#include "common/NoteCatalogue.h"

namespace fm::test {
namespace {

constexpr std::int64_t Wall = 1797240600000; // 2026-12-14 09:30 UTC

class RecordTest : public SessionTest {
protected:
    void SetUp() override
    {
        s.setWallClock([this] { return wall; });
        SessionTest::SetUp();
    }
    std::int64_t wall = Wall;
};

TEST_F(RecordTest, AWrongThenARightClickRecordEveryField)
{
    s.ChangeViewMode(ViewMode::Fingering);
    const NoteIndex asked = s.currentNote();
    const AnswerButton wrongButton = button(false);
    clock.seconds += 1.5;
    wall += 1500;
    const SessionUpdate wrong = s.AnswerClick(wrongButton);
    ASSERT_TRUE(wrong.recorded);
    const HistoryAnswer& w = *wrong.recorded;
    EXPECT_EQ(w.timeMs, Wall + 1500);
    EXPECT_EQ(w.recorder, 'C');
    EXPECT_EQ(w.noteIndex, asked);
    EXPECT_EQ(w.midiNote, midiNote("C", asked));
    EXPECT_EQ(w.shown, HistoryShown::Fingering);
    EXPECT_EQ(w.mode, HistoryMode::NoteDriller);
    EXPECT_EQ(w.input, HistoryInput::Button);
    EXPECT_FALSE(w.right);
    EXPECT_EQ(w.attempt, 1);
    EXPECT_EQ(w.responseMs, 1500);
    EXPECT_FALSE(w.cents);
    // The index the button names nearest the note asked.
    const auto indices = buttonIndices("C", wrongButton);
    ASSERT_TRUE(w.givenIndex);
    for (NoteIndex i : indices)
        EXPECT_LE(std::abs(*w.givenIndex - asked), std::abs(i - asked));
    EXPECT_NE(std::find(indices.begin(), indices.end(), *w.givenIndex), indices.end());

    // A later try counts from when the note was shown.
    clock.seconds += 0.25;
    const SessionUpdate right = s.AnswerKey(button(true));
    ASSERT_TRUE(right.recorded);
    EXPECT_TRUE(right.recorded->right);
    EXPECT_EQ(right.recorded->input, HistoryInput::Key);
    EXPECT_EQ(right.recorded->attempt, 2);
    EXPECT_EQ(right.recorded->responseMs, 1750);
    EXPECT_EQ(right.recorded->givenIndex, asked);

    // The next note's first try starts afresh.
    clock.seconds += 0.4;
    const SessionUpdate next = answer(true);
    ASSERT_TRUE(next.recorded);
    EXPECT_EQ(next.recorded->attempt, 1);
    EXPECT_EQ(next.recorded->responseMs, 400);
}

TEST_F(RecordTest, OnlyJudgedAnswersAreRecorded)
{
    // Pick-a-Note shows notes; it judges nothing.
    s.EnterPickaNote();
    EXPECT_FALSE(s.AnswerClick(AnswerButton::C).recorded);
    // A stopped drill asks nothing.
    s.EnterNoteDriller();
    s.StartClick();
    s.StartCountdownDone();
    s.StopClick();
    EXPECT_FALSE(s.AnswerKey(AnswerButton::C).recorded);
    // Follow Me takes no answers.
    s.EnterFollowMe();
    s.FollowMeCountdownDone();
    EXPECT_FALSE(s.AnswerKey(AnswerButton::C).recorded);
}

TEST_F(RecordTest, AnFRecorderInADrillRecordsItsKeyAndTheDrill)
{
    start("F");
    s.StartClick();
    s.StartCountdownDone();
    const NoteIndex asked = s.currentNote();
    const SessionUpdate u = answer(true);
    ASSERT_TRUE(u.recorded);
    EXPECT_EQ(u.recorded->recorder, 'F');
    EXPECT_EQ(u.recorded->mode, HistoryMode::TimedDrill);
    EXPECT_EQ(u.recorded->midiNote, midiNote("F", asked));
}

TEST_F(RecordTest, APlayedNoteRecordsTheNoteHeardAndItsCents)
{
    s.InputButtonsClick();
    const NoteIndex asked = s.currentNote();
    // A quarter of a semitone sharp of the note asked.
    const double hz = hzOfMidi(midiNote("C", asked)) * std::pow(2.0, 0.25 / 12);
    clock.seconds += 2;
    const SessionUpdate u = s.JudgeHeardNote(hz / kHzPerIndex);
    ASSERT_TRUE(u.recorded);
    EXPECT_TRUE(u.recorded->right);
    EXPECT_EQ(u.recorded->input, HistoryInput::Microphone);
    EXPECT_EQ(u.recorded->givenIndex, asked);
    EXPECT_EQ(u.recorded->cents, 25);
    EXPECT_EQ(u.recorded->responseMs, 2000);
}

TEST_F(RecordTest, TheDrillsResultsTakeTheMedianOfAllItsAnswers)
{
    s.settings().drillTimer = 60;
    // Answers before the drill do not count.
    clock.seconds += 9;
    answer(true);
    s.StartClick();
    s.StartCountdownDone();
    for (double wait : {1.0, 3.0, 0.5, 2.0}) { // wrong tries count too
        clock.seconds += wait;
        answer(wait != 3.0);
    }
    clock.seconds += 60;
    const SessionUpdate up = s.Timer2Tick();
    ASSERT_TRUE(up.results);
    // 1.0 s; 3.0 s wrong and 3.5 s right on the same note, both from when
    // it was shown; 2.0 s. The middle two are 2.0 and 3.0 s.
    EXPECT_EQ(up.results->medianResponseMs, 2500);

    s.StartClick();
    s.StartCountdownDone();
    clock.seconds += 61;
    const SessionUpdate none = s.Timer2Tick();
    ASSERT_TRUE(none.results);
    EXPECT_FALSE(none.results->medianResponseMs);
}

TEST(MedianMs, MiddleValueOrMeanOfTheTwo)
{
    EXPECT_EQ(medianMs(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(medianMs(std::vector<int>{700}), 700);
    EXPECT_EQ(medianMs(std::vector<int>{900, 100, 500}), 500);
    EXPECT_EQ(medianMs(std::vector<int>{4000, 100, 1000, 3000}), 2000);
}

} // namespace
} // namespace fm::test
