// The practice session without a window: mode entries, answering and
// scoring, Follow Me, the timed drill on a hand-moved clock, heard notes and
// the pool. Each transition is checked through the view it returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/AudioFFT.h"
#include "practice/PracticeSession.h"
#include "practice/Random.h"
#include "settings/SettingsFile.h"
#include "support/ManualClock.h"

using namespace fm;

namespace {

class SessionTest : public ::testing::Test {
protected:
    SeededRandom random{2024};
    test::ManualClock clock;
    PracticeSession s{random, clock};

    void SetUp() override { start("C"); }

    void start(const char* key, int devices = 1)
    {
        s.settings().recorderKey = key;
        s.setMidiDeviceCount(devices);
        s.InitializeWindow();
        s.EnterNoteDriller();
    }
    AnswerButton button(bool right) const
    {
        for (AnswerButton b : allAnswerButtons()) {
            const auto idx = buttonIndices(s.settings().recorderKey, b);
            if ((std::find(idx.begin(), idx.end(), s.currentNote()) != idx.end()) == right)
                return b;
        }
        ADD_FAILURE() << "no button of that kind";
        return AnswerButton::A;
    }
    SessionUpdate answer(bool right) { return s.AnswerClick(button(right)); }
};

// Blocks of a steady tone, its phase running on from block to block.
std::vector<std::vector<std::int16_t>> toneThenSilence(double hz, int blocks = 3)
{
    std::vector<std::vector<std::int16_t>> out;
    long n = 0;
    for (int b = 0; b < blocks; ++b) {
        std::vector<std::int16_t> block(kBlockSamples);
        for (auto& v : block)
            v = static_cast<std::int16_t>(std::lround(10000 * std::sin(2 * M_PI * hz * (n++) / 44100.0)));
        out.push_back(block);
    }
    out.emplace_back(kBlockSamples, 0);
    return out;
}

double hzOfMidi(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace

// ---- mode entries ---------------------------------------------------------------

TEST_F(SessionTest, NoteDrillerStartsWithAFreshPoolAndAZeroScore)
{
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
    EXPECT_EQ(s.pool().readouts().numAvailable, "28");
}

TEST_F(SessionTest, EnteringNoteDrillerAgainActsAsReset)
{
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
    s.settings().answerDelay = 25;
    const SessionView during = s.EnterFollowMe();
    EXPECT_EQ(during.mode, PracticeMode::FollowMe);
    EXPECT_GE(s.currentNote(), 1); // drawn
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

    const SessionView back = s.EnterNoteDriller();
    EXPECT_EQ(back.followMeTickMs, 0);
    EXPECT_TRUE(back.answerButtonsEnabled && back.setupEnabled && back.scoreLabelsEnabled);
}

TEST_F(SessionTest, PickaNoteShowsNoNoteAndDisablesTheViewButtons)
{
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
    const SessionView v = s.ChangeViewMode(ViewMode::Notes);
    EXPECT_EQ(s.currentNote(), asked);
    EXPECT_EQ(v.staffNote, asked);
    EXPECT_EQ(s.savedViewMode(), ViewMode::Notes);
}

TEST_F(SessionTest, DrillLengthTexts)
{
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
    s.UpdateValues();
    s.InitializeWindow();
    s.ReenterMode();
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
    EXPECT_FALSE(answer(false).view.showName);
    EXPECT_FALSE(answer(false).view.showName);
    const SessionView third = answer(false).view;
    EXPECT_TRUE(third.showName);
    EXPECT_EQ(third.nameNote, asked);
    EXPECT_TRUE(answer(false).view.showName);
    EXPECT_EQ(s.currentNote(), asked);
    EXPECT_EQ(s.wrongTries(), 4);
    EXPECT_EQ(s.pool().missCount()[static_cast<std::size_t>(asked)], misses + 1);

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
        EXPECT_EQ(answer(true).feedback, Feedback::None);
    }
}

TEST_F(SessionTest, AKeyTextOtherThanCAnswersAsTheAlto)
{
    start("G");
    for (int i = 0; i < 5; ++i) {
        const NoteIndex asked = s.currentNote();
        EXPECT_EQ(answer(true).view.rightText.substr(0, 2), " " + std::to_string(i + 1));
        EXPECT_NE(s.currentNote(), asked);
    }
    EXPECT_EQ(s.numCorrect(), 5);
    EXPECT_EQ(s.settings().recorderKey, "G"); // kept as written
}

TEST_F(SessionTest, KeysAnswerOnlyWhenANoteIsAsked)
{
    s.StartClick();
    s.StartCountdownDone();
    s.StopClick();
    for (AnswerButton b : allAnswerButtons())
        s.AnswerKey(b);
    EXPECT_EQ(s.total(), 0);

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
    for (const Row& r : {Row{true, 1, true, true}, Row{false, 1, false, true}, Row{true, 0, false, false}}) {
        SCOPED_TRACE(std::to_string(r.pickaNoteSound) + " " + std::to_string(r.devices));
        start("C", r.devices);
        s.settings().pickaNoteSound = r.pickaNoteSound;
        s.EnterPickaNote();
        const SessionUpdate u = s.AnswerClick(AnswerButton::A);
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
        const SessionView next = s.FollowMeAdvance();
        EXPECT_NE(s.currentNote(), asked);
        EXPECT_EQ(next.staffNote, s.currentNote());
        EXPECT_FALSE(next.showName || next.showFingering);
    }
}

TEST_F(SessionTest, FollowMeIsSilentWithoutADevice)
{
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
    const SessionView paused = s.PauseClick().view;
    EXPECT_TRUE(s.paused());
    EXPECT_TRUE(paused.resumeCaption);
    EXPECT_EQ(paused.clock, ClockPicture::Sleeping);
    EXPECT_FALSE(paused.drillClockRunning || paused.answerButtonsEnabled);
    EXPECT_EQ(s.currentNote(), 0);

    clock.seconds += 20;
    const SessionView resumed = s.PauseClick().view;
    EXPECT_FALSE(resumed.resumeCaption);
    EXPECT_EQ(resumed.clock, ClockPicture::Running);
    EXPECT_TRUE(resumed.drillClockRunning && resumed.answerButtonsEnabled);
    EXPECT_GT(s.currentNote(), 0);
    EXPECT_EQ(resumed.timeText, "0 min 50 sec"); // one tick at once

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
    EXPECT_EQ(up.view.averageText, "-");
    EXPECT_EQ(up.results->numInCorrect, 1);
    EXPECT_EQ(up.results->total, 1);
    EXPECT_EQ(s.EnterNoteDriller().averageText, "0 sec");
}

TEST_F(SessionTest, AModeEntryLeavesTheDrill)
{
    s.StartClick();
    s.StartCountdownDone();
    const SessionView v = s.EnterPickaNote();
    EXPECT_EQ(v.mode, PracticeMode::PickaNote);
    EXPECT_FALSE(v.drillClockRunning);
}

// ---- listening ------------------------------------------------------------------------

TEST_F(SessionTest, HeardNotesAreJudgedOnceTheyEnd)
{
    EXPECT_TRUE(s.HearBlock(toneThenSilence(440)[0]).empty()); // the buttons are the input
    s.InputButtonsClick();
    EXPECT_EQ(s.inputSource(), InputSource::Microphone);
    EXPECT_FALSE(s.view().answerButtonsEnabled);

    auto play = [&](double hz) {
        std::optional<SessionUpdate> last;
        for (const auto& block : toneThenSilence(hz))
            for (const SessionUpdate& u : s.HearBlock(block))
                last = u;
        return last;
    };
    const NoteIndex asked = s.currentNote();
    auto right = play(hzOfMidi(asked + 71)); // the soprano sounds an octave up
    ASSERT_TRUE(right);
    EXPECT_EQ(right->view.rightText, " 1 ( 100%)");
    EXPECT_NE(s.currentNote(), asked);

    const NoteIndex next = s.currentNote();
    auto wrong = play(hzOfMidi(next + 71 + (next < 28 ? 1 : -1)));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->view.wrongText, " 1 ( 50%)");
    EXPECT_EQ(wrong->feedback, Feedback::Blink);
    EXPECT_EQ(s.currentNote(), next);

