/*
 * Runs the practice window with Qt widgets. It loads and saves the settings, and it connects every
 * button, label, timer and microphone signal to a handler. Each handler changes the window's own
 * fields (mode, current note, score, "Yes"/"No" flags) and then redraws through ShowStaffNote,
 * ShowNoteName and ShowFingering. BuildNotePools picks each next note and refreshes the diagnostic
 * readouts. Waits and sounds block inside the handlers through Sleep and PlayNote, and the modal
 * countdown and results dialogs run between a mode's setup and its start. Load has to run first,
 * because the handlers read the settings and tables it fills.
 */
#include "PracticeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/MIDIFunctions.h"
#include "audio/MicrophoneInput.h"
#include "practice/ClickableLabel.h"
#include "practice/Clock.h"
#include "practice/CountdownWindow.h"
#include "practice/DrillFigures.h"
#include "practice/NumberFormat.h"
#include "practice/ResultsPrinter.h"
#include "practice/ResultsWindow.h"
#include "practice/Pictures.h"
#include "practice/Random.h"
#include "practice/Wait.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
#include "notation/Fingering.h"
#include "notation/FingeringChart.h"

namespace fm {

namespace {

QString qs(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

// Wraps the system beep as a callable, the shape in which Incorrect calls m_services.beep.
std::function<void()> systemBeep()
{
    return [] { QApplication::beep(); };
}

// Returns a callable that shows a modal warning owned by `owner`; sorryBox differs only in the
// box's title.
std::function<void(const QString&)> warningBox(QWidget* owner)
{
    return [owner](const QString& message) { QMessageBox::warning(owner, "Fipplemate", message); };
}

std::function<void(const QString&)> sorryBox(QWidget* owner)
{
    return [owner](const QString& message) { QMessageBox::warning(owner, "Sorry!", message); };
}

// The object name and the outer size follow the layout. The handlers are connected last because
// buildPracticeDesign must first create the widgets that m_c holds.
PracticeWindow::PracticeWindow(WindowLayout layout, PracticeServices services, QWidget* parent)
    : QWidget(parent), m_layout(layout), m_services(services)
{
    setObjectName(layout == WindowLayout::Vertical ? "Form1" : "Form8");
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // Strong focus lets the window receive the letter keys that keyPressEvent turns into answers.
    setFocusPolicy(Qt::StrongFocus);
    m_c = buildPracticeDesign(this, layout);
    setOuterSizeTwips(layout == WindowLayout::Vertical ? kForm1Width : kForm8Width,
                      layout == WindowLayout::Vertical ? kForm1Height : kForm8Height);
    connectHandlers();
}

void PracticeWindow::connectHandlers()
{
    // Only each mode's _False picture is connected, and SelectModePictures hides that picture
    // while its mode is current; the text labels stay clickable.
    connect(m_c.NoteDriller_False, &ClickableLabel::clicked, this, &PracticeWindow::EnterNoteDriller);
    connect(m_c.Label10, &ClickableLabel::clicked, this, &PracticeWindow::EnterNoteDriller);
    connect(m_c.FollowMe_False, &ClickableLabel::clicked, this, &PracticeWindow::EnterFollowMe);
    connect(m_c.Label16, &ClickableLabel::clicked, this, &PracticeWindow::EnterFollowMe);
    connect(m_c.PickaNote_False, &ClickableLabel::clicked, this, &PracticeWindow::EnterPickaNote);
    connect(m_c.Label8, &ClickableLabel::clicked, this, &PracticeWindow::EnterPickaNote);
    // Reset re-enters Note Driller, which zeroes the score and draws a new note.
    connect(m_c.Reset, &QPushButton::clicked, this, &PracticeWindow::EnterNoteDriller);
    // Each view button stands for its own view and moves on to the next.
    connect(m_c.ViewModeNotes, &QPushButton::clicked, this, [this] { ChangeViewMode("Both"); });
    connect(m_c.ViewModeBoth, &QPushButton::clicked, this, [this] { ChangeViewMode("Fingering"); });
    connect(m_c.ViewModeFingering, &QPushButton::clicked, this, [this] { ChangeViewMode("Notes"); });
    connect(m_c.Setup, &QPushButton::clicked, this, &PracticeWindow::SetupClick);
    connect(m_c.ExitProgram, &QPushButton::clicked, this, &PracticeWindow::ExitClick);
    // A double-click on Label11 toggles the window's height (see Label11DoubleClick).
    connect(m_c.Label11, &ClickableLabel::doubleClicked, this, &PracticeWindow::Label11DoubleClick);
    for (AnswerButton b : allAnswerButtons())
        connect(m_c.answerButtons[static_cast<std::size_t>(b)], &QPushButton::clicked, this, [this, b] { AnswerClick(b); });
    connect(m_c.ReplayUp, &ClickableLabel::clicked, this, &PracticeWindow::ReplayClick);
    connect(m_c.Timer1, &QTimer::timeout, this, &PracticeWindow::FollowMeTick);
    connect(m_c.Start, &QPushButton::clicked, this, &PracticeWindow::StartClick);
    connect(m_c.Pause, &QPushButton::clicked, this, &PracticeWindow::PauseClick);
    connect(m_c.Stop, &QPushButton::clicked, this, &PracticeWindow::StopClick);
    connect(m_c.Timer2, &QTimer::timeout, this, &PracticeWindow::Timer2Tick);
    connect(m_c.InputButtons, &QPushButton::clicked, this, &PracticeWindow::InputButtonsClick);
    connect(m_c.InputMic, &QPushButton::clicked, this, &PracticeWindow::InputMicClick);
    // Each block the open microphone delivers goes to AnalyseBlock; a device failure goes to
    // MicrophoneFailed.
    connect(&m_services.microphone, &MicrophoneInput::blockReady, this, &PracticeWindow::AnalyseBlock);
    connect(&m_services.microphone, &MicrophoneInput::failed, this, &PracticeWindow::MicrophoneFailed);
}

void PracticeWindow::setOuterSizeTwips(int width, int height)
{
    // The outer height is kept so that Label11DoubleClick can tell which height the window has
    // now.
    m_outerHeightTwips = height;
    // The frame's width and height are subtracted, so the fixed widget size is the client area
    // inside the frame.
    setFixedSize(twipsToPixels(width - kFrameWidthTwips), twipsToPixels(height - kFrameHeightTwips));
}

void PracticeWindow::Load()
{
    // The device count is read first: AnswerClick, Incorrect and PlayNoteSound test it to decide
    // whether to show Replay and whether to sound a note.
    m_midiDeviceCount = m_services.midi.output().deviceCount();
    // The random generator handed in is already seeded from the clock.
    ReadINI();
    PlaceOnScreen();
    InitializeWindow();
    // Input 0 (buttons) is set before entering Note Driller, which also closes the microphone
    // through ButtonsAsInput.
    m_inputSource = 0;
    EnterNoteDriller();
}

void PracticeWindow::PlaceOnScreen()
{
    QPoint place(twipsToPixels(m_settings.windowLeft), twipsToPixels(m_settings.windowTop));
    // A position saved on a larger or another screen, or edited by hand, must
    // not leave the window out of reach.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The window's rectangle is shrunk by 40 pixels on the left and right and by 20 at the top
        // and bottom. So a window of which less than those margins lies on the available area
        // counts as out of reach and moves to 100 twips in from the area's top-left corner.
        if (!area.intersects(QRect(place, size()).adjusted(40, 20, -40, -20)))
            place = area.topLeft() + QPoint(twipsToPixels(100), twipsToPixels(100));
    }
    move(place);
}

void PracticeWindow::ReadINI()
{
    m_settings = fm::ReadINI(ProfileStore(settingsFilePath()).load());
    // Entry 0 of the fingering table, used when no note is current, always holds the all-open
    // chart; InitializeWindow copies only entries 1 to kNoteCount, so this entry survives a Setup.
    m_currentFingering[0] = kAllOpenFingering;
}

void PracticeWindow::WriteINI()
{
    const ProfileStore store(settingsFilePath());
    // The profile is loaded, changed by fm::WriteINI and stored by the store; an error comes back
    // as text and is shown only when a warn service is set.
    const auto error = store.update([this](Profile& p) { fm::WriteINI(p, m_settings); });
    if (error && m_services.warn)
        m_services.warn(QString("The settings could not be saved to \"%1\" (%2).")
                            .arg(QString::fromStdString(store.path().string()), QString::fromStdString(*error)));
}

void PracticeWindow::UpdateValues()
{
    // Hands the pool the active-note table that InitializeWindow copied for the current key.
    m_pool.UpdateValues(m_activeNotes);
}

const NoteTable<std::string>& PracticeWindow::activeNotesOfKey() const
{
    // Any key for which isKeyC is false uses the F tables.
    return isKeyC(m_settings.recorderKey) ? m_settings.cActiveNotes : m_settings.fActiveNotes;
}

void PracticeWindow::InitializeWindow()
{
    setWindowTitle(qs(windowCaption(m_settings.recorderKey)));
    const auto& fingering = isKeyC(m_settings.recorderKey) ? m_settings.cFingering : m_settings.fFingering;
    const auto& active = activeNotesOfKey();
    // Index 0 is skipped so the all-open idle chart set by ReadINI stays in place.
    for (int i = 1; i <= kNoteCount; ++i) {
        m_currentFingering[static_cast<std::size_t>(i)] = fingering[static_cast<std::size_t>(i)];
        m_activeNotes[static_cast<std::size_t>(i)] = active[static_cast<std::size_t>(i)];
    }

    // A drill timer of 90 gives 1.5 minutes, whole part 1 and (1.5 − 1) × 60 = 30 seconds left
    // over, shown as minutes then seconds.
    const double minutes = m_settings.drillTimer / 60.0;
    const double whole = integerPart(minutes);
    m_c.Label14->setText(qs(plain(whole) + " min " + plain((minutes - whole) * 60) + " sec"));

    // The background picture is looked up in the current working directory; when it is missing or
    // cannot be loaded, the label is cleared instead of keeping an old picture.
    const QString background = QDir::current().filePath("Background.jpg");
    QPixmap picture;
    if (QFile::exists(background) && picture.load(background))
        m_c.Background->setPixmap(picture);
    else
        m_c.Background->clear();

    ShowClock(m_c.ClockGrayed);

    // For each accidental pair, the sharp and flat buttons show or hide according to the learner's
    // preference for that pair.
    for (AccidentalPair pair : kAllPairs) {
        const PairInfo& info = pairInfo(pair);
        const AccidentalVisibility v = accidentalVisibility(pair, m_settings.preference(pair));
        m_c.answerButtons[static_cast<std::size_t>(*buttonFromObjectName(info.sharpButton))]->setVisible(v.sharpVisible);
        m_c.answerButtons[static_cast<std::size_t>(*buttonFromObjectName(info.flatButton))]->setVisible(v.flatVisible);
        // The fifth character of a pair's line name is a digit counted from 1, so '2' selects
        // lines[1].
        if (info.line)
            m_c.lines[static_cast<std::size_t>(info.line[4] - '1')]->setVisible(v.lineVisible);
    }

    // The staff is placed last because its position depends on the key just read and on
    // StaffPicture's geometry.
    PlaceStaff();
}

// Shows the _True picture of the given mode and the _False picture of the others; in TimedDrill
// none matches, so all three _False pictures show.
void PracticeWindow::SelectModePictures(PracticeMode mode)
{
    const bool driller = mode == PracticeMode::NoteDriller;
    const bool follow = mode == PracticeMode::FollowMe;
    const bool pick = mode == PracticeMode::PickaNote;
    m_c.NoteDriller_True->setVisible(driller);
    m_c.NoteDriller_False->setVisible(!driller);
    m_c.FollowMe_True->setVisible(follow);
    m_c.FollowMe_False->setVisible(!follow);
    m_c.PickaNote_True->setVisible(pick);
    m_c.PickaNote_False->setVisible(!pick);
}

void PracticeWindow::ResetScoreLabels()
{
    m_c.Label4->setText("0 (0%)");
    m_c.Label5->setText("0 (0%)");
    m_c.Label6->setText("0");
}

void PracticeWindow::SetAnswerButtonsEnabled(bool enabled)
{
    for (QPushButton* b : m_c.answerButtons)
        b->setEnabled(enabled);
}

void PracticeWindow::SetScoreLabelsEnabled(bool enabled)
{
    for (QLabel* l : {m_c.Label1, m_c.Label2, m_c.Label3, m_c.Label4, m_c.Label5, m_c.Label6, m_c.Label7, m_c.Label9})
        l->setEnabled(enabled);
}

void PracticeWindow::SetTimerLabelsEnabled(bool enabled)
{
    for (QLabel* l : {m_c.Label12, m_c.Label13, m_c.Label14, m_c.Label15})
        l->setEnabled(enabled);
}

// Makes exactly the given clock picture visible; any other widget passed in leaves all three
// hidden.
void PracticeWindow::ShowClock(QWidget* visible)
{
    for (QWidget* w : {static_cast<QWidget*>(m_c.Clock), static_cast<QWidget*>(m_c.ClockSleep),
                       static_cast<QWidget*>(m_c.ClockGrayed)})
        w->setVisible(w == visible);
}

// Hides the bars, note heads and signs, but not StaffPicture itself, whose visibility
// ShowStaffNote and ChangeViewMode decide.
void PracticeWindow::HideStaffItems()
{
    for (QLabel* l : m_c.StaffBar)
        l->hide();
    m_c.NoteUp->hide();
    m_c.NoteDown->hide();
    m_c.Flat->hide();
    m_c.Sharp->hide();
}

// The visible input picture names the current source: InputButtons shows while the buttons answer,
// and clicking it switches to the microphone (see InputButtonsClick).
void PracticeWindow::ButtonsAsInput()
{
    MicrophoneOff();
    m_inputSource = 0;
    m_c.InputMic->hide();
    m_c.InputButtons->show();
    m_c.InputMic->setEnabled(true);
    m_c.InputButtons->setEnabled(true);
}

QString PracticeWindow::DrillLengthText() const
{
    return qs(minutesSecondsText(m_settings.drillTimer));
}

void PracticeWindow::EnterNoteDriller()
{
    const PracticeMode previous = m_practiceMode;
    SelectModePictures(PracticeMode::NoteDriller);
    m_c.ReplayUp->hide();
    m_c.ReplayDown->hide();
    // Follow Me and Pick-a-Note override the view mode on entry, so the learner's own mode saved
    // then is restored only when coming back from one of them.
    if (previous == PracticeMode::FollowMe || previous == PracticeMode::PickaNote)
        m_settings.viewMode = m_savedViewMode;
    m_practiceMode = PracticeMode::NoteDriller;

    // The score and wrong-try count start from zero each time Note Driller is entered, including
    // through Reset and after a drill.
    m_wrongTries = 0;
    m_numCorrect = 0;
    m_numInCorrect = 0;
    m_total = 0;
    m_paused = "No";

    SetScoreLabelsEnabled(true);
    ResetScoreLabels();
    SetTimerLabelsEnabled(false);
    m_c.Label14->setText(DrillLengthText());
    m_c.Label15->setText("0 sec");

    SetAnswerButtonsEnabled(true);
    m_c.Setup->setEnabled(true);
    ButtonsAsInput();

    m_c.Start->setEnabled(true);
    m_c.Reset->setEnabled(true);
    m_c.Pause->setText("Pause");
    m_c.Pause->setEnabled(false);
    m_c.Stop->setEnabled(false);
    ShowClock(m_c.ClockGrayed);

    m_viewButtonsOn = "Yes";
    UpdateViewModeButtons();

    // Both timers stop, so neither the Follow Me tick nor the drill clock keeps firing into Note
    // Driller.
    m_c.Timer1->stop();
    m_c.Timer2->stop();

    // The pool is emptied and rebuilt before drawing, because BuildNotePools sets the note that
    // the three Show calls draw.
    m_pool.empty();
    BuildNotePools();

    m_showNameFlag = "No";
    ShowNoteName();
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
}

void PracticeWindow::EnterFollowMe()
{
    const PracticeMode previous = m_practiceMode;
    SelectModePictures(PracticeMode::FollowMe);
    m_practiceMode = PracticeMode::FollowMe;
    // The view is saved only when coming from a mode that does not override it, so a move between
    // Follow Me and Pick-a-Note keeps the learner's own view instead of the forced one.
    if (previous != PracticeMode::FollowMe && previous != PracticeMode::PickaNote)
        m_savedViewMode = m_settings.viewMode;
    // With "Play" answers only the staff shows (Notes); any other answer type shows both staff and
    // chart.
    m_settings.viewMode = m_settings.answerType == "Play" ? "Notes" : "Both";

    ShowClock(m_c.ClockGrayed);
    m_c.Timer2->stop();

    m_viewButtonsOn = "No";
    UpdateViewModeButtons();

    // During Follow Me every control but Exit and the mode pictures is disabled; keyPressEvent
    // also ignores keys in this mode.
    for (QWidget* w : {static_cast<QWidget*>(m_c.Start), static_cast<QWidget*>(m_c.Pause), static_cast<QWidget*>(m_c.Stop),
                       static_cast<QWidget*>(m_c.Reset), static_cast<QWidget*>(m_c.Setup),
                       static_cast<QWidget*>(m_c.InputMic), static_cast<QWidget*>(m_c.InputButtons)})
        w->setEnabled(false);
    SetAnswerButtonsEnabled(false);
    SetScoreLabelsEnabled(false);
    SetTimerLabelsEnabled(false);

    HideStaffItems();
    m_c.ReplayUp->hide();
    m_c.ReplayDown->hide();

    m_showNameFlag = "No";
    ShowNoteName();
    // Note 0 draws an empty staff and, with the chart flag "No", hides the chart while the
    // countdown runs.
    m_currentNote = 0;
    ShowStaffNote();
    m_showFingeringFlag = "No";
    ShowFingering();

    // The next note is picked here but drawn only after the countdown, by the ShowStaffNote below.
    m_pool.empty();
    BuildNotePools();

    // The countdown dialog is modal and returns only when it closes.
    m_services.dialogs.countdown(this);

    // The tick's period is answerDelay × 100 ms, so an answerDelay of 25 fires every 2.5 seconds;
    // each tick runs FollowMeTick.
    m_c.Timer1->setInterval(m_settings.answerDelay * 100);
    m_showNameFlag = "No";
    ShowNoteName();
    ShowStaffNote();
    // A period of zero or less leaves the tick off rather than spinning.
    if (m_c.Timer1->interval() > 0)
        m_c.Timer1->start();
}

void PracticeWindow::EnterPickaNote()
{
    const PracticeMode previous = m_practiceMode;
    SelectModePictures(PracticeMode::PickaNote);
    m_practiceMode = PracticeMode::PickaNote;
    if (previous != PracticeMode::FollowMe && previous != PracticeMode::PickaNote)
        m_savedViewMode = m_settings.viewMode;
    // Pick-a-Note always shows staff and chart, so the view buttons show the Both picture and are
    // then all disabled.
    m_settings.viewMode = "Both";

    m_viewButtonsOn = "Yes";
    UpdateViewModeButtons();
    m_c.ViewModeNotes->setEnabled(false);
    m_c.ViewModeFingering->setEnabled(false);
    m_c.ViewModeBoth->setEnabled(false);

    ShowClock(m_c.ClockGrayed);
    m_c.Timer1->stop();
    m_c.Timer2->stop();

    SetScoreLabelsEnabled(false);
    SetTimerLabelsEnabled(false);

    SetAnswerButtonsEnabled(true);
    m_c.Setup->setEnabled(true);
    for (QWidget* w : {static_cast<QWidget*>(m_c.Start), static_cast<QWidget*>(m_c.Pause), static_cast<QWidget*>(m_c.Stop),
                       static_cast<QWidget*>(m_c.Reset)})
        w->setEnabled(false);
    m_c.ReplayUp->hide();
    m_c.ReplayDown->hide();

    ButtonsAsInput();

    m_showNameFlag = "No";
    ShowNoteName();
    // Note 0 leaves the staff empty and shows the idle all-open chart until a button or a heard
    // note picks a note.
    m_currentNote = 0;
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
}

void PracticeWindow::UpdateViewModeButtons()
{
    // The three buttons are enabled or disabled together, and only the one picturing the current
    // view is shown; a view name other than the three leaves their visibility as it was.
    const bool on = m_viewButtonsOn == "Yes";
    m_c.ViewModeNotes->setEnabled(on);
    m_c.ViewModeFingering->setEnabled(on);
    m_c.ViewModeBoth->setEnabled(on);

    const std::string& view = m_settings.viewMode;
    if (view == "Fingering") {
        m_c.ViewModeFingering->show();
        m_c.ViewModeNotes->hide();
        m_c.ViewModeBoth->hide();
        // In the Fingering view the staff's bars, heads and signs are hidden as well.
        HideStaffItems();
    } else if (view == "Notes") {
        m_c.ViewModeNotes->show();
        m_c.ViewModeFingering->hide();
        m_c.ViewModeBoth->hide();
    } else if (view == "Both") {
        m_c.ViewModeBoth->show();
        m_c.ViewModeNotes->hide();
        m_c.ViewModeFingering->hide();
    }
}

void PracticeWindow::ChangeViewMode(const std::string& next)
{
    // The staff picture hides only in the Fingering view, and the chart is redrawn for the new
    // mode before the buttons change.
    m_settings.viewMode = next;
    m_c.StaffPicture->setVisible(next != "Fingering");
    m_showFingeringFlag = "Yes";
    ShowFingering();
    UpdateViewModeButtons();
    // The choice is also saved, so a later return from Follow Me or Pick-a-Note restores this
    // view.
    m_savedViewMode = m_settings.viewMode;
    // The staff is drawn last, after UpdateViewModeButtons may have hidden its items for the
    // Fingering view.
    ShowStaffNote();
}

void PracticeWindow::SetupClick()
{
    // Listening stops before the dialog, so no heard note is judged while Setup is open.
    MicrophoneOff();
    m_inputSource = 0;
    const std::string layoutBefore = m_settings.layout;

    RunSetupDialog();

    if (m_settings.layout != layoutBefore) {
        WriteINI();
        // Handing over to the other design comes with the start-up form.
        return;
    }
    // After Setup the pool's weights and the key's tables are taken again from the possibly
    // changed settings.
    UpdateValues();
    InitializeWindow();
    // Pick-a-Note is re-entered as such; any other mode ends in Note Driller with a fresh score.
    if (m_practiceMode == PracticeMode::PickaNote)
        EnterPickaNote();
    else
        EnterNoteDriller();
}

void PracticeWindow::ExitClick()
{
    MicrophoneOff();
    // The position is stored in twips, clamped to the 16-bit range, so a position far off screen
    // saturates instead of wrapping.
    m_settings.windowTop = saturate16(static_cast<long long>(pos().y()) * kTwipsPerPixel);
    m_settings.windowLeft = saturate16(static_cast<long long>(pos().x()) * kTwipsPerPixel);
    WriteINI();
    // The settings are written before programEnded is emitted.
    emit programEnded();
}

void PracticeWindow::Label11DoubleClick()
{
    const int width = m_layout == WindowLayout::Vertical ? kForm1Width : kForm8Width;
    // Any height other than kForm8Height, including the vertical layout's first height, goes to
    // kForm8Height; from kForm8Height it goes to kDiagnosticsHeight.
    setOuterSizeTwips(width, m_outerHeightTwips != kForm8Height ? kForm8Height : kDiagnosticsHeight);
}

void PracticeWindow::closeEvent(QCloseEvent* event)
{
    // The close box ends the program without saving anything; listening stops.
    MicrophoneOff();
    event->accept();
    emit programEnded();
}

void PracticeWindow::BuildNotePools()
{
    // The pool receives the current note and spelling in a Draw, and the note and spelling it
    // picks are read back from it.
    NotePool::Draw draw{m_currentNote, m_enharmonicFlag};
    m_pool.BuildNotePools(m_settings, m_activeNotes, m_services.random, draw);
    m_currentNote = draw.currentNote;
    m_enharmonicFlag = draw.enharmonicFlag;
    // The diagnostic readouts are refreshed after every draw.
    ShowReadouts();
}

void PracticeWindow::ShowReadouts()
{
    const NotePool::Readouts r = m_pool.readouts();
    m_c.NoteStringReadout->setText(qs(r.initialPool));
    m_c.RandomStringReadout->setText(qs(r.randomPool));
    m_c.FinalStringReadout->setText(qs(r.finalPool));
    m_c.NumAvailableReadout->setText(qs(r.numAvailable));
    m_c.NextNoteReadout->setText(qs(r.currentNote));
    m_c.TotalWeightReadout->setText(qs(r.totalWeight));
    m_c.NumberCheckedReadout->setText(qs(r.numberChecked));
    m_c.NumberWeightedReadout->setText(qs(r.numberWeighted));
}

void PracticeWindow::PlaceStaff()
{
    const QRect box = m_c.StaffPicture->geometry();
    // StaffPicture's pixel position is turned into twips for placeStaff.
    m_placement = placeStaff(m_settings.recorderKey, box.left() * kTwipsPerPixel, box.top() * kTwipsPerPixel);
    // The bars move on both axes. The note heads and signs move only sideways, because
    // ShowStaffNote sets their height for each note.
    for (std::size_t i = 0; i < m_c.StaffBar.size(); ++i)
        m_c.StaffBar[i]->move(twipsToPixels(m_placement.barLeft), twipsToPixels(m_placement.barTop[i]));
    m_c.NoteUp->move(twipsToPixels(m_placement.noteLeft), m_c.NoteUp->y());
    m_c.NoteDown->move(twipsToPixels(m_placement.noteLeft), m_c.NoteDown->y());
    m_c.Flat->move(twipsToPixels(m_placement.flatLeft), m_c.Flat->y());
    m_c.Sharp->move(twipsToPixels(m_placement.sharpLeft), m_c.Sharp->y());
}

void PracticeWindow::ShowStaffNote()
{
    const StaffView view =
        showStaffNote(m_placement, m_settings.recorderKey, m_currentNote, m_enharmonicFlag, m_settings.viewMode);
    // Every staff item is hidden first, so no bar, head or sign from the previous note remains;
    // StaffPicture keeps its state when the view asks neither Hide nor Show.
    HideStaffItems();
    if (view.staffPicture == StaffView::Picture::Hide)
        m_c.StaffPicture->hide();
    else if (view.staffPicture == StaffView::Picture::Show)
        m_c.StaffPicture->show();
    for (std::size_t i = 0; i < m_c.StaffBar.size(); ++i)
        m_c.StaffBar[i]->setVisible(view.bars[i]);
    // When both flags are set, the sharp is shown and the flat is not; likewise the up head is
    // chosen over the down head.
    if (view.sharp || view.flat) {
        QLabel* sign = view.sharp ? m_c.Sharp : m_c.Flat;
        sign->move(sign->x(), twipsToPixels(view.signTop));
        sign->show();
    }
    if (view.noteUp || view.noteDown) {
        QLabel* note = view.noteUp ? m_c.NoteUp : m_c.NoteDown;
        note->move(note->x(), twipsToPixels(view.noteTop));
        note->show();
    }
}

void PracticeWindow::ShowNoteName()
{
    // All name pictures are hidden first; a name with no picture in the map leaves none shown.
    for (auto& [name, picture] : m_c.names)
        picture->hide();
    const std::string name = noteNamePicture(m_settings.recorderKey, m_currentNote, m_enharmonicFlag, m_showNameFlag);
    if (auto it = m_c.names.find(name); it != m_c.names.end())
        it->second->show();
}

void PracticeWindow::ShowFingering()
{
    // The note is clamped to 0 through kNoteCount before indexing the fingering table, so the
    // lookup stays inside the table.
    const ChartView view = showFingering(m_currentFingering[static_cast<std::size_t>(std::clamp<int>(m_currentNote, 0, kNoteCount))],
                                         m_currentNote, m_settings.viewMode, m_settings.flip, m_showFingeringFlag);
    m_c.BlankUp->setVisible(view.blankUp);
    m_c.BlankDown->setVisible(view.blankDown);
    for (auto& [name, picture] : m_c.holes)
        picture->hide();
    // Each hole is painted as soon as it shows, so the chart is complete at
    // once even while a long handler keeps the event loop busy.
    for (const std::string& name : view.holes) {
        if (auto it = m_c.holes.find(name); it != m_c.holes.end()) {
            it->second->show();
            it->second->repaint();
        }
    }
}

void PracticeWindow::ShowNote(NoteIndex note, const std::string& enharmonicFlag, bool showName)
{
    // The note is clamped the same way ShowFingering clamps its index, and the chart always shows
    // here.
    m_currentNote = std::clamp<NoteIndex>(note, 0, kNoteCount);
    m_enharmonicFlag = enharmonicFlag;
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
    m_showNameFlag = showName ? "Yes" : "No";
    ShowNoteName();
}

void PracticeWindow::AnswerClick(AnswerButton button)
{
    // A key other than "C" or "F" names no index: the buttons do nothing.
    const auto indices = buttonIndices(m_settings.recorderKey, button);
    if (indices.empty())
        return;

    // In Pick-a-Note a button shows a note instead of being judged.
    if (m_practiceMode == PracticeMode::PickaNote) {
        // Each press moves on to the button's next index, low to high, and
        // from the highest (or any other note) back to the lowest.
        NoteIndex next = indices.front();
        for (std::size_t i = 0; i + 1 < indices.size(); ++i)
            if (m_currentNote == indices[i])
                next = indices[i + 1];
        m_currentNote = next;
        m_enharmonicFlag = buttonSpelling(button);
        // Replay appears only when a MIDI device exists, with its up picture raised above the down
        // one.
        if (m_midiDeviceCount > 0) {
            m_c.ReplayDown->show();
            m_c.ReplayUp->show();
            m_c.ReplayUp->raise();
        }
        ShowStaffNote();
        m_showFingeringFlag = "Yes";
        ShowFingering();
        m_showNameFlag = "Yes";
        ShowNoteName();
        // The window is repainted before the sound, because PlayNoteSound blocks for the note's
        // duration.
        repaint();
        PlayNoteSound();
        return;
    }

    // A button counts as right when any of its indices is the current note.
    if (std::find(indices.begin(), indices.end(), m_currentNote) != indices.end())
        Correct(m_currentNote, m_numCorrect, m_total);
    else
        Incorrect(m_currentNote, m_numInCorrect, m_total);
}

void PracticeWindow::keyPressEvent(QKeyEvent* event)
{
    // Follow Me reveals answers by itself; a held key answers once.
    if (m_practiceMode == PracticeMode::FollowMe || event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Shift and Control or Alt together choose, with the letter, which answer button the key
    // names.
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrlOrAlt = mods & (Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // Only the keys A to G name a button; their Qt codes follow each other, so the offset from
    // Key_A gives the letter.
    const std::optional<AnswerButton> button =
        key >= Qt::Key_A && key <= Qt::Key_G ? buttonForKey(static_cast<char>('A' + (key - Qt::Key_A)), shift, ctrlOrAlt)
                                             : std::nullopt;
    if (!button) {
        // Keys that name no button go to QWidget's handling.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Outside Pick-a-Note a key with no note asked (a paused or stopped
    // drill) would only count misses against nothing.
    if (m_currentNote == 0 && m_practiceMode != PracticeMode::PickaNote)
        return;
    AnswerClick(*button);
}

void PracticeWindow::SetScoreLabels()
{
    // The percentage of right answers is rounded half to even: 2 of 3 gives 66.7 and shows 67%
    // right and 33% wrong, while 1 of 8 gives 12.5 and shows 12% right and 88% wrong.
    const double percent = m_total > 0 ? roundHalfEven(m_numCorrect * 100.0 / m_total) : 0.0;
    m_c.Label4->setText(qs(plain(m_numCorrect) + " (" + plain(percent) + "%)"));
    m_c.Label5->setText(qs(plain(m_numInCorrect) + " (" + plain(100 - percent) + "%)"));
    m_c.Label6->setText(qs(plain(m_total)));
}

void PracticeWindow::Correct(NoteIndex Note, std::int16_t& NumCorrect, std::int16_t& Total)
{
    (void)Note; // the note answered is the current one; the pool moves on
    // The counts stop at the 16-bit maximum instead of wrapping.
    NumCorrect = saturatingAdd16(NumCorrect, 1);
    Total = saturatingAdd16(Total, 1);
    SetScoreLabels();
    // A right answer clears the wrong tries, so the next note starts with no misses and with its
    // name hidden.
    m_wrongTries = 0;
    // The next note is drawn from the pool before the staff, name and chart are redrawn for it.
    BuildNotePools();
    m_showNameFlag = "No";
    ShowNoteName();
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
}

void PracticeWindow::Incorrect(NoteIndex Note, std::int16_t& NumInCorrect, std::int16_t& Total)
{
    // A note counts once per presentation for automatic weighting.
    if (m_wrongTries == 0)
        m_pool.addMiss(Note);
    m_wrongTries = saturatingAdd16(m_wrongTries, 1);
    // The third wrong try at one note reveals its name; the flag stays "Yes" for later tries until
    // the next note hides it.
    if (m_wrongTries == 3) {
        m_showNameFlag = "Yes";
        ShowNoteName();
    }
    NumInCorrect = saturatingAdd16(NumInCorrect, 1);
    Total = saturatingAdd16(Total, 1);
    SetScoreLabels();
    // The labels are repainted at once because the blink or the error note below blocks before the
    // event loop can paint.
    m_c.Label4->repaint();
    m_c.Label5->repaint();
    m_c.Label6->repaint();

    // The three cases: with soundOnError "Yes" and no MIDI device the system beep sounds. With any
    // other soundOnError the background blinks, whatever the devices. With "Yes" and a device the
    // background hides while the error note plays.
    if (m_midiDeviceCount == 0 && m_settings.soundOnError == "Yes") {
        if (m_services.beep)
            m_services.beep();
    } else if (m_settings.soundOnError != "Yes") {
        // The blink: the background goes off and on twice.
        for (bool visible : {false, true, false}) {
            m_c.Background->setVisible(visible);
            Sleep(200);
        }
        m_c.Background->show();
        m_c.Background->repaint();
    } else {
        m_c.Background->hide();
        repaint();
        PlayErrorSound();
        m_c.Background->show();
        repaint();
    }
}

void PracticeWindow::ReplayClick()
{
    // The pressed picture shows for as long as the note plays, since PlayCurrentNote blocks.
    m_c.ReplayUp->hide();
    m_c.ReplayDown->show();
    m_c.ReplayDown->repaint();
    PlayCurrentNote();
    m_c.ReplayUp->show();
    m_c.ReplayDown->hide();
}

void PracticeWindow::FollowMeTick()
{
    // The name shows first, and the repaint makes it visible before the chart's wait or the note's
    // sound.
    m_showNameFlag = "Yes";
    ShowNoteName();
    repaint();
    // "Fingering" shows the chart and waits one second, "Play" only sounds the note, and "Both"
    // shows the chart and sounds the note; any other answer type shows only the name.
    if (m_settings.answerType == "Fingering") {
        m_showFingeringFlag = "Yes";
        ShowFingering();
        Sleep(1000);
    } else if (m_settings.answerType == "Play") {
        PlayNoteSound();
    } else if (m_settings.answerType == "Both") {
        m_showFingeringFlag = "Yes";
        ShowFingering();
        PlayNoteSound();
    }
    // The answer time, tenths of a second taken as thousandths: no wait for
    // the values the Setup dialog allows.
    Sleep(static_cast<int>(std::lround(m_settings.answerDuration / 1000.0)));
    // After the answer the name is hidden, the next note is drawn and the chart is hidden again
    // until the next tick.
    m_showNameFlag = "No";
    ShowNoteName();
    BuildNotePools();
    ShowStaffNote();
    m_showNameFlag = "No";
    ShowNoteName();
    m_showFingeringFlag = "No";
    ShowFingering();
    repaint();
}

void PracticeWindow::Sleep(int milliseconds)
{
    // Zero or negative waits return at once, without repainting.
    if (milliseconds <= 0)
        return;
    // What the learner sees during the wait is what the handler has drawn.
    repaint();
    // The wait goes through the services' wait object.
    m_services.wait.wait(milliseconds);
}

void PracticeWindow::PlayNote(std::int16_t midiNote, std::int32_t instrument, int milliseconds)
{
    MIDIFunctions& midi = m_services.midi;
    // The port opens for each note with the chosen instrument; a failure is reported only through
    // the warn service.
    if (!midi.OpenMIDIPort(m_settings.midiDeviceNumber, instrument) && m_services.warn)
        m_services.warn("Could not open MIDI port");
    // The note is sounded at the set volume for `milliseconds`, then stopped, and the port is
    // closed after each note.
    midi.NoteOn(midiNote, m_settings.volume);
    Sleep(milliseconds);
    midi.NoteOff(midiNote, m_settings.volume);
    midi.CloseMIDIPort();
}

void PracticeWindow::PlayNoteSound()
{
    // The note is silent when no MIDI device exists, and in Pick-a-Note when its sound setting is
    // "No".
    if ((m_practiceMode == PracticeMode::PickaNote && m_settings.pickaNoteSound == "No") || m_midiDeviceCount == 0)
        return;
    PlayCurrentNote();
}

void PracticeWindow::PlayCurrentNote()
{
    // The MIDI note comes from the key and the current note index, with the instrument and length
    // set in the settings.
    PlayNote(static_cast<std::int16_t>(midiNote(m_settings.recorderKey, m_currentNote)), m_settings.instrumentNumber,
             m_settings.noteDuration);
}

void PracticeWindow::PlayErrorSound()
{
    // The error note uses its own fixed note and instrument and lasts 600 ms.
    PlayNote(kErrorMidiNote, kErrorInstrument, 600);
}

void PracticeWindow::StartClick()
{
    // TimedDrill shows no mode as selected (see SelectModePictures).
    m_practiceMode = PracticeMode::TimedDrill;
    ResetScoreLabels();
    SetTimerLabelsEnabled(true);
    m_c.Label14->setText(DrillLengthText());
    m_c.Label15->setText("0 sec");
    m_numCorrect = m_numInCorrect = m_total = 0;
    m_wrongTries = 0;
    m_showNameFlag = "No";
    ShowNoteName();
    ShowClock(m_c.Clock);
    HideStaffItems();
    m_viewButtonsOn = "No";
    UpdateViewModeButtons();
    // Every control, Exit included, is disabled while the countdown runs.
    for (QWidget* w : {static_cast<QWidget*>(m_c.Setup), static_cast<QWidget*>(m_c.Reset), static_cast<QWidget*>(m_c.Start),
                       static_cast<QWidget*>(m_c.Pause), static_cast<QWidget*>(m_c.Stop),
                       static_cast<QWidget*>(m_c.ExitProgram), static_cast<QWidget*>(m_c.InputMic),
                       static_cast<QWidget*>(m_c.InputButtons)})
        w->setEnabled(false);
    SetAnswerButtonsEnabled(false);
    // Note 0 leaves the staff empty and shows the idle chart during the countdown.
    m_currentNote = 0;
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();

    m_services.dialogs.countdown(this);

    // Only Exit, Pause and Stop come back after the countdown; Setup, Reset and Start stay
    // disabled until Stop.
    m_c.ExitProgram->setEnabled(true);
    m_c.Pause->setEnabled(true);
    m_c.Stop->setEnabled(true);
    m_c.Timer2->start();
    // The start time is read after the modal countdown, so the countdown does not use up drill
    // time.
    m_drillStart = m_services.clock.now();
    m_drillRunning = "Yes";
    m_pool.empty();
    BuildNotePools();
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
    SetAnswerButtonsEnabled(true);
    m_c.InputMic->setEnabled(true);
    m_c.InputButtons->setEnabled(true);
}

void PracticeWindow::PauseClick()
{
    // Pause does nothing unless a drill is running.
    if (m_drillRunning != "Yes")
        return;
    if (m_paused == "No") {
        // While paused, the note is cleared to 0, so the staff shows no note to answer and
        // keyPressEvent ignores the answer keys.
        m_currentNote = 0;
        ShowStaffNote();
        m_showFingeringFlag = "Yes";
        ShowFingering();
        m_paused = "Yes";
        m_pauseStart = m_services.clock.now();
        m_c.Pause->setText("Resume");
        ShowClock(m_c.ClockSleep);
        m_c.Timer2->stop();
        SetAnswerButtonsEnabled(false);
    } else if (m_paused == "Yes") {
        m_paused = "No";
        // The time spent paused does not count.
        m_drillStart += m_services.clock.now() - m_pauseStart;
        m_c.Pause->setText("Pause");
        ShowClock(m_c.Clock);
        m_c.Timer2->start();
        // One tick runs at once to bring the time left up to date; it may also end the drill.
        Timer2Tick();
        SetAnswerButtonsEnabled(true);
        // A new note is drawn, because the paused note was cleared to 0.
        m_wrongTries = 0;
        m_showNameFlag = "No";
        ShowNoteName();
        BuildNotePools();
        ShowStaffNote();
        m_showFingeringFlag = "Yes";
        ShowFingering();
    }
}

void PracticeWindow::StopClick()
{
    m_drillRunning = "No";
    m_paused = "No";
    m_c.Pause->setText("Pause");
    m_c.Timer2->stop();
    // After Stop only Reset, Setup or a mode picture begins again; Start stays disabled.
    m_c.Start->setEnabled(false);
    m_c.Pause->setEnabled(false);
    m_c.Stop->setEnabled(false);
    m_c.Reset->setEnabled(true);
    // The elapsed time is fixed here and feeds the average response time shown in Label15.
    m_elapsedTime = m_services.clock.now() - m_drillStart;
    m_c.Label15->setText(qs(averageResponseText(m_elapsedTime, m_numCorrect, "*****")));
    m_currentNote = 0;
    m_showFingeringFlag = "Yes";
    ShowFingering();
    ShowStaffNote();
    SetAnswerButtonsEnabled(false);
    ShowClock(m_c.ClockGrayed);
}

void PracticeWindow::Timer2Tick()
{
    // Time left is the drill's length plus its start minus now: a 60-second drill started at 1000
    // and read at 1045 shows 15 seconds left.
    const double timeLeft = m_settings.drillTimer + m_drillStart - m_services.clock.now();
    if (timeLeft > 0) {
        m_c.Label14->setText(qs(minutesSecondsText(timeLeft)));
        return;
    }
    // At zero or less the drill stops through StopClick, Label15 is written again, and the modal
    // results dialog runs before Note Driller is entered.
    m_c.Timer2->stop();
    StopClick();
    m_c.Label15->setText(qs(averageResponseText(m_elapsedTime, m_numCorrect, "-")));
    m_services.dialogs.results(this, m_numCorrect, m_numInCorrect, m_settings.drillTimer, m_total);
    EnterNoteDriller();
}

void ModalDialogs::countdown(QWidget* owner)
{
    // The countdown runs as a modal dialog; exec returns when it closes.
    CountdownWindow window(owner);
    window.exec();
}

void ModalDialogs::results(QWidget* owner, std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t drillTimer,
                           std::int16_t total)
{
    // The results window gets a printer, a dialog that asks the learner's name, and a warning box,
    // all owned by `owner`, plus the four figures.
    SystemResultsPrinter printer(owner);
    ResultsWindow window(owner, printer, [owner] { return askNameWithDialog(owner); }, warningBox(owner));
    window.SetNumCorrect(numCorrect);
    window.SetNumInCorrect(numInCorrect);
    window.SetDrillTimer(drillTimer);
    window.SetTotal(total);
    window.exec();
}

void PracticeWindow::MicrophoneOff()
{
    m_services.microphone.close();
}

void PracticeWindow::InputButtonsClick()
{
    // Clicking the Buttons picture switches to the microphone: the Mic picture takes its place and
    // the answer buttons are disabled.
    m_inputSource = 1;
    m_c.InputMic->show();
    m_c.InputButtons->hide();
    SetAnswerButtonsEnabled(false);
    // The detector is reset so that nothing heard in part before this switch joins the first note.
    m_detector.reset();
    // Always the first input device; the saved device number plays no part.
    if (!m_services.microphone.open() && m_services.sorry)
        m_services.sorry("No audio input devices detected!");
}

void PracticeWindow::InputMicClick()
{
    // Clicking the Mic picture closes the device and gives the answers back to the buttons.
    MicrophoneOff();
    m_inputSource = 0;
    m_c.InputButtons->show();
    m_c.InputMic->hide();
    SetAnswerButtonsEnabled(true);
}

void PracticeWindow::MicrophoneFailed(const QString& reason)
{
    // The device went away: back to the buttons, and say why.
    InputMicClick();
    if (m_services.warn)
        m_services.warn(reason + " Answer with the buttons, or switch the microphone on again.");
}

void PracticeWindow::AnalyseBlock(const std::vector<std::int16_t>& block)
{
    // Blocks are dropped unless the microphone is both the chosen input and open.
    if (m_inputSource != 1 || !m_services.microphone.isOpen())
        return;
    // The detector returns a position only when a note has ended in this block, using the squelch
    // and peak height from the settings.
    const auto ended = m_detector.analyze(block, {m_settings.squelchValue, m_settings.peakHeight});
    if (!ended)
        return;
    switch (m_practiceMode) {
    case PracticeMode::NoteDriller:
    case PracticeMode::TimedDrill: JudgeHeardNote(*ended); break;
    case PracticeMode::PickaNote: ShowHeardNote(*ended); break;
    case PracticeMode::FollowMe: break; // heard notes are dropped
    }
}

void PracticeWindow::JudgeHeardNote(double position)
{
    // The position times kHzPerIndex gives the frequency; a frequency in no pitch band is neither
    // right nor wrong, and nothing is counted.
    const auto band = pitchBand(kHzPerIndex * position);
    if (!band)
        return;
    const auto heard = noteIndexOfBand(*band, m_settings.recorderKey);
    // A band that names no note of the current key counts as a wrong answer.
    if (heard && *heard == m_currentNote)
        Correct(m_currentNote, m_numCorrect, m_total);
    else
        Incorrect(m_currentNote, m_numInCorrect, m_total);
}

void PracticeWindow::ShowHeardNote(double position)
{
    // A position naming no note leaves the previous note in place, which is drawn again.
    if (const auto heard = noteIndexAt(position, m_settings.recorderKey))
        m_currentNote = *heard;
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
    m_showNameFlag = "Yes";
    ShowNoteName();
    repaint();
}

void PracticeWindow::RunSetupDialog()
{
    // The Setup dialog's setters, modal display and getters come with it.
}

} // namespace fm
