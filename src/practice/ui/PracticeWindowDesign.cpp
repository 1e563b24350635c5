#include "PracticeWindowDesign.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <string>

#include "common/NoteCatalogue.h"
#include "common/ui/TwipsPlace.h"
#include "notation/FingeringChart.h"
#include "notation/ui/NotationDisplay.h"
#include "practice/ui/AccessibleTree.h"
#include "practice/ui/AnswerPanel.h"
#include "practice/ui/AnswerStatus.h"
#include "practice/ui/PlayingFeedback.h"
#include "practice/ui/ClickableLabel.h"
#include "practice/ui/DesignBuilder.h"
#include "practice/ui/Pictures.h"
#include "practice/ui/ValueLabel.h"

namespace fm {

namespace {

// The horizontal design is the reference; the vertical one moves whole
// groups of controls by these offsets (twips).
constexpr Offset kDrillGroupToVertical{-3210, 0};
constexpr Offset kStaffGroupToVertical{90, 2310};
constexpr Offset kChartGroupToVertical{60, 2325};
constexpr Offset kModeGroupToVertical{120, 2340};

} // namespace

PracticeControls buildPracticeDesign(QWidget* form, WindowLayout layout)
{
    DesignBuilder b(form, layout == WindowLayout::Vertical);
    PracticeControls c;
    const qreal dpr = b.dpr();

    {
        QPalette p = form->palette();
        p.setColor(QPalette::Window, kWindowGrey);
        form->setPalette(p);
        form->setAutoFillBackground(true);
    }

    // Lowest first: later controls lie on top.
    const int fullWidth = b.vertical() ? kDiagnosticsWidth : kForm8Width;
    const int fullHeight = b.vertical() ? kForm1Height : kDiagnosticsHeight;
    c.Background = b.picture("Background", {0, 0, fullWidth, fullHeight});
    c.Background->setScaledContents(false);
    c.Background->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Timed drill group
    b.frame("DrillFrame", b.pick({270, 300, 5580, 2040}, {3480, 300, 5580, 2100}));
    c.Label9 = b.frameTitle("Label9", "Timed Drill", b.inGroup({3600, 195, 1020, 225}, kDrillGroupToVertical));
    c.Start = b.button("Start", "Start", b.inGroup({3600, 540, 975, 615}, kDrillGroupToVertical));
    c.Start->setToolTip("Start Timed Driller");
    named(c.Start, "Start the timed drill", "A countdown, then the answers are timed for the drill's length");
    c.Pause = b.button("Pause", "Pause", b.inGroup({4740, 540, 975, 615}, kDrillGroupToVertical));
    c.Pause->setToolTip("Pause Timed Driller");
    // One button does both: its caption turns to Resume while paused.
    named(c.Pause, "Pause the timed drill", "Pausing stops the clock and hides the note");
    c.Stop = b.button("Stop", "Stop", b.inGroup({6060, 540, 975, 615}, kDrillGroupToVertical));
    c.Stop->setToolTip("Stop Timed Driller");
    named(c.Stop, "Stop the timed drill", "Ends the drill early and shows the average response");
    c.Reset = b.button("Reset", "Reset", b.inGroup({7920, 540, 975, 615}, kDrillGroupToVertical));
    c.Reset->setToolTip("Reset Counters");
    named(c.Reset, "Reset the score", "Sets the score to nought and goes back to Note Driller");
    const Rect clockPlace = b.inGroup({7260, 570, 480, 480}, kDrillGroupToVertical);
    c.Clock = b.picture("Clock", clockPlace, Pictures::clock(Pictures::ClockState::Running, dpr));
    c.ClockSleep = b.picture("ClockSleep", clockPlace, Pictures::clock(Pictures::ClockState::Sleeping, dpr));
    c.ClockGrayed = b.picture("ClockGrayed", clockPlace, Pictures::clock(Pictures::ClockState::Grayed, dpr));
    named(c.Clock, "Drill clock running");
    named(c.ClockSleep, "Drill clock paused");
    named(c.ClockGrayed, "Drill clock stopped");
    c.Label12 = b.label("Label12", " Timer:", b.inGroup({3600, 1290, 720, 255}, kDrillGroupToVertical));
    c.Label14 = b.valueLabel("Label14", "0 min 0 sec", b.inGroup({4320, 1290, 1560, 255}, kDrillGroupToVertical), "Drill clock");
    c.Label13 = b.label("Label13", "Avg Response:", b.inGroup({5940, 1290, 1260, 255}, kDrillGroupToVertical));
    // The vertical design keeps the right end of this row for Progress.
    c.Label15 = b.valueLabel("Label15", "0 sec", b.pick({4050, 1290, 735, 255}, {7260, 1290, 1560, 255}), "Average response");
    c.Label7 = b.label("Label7", "Score", b.inGroup({3600, 1830, 660, 255}, kDrillGroupToVertical), true);
    c.Label1 = b.label("Label1", "Right: ", b.inGroup({4260, 1830, 540, 255}, kDrillGroupToVertical));
    c.Label4 = b.valueLabel("Label4", "0 (0%)", b.inGroup({4800, 1830, 1080, 255}, kDrillGroupToVertical), "Right answers");
    c.Label2 = b.label("Label2", "Wrong: ", b.inGroup({5880, 1830, 660, 255}, kDrillGroupToVertical));
    c.Label5 = b.valueLabel("Label5", "0 (0%)", b.inGroup({6540, 1830, 1080, 255}, kDrillGroupToVertical), "Wrong answers");
    c.Label3 = b.label("Label3", "Total:", b.inGroup({7620, 1830, 540, 255}, kDrillGroupToVertical));
    c.Label6 = b.valueLabel("Label6", "0", b.inGroup({8160, 1830, 780, 255}, kDrillGroupToVertical), "Total answers");
    for (ValueLabel* figure : {c.Label4, c.Label5, c.Label6, c.Label14, c.Label15})
        figure->setNameReadsFigure(true);

    // Staff box
    const Rect staffBox = b.inGroup({180, 180, 2160, 2685}, kStaffGroupToVertical);
    // In the vertical design the names sit less far down than the staff box,
    // so each design fixes its own name places.
    const NoteNamePlaces namePlaces = b.vertical() ? NoteNamePlaces{420, 2670, 450, 2640} : NoteNamePlaces{330, 390, 360, 360};
    c.staff = buildStaffBox(form, staffBox.left, staffBox.top, namePlaces);
    // Top right, just right of the alto's highest note (A flat 6): at the
    // bottom right it covered the soprano's low C, its ledger line and head.
    const Rect replayPlace{staffBox.left + 1725, staffBox.top + 45, 405, 375};
    c.ReplayDown = b.picture("ReplayDown", replayPlace, Pictures::replay(true, dpr));
    c.ReplayUp = b.clickPicture("ReplayUp", replayPlace, Pictures::replay(false, dpr));
    c.ReplayUp->setToolTip("Replay");
    named(c.ReplayUp, "Replay the note");

    // Fingering strip: blank strips, then the hole pictures over them.
    const Rect strip = b.inGroup({2520, 420, kChartWidth, kChartHeight}, kChartGroupToVertical);
    c.chart = buildChartStrip(form, strip.left, strip.top);

    // Mode selector
    b.frame("ModeFrame", b.inGroup({180, 3000, 2100, 1260}, kModeGroupToVertical));
    c.Label17 = b.frameTitle("Label17", "Mode", b.inGroup({300, 2895, 600, 225}, kModeGroupToVertical));
    struct ModeRow {
        ClickableLabel** label;
        const char* labelName;
        const char* caption;
        const char* mode;
        const char* about;
        ClickableLabel** on;
        const char* onName;
        ClickableLabel** off;
        const char* offName;
        int top;
    };
    const ModeRow modeRows[] = {
        {&c.Label10, "Label10", "       Note Driller", "Note Driller", "Name each note shown; the score counts the answers", &c.NoteDriller_True, "NoteDriller_True", &c.NoteDriller_False, "NoteDriller_False", 3300},
        {&c.Label16, "Label16", "       Follow Me", "Follow Me", "The notes show one after another for you to play along", &c.FollowMe_True, "FollowMe_True", &c.FollowMe_False, "FollowMe_False", 3630},
        {&c.Label8, "Label8", "       Pick-a-Note", "Pick-a-Note", "Pick a note with the answer buttons to see and hear it", &c.PickaNote_True, "PickaNote_True", &c.PickaNote_False, "PickaNote_False", 3960},
    };
    for (const ModeRow& row : modeRows) {
        *row.label = b.clickLabel(row.labelName, row.caption, b.inGroup({300, row.top, 1860, 255}, kModeGroupToVertical));
        const Rect radio = b.inGroup({330, row.top + 30, 195, 195}, kModeGroupToVertical);
        *row.off = b.clickPicture(row.offName, radio, Pictures::radio(false, dpr));
        (*row.off)->setCursor(Qt::PointingHandCursor);
        *row.on = b.clickPicture(row.onName, radio, Pictures::radio(true, dpr));
        // The caption is the radio button to the keyboard and to screen
        // readers; the pictures over its left end only show the choice and
        // take clicks.
        named(*row.label, row.mode, row.about)->setRadio(false);
        for (ClickableLabel* picture : {*row.off, *row.on}) {
            named(picture, row.mode, row.about);
            picture->setFocusPolicy(Qt::NoFocus);
            hideFromAccessibility(picture);
        }
    }

    // Input source, view mode, Setup and Exit
    const Rect inputPlace = b.pick({300, 6720, 975, 555}, {180, 4380, 975, 555});
    c.InputButtons = b.pictureButton("InputButtons", inputPlace, Pictures::inputButtons(dpr), "Answer with the buttons");
    c.InputMic = b.pictureButton("InputMic", inputPlace, Pictures::inputMic(dpr), "Answer by playing into the microphone");
    // Each names where a click leads; the tool tip says how answers come now.
    named(c.InputButtons, "Answer with the microphone", "Answering with the buttons now");
    named(c.InputMic, "Answer with the buttons", "Answering by playing into the microphone now");
    const Rect viewPlace = b.pick({1410, 6720, 975, 555}, {1290, 4380, 975, 555});
    c.ViewModeNotes = b.pictureButton("ViewModeNotes", viewPlace, Pictures::viewMode(Pictures::ViewIcon::Notes, dpr), "Showing notes");
    c.ViewModeFingering = b.pictureButton("ViewModeFingering", viewPlace, Pictures::viewMode(Pictures::ViewIcon::Fingering, dpr), "Showing fingering");
    c.ViewModeBoth = b.pictureButton("ViewModeBoth", viewPlace, Pictures::viewMode(Pictures::ViewIcon::Both, dpr), "Showing notes and fingering");
    // The view buttons show the view in use and click on to the next:
    // notes, both, fingering, notes again. Each is named for where it leads.
    named(c.ViewModeNotes, "Show notes and fingering");
    named(c.ViewModeBoth, "Show fingering only");
    named(c.ViewModeFingering, "Show notes only");
    c.Setup = b.button("Setup", "Setup", b.pick({300, 7380, 975, 495}, {180, 5040, 975, 495}));
    c.ExitProgram = b.button("ExitProgram", "Exit", b.pick({1410, 7380, 975, 495}, {1290, 5040, 975, 495}));
    // Progress has no place of its own in either design: it takes the free
    // end of the drill's clock row in the vertical one and the strip below
    // the answers in the horizontal one.
    c.Progress = b.button("ProgressButton", "Progress", b.pick({4845, 1230, 840, 375}, {8025, 5130, 975, 405}));
    named(c.Progress, "Progress: answers over the days", "How well you know each note, per note and per day");
    named(c.Setup, "Setup", "The recorder, the notes to practise and the other settings");
    named(c.ExitProgram, "Exit", "Keeps the settings and the window's place, then ends the program");

    buildAnswerPanel(b, c.answerButtons, c.lines);
    // A transparent label in the empty place of the flat column.
    c.Label11 = b.clickLabel("Label11", QString(), b.pick({3690, 5760, 615, 615}, {5040, 4380, 615, 615}));
    c.Label11->setCursor(Qt::ArrowCursor);
    c.Label11->setActivation(ClickableLabel::Activation::DoubleClick);
    named(c.Label11, "Show or hide the diagnostic read-outs", "Double-click");

    // The note heard, right of the chart: between the drill's frame and the
    // answers' in the horizontal design, below the chart in the vertical one.
    c.Status = new AnswerStatus(form);
    c.Status->setObjectName("AnswerStatus");
    const Rect statusPlace = b.pick({2460, 7770, 1095, 240}, {3480, 2460, 1800, 255});
    placeInTwips(c.Status, statusPlace.left, statusPlace.top, statusPlace.width, statusPlace.height);
    c.Status->setAccessibleDescription("What the last answer was");

    // How far a played answer was from pitch: in the empty corner of the
    // answers' frame, upright beside the G column in the vertical design.
    c.Playing = new PlayingFeedback(form);
    c.Playing->setObjectName("PlayingFeedback");
    const Rect playingPlace = b.pick({3630, 2520, 735, 1740}, {3600, 2880, 1680, 660});
    placeInTwips(c.Playing, playingPlace.left, playingPlace.top, playingPlace.width, playingPlace.height);
    if (layout == WindowLayout::Vertical) {
        QFont narrow = c.Playing->font();
        narrow.setPointSizeF(7.5);
        c.Playing->setFont(narrow);
    }
    c.Playing->setAccessibleName("Intonation");
    c.Playing->setAccessibleDescription("How far the last played note was from pitch, and which finger may have slipped");

    // Diagnostic read-outs: below the horizontal window's normal height,
    // right of the vertical window's width.
    struct Readout {
        QLabel** value;
        const char* name;
        const char* caption;
        const char* accessibleName;
        Rect vertical;
        Rect horizontal;
        bool wide;
    };
    const Readout readouts[] = {
        {&c.NoteStringReadout, "NoteStringReadout", "Initial Note Pool:", "Initial note pool", {6300, 300, 6000, 1200}, {180, 5700, 8880, 540}, true},
        {&c.RandomStringReadout, "RandomStringReadout", "Random Note Pool:", "Random note pool", {6300, 1800, 6000, 1200}, {180, 6300, 8880, 540}, true},
        {&c.FinalStringReadout, "FinalStringReadout", "Final Note Pool:", "Final note pool", {6300, 3300, 6000, 1200}, {180, 6900, 8880, 540}, true},
        {&c.NextNoteReadout, "NextNoteReadout", "Current Note:", "Current note", {6300, 4800, 2400, 255}, {180, 7500, 2400, 255}, false},
        {&c.NumAvailableReadout, "NumAvailableReadout", "NumAvailable:", "Notes available", {6300, 5160, 2400, 255}, {2760, 7500, 2400, 255}, false},
        {&c.TotalWeightReadout, "TotalWeightReadout", "Total Weight", "Total weight", {6300, 5520, 2400, 255}, {5340, 7500, 2400, 255}, false},
        {&c.NumberWeightedReadout, "NumberWeightedReadout", "Number Weighted", "Number weighted", {6300, 5880, 2400, 255}, {180, 7860, 2400, 255}, false},
        {&c.NumberCheckedReadout, "NumberCheckedReadout", "Number Checked", "Number checked", {6300, 6240, 2400, 255}, {2760, 7860, 2400, 255}, false},
    };
    for (const Readout& r : readouts) {
        const Rect place = b.pick(r.vertical, r.horizontal);
        const int captionWidth = 1500;
        const std::string captionName = std::string(r.name) + "Caption";
        QLabel* caption = b.label(captionName.c_str(), r.caption, {place.left, place.top, captionWidth, 255});
        QLabel* value = b.valueLabel(r.name, r.wide ? QString() : QStringLiteral("-"),
                                     {place.left + captionWidth, place.top, place.width - captionWidth, place.height},
                                     r.accessibleName);
        if (r.wide) {
            value->setWordWrap(true);
            value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            QFont f = value->font();
            f.setPointSize(7);
            value->setFont(f);
        }
        *r.value = value;
        c.diagnostics.push_back(value);
        c.diagnostics.push_back(caption);
    }

    c.Timer1 = new QTimer(form);
    c.Timer1->setObjectName("Timer1");
    c.Timer2 = new QTimer(form);
    c.Timer2->setObjectName("Timer2");
    c.Timer2->setInterval(1000);

    // Covers for the blink, over everything else.
    c.StaffCover = b.cover("StaffCover", c.staff.border->geometry());
    c.ChartCover = b.cover("ChartCover", c.chart.border->geometry());

    // Pictures that start hidden.
    for (QWidget* w : c.diagnostics)
        w->hide();
    for (QWidget* w : {static_cast<QWidget*>(c.StaffCover), static_cast<QWidget*>(c.ChartCover),static_cast<QWidget*>(c.ReplayUp), static_cast<QWidget*>(c.ReplayDown),
                       static_cast<QWidget*>(c.Clock), static_cast<QWidget*>(c.ClockSleep), static_cast<QWidget*>(c.InputMic),
                       static_cast<QWidget*>(c.ViewModeNotes), static_cast<QWidget*>(c.ViewModeFingering)})
        w->hide();
    return c;
}

} // namespace fm