    play(hzOfMidi(40)); // far below both recorders: nothing scored
    EXPECT_EQ(s.total(), 2);

    s.InputMicClick();
    EXPECT_EQ(s.inputSource(), InputSource::Buttons);
    EXPECT_TRUE(s.view().answerButtonsEnabled);
}

TEST_F(SessionTest, HeardNotesInPickaNoteAndFollowMe)
{
    start("F");
    s.EnterPickaNote();
    s.InputButtonsClick();
    for (const auto& block : toneThenSilence(440.0))
        s.HearBlock(block);
    EXPECT_EQ(s.currentNote(), 5); // A4 on the alto
    EXPECT_TRUE(s.view().showName);

    s.EnterFollowMe();
    s.FollowMeCountdownDone();
    s.InputButtonsClick();
    const NoteIndex shown = s.currentNote();
    for (const auto& block : toneThenSilence(hzOfMidi(shown + 64)))
        EXPECT_TRUE(s.HearBlock(block).empty());
    EXPECT_EQ(s.currentNote(), shown);
    EXPECT_EQ(s.total(), 0);
}

// A piece of sound may hold several notes: each is judged in order, up to
// one whose update sounds the error note. The window drops what it hears
// then, so the rest is dropped too, a note begun in it as well.
TEST_F(SessionTest, APiecesNotesAreJudgedInOrderUpToASound)
{
    struct Case {
        bool soundOnError;
        std::vector<Feedback> inPiece;
        std::vector<Feedback> afterIt; // a silent block ends the note begun
    };
    const Case cases[] = {
        {false, {Feedback::Blink, Feedback::None}, {Feedback::Blink}},
        {true, {Feedback::ErrorSound}, {}},
    };
    const auto feedbackOf = [](const std::vector<SessionUpdate>& updates) {
        std::vector<Feedback> f;
        for (const SessionUpdate& u : updates)
            f.push_back(u.feedback);
        return f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundOnError);
        start("C");
        PracticeSettings& set = s.settings();
        set.autoNoiseFloor = set.toneCheck = set.judgeWhilePlaying = false; // notes end in silence
        set.soundOnError = c.soundOnError;
        s.InputButtonsClick();
        const NoteIndex asked = s.currentNote();
        // Wrong, right, and the same again begun: no longer the note asked.
        std::vector<std::int16_t> piece;
        for (double hz : {hzOfMidi(asked + 71 + (asked < 28 ? 1 : -1)), hzOfMidi(asked + 71), hzOfMidi(asked + 71)})
            for (const auto& block : toneThenSilence(hz))
                piece.insert(piece.end(), block.begin(), block.end());
        piece.resize(piece.size() - kBlockSamples);
        EXPECT_EQ(feedbackOf(s.HearBlock(piece)), c.inPiece);
        EXPECT_EQ(feedbackOf(s.HearBlock(std::vector<std::int16_t>(kBlockSamples, 0))), c.afterIt);
    }
}

