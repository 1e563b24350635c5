// The practice session without a window: mode entries, answering and
// scoring, Follow Me, the timed drill on a hand-moved clock, heard notes and
// the pool. Each transition is checked through the view it returns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/SessionFixture.h"
#include "settings/SettingsFile.h"

using namespace fm;
using fm::test::SessionTest;

// ---- mode entries ---------------------------------------------------------------

TEST_F(SessionTest, NoteDrillerStartsWithAFreshPoolAndAZeroScore)
{
    // Read straight after the fixture's setup, before any answer, so every score text is still
    // zero. The time text is the 300 s drill length that DrillLengthTexts maps to "5 min 0 sec".
    const SessionView v = s.view();
    EXPECT_EQ(v.mode, PracticeMode::NoteDriller);
    EXPECT_GE(s.currentNote(), 1);
    EXPECT_LE(s.currentNote(), 28);
    EXPECT_EQ(v.staffNote, s.currentNote());
    EXPECT_FALSE(v.showName);
    EXPECT_TRUE(v.showFingering);
    EXPECT_EQ(v.rightText, "0 (0%)");
    EXPECT_EQ(v.wrongText, "0 (0%)");
    EXPECT_EQ(v.totalText, "0");
    EXPECT_EQ(v.timeText, "5 min 0 sec");
    EXPECT_EQ(v.averageText, "0 sec");
    EXPECT_TRUE(v.startEnabled && v.resetEnabled && v.setupEnabled && v.answerButtonsEnabled);
    EXPECT_FALSE(v.pauseEnabled || v.stopEnabled || v.resumeCaption);
    EXPECT_EQ(v.clock, ClockPicture::Grayed);
    EXPECT_TRUE(v.scoreLabelsEnabled);
    EXPECT_FALSE(v.timerLabelsEnabled);
    EXPECT_EQ(s.pool().numAvailable(), 27); // 28 built, one drawn
    // The read-out says 28 while numAvailable() says 27, so the read-outs report the pool as it
    // was built, before the first note was drawn.
    EXPECT_EQ(s.pool().readouts().numAvailable, "28");
}

TEST_F(SessionTest, EnteringNoteDrillerAgainActsAsReset)
{
    // One right and one wrong answer first, so the re-entry has a score to zero and a missed note
    // for the new pool to weigh twice.
    answer(true);
    answer(false);
    const auto before = s.pool().builtPool();
    const SessionView v = s.EnterNoteDriller();
    EXPECT_EQ(v.totalText, "0");
    EXPECT_EQ(s.total(), 0);
    EXPECT_EQ(s.wrongTries(), 0);
    // A fresh pool, in which the missed note stands twice.
    EXPECT_EQ(s.pool().readouts().numAvailable, "29");
    EXPECT_NE(s.pool().builtPool(), before); // a fresh shuffle
}

TEST_F(SessionTest, FollowMeDrawsTheFirstNoteButShowsItOnlyAfterTheCountdown)
{
    // An answer delay of 25 gives the 2500 ms Follow Me tick checked after the countdown, which is
    // 100 ms per unit.
    s.settings().answerDelay = 25;
    const SessionView during = s.EnterFollowMe();
    EXPECT_EQ(during.mode, PracticeMode::FollowMe);
    EXPECT_GE(s.currentNote(), 1); // drawn
    // During the countdown the note is drawn but staffNote stays 0, and the whole window except
    // Exit is disabled.
    EXPECT_EQ(during.staffNote, 0); // not shown
    EXPECT_FALSE(during.showName || during.showFingering);
    EXPECT_FALSE(during.startEnabled || during.pauseEnabled || during.stopEnabled || during.resetEnabled ||
                 during.setupEnabled || during.inputEnabled || during.answerButtonsEnabled ||
                 during.scoreLabelsEnabled || during.timerLabelsEnabled || during.viewButtonsEnabled);
    EXPECT_TRUE(during.exitEnabled);
    EXPECT_EQ(s.pool().readouts().numAvailable, "28");

    const SessionView after = s.FollowMeCountdownDone();
    EXPECT_EQ(after.staffNote, s.currentNote());
    EXPECT_FALSE(after.showName || after.showFingering);
    EXPECT_EQ(after.followMeTickMs, 2500);

    // Leaving Follow Me must report a zero tick, or the window would keep its timer running in
    // Note Driller.
    const SessionView back = s.EnterNoteDriller();
    EXPECT_EQ(back.followMeTickMs, 0);
    EXPECT_TRUE(back.answerButtonsEnabled && back.setupEnabled && back.scoreLabelsEnabled);
}

