#include "PracticeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "audio/MIDIFunctions.h"
#include "audio/platform/MicrophoneInput.h"
#include "practice/ui/ClickableLabel.h"
#include "practice/Clock.h"
#include "practice/DrillFigures.h"
#include "common/NumberFormat.h"
#include "practice/Random.h"
#include "practice/Wait.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"
#include "common/Fingering.h"

namespace fm {

std::function<void()> systemBeep()
{
    return [] { QApplication::beep(); };
}

std::function<void(const QString&)> warningBox(QWidget* owner)
{
    return [owner](const QString& message) { QMessageBox::warning(owner, "Fipplemate", message); };
}

std::function<void(const QString&)> sorryBox(QWidget* owner)
{
    return [owner](const QString& message) { QMessageBox::warning(owner, "Sorry!", message); };
}

void useProgramFont()
{
    QFont font("Liberation Sans");
    font.setPointSize(8);
    QApplication::setFont(font);
}

PracticeWindow::PracticeWindow(WindowLayout layout, PracticeServices services, QWidget* parent)
    : QWidget(parent), m_layout(layout), m_services(services)
{
    setObjectName(layout == WindowLayout::Vertical ? "Form1" : "Form8");
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFocusPolicy(Qt::StrongFocus);
    m_c = buildPracticeDesign(this, layout);
    setOuterSizeTwips(layout == WindowLayout::Vertical ? kForm1Width : kForm8Width,
                      layout == WindowLayout::Vertical ? kForm1Height : kForm8Height);
    connectHandlers();
}

void PracticeWindow::connectHandlers()
{
    connect(m_c.NoteDriller_False, &ClickableLabel::clicked, this, &PracticeWindow::EnterNoteDriller);
    connect(m_c.Label10, &ClickableLabel::clicked, this, &PracticeWindow::EnterNoteDriller);
    connect(m_c.FollowMe_False, &ClickableLabel::clicked, this, &PracticeWindow::EnterFollowMe);
    connect(m_c.Label16, &ClickableLabel::clicked, this, &PracticeWindow::EnterFollowMe);
    connect(m_c.PickaNote_False, &ClickableLabel::clicked, this, &PracticeWindow::EnterPickaNote);
    connect(m_c.Label8, &ClickableLabel::clicked, this, &PracticeWindow::EnterPickaNote);
    connect(m_c.Reset, &QPushButton::clicked, this, &PracticeWindow::EnterNoteDriller);
    // Each view button stands for its own view and moves on to the next.
    connect(m_c.ViewModeNotes, &QPushButton::clicked, this, [this] { ChangeViewMode("Both"); });
    connect(m_c.ViewModeBoth, &QPushButton::clicked, this, [this] { ChangeViewMode("Fingering"); });
    connect(m_c.ViewModeFingering, &QPushButton::clicked, this, [this] { ChangeViewMode("Notes"); });
    connect(m_c.Setup, &QPushButton::clicked, this, &PracticeWindow::SetupClick);
    connect(m_c.ExitProgram, &QPushButton::clicked, this, &PracticeWindow::ExitClick);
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
    connect(&m_services.microphone, &MicrophoneInput::blockReady, this, &PracticeWindow::AnalyseBlock);
    connect(&m_services.microphone, &MicrophoneInput::failed, this, &PracticeWindow::MicrophoneFailed);
}

void PracticeWindow::setOuterSizeTwips(int width, int height)
{
    m_outerHeightTwips = height;
    setFixedSize(twipsToPixels(width - kFrameWidthTwips), twipsToPixels(height - kFrameHeightTwips));
}

void PracticeWindow::Load()
{
    m_midiDeviceCount = m_services.midi.output().deviceCount();
    // The random generator handed in is already seeded from the clock.
    ReadINI();
    PlaceOnScreen();
    InitializeWindow();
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
        if (!area.intersects(QRect(place, size()).adjusted(40, 20, -40, -20)))
            place = area.topLeft() + QPoint(twipsToPixels(100), twipsToPixels(100));
    }
    move(place);
}

void PracticeWindow::ReadINI()
{
    m_settings = fm::ReadINI(ProfileStore(settingsFilePath()).load());
    m_currentFingering[0] = kAllOpenFingering;
}

void PracticeWindow::WriteINI()
{
    const ProfileStore store(settingsFilePath());
    const Status saved = store.update([this](Profile& p) { fm::WriteINI(p, m_settings); });
    if (!saved && m_services.warn)
        m_services.warn(QString("The settings could not be saved to \"%1\" (%2).")
                            .arg(QString::fromStdString(store.path().string()),
                                 QString::fromStdString(saved.error().message)));
}

void PracticeWindow::UpdateValues()
{
    m_pool.UpdateValues(m_activeNotes);
}

const NoteTable<std::string>& PracticeWindow::activeNotesOfKey() const
{
    return isKeyC(m_settings.recorderKey) ? m_settings.cActiveNotes : m_settings.fActiveNotes;
}