TEST_F(SessionTest, PickaNoteShowsEachNoteOfAPiece)
{
    s.EnterPickaNote();
    s.InputButtonsClick();
    std::vector<std::int16_t> piece;
    for (NoteIndex note : {3, 9})
        for (const auto& block : toneThenSilence(hzOfMidi(note + 71)))
            piece.insert(piece.end(), block.begin(), block.end());
    std::vector<NoteIndex> shown;
    for (const SessionUpdate& u : s.HearBlock(piece))
        shown.push_back(u.view.staffNote);
    EXPECT_EQ(shown, (std::vector<NoteIndex>{3, 9}));
}

// The detector runs with the settings' listening switches: when the window
// is set up, when listening starts, and when they change while it listens.
TEST_F(SessionTest, TheDetectorRunsWithTheListeningSwitches)
{
    using Options = NoteDetector::Options;
    EXPECT_EQ(s.detectorOptions(), Options::all()); // the defaults: "Yes"

    struct Case {
        bool autoNoiseFloor;
        bool toneCheck;
        bool judgeWhilePlaying;
        bool followFastPlaying;
        Options expected;
    };
    const PracticeSettings odd = ReadINI(Profile::fromText(
        "[WAVE]\nAuto Noise Floor=yes\nTone Check=1\nJudge While Playing=Yes\nFollow Fast Playing=on\n"));
    const Case cases[] = {
        {false, false, false, false, Options{}}, // the plain detector
        {true, true, true, true, Options::all()},
        {false, true, false, false, {false, true, false, false}},
        {false, false, false, true, {false, false, false, true}},
        {odd.autoNoiseFloor, odd.toneCheck, odd.judgeWhilePlaying, odd.followFastPlaying, {false, false, true, false}}, // only "Yes" turns a step on
    };
    for (const Case& c : cases) {
        s.settings().autoNoiseFloor = c.autoNoiseFloor;
        s.settings().toneCheck = c.toneCheck;
        s.settings().judgeWhilePlaying = c.judgeWhilePlaying;
        s.settings().followFastPlaying = c.followFastPlaying;
        s.InitializeWindow();
        EXPECT_EQ(s.detectorOptions(), c.expected)
            << c.autoNoiseFloor << "/" << c.toneCheck << "/" << c.judgeWhilePlaying << "/" << c.followFastPlaying;
    }

    s.settings().autoNoiseFloor = s.settings().toneCheck = s.settings().judgeWhilePlaying = false;
    s.settings().followFastPlaying = false;
    s.InputButtonsClick();
    EXPECT_EQ(s.detectorOptions(), Options{});
    s.settings().toneCheck = true;
    s.settings().followFastPlaying = true;
    s.HearBlock(std::vector<std::int16_t>(kBlockSamples, 0));
    EXPECT_EQ(s.detectorOptions(), (Options{false, true, false, true}));
}

