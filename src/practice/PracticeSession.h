#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "audio/NoteDetector.h"
#include "audio/NoteListener.h"
#include "common/NoteCatalogue.h"
#include "practice/DrillClock.h"
#include "practice/DrillFigures.h"
#include "practice/FingerSlip.h"
#include "practice/NotePool.h"
#include "practice/ReviewBoxes.h"
#include "practice/PracticeHistory.h"
#include "settings/PracticeSettings.h"

namespace fm {

class Clock;
class Random;

// The pieces the practice window asks the microphone for while the detector
// follows fast playing: 23.2 ms, so a note named from its first 40-50 ms is
// judged at most that much later. Pieces of 512 samples judged a note 8 ms
// sooner (median of 30) but woke the program twice as often, for 1.4 times
// the CPU time of listening in blocks (bench/listen-cpu.sh). The block detector analyses whole
// blocks only, so it listens in blocks.
inline constexpr int kFastPlayingPieceSamples = 1024;

// The piece size to listen in with those detector options.
constexpr int listeningPieceSamples(const NoteDetector::Options& options)
{
    return options.followFastPlaying ? kFastPlayingPieceSamples : kBlockSamples;
}

enum class PracticeMode : std::int16_t { NoteDriller = 0, TimedDrill = 1, PickaNote = 2, FollowMe = 3 };
enum class InputSource : std::int16_t { Buttons = 0, Microphone = 1 };
enum class ClockPicture { Grayed, Running, Sleeping };

// What a wrong answer does besides counting: the window performs it.
enum class Feedback { None, Beep, Blink, ErrorSound };

// Everything the practice window shows, as it stands after a transition.
struct SessionView {
    PracticeMode mode = PracticeMode::NoteDriller;

    // Staff, note name and chart, each as last drawn: the note it was drawn
    // for (0: none) and its spelling. The name and the chart show only when
    // their flag is set; the chart of note 0 is the idle chart.
    NoteIndex staffNote = 0;
    Spelling staffSpelling = Spelling::Unset;
    NoteIndex nameNote = 0;
    Spelling nameSpelling = Spelling::Unset;
    bool showName = false;
    NoteIndex chartNote = 0;
    bool showFingering = false;

    // Score (right, wrong, total) and the drill's two figures.
    std::string rightText, wrongText, totalText;
    std::string timeText;    // time left, or the drill's length
    std::string averageText; // average response
    bool scoreLabelsEnabled = true;
    bool timerLabelsEnabled = false;

    bool answerButtonsEnabled = true;
    bool setupEnabled = true;
    bool exitEnabled = true;
    bool startEnabled = true;
    bool pauseEnabled = false;
    bool stopEnabled = false;
    bool resetEnabled = true;
    bool resumeCaption = false; // the Pause button reads "Resume"
    bool inputEnabled = true;   // both input buttons
    InputSource input = InputSource::Buttons;
    bool viewButtonsEnabled = true;
    bool replayVisible = false;
    ClockPicture clock = ClockPicture::Grayed;

    // Timers the window runs: the Follow Me tick (0: off) and the drill clock.
    int followMeTickMs = 0;
    bool drillClockRunning = false;
};

// A transition's outcome: the view, and what the window does next.
// How far a played answer was from pitch: shown for a while after the
// answer, kept with it in the history and counted in a drill's results.
struct Intonation {
    NoteIndex note = 0;           // the note played
    std::optional<double> cents;  // from the note named; none when too short or unsteady to tell
    std::int64_t answerTimeMs = 0; // the answer's HistoryAnswer::timeMs
    bool late = false;             // after the answer's own update: its note settled since
};

struct SessionUpdate {
    SessionView view;
    Feedback feedback = Feedback::None;
    bool playNote = false;                 // PlayNoteSound
    std::optional<DrillResults> results;   // time up: show them, then enter Note Driller
    std::optional<NoteIndex> heard;        // the note the microphone heard, if in the recorder's range
    // A judged answer, for the history; its sessionId is left for the window.
    std::optional<HistoryAnswer> recorded;
    // A played answer's pitch, with the answer or after it.
    std::optional<Intonation> intonation;
    // A wrong played answer explained by the finger that may have slipped.
    std::optional<FingerSlip> slip;
};

// The Follow Me answer: shown first, then the waits and the sound.
struct FollowMeAnswer {
    SessionView view;
    int fingeringWaitMs = 0; // the chart stands alone this long
    bool playNote = false;
    int answerWaitMs = 0;
};

// The run-time state of practice and the procedures that change it: mode
// entries, answering and scoring, the timed drill, heard notes and the pool.
// No widget, no wait: every transition returns what to show and leaves the
// showing, sounding and waiting to the window. All calls come from the
// user-interface thread and return at once.
class PracticeSession {
public:
    PracticeSession(Random& random, Clock& clock) : m_random(random), m_clock(clock), m_drill(clock) {}

