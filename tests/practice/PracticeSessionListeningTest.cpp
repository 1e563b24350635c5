// The practice session hearing notes, drawing from its pool, and the
// faults mended in it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "practice/SessionFixture.h"
#include "settings/SettingsFile.h"

using namespace fm;
using fm::test::SessionTest;
using fm::test::hzOfMidi;
using fm::test::toneThenSilence;

// ---- listening ------------------------------------------------------------------------

TEST_F(SessionTest, HeardNotesAreJudgedOnceTheyEnd)
{
    EXPECT_TRUE(s.HearBlock(toneThenSilence(440)[0]).empty()); // the buttons are the input
    // The first input click switches to the microphone and disables the answer buttons;
    // InputMicClick at the end switches back.
    s.InputButtonsClick();
    EXPECT_EQ(s.inputSource(), InputSource::Microphone);
    EXPECT_FALSE(s.view().answerButtonsEnabled);

    // The answer's update; a later one brings only the note's settled pitch.
    int settled = 0;
    // Feeds a tone and then silence, block by block. Late intonation updates, which carry only the
    // settled pitch, are counted apart; the last other update, the one that judged the note, is
    // returned, or nullopt if there was none.
    auto play = [&](double hz) {
        std::optional<SessionUpdate> last;
        for (const auto& block : toneThenSilence(hz))
            for (const SessionUpdate& u : s.HearBlock(block)) {
                if (u.intonation && u.intonation->late)
                    ++settled;
                else
                    last = u;
            }
        return last;
    };
    const NoteIndex asked = s.currentNote();
    auto right = play(hzOfMidi(asked + 71)); // the soprano sounds an octave up
    ASSERT_TRUE(right);
    // One right answer out of one reads " 1 ( 100%)", and a new note is asked.
    EXPECT_EQ(right->view.rightText, " 1 ( 100%)");
    EXPECT_NE(s.currentNote(), asked);

    const NoteIndex next = s.currentNote();
    // One semitone off the asked note: up when next is below 28, down otherwise.
    auto wrong = play(hzOfMidi(next + 71 + (next < 28 ? 1 : -1)));
    ASSERT_TRUE(wrong);
    // One wrong out of two reads 50%. The note stays for another try, and the wrong answer blinks.
    EXPECT_EQ(wrong->view.wrongText, " 1 ( 50%)");
    EXPECT_EQ(wrong->feedback, Feedback::Blink);
    EXPECT_EQ(s.currentNote(), next);

    play(hzOfMidi(40)); // far below both recorders: nothing scored
    // The out-of-range tone scores nothing, so the total stays at the two judged notes.
    // Settled-pitch updates number at most one per judged note.
    EXPECT_EQ(s.total(), 2);
    EXPECT_LE(settled, 2);

    s.InputMicClick();
    EXPECT_EQ(s.inputSource(), InputSource::Buttons);
    EXPECT_TRUE(s.view().answerButtonsEnabled);
}

TEST_F(SessionTest, HeardNotesInPickaNoteAndFollowMe)
{
    // In Pick a Note, a heard note becomes the current note and its name is shown; 440 Hz is index
    // 5 on the alto.
    start("F");
    s.EnterPickaNote();
    s.InputButtonsClick();
    for (const auto& block : toneThenSilence(440.0))
        s.HearBlock(block);
    EXPECT_EQ(s.currentNote(), 5); // A4 on the alto
    EXPECT_TRUE(s.view().showName);

    s.EnterFollowMe();
    // In Follow Me, even after the input click, heard notes give no updates, keep the shown note
    // and score nothing.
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
    // Without the error sound: the wrong note blinks, the right one gives None, and the third note
    // blinks once the silent block ends it, since it is no longer the note asked. With the error
    // sound, the first note's sound drops the rest of the piece and the note begun in it, so
    // nothing follows.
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
        // Trimming the last block cuts the third tone's trailing silence, so that note is still
        // sounding when the piece ends and only ends in the next, silent block.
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
    // Both notes of one piece are heard in a single HearBlock call, and each gets its own update
    // in order.
    for (const SessionUpdate& u : s.HearBlock(piece))
        shown.push_back(u.view.staffNote);
    EXPECT_EQ(shown, (std::vector<NoteIndex>{3, 9}));
}

// The detector runs with the settings' listening switches: when the window
// is set up, when listening starts, and when they change while it listens.
TEST_F(SessionTest, TheDetectorRunsWithTheListeningSwitches)
{
    using Options = NoteDetector::Options;
    // With default settings every detector step is on.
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
        // InitializeWindow reads the switches again on each pass.
        s.InitializeWindow();
        EXPECT_EQ(s.detectorOptions(), c.expected)
            << c.autoNoiseFloor << "/" << c.toneCheck << "/" << c.judgeWhilePlaying << "/" << c.followFastPlaying;
    }

    s.settings().autoNoiseFloor = s.settings().toneCheck = s.settings().judgeWhilePlaying = false;
    s.settings().followFastPlaying = false;
    // Starting to listen takes the switches as they are then. Changes made while listening take
    // effect at the next HearBlock, even a silent one.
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
    // With only notes 1 and 2 in the pool, never repeating means strict alternation over all 50
    // answers.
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
        // Pausing or stopping leaves no asked note, shown as 0.
        ASSERT_EQ(s.currentNote(), 0);
        for (double hz : {hzOfMidi(71 + 5), hzOfMidi(71 + 12)})
            for (const auto& block : toneThenSilence(hz))
                for (const SessionUpdate& u : s.HearBlock(block))
                    EXPECT_EQ(u.feedback, Feedback::None);
        // Heard tones give no feedback and leave the count at the one answer given before the
        // pause or stop, with none incorrect.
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
    // The 20 paused seconds are not counted, so 10 s over 2 answers averages " 5 sec".
    EXPECT_EQ(v.averageText, " 5 sec");
}

TEST_F(SessionTest, ClockTextRoundsBeforeSplittingMinutes)
{
    struct Row {
        double timeLeft;
        const char* text;
    };
    // Seconds are rounded before being split into minutes: 59.6 rounds to 60 and shows "1 min 0
    // sec", never "0 min 60 sec". Halves round up, so 239.5 gives 4 min and 61.5 gives "1 min 2
    // sec".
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
        // Sets the clock so that r.timeLeft of the 300 s drill remains.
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
        // answerDuration is in tenths of a second, so 5 gives 500 ms. The fingering wait stays
        // 1000 ms at every duration.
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
    // After a letter pick, a heard C#/Db takes the cdAccidental preference. After a flat pick, the
    // heard natural has no accidental, so its spelling is Unset.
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
        // The staff and the name must show the same spelling.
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
    // Entering Follow Me turns microphone input back to buttons and disables the input control.
    EXPECT_EQ(s.inputSource(), InputSource::Buttons);
    EXPECT_FALSE(s.view().inputEnabled);
}