// ---- the pool ------------------------------------------------------------------------

TEST_F(SessionTest, ThePoolNeverAsksANoteTwiceInARow)
{
    s.settings().cActiveNotes.fill(false);
    s.settings().cActiveNotes[1] = true;
    s.settings().cActiveNotes[2] = true;
    s.InitializeWindow();
    s.EnterNoteDriller();
    NoteIndex previous = s.currentNote();
    for (int i = 0; i < 50; ++i) {
        answer(true);
        EXPECT_NE(s.currentNote(), previous);
        previous = s.currentNote();
    }
}

TEST_F(SessionTest, SpellingsFollowThePreferences)
{
    // Index 11 is A#/Bb on the soprano.
    s.settings().cActiveNotes.fill(false);
    s.settings().cActiveNotes[11] = true;
    s.settings().cActiveNotes[1] = true;
    for (const auto& [preference, spelling] :
         {std::pair{"B-Flat", Spelling::Table}, std::pair{"A-Sharp", Spelling::Other}}) {
        s.settings().abAccidental = preference;
        s.InitializeWindow();
        s.EnterNoteDriller();
        for (int i = 0; i < 6; ++i) {
            if (s.currentNote() == 11) {
                EXPECT_EQ(s.spelling(), spelling) << preference;
            }
            answer(true);
        }
    }
}

// ---- mends --------------------------------------------------------------------------

TEST_F(SessionTest, HeardNotesCountNothingWhileNoNoteIsAsked)
{
    for (const char* when : {"paused", "stopped"}) {
        SCOPED_TRACE(when);
        s.EnterNoteDriller();
        s.StartClick();
        s.StartCountdownDone();
        s.InputButtonsClick();
        answer(true);
        if (std::string(when) == "paused")
            s.PauseClick();
        else
            s.StopClick();
        ASSERT_EQ(s.currentNote(), 0);
        for (double hz : {hzOfMidi(71 + 5), hzOfMidi(71 + 12)})
            for (const auto& block : toneThenSilence(hz))
                for (const SessionUpdate& u : s.HearBlock(block))
                    EXPECT_EQ(u.feedback, Feedback::None);
        EXPECT_EQ(s.total(), 1);
        EXPECT_EQ(s.numInCorrect(), 0);
    }
}

