#include "PracticeWindowDesign.h"

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <vector>

#include "notation/FingeringChart.h"
#include "notation/ui/NotationDisplay.h"
#include "notation/ui/NotationPictures.h"
#include "notation/StaffLayout.h"
#include "practice/ui/ClickableLabel.h"
#include "common/ui/TwipsPlace.h"
#include "common/NoteCatalogue.h"
#include "practice/ui/Pictures.h"
#include "practice/ui/ValueLabel.h"

namespace fm {

const char* answerButtonObjectName(AnswerButton button)
{
    // In AnswerButton order.
    static const char* const names[kAnswerButtonCount] = {
        "Command1",  "Command2",  "Command3",  "Command4",  "Command5",  "Command6",
        "Command7",  "Command23", "Command24", "Command26", "Command27", "Command28",
        "Command29", "Command30", "Command31", "Command32", "Command33"};
    return names[static_cast<int>(button)];
}

namespace {

// A place in twips: left, top, width, height.
struct Rect {
    int left, top, width, height;
};

// The horizontal design is the reference; the vertical one moves whole
// groups of controls by these offsets (twips).
struct Offset {
    int dx, dy;
};
constexpr Offset kDrillGroupToVertical{-3210, 0};
constexpr Offset kStaffGroupToVertical{90, 2310};
constexpr Offset kChartGroupToVertical{60, 2325};
constexpr Offset kModeGroupToVertical{120, 2340};

constexpr QColor kWindowGrey(0xE0, 0xE0, 0xE0);

// A picture in one flat colour, its shape and soft edges kept: the disabled
// look of a picture button, in the colour disabled captions get.
QPixmap greyedPicture(const QPixmap& picture, const QColor& colour)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal dpr = image.devicePixelRatio();
    image.setDevicePixelRatio(1); // paint in device pixels
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), colour);
    }
    image.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(image);
}

// What screen readers and scripted checks call a control: what it does, or
// for a picture or a figure, what it shows.
template <typename W>
W* named(W* w, const QString& name, const QString& description = {})
{
    w->setAccessibleName(name);
    if (!description.isEmpty())
        w->setAccessibleDescription(description);
    return w;
}

class Builder {
public:
    Builder(QWidget* form, WindowLayout layout)
        : m_form(form), m_vertical(layout == WindowLayout::Vertical), m_dpr(form->devicePixelRatioF())
    {
    }

    qreal dpr() const { return m_dpr; }
    bool vertical() const { return m_vertical; }

    // A place given in horizontal-design twips, moved for the vertical design.
    Rect inGroup(Rect r, Offset toVertical) const
    {
        if (m_vertical) {
            r.left += toVertical.dx;
            r.top += toVertical.dy;
        }
        return r;
    }
    Rect pick(Rect vertical, Rect horizontal) const { return m_vertical ? vertical : horizontal; }

    template <typename W>
    W* place(W* w, const char* name, Rect r)
    {
        w->setObjectName(QString::fromLatin1(name));
        placeInTwips(w, r.left, r.top, r.width, r.height);
        return w;
    }

    QLabel* label(const char* name, const QString& caption, Rect r, bool bold = false)
    {
        auto* l = place(new QLabel(caption, m_form), name, r);
        if (bold) {
            QFont f = l->font();
            f.setBold(true);
            l->setFont(f);
        }
        return l;
    }

    // A label showing a figure, named for what the figure is.
    QLabel* valueLabel(const char* name, const QString& caption, Rect r, const QString& accessibleName)
    {
        return named(place(new ValueLabel(caption, m_form), name, r), accessibleName);
    }

    ClickableLabel* clickLabel(const char* name, const QString& caption, Rect r)
    {
        auto* l = place(new ClickableLabel(caption, m_form), name, r);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    }

    QLabel* picture(const char* name, Rect r, const QPixmap& pm = {})
    {
        auto* l = place(new QLabel(m_form), name, r);
        if (!pm.isNull())
            l->setPixmap(pm);
        return l;
    }

    ClickableLabel* clickPicture(const char* name, Rect r, const QPixmap& pm)
    {
        auto* l = place(new ClickableLabel(m_form), name, r);
        l->setPixmap(pm);
        l->setAlignment(Qt::AlignCenter);
        return l;
    }

    QPushButton* button(const char* name, const QString& caption, Rect r)
    {
        auto* b = place(new QPushButton(caption, m_form), name, r);
        b->setFocusPolicy(Qt::NoFocus); // the window sees every key first
        return b;
    }

    QPushButton* pictureButton(const char* name, Rect r, const QPixmap& pm, const QString& tip)
    {
        auto* b = button(name, QString(), r);
        b->setIcon(QIcon(pm));
        b->setIconSize(pm.deviceIndependentSize().toSize());
        b->setToolTip(tip);
        return b;
    }

    QFrame* frame(const char* name, Rect r)
    {
        auto* f = place(new QFrame(m_form), name, r);
        f->setFrameShape(QFrame::Box);
        f->setFrameShadow(QFrame::Sunken);
        return f;
    }