TEST_F(SessionTest, PickaNoteShowsNoNoteAndDisablesTheViewButtons)
{
    // Pick-a-Note forces the Both view and asks no note, so currentNote() and chartNote are 0 and
    // only the idle chart shows.
    const SessionView v = s.EnterPickaNote();
    EXPECT_EQ(v.mode, PracticeMode::PickaNote);
    EXPECT_EQ(s.settings().viewMode, ViewMode::Both);
    EXPECT_FALSE(v.viewButtonsEnabled);
    EXPECT_EQ(s.currentNote(), 0);
    EXPECT_EQ(v.chartNote, 0);
    EXPECT_TRUE(v.showFingering); // the idle chart
    EXPECT_FALSE(v.startEnabled || v.pauseEnabled || v.stopEnabled || v.resetEnabled || v.scoreLabelsEnabled);
    EXPECT_TRUE(v.answerButtonsEnabled && v.setupEnabled && v.inputEnabled);
    EXPECT_FALSE(v.replayVisible);
}

TEST_F(SessionTest, ForcedViewsGiveBackTheLearnersOwn)
{
    // Each row chooses Fingering, lets Follow Me force Notes (answer type Play) and Pick-a-Note
    // force Both, then checks that Note Driller gives Fingering back.
    struct Row {
        const char* name;
        bool setupInPickaNote;
    };
    for (const Row row : {Row{"mode clicks", false}, Row{"Setup in Pick-a-Note", true}}) {
        SCOPED_TRACE(row.name);
        start("C");
        s.settings().viewMode = ViewMode::Both;
        s.ChangeViewMode(ViewMode::Fingering);
        s.settings().answerType = AnswerType::Play;
        s.EnterFollowMe();
        EXPECT_EQ(s.settings().viewMode, ViewMode::Notes);
        s.EnterPickaNote();
        EXPECT_EQ(s.settings().viewMode, ViewMode::Both);
        if (row.setupInPickaNote) {
            // InitializeWindow then ReenterMode is the path Setup takes here; it must stay in
            // Pick-a-Note and must not save the forced Both as the learner's own view.
            s.InitializeWindow();
            EXPECT_EQ(s.ReenterMode().mode, PracticeMode::PickaNote);
            EXPECT_EQ(s.settings().viewMode, ViewMode::Both);
        }
        s.EnterNoteDriller();
        EXPECT_EQ(s.settings().viewMode, ViewMode::Fingering);
    }
}

TEST_F(SessionTest, ViewChangeKeepsTheNote)
{
    const NoteIndex asked = s.currentNote();
    // Changing the view only redraws: the asked note stays put and the new mode becomes the saved
    // one.
    const SessionView v = s.ChangeViewMode(ViewMode::Notes);
    EXPECT_EQ(s.currentNote(), asked);
    EXPECT_EQ(v.staffNote, asked);
    EXPECT_EQ(s.savedViewMode(), ViewMode::Notes);
}

TEST_F(SessionTest, DrillLengthTexts)
{
    // InitializeWindow and EnterNoteDriller format the same length differently. The first pads
    // with a leading space and two spaces before the seconds, the second does not. For example, 90
    // s gives " 1 min  30 sec" and "1 min 30 sec".
    struct Row {
        int seconds;
        const char* initialised;
        const char* driller;
    };
    for (const Row& r : {Row{300, " 5 min  0 sec", "5 min 0 sec"}, Row{90, " 1 min  30 sec", "1 min 30 sec"},
                         Row{100, " 1 min  40 sec", "1 min 40 sec"}, Row{3600, " 60 min  0 sec", "60 min 0 sec"}}) {
        s.settings().drillTimer = static_cast<std::int16_t>(r.seconds);
        EXPECT_EQ(s.InitializeWindow().timeText, r.initialised);
        EXPECT_EQ(s.EnterNoteDriller().timeText, r.driller);
    }
}

