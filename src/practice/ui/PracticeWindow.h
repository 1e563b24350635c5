#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "practice/NotePlayer.h"
#include "practice/PracticeSession.h"
#include "practice/StepRunner.h"
#include "practice/ui/AnswerFeedback.h"
#include "practice/ui/MicrophoneAnswers.h"
#include "practice/ui/NoteDisplay.h"
#include "practice/ui/PracticeReadouts.h"
#include "practice/ui/PracticeServices.h"
#include "practice/ui/PracticeWindowDesign.h"
#include "practice/ui/ProgressWindow.h"

namespace fm {

// Sources that each answer "not available": the practice window's own until
// the program hands it the history's.
ProgressSources unavailableProgressSources();

// The practice window: Form1 (vertical design) or Form8 (horizontal), one
// class for both. The session holds the settings and the state of practice;
// the window turns clicks, keys, ticks and heard sound into session calls
// and draws what they return. Its parts sound the notes, give a wrong
// answer's feedback and listen to the microphone.
class PracticeWindow : public QWidget {
    Q_OBJECT
public:
    PracticeWindow(WindowLayout layout, PracticeServices services, QWidget* parent = nullptr);

    // The window's load: counts MIDI devices, takes the stored settings (or
    // those handed over), places itself, initialises and enters Note Driller.
    void Load();
    void Load(const PracticeSettings& settings);

    // Saves the settings the window writes; a failed save is told.
    void WriteINI();
    void InitializeWindow();
    void EnterNoteDriller();
    void EnterFollowMe();
    void EnterPickaNote();
    void SetupClick();
    void ExitClick();
    void Label11DoubleClick();

    // Discarded for the window of the other layout: the timers stop, the
    // microphone closes and its blocks no longer reach this window, so the
    // window does no further work before it is deleted.
    void Unload();
    bool isUnloaded() const { return m_unloaded; }

    void AnswerClick(AnswerButton button);
    void ReplayClick();
    void FollowMeTick();
    void StartClick();
    void PauseClick();
    void StopClick();
    void Timer2Tick();
    void InputButtonsClick();
    void InputMicClick();
    // A piece of the microphone's sound, of any size.
    void AnalyseBlock(const std::vector<std::int16_t>& block);

    // Where the Progress window's figures come from and its commands go;
    // `parts` replaces its dialogs, thread and plot (tests).
    void setProgressSources(ProgressSources sources, ProgressWindowParts parts = {});
    // Opens the Progress window for the current recorder (the button, F2).
    void ProgressClick();
    ProgressWindow* progressWindow() const { return m_progress; }
    const ProgressSources& progressSources() const { return m_progressSources; }

    // Shows a note as Pick-a-Note does; the picture gallery uses it too.
    void ShowNote(NoteIndex note, Spelling spelling, bool showName);

    // Outer size in twips, frame and caption included.
    void setOuterSizeTwips(int width, int height);
    int outerWidthTwips() const { return m_outerWidthTwips; }
    int outerHeightTwips() const { return m_outerHeightTwips; }

    // A message from the history's writer, handed to this thread: shown at
    // once, or once the running drill is over.
    void historyMessage(const QString& message);

    const PracticeControls& controls() const { return m_c; }
    PracticeSession& session() { return m_session; }
    const PracticeSession& session() const { return m_session; }

signals:
    // The program ends: Exit, the close box or Alt+F4, after saving.
    void programEnded();
    // Setup changed the layout and the settings are saved: the start-up form
    // replaces this window with one of the other layout, which takes these
    // settings as they stand.
    void layoutChangeRequested(const fm::PracticeSettings& settings);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectHandlers();
    void connectProgress();
    void PlaceOnScreen();
    void ChangeViewMode(ViewMode next);

    // Drawing what the session returns.
    void draw(const SessionView& view);
    void answered(const SessionUpdate& update);
    void drillClockMoved(const SessionUpdate& update);
    void UpdateViewModeButtons(const SessionView& view);

    // Sounds the current note; `done` runs when it has ended.
    void PlayCurrentNote(std::function<void()> done);
    // Answers that come while a note or feedback runs wait for its end, in
    // order; `heard` marks the microphone's pieces, which the note's end drops.
    void whenFree(std::function<void()> handle, bool heard = false);
    void sequenceEnded();
    // Leaving the current state: the running sequence ends at once and the
    // answers held for it are dropped.
    void stopSounding();

    // Opens the microphone to listen, or goes back to the buttons and says so.
    void MicrophoneOn();
    void MicrophoneOff();
    void MicrophoneFailed(const QString& reason);
    void NoMicrophone();
    void RunSetupDialog();
    // Setup closed with nothing changed: the practice goes on as it was,
    // listening again if it was.
    void ResumeAfterSetup(bool listening);

    // Screen readers hear a judged answer; the note heard shows a while.
    void TellAnswer(const SessionUpdate& update);
    // The read-outs show only while the window is grown to hold them.
    void ShowDiagnostics(bool show);

    // The history's sessions follow the mode (PracticeWindowHistory.cpp).
    void historyFollowMode();
    void historyEnd(std::optional<int> score = std::nullopt, bool keepEmpty = false);
    void historyAnswered(const SessionUpdate& update);
    // A played answer: how far it was from pitch (PracticeWindowPlaying.cpp).
    void showPlayed(const SessionUpdate& update);
    void playedShown();
    void historyShowHeld();
    // The Progress window's sources and the review boxes, from the history.
    void historyConnect();
    void historyLoadReview();
    void historyReviewLoaded(ReviewBoxes boxes, std::int64_t lastMs);

    WindowLayout m_layout;
    PracticeServices m_services;
    PracticeControls m_c;
    PracticeSession m_session;
    StepRunner m_steps;
    // Before the player: a note's end, even in the player's destructor, drops
    // the microphone's pieces held here.
    struct HeldInput {
        bool heard;
        std::function<void()> handle;
    };
    std::deque<HeldInput> m_held;
    bool m_draining = false;
    std::size_t m_heldInsertAt = 0;
    NotePlayer m_player;
    NoteDisplay m_notes;
    PracticeReadouts m_readouts;
    AnswerFeedback m_feedback;
    MicrophoneAnswers m_listening;
    int m_outerWidthTwips = 0;
    int m_outerHeightTwips = 0;
    bool m_unloaded = false;
    bool m_ended = false;
    std::int64_t m_historySession = 0; // the recorder's token; 0: none open
    std::int64_t m_historyLastSession = 0; // the last one opened: a note's pitch may come after it ended
    bool m_historyDrill = false;       // that session is a timed drill
    std::vector<QString> m_historyHeld;
    // Answers judged before the review boxes came from the file.
    std::vector<HistoryAnswer> m_reviewPending;
    bool m_reviewLoaded = false;
    ProgressSources m_progressSources = unavailableProgressSources();
    ProgressWindowParts m_progressParts;
    QPointer<ProgressWindow> m_progress;
    // The score as last drawn: a change in an update is an answer judged.
    std::string m_rightShown, m_wrongShown;
};

} // namespace fm
