#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "common/NoteCatalogue.h"
#include "common/Twips.h"
#include "notation/ui/NotationDisplay.h"
#include "practice/ui/AnswerPanel.h"
#include "settings/PracticeSettings.h"

class QWidget;
class QLabel;
class QPushButton;
class QFrame;
class QTimer;

namespace fm {

class AnswerStatus;
class PlayingFeedback;
class ClickableLabel;
class ValueLabel;

// Outer window sizes in twips.
inline constexpr int kForm1Width = 6165;
inline constexpr int kForm1Height = 8430;
inline constexpr int kForm8Width = 9345;
inline constexpr int kForm8Height = 6050;
// Height that reveals the diagnostic read-outs of the horizontal design,
// which lie below its normal height.
inline constexpr int kDiagnosticsHeight = 9100;
// Width that reveals those of the vertical design, which lie right of its
// normal width.
inline constexpr int kDiagnosticsWidth = 12600;

// Every control of the practice window, by its design name.
struct PracticeControls {
    QLabel* Background = nullptr;

    // Mode selector
    ClickableLabel* NoteDriller_True = nullptr;
    ClickableLabel* NoteDriller_False = nullptr;
    ClickableLabel* FollowMe_True = nullptr;
    ClickableLabel* FollowMe_False = nullptr;
    ClickableLabel* PickaNote_True = nullptr;
    ClickableLabel* PickaNote_False = nullptr;
    ClickableLabel* Label10 = nullptr; // "Note Driller"
    ClickableLabel* Label16 = nullptr; // "Follow Me"
    ClickableLabel* Label8 = nullptr;  // "Pick-a-Note"
    QLabel* Label17 = nullptr;         // "Mode"

    QPushButton* ViewModeNotes = nullptr;
    QPushButton* ViewModeFingering = nullptr;
    QPushButton* ViewModeBoth = nullptr;
    QPushButton* InputButtons = nullptr;
    QPushButton* InputMic = nullptr;
    QPushButton* Setup = nullptr;
    QPushButton* ExitProgram = nullptr;
    QPushButton* Progress = nullptr; // "ProgressButton": the Progress window

    // Score
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    ValueLabel* Label4 = nullptr; // right answers
    ValueLabel* Label5 = nullptr; // wrong answers
    ValueLabel* Label6 = nullptr; // total
    QLabel* Label7 = nullptr;

    // Timed drill
    QLabel* Label9 = nullptr;
    QPushButton* Start = nullptr;
    QPushButton* Pause = nullptr;
    QPushButton* Stop = nullptr;
    QPushButton* Reset = nullptr;
    QLabel* Clock = nullptr;
    QLabel* ClockSleep = nullptr;
    QLabel* ClockGrayed = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    ValueLabel* Label14 = nullptr; // time left, or the drill's length
    ValueLabel* Label15 = nullptr; // average response

    // Answer buttons in AnswerButton order (Command1..7, 23, 24, 26..33)
    AnswerButtons answerButtons{};
    PairLines lines{}; // Line1..Line4

    ClickableLabel* ReplayUp = nullptr;
    QLabel* ReplayDown = nullptr;
    ClickableLabel* Label11 = nullptr;

    // What the last answer was, for screen readers, and the note the
    // microphone heard, for a while.
    AnswerStatus* Status = nullptr;
    // How far a played answer was from pitch, and which finger slipped.
    PlayingFeedback* Playing = nullptr;

    // Staff box and fingering strip, and plain covers over each that the
    // wrong-answer blink shows when there is no background picture.
    StaffPictures staff;
    ChartPictures chart;
    QLabel* StaffCover = nullptr;
    QLabel* ChartCover = nullptr;

    // Diagnostic read-outs
    QLabel* NoteStringReadout = nullptr;
    QLabel* RandomStringReadout = nullptr;
    QLabel* FinalStringReadout = nullptr;
    QLabel* NextNoteReadout = nullptr;
    QLabel* NumAvailableReadout = nullptr;
    QLabel* TotalWeightReadout = nullptr;
    QLabel* NumberWeightedReadout = nullptr;
    QLabel* NumberCheckedReadout = nullptr;
    // The read-outs and their captions, hidden while they lie outside the
    // window.
    std::vector<QWidget*> diagnostics;

    QTimer* Timer1 = nullptr; // Follow Me tick
    QTimer* Timer2 = nullptr; // drill clock
};

// Creates every control of the design on `form` at its place.
PracticeControls buildPracticeDesign(QWidget* form, WindowLayout layout);

} // namespace fm
