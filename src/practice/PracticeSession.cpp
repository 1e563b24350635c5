/*
 * Turns the learner's clicks, keys and heard notes into view states and updates for the window.
 * The Enter methods and StartClick set the mode and the enabled controls in m_show. Answers go
 * from answerWith or JudgeHeardNote to Correct or Incorrect, which keep the score and review boxes
 * and draw the next note through BuildNotePools; record then attaches a history row in the two
 * drill modes. A timed drill runs StartClick, then StartCountdownDone, then Timer2Tick until
 * timeUp hands back the results. A current note of 0 means nothing is asked, and key, heard-note
 * and pause handling check for it.
 */
#include "PracticeSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "audio/MicrophoneSetup.h"
#include "common/Fingering.h"
#include "common/NumberFormat.h"
#include "audio/PitchStandard.h"
#include "practice/Clock.h"
#include "practice/Random.h"

namespace fm {

// m_show holds the pictures and texts, while mode and input are copied in at each call so the view
// reports the current m_mode and m_input.
SessionView PracticeSession::view() const
{
    SessionView v = m_show;
    v.mode = m_mode;
    v.input = m_input;
    return v;
}

// Wraps the current view with the feedback and the sound wish; the trailing optional parts stay
// empty for record, timeUp or HearBlock to fill.
SessionUpdate PracticeSession::update(Feedback feedback, bool playNote) const
{
    return SessionUpdate{view(), feedback, playNote, std::nullopt, std::nullopt, std::nullopt};
}

// For views that need no feedback and no sound, such as a heard note shown in Pick a Note.
SessionUpdate PracticeSession::asUpdate(SessionView view)
{
    return SessionUpdate{std::move(view), Feedback::None, false, std::nullopt, std::nullopt, std::nullopt};
}

// Pick a Note obeys its own sound setting; in every mode a sound is wanted only when at least one
// MIDI device is counted.
bool PracticeSession::noteSoundWanted() const
{
    if (m_mode == PracticeMode::PickaNote && !m_settings.pickaNoteSound)
        return false;
    return m_midiDeviceCount > 0;
}

void PracticeSession::ShowStaffNote()
{
    m_show.staffNote = m_currentNote;
    m_show.staffSpelling = m_spelling;
}

void PracticeSession::ShowNoteName(bool show)
{
    m_show.nameNote = m_currentNote;
    m_show.nameSpelling = m_spelling;
    m_show.showName = show;
}

void PracticeSession::ShowFingering(bool show)
{
    m_show.chartNote = m_currentNote;
    m_show.showFingering = show;
}

// The tables are indexed from 1 to kNoteCount, and slot 0, which stands for no note, takes the
// all-open fingering. The values come from the settings of whichever recorder key is chosen, C or
// F.
SessionView PracticeSession::InitializeWindow()
{
    const bool c = isKeyC(m_settings.recorderKey);
    const auto& fingering = c ? m_settings.cFingering : m_settings.fFingering;
    const auto& active = c ? m_settings.cActiveNotes : m_settings.fActiveNotes;
    m_currentFingering[0] = kAllOpenFingering;
    for (std::size_t i = 1; i <= kNoteCount; ++i) {
        m_currentFingering[i] = fingering[i];
        m_activeNotes[i] = active[i];
    }
    m_show.timeText = minutesSecondsPlainText(m_settings.drillTimer);
    m_show.clock = ClockPicture::Grayed;
    listenAsSet();
    return view();
}

// Runs at start-up, when the microphone is chosen, and at each HearBlock, so the detector follows
// the current settings.
void PracticeSession::listenAsSet()
{
    m_listener.setOptions(fm::detectorOptions(m_settings));
    m_listener.setPitchStandard(m_settings.pitchStandard);
    // A note judged while it sounds gets its pitch once it has settled.
    m_listener.setPitchOnlyReports(true);
}

void PracticeSession::UpdateValues()
{
    m_pool.UpdateValues(m_activeNotes);
}

// The draw takes the current note and spelling in and hands back the new ones. m_shownAt is
// stamped last, so a response time counts from the moment this note was drawn.
void PracticeSession::BuildNotePools()
{
    // Bound at each draw, so that the pool always reads this session's boxes.
    m_pool.setReviewWeights([this](const NoteTable<bool>& active) {
        return m_review.weights(recorderLetter(m_settings.recorderKey), active, m_wallClock());
    });
    NotePool::Draw draw{m_currentNote, m_spelling};
    m_pool.BuildNotePools(m_settings, m_activeNotes, m_random, draw);
    m_currentNote = draw.currentNote;
    m_spelling = draw.spelling;
    m_shownAt = m_clock.now();
}

// Only Note Driller and the timed drill write history; in the other modes u.recorded stays empty.
// shownAt is passed in because Correct has already drawn a new note and moved m_shownAt by the
// time this runs.
void PracticeSession::record(SessionUpdate& u, bool right, NoteIndex asked, int attempt, double shownAt, HistoryInput input,
                             std::optional<int> given, std::optional<int> cents)
{
    if (m_mode != PracticeMode::NoteDriller && m_mode != PracticeMode::TimedDrill)
        return;
    HistoryAnswer a;
    a.timeMs = m_wallClock();
    a.recorder = recorderLetter(m_settings.recorderKey);
    a.noteIndex = asked;
    a.midiNote = midiNote(m_settings.recorderKey, asked);
    switch (m_settings.viewMode) {
    case ViewMode::Notes: a.shown = HistoryShown::Notes; break;
    case ViewMode::Fingering: a.shown = HistoryShown::Fingering; break;
    case ViewMode::Both: a.shown = HistoryShown::Both; break;
    }
    a.mode = m_mode == PracticeMode::TimedDrill ? HistoryMode::TimedDrill : HistoryMode::NoteDriller;
    a.input = input;
    a.right = right;
    a.givenIndex = given;
    a.attempt = attempt;
    // Seconds from m_clock turned into milliseconds and clamped so they fit an int: shown at 12.5
    // s and answered at 14.0 s gives 1500.
    a.responseMs = static_cast<int>(std::lround(std::clamp((m_clock.now() - shownAt) * 1000.0, 0.0, 2.0e9)));
    a.cents = cents;
    // The median at the end of the drill reads these; at most 100,000 are kept.
    if (m_mode == PracticeMode::TimedDrill && m_drillResponsesMs.size() < 100'000)
        m_drillResponsesMs.push_back(a.responseMs);
    u.recorded = a;
}

void PracticeSession::recordReview(NoteIndex note, bool right)
{
    // m_wrongTries still counts the tries before this one.
    m_review.record(recorderLetter(m_settings.recorderKey), note, right, m_wrongTries + 1, m_wallClock());
}

// The wrong share is 100 minus the right one so the two add up: 2 right of 3 gives 66.67, rounded
// to 67, and 33 wrong. Halves round to even, so 1 of 8 shows 12% and 88%.
void PracticeSession::setScoreTexts(std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t total)
{
    const double percent = total > 0 ? roundHalfEven(numCorrect * 100.0 / total) : 0.0;
    m_show.rightText = plain(numCorrect) + " (" + plain(percent) + "%)";
    m_show.wrongText = plain(numInCorrect) + " (" + plain(100 - percent) + "%)";
    m_show.totalText = plain(total);
}

void PracticeSession::resetScore()
{
    m_show.rightText = "0 (0%)";
    m_show.wrongText = "0 (0%)";
    m_show.totalText = "0";
}

void PracticeSession::buttonsAsInput()
{
    m_input = InputSource::Buttons;
    m_show.inputEnabled = true;
}

void PracticeSession::setViewButtonsOn(bool on)
{
    m_show.viewButtonsEnabled = on;
}

// Follow Me and Pick a Note force a view of their own, so leaving one of them must not save that
// forced view over the learner's choice.
void PracticeSession::saveViewUnlessForced(PracticeMode previous)
{
    if (previous != PracticeMode::FollowMe && previous != PracticeMode::PickaNote)
        m_savedViewMode = m_settings.viewMode;
}

// From a forced mode the learner's saved view comes back. Counts, pause and pool are cleared, and
// a first note is drawn and shown with its fingering but not its name.
SessionView PracticeSession::EnterNoteDriller()
{
    const PracticeMode previous = m_mode;
    m_show.replayVisible = false;
    if (previous == PracticeMode::FollowMe || previous == PracticeMode::PickaNote)
        m_settings.viewMode = m_savedViewMode;
    m_mode = PracticeMode::NoteDriller;

    m_wrongTries = m_numCorrect = m_numInCorrect = m_total = 0;
    m_drill.clearPause();

    m_show.scoreLabelsEnabled = true;
    resetScore();
    m_show.timerLabelsEnabled = false;
    m_show.timeText = minutesSecondsText(m_settings.drillTimer);
    m_show.averageText = "0 sec";

    m_show.answerButtonsEnabled = true;
    m_show.setupEnabled = true;
    buttonsAsInput();

    m_show.startEnabled = true;
    m_show.resetEnabled = true;
    m_show.resumeCaption = false;
    m_show.pauseEnabled = false;
    m_show.stopEnabled = false;
    m_show.clock = ClockPicture::Grayed;
    setViewButtonsOn(true);
    m_show.followMeTickMs = 0;
    m_show.drillClockRunning = false;

    m_pool.empty();
    BuildNotePools();

    ShowNoteName(false);
    ShowStaffNote();
    ShowFingering(true);
    return view();
}

SessionView PracticeSession::EnterFollowMe()
{
    const PracticeMode previous = m_mode;
    m_mode = PracticeMode::FollowMe;
    saveViewUnlessForced(previous);
    // Played answers show the staff note only; the other answer types show notes and fingering
    // together.
    m_settings.viewMode = m_settings.answerType == AnswerType::Play ? ViewMode::Notes : ViewMode::Both;

    m_show.clock = ClockPicture::Grayed;
    m_show.drillClockRunning = false;
    setViewButtonsOn(false);

    m_show.startEnabled = m_show.pauseEnabled = m_show.stopEnabled = m_show.resetEnabled = false;
    m_show.setupEnabled = false;
    // The input buttons are disabled here, so the microphone goes off with
    // them rather than listening until another mode.
    m_input = InputSource::Buttons;
    m_show.inputEnabled = false;
    m_show.answerButtonsEnabled = false;
    m_show.scoreLabelsEnabled = false;
    m_show.timerLabelsEnabled = false;
    m_show.replayVisible = false;

    ShowNoteName(false);
    // The staff is blanked first; the note drawn below goes into m_currentNote but reaches the
    // staff only in FollowMeCountdownDone.
    m_currentNote = 0;
    ShowStaffNote();
    ShowFingering(false);

    // The first note is drawn now and shown after the countdown.
    m_pool.empty();
    BuildNotePools();
    return view();
}

SessionView PracticeSession::FollowMeCountdownDone()
{
    ShowNoteName(false);
    ShowStaffNote();
    // A period of zero or less leaves the tick off rather than spinning.
    m_show.followMeTickMs = std::max(0, m_settings.answerDelay * 100);
    return view();
}

SessionView PracticeSession::EnterPickaNote()
{
    const PracticeMode previous = m_mode;
    m_mode = PracticeMode::PickaNote;
    saveViewUnlessForced(previous);
    m_settings.viewMode = ViewMode::Both;

    // The Both button shows, disabled.
    setViewButtonsOn(false);
    m_show.clock = ClockPicture::Grayed;
    m_show.followMeTickMs = 0;
    m_show.drillClockRunning = false;

    m_show.scoreLabelsEnabled = false;
    m_show.timerLabelsEnabled = false;
    m_show.answerButtonsEnabled = true;
    m_show.setupEnabled = true;
    m_show.startEnabled = m_show.pauseEnabled = m_show.stopEnabled = m_show.resetEnabled = false;
    m_show.replayVisible = false;
    buttonsAsInput();

    ShowNoteName(false);
    m_currentNote = 0;
    ShowStaffNote();
    ShowFingering(true);
    return view();
}

SessionView PracticeSession::ReenterMode()
{
    // Any mode other than Pick a Note, the timed drill and Follow Me included, comes back as Note
    // Driller.
    return m_mode == PracticeMode::PickaNote ? EnterPickaNote() : EnterNoteDriller();
}

// A view the learner picks becomes the saved one that forced modes restore.
SessionView PracticeSession::ChangeViewMode(ViewMode next)
{
    m_settings.viewMode = next;
    ShowFingering(true);
    m_savedViewMode = m_settings.viewMode;
    ShowStaffNote();
    return view();
}

SessionUpdate PracticeSession::AnswerClick(AnswerButton button)
{
    return answerWith(button, HistoryInput::Button);
}

// A button can stand for several note indices, and buttonIndices gives them low to high for the
// recorder's key.
SessionUpdate PracticeSession::answerWith(AnswerButton button, HistoryInput input)
{
    // A key other than "C" or "F" names no index: the buttons do nothing.
    const auto indices = buttonIndices(m_settings.recorderKey, button);
    if (indices.empty())
        return update();

    if (m_mode == PracticeMode::PickaNote) {
        // Each press moves on to the button's next index, low to high, and
        // from the highest (or any other note) back to the lowest.
        NoteIndex next = indices.front();
        // With indices {5, 17}: showing 5 moves to 17; showing 17 or any other note goes back to
        // 5.
        for (std::size_t i = 0; i + 1 < indices.size(); ++i)
            if (m_currentNote == indices[i])
                next = indices[i + 1];
        if (m_midiDeviceCount > 0)
            m_show.replayVisible = true;
        ShowNote(next, buttonSpelling(button), true);
        return update(Feedback::None, noteSoundWanted());
    }

    // The note, the try number and the time shown are captured first, because Correct and
    // Incorrect change all three before record runs.
    const NoteIndex asked = m_currentNote;
    const int attempt = m_wrongTries + 1;
    const double shownAt = m_shownAt;
    // The button's index nearest the note asked: the one meant.
    const NoteIndex given = *std::min_element(indices.begin(), indices.end(), [&](NoteIndex a, NoteIndex b) {
        return std::abs(a - asked) < std::abs(b - asked);
    });
    // Right when any of the button's indices is the one asked.
    const bool right = std::find(indices.begin(), indices.end(), asked) != indices.end();
    SessionUpdate u = right ? Correct(m_currentNote, m_numCorrect, m_total)
                            : Incorrect(m_currentNote, m_numInCorrect, m_total);
    record(u, right, asked, attempt, shownAt, input, given, std::nullopt);
    return u;
}

// The same path as a click, recorded as a key press, after the checks below.
SessionUpdate PracticeSession::AnswerKey(AnswerButton button)
{
    // Follow Me reveals answers by itself.
    if (m_mode == PracticeMode::FollowMe)
        return update();
    // Keys reach the buttons even while they are disabled; with no note
    // asked they would only count misses against nothing.
    if (m_currentNote == 0 && m_mode != PracticeMode::PickaNote)
        return update();
    return answerWith(button, HistoryInput::Key);
}

// Clears the wrong tries, draws the next note and hides its name again. The counters are passed by
// reference and saturate at the int16 maximum rather than wrap.
SessionUpdate PracticeSession::Correct(NoteIndex Note, std::int16_t& NumCorrect, std::int16_t& Total)
{
    recordReview(Note, true);
    NumCorrect = saturatingAdd16(NumCorrect, 1);
    Total = saturatingAdd16(Total, 1);
    setScoreTexts(NumCorrect, m_numInCorrect, Total);
    m_wrongTries = 0;
    BuildNotePools();
    ShowNoteName(false);
    ShowStaffNote();
    ShowFingering(true);
    return update();
}

SessionUpdate PracticeSession::Incorrect(NoteIndex Note, std::int16_t& NumInCorrect, std::int16_t& Total)
{
    recordReview(Note, false);
    // A note counts once per presentation for automatic weighting.
    if (m_wrongTries == 0)
        m_pool.addMiss(Note);
    m_wrongTries = saturatingAdd16(m_wrongTries, 1);
    // Only the third wrong try reveals the name; later tries count 4, 5 and on, and the name stays
    // until Correct hides it.
    if (m_wrongTries == 3)
        ShowNoteName(true);
    NumInCorrect = saturatingAdd16(NumInCorrect, 1);
    Total = saturatingAdd16(Total, 1);
    setScoreTexts(m_numCorrect, NumInCorrect, Total);

    // Sound on with a MIDI device plays the error sound; sound on without one beeps; sound off
    // blinks.
    Feedback feedback = Feedback::ErrorSound;
    if (m_midiDeviceCount == 0 && m_settings.soundOnError)
        feedback = Feedback::Beep;
    else if (!m_settings.soundOnError)
        feedback = Feedback::Blink;
    return update(feedback);
}

// The name is shown for every answer type, and the fingering for Fingering and Both. The note is
// played only for Play and Both, and only when a sound is wanted.
FollowMeAnswer PracticeSession::FollowMeReveal()
{
    FollowMeAnswer a;
    ShowNoteName(true);
    const AnswerType type = m_settings.answerType;
    if (type == AnswerType::Fingering || type == AnswerType::Both)
        ShowFingering(true);
    if (type == AnswerType::Fingering)
        a.fingeringWaitMs = 1000;
    a.playNote = (type == AnswerType::Play || type == AnswerType::Both) && noteSoundWanted();
    // The revealed answer stands for the answer duration, in tenths.
    a.answerWaitMs = std::max(0, m_settings.answerDuration * 100);
    a.view = view();
    return a;
}

// Hides the name and fingering and draws the next note onto the staff for the learner to play.
SessionView PracticeSession::FollowMeAdvance()
{
    ShowNoteName(false);
    BuildNotePools();
    ShowStaffNote();
    ShowNoteName(false);
    ShowFingering(false);
    return view();
}

// Resets the score and the collected response times and pitches. Every control, Exit included,
// stays off and no note is asked until the countdown ends.
SessionView PracticeSession::StartClick()
{
    m_mode = PracticeMode::TimedDrill;
    resetScore();
    m_show.timerLabelsEnabled = true;
    m_show.timeText = minutesSecondsText(m_settings.drillTimer);
    m_show.averageText = "0 sec";
    m_numCorrect = m_numInCorrect = m_total = 0;
    m_wrongTries = 0;
    m_drillResponsesMs.clear();
    m_drillPitches.clear();
    ShowNoteName(false);
    m_show.clock = ClockPicture::Running;
    setViewButtonsOn(false);
    m_show.setupEnabled = m_show.resetEnabled = m_show.startEnabled = false;
    m_show.pauseEnabled = m_show.stopEnabled = m_show.exitEnabled = false;
    m_show.answerButtonsEnabled = false;
    m_show.inputEnabled = false;
    m_currentNote = 0;
    ShowStaffNote();
    ShowFingering(true);
    return view();
}

// The drill clock starts here, not at StartClick, so the countdown takes no time from the drill.
SessionView PracticeSession::StartCountdownDone()
{
    m_show.exitEnabled = m_show.pauseEnabled = m_show.stopEnabled = true;
    m_show.drillClockRunning = true;
    m_drill.start();
    m_pool.empty();
    BuildNotePools();
    ShowStaffNote();
    ShowFingering(true);
    m_show.answerButtonsEnabled = true;
    m_show.inputEnabled = true;
    return view();
}

// Ignored unless a drill runs. Pausing sets the current note to 0, so keys and heard notes are
// ignored until Resume, which draws a fresh note rather than showing the hidden one again.
SessionUpdate PracticeSession::PauseClick()
{
    if (!m_drill.running())
        return update();
    if (!m_drill.paused()) {
        m_currentNote = 0;
        ShowStaffNote();
        ShowFingering(true);
        m_drill.pause();
        m_show.resumeCaption = true;
        m_show.clock = ClockPicture::Sleeping;
        m_show.drillClockRunning = false;
        m_show.answerButtonsEnabled = false;
        return update();
    }
    // The time spent paused does not count.
    m_drill.resume();
    m_show.resumeCaption = false;
    m_show.clock = ClockPicture::Running;
    m_show.drillClockRunning = true;
    // One tick at once refreshes the time left.
    if (!tickClock())
        return timeUp();
    m_show.answerButtonsEnabled = true;
    m_wrongTries = 0;
    ShowNoteName(false);
    BuildNotePools();
    ShowStaffNote();
    ShowFingering(true);
    return update();
}

// The average uses "*****" as its fallback text; timeUp writes it again with "-".
SessionView PracticeSession::StopClick()
{
    // Stopped while paused: the pause does not count, as on Resume.
    m_drill.stop();
    m_show.resumeCaption = false;
    m_show.drillClockRunning = false;
    m_show.startEnabled = m_show.pauseEnabled = m_show.stopEnabled = false;
    m_show.resetEnabled = true;
    m_show.averageText = averageResponseText(m_drill.elapsed(), m_numCorrect, "*****");
    m_currentNote = 0;
    ShowFingering(true);
    ShowStaffNote();
    m_show.answerButtonsEnabled = false;
    m_show.clock = ClockPicture::Grayed;
    return view();
}

// An absent time left is treated as the end of the drill, and the caller then runs timeUp.
bool PracticeSession::tickClock()
{
    const std::optional<double> timeLeft = m_drill.timeLeft(m_settings.drillTimer);
    if (!timeLeft)
        return false;
    m_show.timeText = minutesSecondsText(*timeLeft);
    return true;
}

// The results carry the counts, the timer setting, the median response time and a summary of the
// pitches kept.
SessionUpdate PracticeSession::timeUp()
{
    StopClick();
    m_show.averageText = averageResponseText(m_drill.elapsed(), m_numCorrect, "-");
    SessionUpdate u = update();
    u.results = DrillResults{m_numCorrect, m_numInCorrect, m_settings.drillTimer, m_total,
                             medianMs(m_drillResponsesMs), summarizePitches(m_drillPitches)};
    return u;
}

SessionUpdate PracticeSession::Timer2Tick()
{
    if (tickClock())
        return update();
    return timeUp();
}

// Switches to the microphone and turns the answer buttons off; the listener is reset after it is
// set up, so nothing heard before the switch is judged.
SessionView PracticeSession::InputButtonsClick()
{
    m_input = InputSource::Microphone;
    m_show.answerButtonsEnabled = false;
    listenAsSet();
    m_listener.reset();
    return view();
}

SessionView PracticeSession::InputMicClick()
{
    m_input = InputSource::Buttons;
    m_show.answerButtonsEnabled = true;
    return view();
}

// m_heard is reused from block to block and cleared each time. A pitch-only report completes the
// note waiting in m_awaitingPitch, marked late; any other note drops that wait first.
std::vector<SessionUpdate> PracticeSession::HearBlock(std::span<const std::int16_t> samples)
{
    std::vector<SessionUpdate> updates;
    if (m_input != InputSource::Microphone)
        return updates;
    // The settings may have changed since listening started.
    listenAsSet();
    m_heard.clear();
    m_listener.hear(samples, detectorThresholds(m_settings), m_heard);
    for (const ListenedNote& note : m_heard) {
        if (note.pitchOnly) {
            // The pitch of a note judged while it sounded, now it has settled.
            if (m_awaitingPitch && note.steadyHz) {
                SessionUpdate u = update();
                u.intonation = *m_awaitingPitch;
                u.intonation->cents = centsOffNearest(*note.steadyHz, m_settings.pitchStandard);
                u.intonation->late = true;
                keepPitch(*u.intonation);
                updates.push_back(u);
            }
            m_awaitingPitch.reset();
            continue;
        }
        m_awaitingPitch.reset();
        // Follow Me adds no update, so the heard index is set only on an update this note
        // produced.
        const std::size_t judged = updates.size();
        switch (m_mode) {
        case PracticeMode::NoteDriller:
        case PracticeMode::TimedDrill: updates.push_back(JudgeHeardNote(note)); break;
        case PracticeMode::PickaNote: updates.push_back(asUpdate(ShowHeardNote(note.position))); break;
        case PracticeMode::FollowMe: break; // heard notes are dropped
        }
        if (updates.size() > judged)
            updates.back().heard = heardNoteIndex(note.position);
        // After an update that makes a sound, the listener is reset and the rest of this block is
        // dropped.
        if (!updates.empty() && sounds(updates.back())) {
            m_listener.reset();
            m_awaitingPitch.reset();
            break;
        }
    }
    return updates;
}

// Empty for a note outside the recorder's range.
std::optional<NoteIndex> PracticeSession::heardNoteIndex(double position) const
{
    return noteIndexAt(position, m_settings.recorderKey, m_settings.pitchStandard);
}

// Pitches are kept only with cents, in a running timed drill, and at most 100,000 of them.
void PracticeSession::keepPitch(const Intonation& intonation)
{
    if (!intonation.cents || m_mode != PracticeMode::TimedDrill || !m_drill.running())
        return;
    if (m_drillPitches.size() < 100'000)
        m_drillPitches.push_back({intonation.note, writtenNote(m_settings.recorderKey, intonation.note), *intonation.cents});
}

// True for the error sound, or for a Pick a Note update that plays the note.
bool PracticeSession::sounds(const SessionUpdate& u)
{
    return u.feedback == Feedback::ErrorSound || (u.playNote && u.view.mode == PracticeMode::PickaNote);
}

// A heard note in no band is ignored. One in a band but outside the recorder's range counts as
// wrong, with no given note, slip or intonation.
SessionUpdate PracticeSession::JudgeHeardNote(const ListenedNote& note)
{
    // A paused or stopped drill asks nothing; the room keeps sounding.
    if (m_currentNote == 0)
        return update();
    // A note outside every band is no answer; one outside the recorder's
    // range is a wrong one.
    const auto band = pitchBand(kHzPerIndex * note.position, m_settings.pitchStandard);
    if (!band)
        return update();
    const auto heard = noteIndexOfBand(*band, m_settings.recorderKey);
    const NoteIndex asked = m_currentNote;
    const int attempt = m_wrongTries + 1;
    const double shownAt = m_shownAt;
    const bool right = heard && *heard == asked;
    std::optional<double> cents;
    if (note.steadyHz)
        cents = centsOffNearest(*note.steadyHz, m_settings.pitchStandard);
    SessionUpdate u = right ? Correct(m_currentNote, m_numCorrect, m_total)
                            : Incorrect(m_currentNote, m_numInCorrect, m_total);
    record(u, right, asked, attempt, shownAt, HistoryInput::Microphone,
           heard ? std::optional<int>(*heard) : std::nullopt,
           cents ? std::optional<int>(static_cast<int>(std::lround(*cents))) : std::nullopt);
    if (!heard)
        return u;
    if (!right)
        u.slip = diagnoseSlip(asked, *heard, m_currentFingering);
    // Takes the recorded answer's time when there is a row, so the intonation and the row carry
    // the same instant.
    Intonation intonation{*heard, cents, u.recorded ? u.recorded->timeMs : m_wallClock(), false};
    u.intonation = intonation;
    keepPitch(intonation);
    // Judged while it sounded: its pitch comes once it has settled.
    if (!cents && m_listener.options().judgeWhilePlaying)
        m_awaitingPitch = intonation;
    return u;
}

// Picking a note by playing it shows the note, its fingering and its name, like pressing its
// button.
SessionView PracticeSession::ShowHeardNote(double position)
{
    // A note outside the recorder's range leaves the note shown as it was.
    const auto heard = heardNoteIndex(position);
    if (!heard)
        return ShowNote(m_currentNote, m_spelling, true);
    // Spelled as the preferences say, so the staff and the name agree
    // whatever was picked before; "Either" settles it as a drill does.
    Spelling spelling = Spelling::Unset;
    if (const auto pair = pairOf(m_settings.recorderKey, *heard)) {
        spelling = spellingForPreference(*pair, m_settings.preference(*pair));
        if (spelling == Spelling::Unset)
            spelling = static_cast<int>(integerPart(m_random.next() * 100)) + 1 > 50 ? Spelling::Other : Spelling::Table;
    }
    return ShowNote(*heard, spelling, true);
}

// The note is clamped to 0..kNoteCount, the range the fingering and note tables hold.
SessionView PracticeSession::ShowNote(NoteIndex note, Spelling spelling, bool showName)
{
    m_currentNote = std::clamp<NoteIndex>(note, 0, kNoteCount);
    m_spelling = spelling;
    ShowStaffNote();
    ShowFingering(true);
    ShowNoteName(showName);
    return view();
}

} // namespace fm