TEST_F(SessionTest, SetupWithAnotherKeyUsesThatKeysTables)
{
    s.settings().recorderKey = "F";
    s.settings().fActiveNotes.fill(false);
    for (std::size_t i : {1u, 2u, 3u})
        s.settings().fActiveNotes[i] = true;
    // Settings are changed in place, so the three calls take them in, rebuild the window and
    // re-enter the mode; only then does the pool draw from the F table's three active notes.
    s.UpdateValues();
    s.InitializeWindow();
    s.ReenterMode();
    // Twenty right answers use up and rebuild the three-note pool several times, so the range
    // check also covers refills.
    for (int i = 0; i < 20; ++i) {
        EXPECT_GE(s.currentNote(), 1);
        EXPECT_LE(s.currentNote(), 3);
        answer(true);
    }
    EXPECT_EQ(s.pool().readouts().numberChecked, "3");
}

// ---- answering --------------------------------------------------------------------

TEST_F(SessionTest, ScoreTexts)
{
    struct Row {
        // The texts after an answer carry leading spaces that the zero texts of a fresh mode lack.
        // Percentages round half to even: 1 of 8 is 12.5 → 12 and 7 of 8 is 87.5 → 88; 3 of 8 is
        // 37.5 → 38 and 5 of 8 is 62.5 → 62.
        const char* answers; // R right, W wrong, in order
        const char* right;
        const char* wrong;
        const char* total;
    };
    const Row rows[] = {
        {"R", " 1 ( 100%)", " 0 ( 0%)", " 1"},
        {"W", " 0 ( 0%)", " 1 ( 100%)", " 1"},
        {"RWWWWWWW", " 1 ( 12%)", " 7 ( 88%)", " 8"}, // 12.5 to even
        {"RRRWWWWW", " 3 ( 38%)", " 5 ( 62%)", " 8"}, // 37.5 to even
        {"WRRR", " 3 ( 75%)", " 1 ( 25%)", " 4"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answers);
        // Re-entering Note Driller zeroes the score, so each row counts from nothing.
        s.EnterNoteDriller();
        SessionView v;
        for (const char* a = r.answers; *a; ++a)
            v = answer(*a == 'R').view;
        EXPECT_EQ(v.rightText, r.right);
        EXPECT_EQ(v.wrongText, r.wrong);
        EXPECT_EQ(v.totalText, r.total);
    }
}

TEST_F(SessionTest, CountersSaturateAndTheTextsShowTheCountersPassed)
{
    // Correct and Incorrect add to the counters passed by reference. At 32767, the std::int16_t
    // maximum, they stay put instead of wrapping, and 32767 of 32767 shows as 100%.
    std::int16_t right = 32767, total = 32767;
    const SessionView v = s.Correct(s.currentNote(), right, total).view;
    EXPECT_EQ(right, 32767);
    EXPECT_EQ(total, 32767);
    EXPECT_EQ(v.rightText, " 32767 ( 100%)");
    EXPECT_EQ(v.totalText, " 32767");
    std::int16_t wrong = 32767;
    s.Incorrect(s.currentNote(), wrong, total);
    EXPECT_EQ(wrong, 32767);
    EXPECT_EQ(s.numCorrect(), 0); // the session's own counters were not passed
}

TEST_F(SessionTest, ThirdWrongTryShowsTheNameAndAMissCountsOncePerPresentation)
{
    const NoteIndex asked = s.currentNote();
    const auto misses = s.pool().missCount()[static_cast<std::size_t>(asked)];
    // The first two wrong tries leave the name hidden. The third shows it and the fourth keeps it,
    // while the note stays the same.
    EXPECT_FALSE(answer(false).view.showName);
    EXPECT_FALSE(answer(false).view.showName);
    const SessionView third = answer(false).view;
    EXPECT_TRUE(third.showName);
    EXPECT_EQ(third.nameNote, asked);
    EXPECT_TRUE(answer(false).view.showName);
    EXPECT_EQ(s.currentNote(), asked);
    EXPECT_EQ(s.wrongTries(), 4);
    // Four wrong tries on one showing add a single miss to that note's count, not four.
    EXPECT_EQ(s.pool().missCount()[static_cast<std::size_t>(asked)], misses + 1);

    // A right answer moves on: it draws a different note, hides the name again and zeroes the
    // wrong-try count.
    const SessionView next = answer(true).view;
    EXPECT_FALSE(next.showName);
    EXPECT_EQ(s.wrongTries(), 0);
    EXPECT_NE(s.currentNote(), asked);
}