    PracticeSettings& settings() { return m_settings; }
    const PracticeSettings& settings() const { return m_settings; }
    void setMidiDeviceCount(int count) { m_midiDeviceCount = count; }
    int midiDeviceCount() const { return m_midiDeviceCount; }

    // After the settings are known, and again after Setup: the key's tables
    // and the drill length as first shown.
    SessionView InitializeWindow();
    void UpdateValues();

    SessionView EnterNoteDriller();
    // Follow Me and Start each show the countdown between their two halves.
    SessionView EnterFollowMe();
    SessionView FollowMeCountdownDone();
    SessionView EnterPickaNote();
    // Setup returns into Pick-a-Note or Note Driller.
    SessionView ReenterMode();
    SessionView ChangeViewMode(ViewMode next);

    // An answer button, or a key that names one. A key with no note asked
    // (a paused or stopped drill) does nothing outside Pick-a-Note.
    SessionUpdate AnswerClick(AnswerButton button);
    SessionUpdate AnswerKey(AnswerButton button);
    SessionUpdate Correct(NoteIndex Note, std::int16_t& NumCorrect, std::int16_t& Total);
    SessionUpdate Incorrect(NoteIndex Note, std::int16_t& NumInCorrect, std::int16_t& Total);

    // The Follow Me tick in two steps: the answer, then the next note.
    FollowMeAnswer FollowMeReveal();
    SessionView FollowMeAdvance();

    SessionView StartClick();
    SessionView StartCountdownDone();
    SessionUpdate PauseClick();
    SessionView StopClick();
    SessionUpdate Timer2Tick();

    // Listening. The window opens and closes the microphone.
    SessionView InputButtonsClick();
    SessionView InputMicClick();
    // Samples in a piece of any length; each note heard in them is judged,
    // or shown in Pick-a-Note, in order (none in Follow Me, nor while the
    // buttons are the input). After a note whose update sounds a note the
    // rest of the piece is dropped: the window throws away what it hears
    // while it sounds, and what follows is no answer to the new question.
    std::vector<SessionUpdate> HearBlock(std::span<const std::int16_t> samples);
    // Forgets a note heard in part, so that the end of the program's own
    // sound does not join the learner's next note.
    void DropHeard() { m_listener.reset(); }
    // The steps for real rooms the detector runs with: the settings'
    // listening switches, taken again whenever they may have changed.
    NoteDetector::Options detectorOptions() const { return m_listener.options(); }
    SessionUpdate JudgeHeardNote(const ListenedNote& note);
    SessionUpdate JudgeHeardNote(double position) { return JudgeHeardNote(ListenedNote{position}); }
    SessionView ShowHeardNote(double position);
    // The note named at a position, against the pitch standard set.
    std::optional<NoteIndex> heardNoteIndex(double position) const;

    // Shows a note as Pick-a-Note does; the picture gallery uses it too.
    SessionView ShowNote(NoteIndex note, Spelling spelling, bool showName);

    SessionView view() const;

