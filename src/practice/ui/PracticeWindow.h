#pragma once

#include <QWidget>

#include <optional>

#include <cstdint>
#include <string>
#include <vector>

#include "notation/StaffLayout.h"
#include "notation/ui/NotationDisplay.h"
#include "practice/PracticeSession.h"
#include "practice/ui/PracticeServices.h"
#include "practice/ui/PracticeWindowDesign.h"

namespace fm {

// The practice window: Form1 (vertical design) or Form8 (horizontal), one
// class for both. The session holds the settings and the state of practice;
// the window turns clicks, keys, ticks and heard sound into session calls,
// draws what they return, and does the sounding and the waiting.
class PracticeWindow : public QWidget {
    Q_OBJECT
public:
    PracticeWindow(WindowLayout layout, PracticeServices services, QWidget* parent = nullptr);

    // The window's load: counts MIDI devices, reads the settings, places
    // itself, initialises and enters Note Driller.
    void Load();

    void ReadINI();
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

    // Shows a note as Pick-a-Note does; the picture gallery uses it too.
    void ShowNote(NoteIndex note, Spelling spelling, bool showName);

    // Outer size in twips, frame and caption included.
    void setOuterSizeTwips(int width, int height);
    int outerWidthTwips() const { return m_outerWidthTwips; }
    int outerHeightTwips() const { return m_outerHeightTwips; }

    const PracticeControls& controls() const { return m_c; }
    PracticeSession& session() { return m_session; }
    const PracticeSession& session() const { return m_session; }

signals:
    // The program ends: Exit after saving, or the close box without saving.
    void programEnded();
    // Setup changed the layout and the settings are saved: the start-up form
    // replaces this window with one of the other layout.
    void layoutChangeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectHandlers();
    void PlaceOnScreen();
    void PlaceStaff();
    void ChangeViewMode(ViewMode next);

    // Drawing what the session returns.
    void draw(const SessionView& view);
    void answered(const SessionUpdate& update);
    void drillClockMoved(const SessionUpdate& update);
    void ShowStaffNote(const SessionView& view);
    void ShowNoteName(const SessionView& view);
    void ShowFingering(const SessionView& view);
    void UpdateViewModeButtons(const SessionView& view);

    // Sounds and waits; each blocks the window for its length.
    void Sleep(int milliseconds);
    void PlayNote(std::int16_t midiNote, std::int32_t instrument, int milliseconds);
    void PlayCurrentNote();
    void PlayErrorSound();

    // Opens the microphone to listen, or goes back to the buttons and says so.
    void MicrophoneOn();
    void MicrophoneOff();
    void MicrophoneFailed(const QString& reason);
    void RunSetupDialog();

    WindowLayout m_layout;
    PracticeServices m_services;
    PracticeControls m_c;
    PracticeSession m_session;
    StaffPlacement m_placement;
    int m_outerWidthTwips = 0;
    int m_outerHeightTwips = 0;
    bool m_midiFailureShown = false;
    bool m_unloaded = false;
    unsigned m_soundsPlayed = 0; // notes the window has sounded
};

} // namespace fm