TEST_F(SessionTest, WrongAnswerFeedback)
{
    struct Row {
        bool soundOnError;
        int devices;
        Feedback feedback;
    };
    // Without Sound on Error the feedback is a blink whatever the device count. With it, one
    // device gives the error sound and none gives a beep.
    const Row rows[] = {
        {false, 1, Feedback::Blink},      {false, 0, Feedback::Blink},
        {true, 1, Feedback::ErrorSound}, {true, 0, Feedback::Beep},
        {ReadINI(Profile::fromText("[General]\nSound on Error=yes\n")).soundOnError, 1, Feedback::Blink}, // only the exact text sounds
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.soundOnError) + " " + std::to_string(r.devices));
        s.settings().soundOnError = r.soundOnError;
        s.setMidiDeviceCount(r.devices);
        const SessionUpdate u = answer(false);
        EXPECT_EQ(u.feedback, r.feedback);
        EXPECT_FALSE(u.playNote);
        // A right answer after each wrong one clears the feedback and checks the next row from a
        // fresh note.
        EXPECT_EQ(answer(true).feedback, Feedback::None);
    }
}

TEST_F(SessionTest, AKeyTextOtherThanCAnswersAsTheAlto)
{
    // A key text other than C is scored with the alto's tables, while the setting keeps the text
    // as written.
    start("G");
    for (int i = 0; i < 5; ++i) {
        const NoteIndex asked = s.currentNote();
        // The right-count text starts with a space and the count, so the first two characters read
        // " 1" to " 5" over these five answers.
        EXPECT_EQ(answer(true).view.rightText.substr(0, 2), " " + std::to_string(i + 1));
        EXPECT_NE(s.currentNote(), asked);
    }
    EXPECT_EQ(s.numCorrect(), 5);
    EXPECT_EQ(s.settings().recorderKey, "G"); // kept as written
}

TEST_F(SessionTest, KeysAnswerOnlyWhenANoteIsAsked)
{
    // A started then stopped drill has no note asked, so no key press scores.
    s.StartClick();
    s.StartCountdownDone();
    s.StopClick();
    for (AnswerButton b : allAnswerButtons())
        s.AnswerKey(b);
    EXPECT_EQ(s.total(), 0);

    // In Follow Me, even with answer type Both, keys neither score nor move the shown note.
    s.settings().answerType = AnswerType::Both;
    s.EnterFollowMe();
    s.FollowMeCountdownDone();
    const NoteIndex shown = s.currentNote();
    for (AnswerButton b : allAnswerButtons())
        s.AnswerKey(b);
    EXPECT_EQ(s.currentNote(), shown);
    EXPECT_EQ(s.total(), 0);
}

TEST_F(SessionTest, PickaNoteCyclesThroughAButtonsIndices)
{
    start("F");
    s.EnterPickaNote();
    std::vector<int> picked;
    for (int i = 0; i < 4; ++i)
        picked.push_back(s.AnswerClick(AnswerButton::F).view.staffNote);
    EXPECT_EQ(picked, (std::vector<int>{1, 13, 25, 1}));
    picked.clear();
    for (int i = 0; i < 2; ++i)
        picked.push_back(s.AnswerClick(AnswerButton::C).view.staffNote);
    EXPECT_EQ(picked, (std::vector<int>{8, 20}));
    const SessionView v = s.view();
    EXPECT_TRUE(v.showName && v.showFingering && v.replayVisible);
    EXPECT_EQ(s.total(), 0); // nothing scored

    // The accidental buttons pick their own spelling.
    s.AnswerClick(AnswerButton::GSharp);
    EXPECT_EQ(s.spelling(), Spelling::Other);
    s.AnswerClick(AnswerButton::AFlat);
    EXPECT_EQ(s.spelling(), Spelling::Table);
}

TEST_F(SessionTest, PickaNoteSoundAndReplay)
{
    struct Row {
        bool pickaNoteSound;
        int devices;
        bool plays;
        bool replay;
    };
    // The note sounds only with Pick-a-Note sound on and a device present. The replay control
    // needs only the device.
    for (const Row& r : {Row{true, 1, true, true}, Row{false, 1, false, true}, Row{true, 0, false, false}}) {
        SCOPED_TRACE(std::to_string(r.pickaNoteSound) + " " + std::to_string(r.devices));
        start("C", r.devices);
        s.settings().pickaNoteSound = r.pickaNoteSound;
        s.EnterPickaNote();
        const SessionUpdate u = s.AnswerClick(AnswerButton::A);
        // With a C recorder the A button's first pick is index 10.
        EXPECT_EQ(s.currentNote(), 10);
        EXPECT_EQ(u.playNote, r.plays);
        EXPECT_EQ(u.view.replayVisible, r.replay);
    }
}