    // A frame caption straddling the frame's top edge, on the window colour.
    QLabel* frameTitle(const char* name, const QString& caption, Rect r)
    {
        auto* l = label(name, caption, r, true);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, kWindowGrey);
        l->setPalette(p);
        l->setAlignment(Qt::AlignCenter);
        return l;
    }

    // A plain patch of the window's colour over a box given in pixels.
    QLabel* cover(const char* name, const QRect& box)
    {
        auto* l = new QLabel(m_form);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(box);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, kWindowGrey);
        l->setPalette(p);
        return l;
    }

    QFrame* line(const char* name, Rect r)
    {
        auto* f = place(new QFrame(m_form), name, r);
        f->setFrameShape(QFrame::NoFrame);
        f->setAutoFillBackground(true);
        QPalette p = f->palette();
        p.setColor(QPalette::Window, Qt::black);
        f->setPalette(p);
        return f;
    }

private:
    QWidget* m_form;
    bool m_vertical;
    qreal m_dpr;
};

// Answer buttons: letters in a column (vertical design) or a row
// (horizontal), each sharp next to its letter on one side and each flat on
// the other.
struct AnswerPlace {
    AnswerButton button;
    const char* caption;
    const char* picture; // note-name picture of an accidental button
    Rect vertical;
    Rect horizontal;
};

constexpr int kAnswer = 615;

const AnswerPlace kAnswerPlaces[] = {
    {AnswerButton::A, "A", nullptr, {4410, 7020, kAnswer, kAnswer}, {3780, 3660, kAnswer, kAnswer}},
    {AnswerButton::B, "B", nullptr, {4410, 6300, kAnswer, kAnswer}, {4500, 3660, kAnswer, kAnswer}},
    {AnswerButton::C, "C", nullptr, {4410, 5580, kAnswer, kAnswer}, {5220, 3660, kAnswer, kAnswer}},
    {AnswerButton::D, "D", nullptr, {4410, 4860, kAnswer, kAnswer}, {5940, 3660, kAnswer, kAnswer}},
    {AnswerButton::E, "E", nullptr, {4410, 4140, kAnswer, kAnswer}, {6660, 3660, kAnswer, kAnswer}},
    {AnswerButton::F, "F", nullptr, {4410, 3420, kAnswer, kAnswer}, {7380, 3660, kAnswer, kAnswer}},
    {AnswerButton::G, "G", nullptr, {4410, 2700, kAnswer, kAnswer}, {8100, 3660, kAnswer, kAnswer}},
    {AnswerButton::FSharp, "F#", "FSharp", {5130, 3240, kAnswer, kAnswer}, {7560, 2940, kAnswer, kAnswer}},
    {AnswerButton::GFlat, "Gb", "GFlat", {3690, 2880, kAnswer, kAnswer}, {7920, 4380, kAnswer, kAnswer}},
    {AnswerButton::DSharp, "D#", "DSharp", {5130, 4680, kAnswer, kAnswer}, {6120, 2940, kAnswer, kAnswer}},
    {AnswerButton::EFlat, "Eb", "EFlat", {3690, 4320, kAnswer, kAnswer}, {6480, 4380, kAnswer, kAnswer}},
    {AnswerButton::CSharp, "C#", "CSharp", {5130, 5460, kAnswer, kAnswer}, {5400, 2940, kAnswer, kAnswer}},
    {AnswerButton::DFlat, "Db", "DFlat", {3690, 5040, kAnswer, kAnswer}, {5760, 4380, kAnswer, kAnswer}},
    {AnswerButton::ASharp, "A#", "ASharp", {5130, 6840, kAnswer, kAnswer}, {3960, 2940, kAnswer, kAnswer}},
    {AnswerButton::AFlat, "Ab", "AFlat", {3690, 7200, kAnswer, kAnswer}, {3600, 4380, kAnswer, kAnswer}},
    {AnswerButton::BFlat, "Bb", "BFlat", {3690, 6480, kAnswer, kAnswer}, {4320, 4380, kAnswer, kAnswer}},
    {AnswerButton::GSharp, "G#", "GSharp", {5130, 2520, kAnswer, kAnswer}, {8280, 2940, kAnswer, kAnswer}},
};

// The line of a pair runs through the gap between two letter buttons, from
// the sharp to the flat: Line1 D#/Eb, Line2 F#/Gb, Line3 C#/Db, Line4 A#/Bb.
struct LinePlace {
    const char* name;
    Rect vertical;
    Rect horizontal;
};
const LinePlace kLinePlaces[4] = {
    {"Line1", {4305, 4800, 825, 15}, {6600, 3555, 15, 825}},
    {"Line2", {4305, 3360, 825, 15}, {8040, 3555, 15, 825}},
    {"Line3", {4305, 5520, 825, 15}, {5880, 3555, 15, 825}},
    {"Line4", {4305, 6960, 825, 15}, {4440, 3555, 15, 825}},
};

} // namespace

