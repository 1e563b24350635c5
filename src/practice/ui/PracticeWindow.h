#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

#include "audio/NoteDetector.h"
#include "notation/StaffLayout.h"
#include "common/NoteCatalogue.h"
#include "practice/NotePool.h"
#include "practice/ui/PracticeWindowDesign.h"
#include "settings/PracticeSettings.h"

namespace fm {

class Clock;
class MicrophoneInput;
class MIDIFunctions;
class Random;
class Wait;

// The modal windows the practice window opens: the countdown (Form9) and the
// timed test's results (Form10). Tests script them.
class PracticeDialogs {
public:
    virtual ~PracticeDialogs() = default;
    virtual void countdown(QWidget* owner) = 0;
    virtual void results(QWidget* owner, std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t drillTimer,
                         std::int16_t total) = 0;
};

// The real ones, shown modally.
class ModalDialogs final : public PracticeDialogs {
public:
    void countdown(QWidget* owner) override;
    void results(QWidget* owner, std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t drillTimer,
                 std::int16_t total) override;
};

// What the practice window takes from outside, so tests can script it.
struct PracticeServices {
    Random& random;
    Wait& wait;
    MIDIFunctions& midi;
    Clock& clock;
    PracticeDialogs& dialogs;
    MicrophoneInput& microphone;
    // The system beep, and a warning message box with the program's caption.
    std::function<void()> beep;
    std::function<void(const QString& message)> warn;
    // The message box for a missing microphone, captioned "Sorry!".
    std::function<void(const QString& message)> sorry;
};

inline QString toQString(const std::string& s)
{
    return QString::fromStdString(s);
}

// The services of a running program: the system beep and message boxes.
std::function<void()> systemBeep();
std::function<void(const QString&)> warningBox(QWidget* owner);
std::function<void(const QString&)> sorryBox(QWidget* owner);

// The program's text font: Liberation Sans 8 pt.
void useProgramFont();

enum class PracticeMode : std::int16_t { NoteDriller = 0, TimedDrill = 1, PickaNote = 2, FollowMe = 3 };

// The practice window: Form1 (vertical design) or Form8 (horizontal), one
// class for both. It owns every setting in memory and the run-time state of
// practice, and calls the core for the pool and the number formats.
class PracticeWindow : public QWidget {
    Q_OBJECT
public:
    PracticeWindow(WindowLayout layout, PracticeServices services, QWidget* parent = nullptr);

    // The window's load: counts MIDI devices, reads the settings, places
    // itself, initialises and enters Note Driller.
    void Load();

    // Public procedures.
    void ReadINI();
    void WriteINI();
    void UpdateValues();

    void InitializeWindow();
    void UpdateViewModeButtons();
    void EnterNoteDriller();
    void EnterFollowMe();
    void EnterPickaNote();
    // The view-mode cycle: Notes to Both to Fingering to Notes.
    void ChangeViewMode(const std::string& next);
    void SetupClick();
    void ExitClick();
    void Label11DoubleClick();

    // Answering.
    void AnswerClick(AnswerButton button);
    void Correct(NoteIndex Note, std::int16_t& NumCorrect, std::int16_t& Total);
    void Incorrect(NoteIndex Note, std::int16_t& NumInCorrect, std::int16_t& Total);
    void ReplayClick();
    void FollowMeTick();
    void PlayNoteSound();
    void PlayCurrentNote();
    void PlayErrorSound();

    // The timed drill.
    void StartClick();
    void PauseClick();
    void StopClick();
    void Timer2Tick();

    // Listening.
    void InputButtonsClick();
    void InputMicClick();
    void AnalyseBlock(const std::vector<std::int16_t>& block);
    void JudgeHeardNote(double position);
    void ShowHeardNote(double position);
    const NoteDetector& detector() const { return m_detector; }

    // Shows a note as Pick-a-Note does: staff, chart and, when asked, its
    // name. Used by the picture gallery too.
    void ShowNote(NoteIndex note, const std::string& enharmonicFlag, bool showName);

    // Outer size and height in twips, frame and caption included.
    void setOuterSizeTwips(int width, int height);
    int outerHeightTwips() const { return m_outerHeightTwips; }

    WindowLayout layout() const { return m_layout; }
    const PracticeControls& controls() const { return m_c; }

    // State, readable by the windows that later drive it and by tests.
    PracticeSettings& settings() { return m_settings; }
    const PracticeSettings& settings() const { return m_settings; }
    PracticeMode practiceMode() const { return m_practiceMode; }
    NoteIndex currentNote() const { return m_currentNote; }
    const std::string& enharmonicFlag() const { return m_enharmonicFlag; }
    const std::string& savedViewMode() const { return m_savedViewMode; }
    const NotePool& pool() const { return m_pool; }
    std::int16_t inputSource() const { return m_inputSource; }
    std::int16_t numCorrect() const { return m_numCorrect; }
    std::int16_t numInCorrect() const { return m_numInCorrect; }
    std::int16_t total() const { return m_total; }
    std::int16_t wrongTries() const { return m_wrongTries; }
    double elapsedTime() const { return m_elapsedTime; }

signals:
    // The program ends: Exit after saving, or the close box without saving.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectHandlers();
    void PlaceOnScreen();
    void BuildNotePools();
    void ShowReadouts();
    void ShowStaffNote();
    void ShowNoteName();
    void ShowFingering();
    void PlaceStaff();
    void SelectModePictures(PracticeMode mode);
    void ResetScoreLabels();
    void SetAnswerButtonsEnabled(bool enabled);
    void SetScoreLabelsEnabled(bool enabled);
    void SetTimerLabelsEnabled(bool enabled);
    void ShowClock(QWidget* visible);
    void HideStaffItems();
    void ButtonsAsInput();
    QString DrillLengthText() const;
    // The score labels from the counters the caller passed.
    void SetScoreLabels(std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t total);
    void Sleep(int milliseconds);
    void PlayNote(std::int16_t midiNote, std::int32_t instrument, int milliseconds);
    const NoteTable<std::string>& activeNotesOfKey() const;

    // Calls into parts of the program that later steps fill.
    void MicrophoneOff();
    void MicrophoneFailed(const QString& reason);
    void RunSetupDialog();

    WindowLayout m_layout;
    PracticeServices m_services;
    PracticeControls m_c;
    StaffPlacement m_placement;
    int m_outerHeightTwips = 0;

    PracticeSettings m_settings;

    // Run-time state.
    PracticeMode m_practiceMode = PracticeMode::NoteDriller;
    NoteIndex m_currentNote = 0;
    std::string m_enharmonicFlag;
    std::string m_savedViewMode;
    NoteTable<std::string> m_activeNotes{};
    NoteTable<std::string> m_currentFingering{};
    std::string m_showNameFlag = "No";
    std::string m_showFingeringFlag = "No";
    std::string m_viewButtonsOn = "Yes";
    int m_midiDeviceCount = 0;
    std::int16_t m_inputSource = 0;
    NotePool m_pool;
    NoteDetector m_detector;

    // Score.
    std::int16_t m_numCorrect = 0;
    std::int16_t m_numInCorrect = 0;
    std::int16_t m_total = 0;
    std::int16_t m_wrongTries = 0;

    // Timed drill; clock readings in seconds.
    std::string m_paused = "No";
    std::string m_drillRunning = "No";
    double m_drillStart = 0;
    double m_pauseStart = 0;
    double m_elapsedTime = 0;
};

} // namespace fm