TEST_F(SessionTest, StopWhilePausedLeavesThePauseOut)
{
    s.StartClick();
    s.StartCountdownDone();
    answer(true);
    answer(true);
    clock.seconds += 10;
    s.PauseClick();
    clock.seconds += 20;
    const SessionView v = s.StopClick();
    EXPECT_DOUBLE_EQ(s.elapsedTime(), 10.0);
    EXPECT_EQ(v.averageText, " 5 sec");
}

TEST_F(SessionTest, ClockTextRoundsBeforeSplittingMinutes)
{
    struct Row {
        double timeLeft;
        const char* text;
    };
    const Row rows[] = {
        {239.99, "4 min 0 sec"}, {239.5, "4 min 0 sec"}, {239.49, "3 min 59 sec"},
        {59.6, "1 min 0 sec"},   {119.5, "2 min 0 sec"}, {60.4, "1 min 0 sec"},
        {61.5, "1 min 2 sec"},   {0.4, "0 min 0 sec"},   {299.99, "5 min 0 sec"},
    };
    s.settings().drillTimer = 300;
    s.StartClick();
    s.StartCountdownDone();
    const double start = clock.seconds;
    for (const Row& r : rows) {
        clock.seconds = start + 300 - r.timeLeft;
        EXPECT_EQ(s.Timer2Tick().view.timeText, r.text) << r.timeLeft;
    }
}

TEST_F(SessionTest, TheAnswerStandsForTheAnswerDuration)
{
    for (const auto& [tenths, ms] : {std::pair{5, 500}, std::pair{10, 1000}, std::pair{100, 10000}}) {
        s.settings().answerDuration = static_cast<std::int16_t>(tenths);
        s.settings().answerType = AnswerType::Fingering;
        s.EnterFollowMe();
        s.FollowMeCountdownDone();
        const FollowMeAnswer a = s.FollowMeReveal();
        EXPECT_EQ(a.answerWaitMs, ms) << tenths;
        EXPECT_EQ(a.fingeringWaitMs, 1000);
    }
}

TEST_F(SessionTest, HeardNotesTakeThePreferredSpelling)
{
    struct Row {
        const char* name;
        AnswerButton picked; // the spelling left behind by a pick
        const char* cdPreference;
        int heardMidi;       // sounding; the soprano sounds an octave up
        Spelling spelling;
    };
    const Row rows[] = {
        {"C#4 after a letter pick", AnswerButton::C, "C-Sharp", 71 + 2, Spelling::Table},
        {"Db4 after a letter pick", AnswerButton::C, "D-Flat", 71 + 2, Spelling::Other},
        {"a natural after a flat pick", AnswerButton::DFlat, "C-Sharp", 71 + 3, Spelling::Unset},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        start("C");
        s.settings().cdAccidental = r.cdPreference;
        s.EnterPickaNote();
        s.AnswerClick(r.picked);
        s.InputButtonsClick();
        for (const auto& block : toneThenSilence(hzOfMidi(r.heardMidi)))
            s.HearBlock(block);
        const SessionView v = s.view();
        EXPECT_EQ(s.currentNote(), r.heardMidi - 71);
        EXPECT_EQ(v.staffSpelling, r.spelling);
        EXPECT_EQ(v.nameSpelling, r.spelling);
    }
    // "Either" settles on one spelling, so staff and name agree.
    start("C");
    s.settings().cdAccidental = "Either";
    s.EnterPickaNote();
    s.AnswerClick(AnswerButton::C);
    s.InputButtonsClick();
    for (const auto& block : toneThenSilence(hzOfMidi(71 + 2)))
        s.HearBlock(block);
    EXPECT_NE(s.view().staffSpelling, Spelling::Unset);
}

TEST_F(SessionTest, FollowMeTakesTheMicrophoneOff)
{
    s.InputButtonsClick();
    s.EnterFollowMe();
    EXPECT_EQ(s.inputSource(), InputSource::Buttons);
    EXPECT_FALSE(s.view().inputEnabled);
}