PracticeControls buildPracticeDesign(QWidget* form, WindowLayout layout)
{
    Builder b(form, layout);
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
    c.Label14 = b.valueLabel("Label14", "0 min 0 sec", b.inGroup({4320, 1290, 1560, 255}, kDrillGroupToVertical), "Time left");
    c.Label13 = b.label("Label13", "Avg Response:", b.inGroup({5940, 1290, 1260, 255}, kDrillGroupToVertical));
    c.Label15 = b.valueLabel("Label15", "0 sec", b.inGroup({7260, 1290, 1560, 255}, kDrillGroupToVertical), "Average response");
    c.Label7 = b.label("Label7", "Score", b.inGroup({3600, 1830, 660, 255}, kDrillGroupToVertical), true);
    c.Label1 = b.label("Label1", "Right: ", b.inGroup({4260, 1830, 540, 255}, kDrillGroupToVertical));
    c.Label4 = b.valueLabel("Label4", "0 (0%)", b.inGroup({4800, 1830, 1080, 255}, kDrillGroupToVertical), "Right answers");
    c.Label2 = b.label("Label2", "Wrong: ", b.inGroup({5880, 1830, 660, 255}, kDrillGroupToVertical));
    c.Label5 = b.valueLabel("Label5", "0 (0%)", b.inGroup({6540, 1830, 1080, 255}, kDrillGroupToVertical), "Wrong answers");
    c.Label3 = b.label("Label3", "Total:", b.inGroup({7620, 1830, 540, 255}, kDrillGroupToVertical));
    c.Label6 = b.valueLabel("Label6", "0", b.inGroup({8160, 1830, 780, 255}, kDrillGroupToVertical), "Total answers");

    // Staff box
    const Rect staffBox = b.inGroup({180, 180, 2160, 2685}, kStaffGroupToVertical);
    // In the vertical design the names sit less far down than the staff box,
    // so each design fixes its own name places.
    const NoteNamePlaces namePlaces = b.vertical() ? NoteNamePlaces{420, 2670, 450, 2640} : NoteNamePlaces{330, 390, 360, 360};
    c.staff = buildStaffBox(form, staffBox.left, staffBox.top, namePlaces);
    const Rect replayPlace{staffBox.left + 1680, staffBox.top + 2220, 405, 375};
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
        // The picture is the radio button; the caption beside it does the same.
        named(*row.off, row.mode, row.about)->setRadio(false);
        named(*row.on, row.mode, row.about)->setRadio(true);
        named(*row.label, QString(row.mode) + " mode", row.about);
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
    named(c.Setup, "Setup", "The recorder, the notes to practise and the other settings");
    named(c.ExitProgram, "Exit", "Keeps the settings and the window's place, then ends the program");

    // Answer panel
    // A little larger than the buttons' grid at both ends (G-sharp and
    // A-flat), so that no button straddles the frame's edge.
    b.frame("AnswerFrame", b.pick({3570, 2460, 2280, 5400}, {3540, 2820, 5400, 2280}));
    for (const LinePlace& lp : kLinePlaces) {
        const int i = lp.name[4] - '1';
        c.lines[static_cast<std::size_t>(i)] = b.line(lp.name, b.pick(lp.vertical, lp.horizontal));
    }
    for (const AnswerPlace& ap : kAnswerPlaces) {
        const bool letter = ap.caption[1] == '\0';
        QPushButton* btn = b.button(answerButtonObjectName(ap.button), letter ? ap.caption : "", b.pick(ap.vertical, ap.horizontal));
        if (letter) {
            QFont f = btn->font();
            f.setPointSize(14);
            f.setBold(true);
            btn->setFont(f);
        } else {
            const QPixmap name = NotationPictures::noteName(ap.picture, dpr);
            // Left to the style, a disabled picture only dims to dark grey and
            // reads as enabled beside the greyed letters.
            QIcon icon(name);
            icon.addPixmap(greyedPicture(name, btn->palette().color(QPalette::Disabled, QPalette::ButtonText)),
                           QIcon::Disabled);
            btn->setIcon(icon);
            btn->setIconSize(name.deviceIndependentSize().toSize());
            btn->setToolTip(ap.caption);
        }
        named(btn, "Answer " + QString::fromStdString(spokenNoteName(ap.caption)));
        c.answerButtons[static_cast<std::size_t>(ap.button)] = btn;
    }
    // A transparent label in the empty place of the flat column.
    c.Label11 = b.clickLabel("Label11", QString(), b.pick({3690, 5760, 615, 615}, {5040, 4380, 615, 615}));
    c.Label11->setCursor(Qt::ArrowCursor);
    c.Label11->setActivation(ClickableLabel::Activation::DoubleClick);
    named(c.Label11, "Show or hide the diagnostic read-outs", "Double-click");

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
        b.label(captionName.c_str(), r.caption, {place.left, place.top, captionWidth, 255});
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
    for (QWidget* w : {static_cast<QWidget*>(c.StaffCover), static_cast<QWidget*>(c.ChartCover),static_cast<QWidget*>(c.ReplayUp), static_cast<QWidget*>(c.ReplayDown),
                       static_cast<QWidget*>(c.Clock), static_cast<QWidget*>(c.ClockSleep), static_cast<QWidget*>(c.InputMic),
                       static_cast<QWidget*>(c.ViewModeNotes), static_cast<QWidget*>(c.ViewModeFingering)})
        w->hide();
    return c;
}

} // namespace fm
