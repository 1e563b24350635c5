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

TEST_F(RecordTest, APlayedNoteRecordsTheNoteHeardAndItsSteadyPitch)
{
    s.InputButtonsClick();
    const NoteIndex asked = s.currentNote();
    const double hz = hzOfMidi(midiNote("C", asked));
    clock.seconds += 2;
    // Named by where its peaks were; measured by its steady part, a
    // quarter of a semitone sharp.
    ListenedNote note{hz / kHzPerIndex};
    note.steadyHz = hz * std::pow(2.0, 0.25 / 12);
    const SessionUpdate u = s.JudgeHeardNote(note);
    ASSERT_TRUE(u.recorded);
    EXPECT_TRUE(u.recorded->right);
    EXPECT_EQ(u.recorded->input, HistoryInput::Microphone);
    EXPECT_EQ(u.recorded->givenIndex, asked);
    EXPECT_EQ(u.recorded->cents, 25);
    EXPECT_EQ(u.recorded->responseMs, 2000);
    ASSERT_TRUE(u.intonation);
    EXPECT_EQ(u.intonation->note, asked);
    EXPECT_NEAR(*u.intonation->cents, 25, 0.01);
    EXPECT_EQ(u.intonation->answerTimeMs, u.recorded->timeMs);
    EXPECT_FALSE(u.intonation->late);

    // Too short or unsteady to tell: no figure rather than a wrong one.
    const SessionUpdate unsure = s.JudgeHeardNote(ListenedNote{hzOfMidi(midiNote("C", s.currentNote())) / kHzPerIndex});
    ASSERT_TRUE(unsure.recorded);
    EXPECT_FALSE(unsure.recorded->cents);
    ASSERT_TRUE(unsure.intonation);
    EXPECT_FALSE(unsure.intonation->cents);
}

TEST_F(RecordTest, PlayedNotesAreNamedAgainstThePitchStandard)
{
    struct Case {
        int standard;
        int played;   // semitones from the note asked, at the standard 440
        double cents; // and cents
        bool right;
        double off; // cents from the note named
    };
    const Case cases[] = {
        {440, 0, 0, true, 0},
        {415, 0, 0, false, 1.27},   // an A=440 note is a semitone sharp on a baroque instrument
        {415, -1, -1.27, true, 0},  // the baroque instrument's own note (-101.27 cents)
        {440, -1, -1.27, false, -1.27},
        {442, 0, 7.85, true, 0},
        {430, 0, -39.80, true, 0},
    };
    for (const Case& c : cases) {
        s.settings().pitchStandard = c.standard;
        s.InputButtonsClick();
        const NoteIndex asked = s.currentNote();
        const double hz = hzOfMidi(midiNote("C", asked) + c.played) * std::exp2(c.cents / 1200);
        ListenedNote note{hz / kHzPerIndex};
        note.steadyHz = hz;
        const SessionUpdate u = s.JudgeHeardNote(note);
        ASSERT_TRUE(u.recorded);
        EXPECT_EQ(u.recorded->right, c.right) << "A=" << c.standard << " played " << c.played;
        ASSERT_TRUE(u.intonation);
        EXPECT_NEAR(*u.intonation->cents, c.off, 0.02) << "A=" << c.standard << " played " << c.played;
        s.InputMicClick();
    }
}

TEST(ResultsPitch, MedianAndTheNotesFurthestFromPitch)
{
    const std::vector<PlayedPitch> played = {
        {5, "A4", 4}, {5, "A4", 30}, {5, "A4", 26}, // A4 +26 by its median
        {9, "C#5", -18}, {12, "E5", 2}, {14, "F#5", 40}, {3, "G4", -12}, {3, "G4", -14},
    };
    const PitchSummary summary = summarizePitches(played);
    ASSERT_TRUE(summary.median);
    EXPECT_DOUBLE_EQ(*summary.median, 3); // of -18 -14 -12 2 4 26 30 40
    ASSERT_EQ(summary.furthest.size(), 3u);
    EXPECT_EQ(summary.furthest[0].written, "F#5");
    EXPECT_EQ(summary.furthest[1].written, "A4");
    EXPECT_DOUBLE_EQ(summary.furthest[1].cents, 26);
    EXPECT_EQ(summary.furthest[2].written, "C#5");

    DrillResults drill{10, 2, 60, 12, 1200, summary};
    ResultsFigures f = resultsFigures(drill);
    EXPECT_EQ(f.medianPitch, "+3 cents (in tune)");
    EXPECT_EQ(f.furthestFromPitch, "F#5 +40, A4 +26, C#5 -18");

    // All in tune: nothing to name. No played answer: no figures.
    const std::vector<PlayedPitch> close = {{5, "A4", -4}, {7, "B4", 9}};
    drill.pitch = summarizePitches(close);
    f = resultsFigures(drill);
    EXPECT_EQ(f.medianPitch, "+3 cents (in tune)");
    EXPECT_EQ(f.furthestFromPitch, "none");
    drill.pitch = summarizePitches({});
    f = resultsFigures(drill);
    EXPECT_EQ(f.medianPitch, "-");
    EXPECT_EQ(f.furthestFromPitch, "-");
    const std::vector<PlayedPitch> flat = {{5, "A4", -22}};
    drill.pitch = summarizePitches(flat);
    EXPECT_EQ(resultsFigures(drill).medianPitch, "-22 cents (flat)");
}

TEST(IntonationText, InTuneWithinTenCentsElseSharpOrFlat)
{
    const std::pair<double, const char*> cases[] = {
        {0, "in tune"}, {10, "in tune"}, {-10, "in tune"}, {10.4, "in tune"}, {10.6, "11 cents sharp"},
        {12.2, "12 cents sharp"}, {-12.6, "13 cents flat"}, {49.9, "50 cents sharp"},
    };
    for (const auto& [cents, text] : cases)
        EXPECT_EQ(intonationText(cents), text) << cents;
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