// ---- Follow Me ----------------------------------------------------------------------

TEST_F(SessionTest, FollowMeTickRevealsThenMovesOn)
{
    struct Row {
        AnswerType answerType;
        bool chart;
        int fingeringWait;
        bool plays;
    };
    // Fingering shows the chart after a 1000 ms wait and plays nothing. Play shows no chart but
    // sounds the note. Both shows the chart at once and sounds.
    const Row rows[] = {
        {AnswerType::Fingering, true, 1000, false},
        {AnswerType::Play, false, 0, true},
        {AnswerType::Both, true, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.answerType));
        s.settings().answerType = r.answerType;
        s.EnterFollowMe();
        s.FollowMeCountdownDone();
        const NoteIndex asked = s.currentNote();
        const FollowMeAnswer a = s.FollowMeReveal();
        EXPECT_TRUE(a.view.showName);
        EXPECT_EQ(a.view.nameNote, asked);
        EXPECT_EQ(a.view.showFingering, r.chart);
        EXPECT_EQ(a.fingeringWaitMs, r.fingeringWait);
        EXPECT_EQ(a.playNote, r.plays);
        EXPECT_EQ(a.answerWaitMs, 1000); // the answer duration, 10 tenths
        // Advance draws a different note and hides the name and chart again for the next reveal.
        const SessionView next = s.FollowMeAdvance();
        EXPECT_NE(s.currentNote(), asked);
        EXPECT_EQ(next.staffNote, s.currentNote());
        EXPECT_FALSE(next.showName || next.showFingering);
    }
}

TEST_F(SessionTest, FollowMeIsSilentWithoutADevice)
{
    // With no device, Follow Me stays silent even when the answer type is Play.
    s.setMidiDeviceCount(0);
    s.settings().answerType = AnswerType::Play;
    s.EnterFollowMe();
    s.FollowMeCountdownDone();
    EXPECT_FALSE(s.FollowMeReveal().playNote);
}

// ---- the timed drill ----------------------------------------------------------------

TEST_F(SessionTest, StartCountsDownThenRunsTheClock)
{
    s.settings().drillTimer = 60;
    // Start enters the timed drill with no note asked and only the idle chart. The clock picture
    // already shows Running, but the drill clock waits for the countdown.
    const SessionView before = s.StartClick();
    EXPECT_EQ(before.mode, PracticeMode::TimedDrill);
    EXPECT_EQ(s.currentNote(), 0);
    EXPECT_TRUE(before.showFingering); // idle chart
    EXPECT_FALSE(before.exitEnabled || before.pauseEnabled || before.answerButtonsEnabled || before.inputEnabled);
    EXPECT_EQ(before.clock, ClockPicture::Running);
    EXPECT_FALSE(before.drillClockRunning);

    clock.seconds += 3; // the countdown
    const SessionView running = s.StartCountdownDone();
    EXPECT_TRUE(running.drillClockRunning && running.exitEnabled && running.pauseEnabled && running.stopEnabled);
    EXPECT_FALSE(running.startEnabled || running.resetEnabled || running.setupEnabled || running.viewButtonsEnabled);
    EXPECT_TRUE(running.answerButtonsEnabled && running.inputEnabled && running.timerLabelsEnabled);
    EXPECT_GT(s.currentNote(), 0);
    EXPECT_EQ(running.timeText, "1 min 0 sec");
    EXPECT_EQ(s.pool().readouts().numAvailable, "28");

    // The text shows whole seconds left: 1 s in gives 59 s left, and 31 s in gives 29 s left.
    clock.seconds += 1;
    EXPECT_EQ(s.Timer2Tick().view.timeText, "0 min 59 sec");
    clock.seconds += 30;
    EXPECT_EQ(s.Timer2Tick().view.timeText, "0 min 29 sec");
}