void PracticeWindow::InitializeWindow()
{
    setWindowTitle(toQString(windowCaption(m_settings.recorderKey)));
    const auto& fingering = isKeyC(m_settings.recorderKey) ? m_settings.cFingering : m_settings.fFingering;
    const auto& active = activeNotesOfKey();
    for (int i = 1; i <= kNoteCount; ++i) {
        m_currentFingering[static_cast<std::size_t>(i)] = fingering[static_cast<std::size_t>(i)];
        m_activeNotes[static_cast<std::size_t>(i)] = active[static_cast<std::size_t>(i)];
    }

    m_c.Label14->setText(toQString(minutesSecondsPlainText(m_settings.drillTimer)));

    const QString background = QDir::current().filePath("Background.jpg");
    QPixmap picture;
    if (QFile::exists(background) && picture.load(background))
        m_c.Background->setPixmap(picture);
    else
        m_c.Background->clear();

    ShowClock(m_c.ClockGrayed);

    for (AccidentalPair pair : kAllPairs) {
        const PairInfo& info = pairInfo(pair);
        const AccidentalVisibility v = accidentalVisibility(pair, m_settings.preference(pair));
        m_c.answerButtons[static_cast<std::size_t>(info.sharpButton)]->setVisible(v.sharpVisible);
        m_c.answerButtons[static_cast<std::size_t>(info.flatButton)]->setVisible(v.flatVisible);
        if (info.line)
            m_c.lines[static_cast<std::size_t>(info.line - 1)]->setVisible(v.lineVisible);
    }

    PlaceStaff();
}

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

void PracticeWindow::ShowClock(QWidget* visible)
{
    for (QWidget* w : {static_cast<QWidget*>(m_c.Clock), static_cast<QWidget*>(m_c.ClockSleep),
                       static_cast<QWidget*>(m_c.ClockGrayed)})
        w->setVisible(w == visible);
}

void PracticeWindow::HideStaffItems()
{
    for (QLabel* l : m_c.StaffBar)
        l->hide();
    m_c.NoteUp->hide();
    m_c.NoteDown->hide();
    m_c.Flat->hide();
    m_c.Sharp->hide();
}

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
    return toQString(minutesSecondsText(m_settings.drillTimer));
}

void PracticeWindow::EnterNoteDriller()
{
    const PracticeMode previous = m_practiceMode;
    SelectModePictures(PracticeMode::NoteDriller);
    m_c.ReplayUp->hide();
    m_c.ReplayDown->hide();
    if (previous == PracticeMode::FollowMe || previous == PracticeMode::PickaNote)
        m_settings.viewMode = m_savedViewMode;
    m_practiceMode = PracticeMode::NoteDriller;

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

    m_c.Timer1->stop();
    m_c.Timer2->stop();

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
    if (previous != PracticeMode::FollowMe && previous != PracticeMode::PickaNote)
        m_savedViewMode = m_settings.viewMode;
    m_settings.viewMode = m_settings.answerType == "Play" ? "Notes" : "Both";

    ShowClock(m_c.ClockGrayed);
    m_c.Timer2->stop();

    m_viewButtonsOn = "No";
    UpdateViewModeButtons();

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
    m_currentNote = 0;
    ShowStaffNote();
    m_showFingeringFlag = "No";
    ShowFingering();

    m_pool.empty();
    BuildNotePools();

    m_services.dialogs.countdown(this);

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
    m_currentNote = 0;
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
}

void PracticeWindow::UpdateViewModeButtons()
{
    const bool on = m_viewButtonsOn == "Yes";
    m_c.ViewModeNotes->setEnabled(on);
    m_c.ViewModeFingering->setEnabled(on);
    m_c.ViewModeBoth->setEnabled(on);

    const std::string& view = m_settings.viewMode;
    if (view == "Fingering") {
        m_c.ViewModeFingering->show();
        m_c.ViewModeNotes->hide();
        m_c.ViewModeBoth->hide();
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
    m_settings.viewMode = next;
    m_c.StaffPicture->setVisible(next != "Fingering");
    m_showFingeringFlag = "Yes";
    ShowFingering();
    UpdateViewModeButtons();
    m_savedViewMode = m_settings.viewMode;
    ShowStaffNote();
}

void PracticeWindow::SetupClick()
{
    MicrophoneOff();
    m_inputSource = 0;
    const std::string layoutBefore = m_settings.layout;

    RunSetupDialog();

    if (m_settings.layout != layoutBefore) {
        WriteINI();
        // Handing over to the other design comes with the start-up form.
        return;
    }
    UpdateValues();
    InitializeWindow();
    if (m_practiceMode == PracticeMode::PickaNote)
        EnterPickaNote();
    else
        EnterNoteDriller();
}

void PracticeWindow::ExitClick()
{
    MicrophoneOff();
    m_settings.windowTop = saturate16(static_cast<long long>(pos().y()) * kTwipsPerPixel);
    m_settings.windowLeft = saturate16(static_cast<long long>(pos().x()) * kTwipsPerPixel);
    WriteINI();
    emit programEnded();
}

void PracticeWindow::Label11DoubleClick()
{
    const int width = m_layout == WindowLayout::Vertical ? kForm1Width : kForm8Width;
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
    NotePool::Draw draw{m_currentNote, m_enharmonicFlag};
    m_pool.BuildNotePools(m_settings, m_activeNotes, m_services.random, draw);
    m_currentNote = draw.currentNote;
    m_enharmonicFlag = draw.enharmonicFlag;
    ShowReadouts();
}

void PracticeWindow::ShowReadouts()
{
    const NotePool::Readouts r = m_pool.readouts();
    m_c.NoteStringReadout->setText(toQString(r.initialPool));
    m_c.RandomStringReadout->setText(toQString(r.randomPool));
    m_c.FinalStringReadout->setText(toQString(r.finalPool));
    m_c.NumAvailableReadout->setText(toQString(r.numAvailable));
    m_c.NextNoteReadout->setText(toQString(r.currentNote));
    m_c.TotalWeightReadout->setText(toQString(r.totalWeight));
    m_c.NumberCheckedReadout->setText(toQString(r.numberChecked));
    m_c.NumberWeightedReadout->setText(toQString(r.numberWeighted));
}

void PracticeWindow::RunSetupDialog()
{
    // The Setup dialog's setters, modal display and getters come with it.
}

} // namespace fm