    PracticeMode practiceMode() const { return m_mode; }
    NoteIndex currentNote() const { return m_currentNote; }
    Spelling spelling() const { return m_spelling; }
    ViewMode savedViewMode() const { return m_savedViewMode; }
    const NoteTable<std::string>& currentFingering() const { return m_currentFingering; }
    const NotePool& pool() const { return m_pool; }
    // The review boxes the judged answers go into; the program loads them
    // from the history. `wallClock` gives the time of an answer, in ms
    // since the Unix epoch.
    ReviewBoxes& review() { return m_review; }
    const ReviewBoxes& review() const { return m_review; }
    void setWallClock(std::function<std::int64_t()> wallClock) { m_wallClock = std::move(wallClock); }
    InputSource inputSource() const { return m_input; }
    std::int16_t numCorrect() const { return m_numCorrect; }
    std::int16_t numInCorrect() const { return m_numInCorrect; }
    std::int16_t total() const { return m_total; }
    std::int16_t wrongTries() const { return m_wrongTries; }
    bool paused() const { return m_drill.paused(); }
    bool drillRunning() const { return m_drill.running(); }
    double elapsedTime() const { return m_drill.elapsed(); }

private:
    void BuildNotePools();
    void recordReview(NoteIndex note, bool right);
    SessionUpdate answerWith(AnswerButton button, HistoryInput input);
    // Adds the record of an answer to `asked`, judged by Correct or Incorrect
    // into `u`; the response time counts from when that note was shown, for
    // every try at it.
    void record(SessionUpdate& u, bool right, NoteIndex asked, int attempt, double shownAt, HistoryInput input,
                std::optional<int> given, std::optional<int> cents);
    void listenAsSet();
    // Counts a played answer's pitch in the drill's results.
    void keepPitch(const Intonation& intonation);
    // The three drawing steps, recorded for the window.
    void ShowStaffNote();
    void ShowNoteName(bool show);
    void ShowFingering(bool show);
    void resetScore();
    void buttonsAsInput();
    void saveViewUnlessForced(PracticeMode previous);
    void setViewButtonsOn(bool on);
    SessionUpdate update(Feedback feedback = Feedback::None, bool playNote = false) const;
    static SessionUpdate asUpdate(SessionView view);
    // Whether the window sounds a note for this update: the error note, or
    // the note picked in Pick-a-Note.
    static bool sounds(const SessionUpdate& u);
    // PlayNoteSound's rule: silent without a device, and in Pick-a-Note
    // when its sound is off.
    bool noteSoundWanted() const;
    SessionUpdate timeUp();
    void setScoreTexts(std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t total);
    // Drill time left: the clock text, or time up.
    bool tickClock();

    Random& m_random;
    Clock& m_clock;
    double m_shownAt = 0; // when the current note was drawn, on m_clock
    // The response times of the drill's answers, right and wrong, any try.
    std::vector<int> m_drillResponsesMs;
    // The pitch of the drill's played answers, by the note played.
    std::vector<PlayedPitch> m_drillPitches;
    // The played answer whose pitch may still come (judged while it sounded).
    std::optional<Intonation> m_awaitingPitch;
    PracticeSettings m_settings;
    int m_midiDeviceCount = 0;

    PracticeMode m_mode = PracticeMode::NoteDriller;
    NoteIndex m_currentNote = 0;
    Spelling m_spelling = Spelling::Unset;
    ViewMode m_savedViewMode = ViewMode::Both;
    NoteTable<bool> m_activeNotes{};
    NoteTable<std::string> m_currentFingering{};
    NotePool m_pool;
    ReviewBoxes m_review;
    std::function<std::int64_t()> m_wallClock = wallClockMs;
    NoteListener m_listener;
    std::vector<ListenedNote> m_heard; // a piece's notes, kept to spare allocations
    InputSource m_input = InputSource::Buttons;

    // What the window shows beyond the note (see SessionView).
    SessionView m_show;

    std::int16_t m_numCorrect = 0;
    std::int16_t m_numInCorrect = 0;
    std::int16_t m_total = 0;
    std::int16_t m_wrongTries = 0;

    DrillClock m_drill;
};

} // namespace fm