TEST_F(SessionTest, PausedTimeDoesNotCount)
{
    s.settings().drillTimer = 60;
    s.StartClick();
    s.StartCountdownDone();
    answer(true);
    answer(true);
    clock.seconds += 10;
    s.Timer2Tick();
    // Ten seconds run, then Pause clears the note, shows the sleeping clock and stops the drill
    // clock.
    const SessionView paused = s.PauseClick().view;
    EXPECT_TRUE(s.paused());
    EXPECT_TRUE(paused.resumeCaption);
    EXPECT_EQ(paused.clock, ClockPicture::Sleeping);
    EXPECT_FALSE(paused.drillClockRunning || paused.answerButtonsEnabled);
    EXPECT_EQ(s.currentNote(), 0);

    clock.seconds += 20;
    // Resuming after 20 paused seconds ticks at once, so the text reads 50 s left (60 − 10) and a
    // new note is drawn.
    const SessionView resumed = s.PauseClick().view;
    EXPECT_FALSE(resumed.resumeCaption);
    EXPECT_EQ(resumed.clock, ClockPicture::Running);
    EXPECT_TRUE(resumed.drillClockRunning && resumed.answerButtonsEnabled);
    EXPECT_GT(s.currentNote(), 0);
    EXPECT_EQ(resumed.timeText, "0 min 50 sec"); // one tick at once

    // 10 + 49.5 = 59.5 s of running time is still short of 60, and 1.5 s more makes 61. The 20
    // paused seconds never count, and the average is 61 / 2 = 30.5.
    clock.seconds += 49.5;
    EXPECT_FALSE(s.Timer2Tick().results); // 20 s later than without the pause
    clock.seconds += 1.5;
    const SessionUpdate up = s.Timer2Tick();
    ASSERT_TRUE(up.results);
    EXPECT_EQ(up.results->numCorrect, 2);
    EXPECT_EQ(up.results->numInCorrect, 0);
    EXPECT_EQ(up.results->drillTimer, 60);
    EXPECT_EQ(up.results->total, 2);
    EXPECT_DOUBLE_EQ(s.elapsedTime(), 61.0);
    EXPECT_EQ(up.view.averageText, " 30.5 sec");
    EXPECT_FALSE(s.drillRunning());
}

TEST_F(SessionTest, StopFigures)
{
    struct Row {
        int right;
        double seconds;
        const char* average;
    };
    // With no right answers the average is five asterisks. 25.3 s over 10 gives 2.53 and shows "
    // 2.5 sec". 3 s over 4 gives 0.75 and shows " .8 sec", with no leading zero.
    for (const Row& r : {Row{0, 12.0, "*****"}, Row{10, 25.3, " 2.5 sec"}, Row{4, 3.0, " .8 sec"}}) {
        SCOPED_TRACE(r.average);
        s.EnterNoteDriller();
        s.StartClick();
        s.StartCountdownDone();
        for (int i = 0; i < r.right; ++i)
            answer(true);
        clock.seconds += r.seconds;
        const SessionView v = s.StopClick();
        EXPECT_EQ(v.averageText, r.average);
        EXPECT_EQ(v.mode, PracticeMode::TimedDrill); // until Reset
        EXPECT_FALSE(v.startEnabled || v.pauseEnabled || v.stopEnabled || v.answerButtonsEnabled);
        EXPECT_TRUE(v.resetEnabled);
        EXPECT_EQ(v.clock, ClockPicture::Grayed);
        EXPECT_EQ(s.currentNote(), 0);
        EXPECT_EQ(s.numCorrect(), r.right); // the score stays on show
        // After Stop, Pause stays disabled and a click on it changes nothing.
        EXPECT_FALSE(s.PauseClick().view.pauseEnabled); // Pause does nothing now
    }
}

TEST_F(SessionTest, TimeUpWithoutRightAnswers)
{
    s.settings().drillTimer = 60;
    s.StartClick();
    s.StartCountdownDone();
    answer(false);
    clock.seconds += 61;
    const SessionUpdate up = s.Timer2Tick();
    ASSERT_TRUE(up.results);
    // When time runs out with no right answer the average reads "-", unlike Stop's asterisks, and
    // re-entering Note Driller restores "0 sec".
    EXPECT_EQ(up.view.averageText, "-");
    EXPECT_EQ(up.results->numInCorrect, 1);
    EXPECT_EQ(up.results->total, 1);
    EXPECT_EQ(s.EnterNoteDriller().averageText, "0 sec");
}

TEST_F(SessionTest, AModeEntryLeavesTheDrill)
{
    s.StartClick();
    s.StartCountdownDone();
    // Entering another mode mid-drill leaves the timed drill and stops its clock.
    const SessionView v = s.EnterPickaNote();
    EXPECT_EQ(v.mode, PracticeMode::PickaNote);
    EXPECT_FALSE(v.drillClockRunning);
}
