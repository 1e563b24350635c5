#include "PracticeWindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "audio/MIDIFunctions.h"
#include "audio/MicrophoneSetup.h"
#include "audio/platform/MicrophoneInput.h"
#include "common/NumberFormat.h"
#include "practice/Wait.h"
#include "practice/ui/ClickableLabel.h"
#include "practice/ui/HelpWindow.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsFile.h"

namespace fm {

PracticeWindow::PracticeWindow(WindowLayout layout, PracticeServices services, QWidget* parent)
    : QWidget(parent), m_layout(layout), m_services(services), m_session(services.random, services.clock)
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
    connect(m_c.ViewModeNotes, &QPushButton::clicked, this, [this] { ChangeViewMode(ViewMode::Both); });
    connect(m_c.ViewModeBoth, &QPushButton::clicked, this, [this] { ChangeViewMode(ViewMode::Fingering); });
    connect(m_c.ViewModeFingering, &QPushButton::clicked, this, [this] { ChangeViewMode(ViewMode::Notes); });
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
    m_outerWidthTwips = width;
    m_outerHeightTwips = height;
    setFixedSize(twipsToPixels(width - kFrameWidthTwips), twipsToPixels(height - kFrameHeightTwips));
}

void PracticeWindow::Load()
{
    m_session.setMidiDeviceCount(m_services.midi.output().deviceCount());
    // The random generator handed in is already seeded from the clock.
    ReadINI();
    PlaceOnScreen();
    InitializeWindow();
    EnterNoteDriller();
}

void PracticeWindow::PlaceOnScreen()
{
    const PracticeSettings& s = m_session.settings();
    QPoint place(twipsToPixels(s.windowLeft), twipsToPixels(s.windowTop));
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
    m_session.settings() = fm::ReadINI(ProfileStore(settingsFilePath()).load());
}

void PracticeWindow::WriteINI()
{
    const ProfileStore store(settingsFilePath());
    const Status saved = store.update([this](Profile& p) { fm::WriteINI(p, m_session.settings()); });
    if (!saved && m_services.warn)
        m_services.warn(QString("The settings could not be saved to \"%1\" (%2).")
                            .arg(QString::fromStdString(store.path().string()),
                                 QString::fromStdString(saved.error().message)));
}

void PracticeWindow::InitializeWindow()
{
    const PracticeSettings& s = m_session.settings();
    setWindowTitle(toQString(windowCaption(s.recorderKey)));

    const QString background = QDir::current().filePath("Background.jpg");
    QPixmap picture;
    if (QFile::exists(background) && picture.load(background))
        m_c.Background->setPixmap(picture);
    else
        m_c.Background->clear();

    for (AccidentalPair pair : kAllPairs) {
        const PairInfo& info = pairInfo(pair);
        const AccidentalVisibility v = accidentalVisibility(pair, s.preference(pair));
        m_c.answerButtons[static_cast<std::size_t>(info.sharpButton)]->setVisible(v.sharpVisible);
        m_c.answerButtons[static_cast<std::size_t>(info.flatButton)]->setVisible(v.flatVisible);
        if (info.line)
            m_c.lines[static_cast<std::size_t>(info.line - 1)]->setVisible(v.lineVisible);
    }
    PlaceStaff();
    draw(m_session.InitializeWindow());
}

void PracticeWindow::EnterNoteDriller()
{
    MicrophoneOff();
    draw(m_session.EnterNoteDriller());
}

void PracticeWindow::EnterFollowMe()
{
    MicrophoneOff();
    draw(m_session.EnterFollowMe());
    m_services.dialogs.countdown(this);
    const SessionView view = m_session.FollowMeCountdownDone();
    draw(view);
    if (view.followMeTickMs > 0) {
        m_c.Timer1->setInterval(view.followMeTickMs);
        m_c.Timer1->start();
    }
}

void PracticeWindow::EnterPickaNote()
{
    MicrophoneOff();
    draw(m_session.EnterPickaNote());
}

void PracticeWindow::ChangeViewMode(ViewMode next)
{
    m_c.staff.staff->setVisible(next != ViewMode::Fingering);
    draw(m_session.ChangeViewMode(next));
}

void PracticeWindow::SetupClick()
{
    MicrophoneOff();
    m_session.InputMicClick();
    const WindowLayout layoutBefore = m_session.settings().layout;

    RunSetupDialog();

    if (m_session.settings().layout != layoutBefore) {
        WriteINI();
        // This window may be gone when the signal returns: touch nothing after.
        emit layoutChangeRequested();
        return;
    }
    m_session.UpdateValues();
    InitializeWindow();
    draw(m_session.ReenterMode());
}

void PracticeWindow::RunSetupDialog()
{
    m_session.settings() = m_services.dialogs.setup(this, m_session.settings());
}

void PracticeWindow::ExitClick()
{
    MicrophoneOff();
    PracticeSettings& s = m_session.settings();
    s.windowTop = saturate16(static_cast<long long>(pos().y()) * kTwipsPerPixel);
    s.windowLeft = saturate16(static_cast<long long>(pos().x()) * kTwipsPerPixel);
    WriteINI();
    emit programEnded();
}

void PracticeWindow::Label11DoubleClick()
{
    // The read-outs lie right of Form1 and below Form8: grow that way only,
    // so Setup and Exit stay in reach.
    if (m_layout == WindowLayout::Vertical)
        setOuterSizeTwips(m_outerWidthTwips != kForm1Width ? kForm1Width : kDiagnosticsWidth, kForm1Height);
    else
        setOuterSizeTwips(kForm8Width, m_outerHeightTwips != kForm8Height ? kForm8Height : kDiagnosticsHeight);
}

void PracticeWindow::Unload()
{
    m_unloaded = true;
    m_c.Timer1->stop();
    m_c.Timer2->stop();
    MicrophoneOff();
    // The microphone is shared with the next window; its blocks are not ours.
    disconnect(&m_services.microphone, nullptr, this, nullptr);
    hide();
}

void PracticeWindow::closeEvent(QCloseEvent* event)
{
    // The close box ends the program without saving anything; listening stops.
    MicrophoneOff();
    event->accept();
    emit programEnded();
}

// ---- answering ------------------------------------------------------------

void PracticeWindow::AnswerClick(AnswerButton button)
{
    answered(m_session.AnswerClick(button));
}

void PracticeWindow::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_F1) {
        event->accept();
        HelpWindow::open(this);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const std::optional<AnswerButton> button =
        key >= Qt::Key_A && key <= Qt::Key_G
            ? buttonForKey(static_cast<char>('A' + (key - Qt::Key_A)), mods & Qt::ShiftModifier,
                           mods & (Qt::ControlModifier | Qt::AltModifier))
            : std::nullopt;
    // Follow Me ignores every key; a held key answers once.
    if (m_session.practiceMode() == PracticeMode::FollowMe || event->isAutoRepeat() || !button) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    answered(m_session.AnswerKey(*button));
}

void PracticeWindow::answered(const SessionUpdate& update)
{
    if (update.view.replayVisible && !m_c.ReplayUp->isVisibleTo(this)) {
        m_c.ReplayDown->show();
        m_c.ReplayUp->show();
        m_c.ReplayUp->raise();
    }
    draw(update.view);
    if (update.feedback != Feedback::None) {
        // The score stands updated while the feedback blocks the window.
        for (QLabel* l : {m_c.Label4, m_c.Label5, m_c.Label6})
            l->repaint();
    }
    switch (update.feedback) {
    case Feedback::None: break;
    case Feedback::Beep:
        if (m_services.beep)
            m_services.beep();
        break;
    case Feedback::Blink: {
        // Without a background picture its blink shows nothing: the staff
        // box and the chart blink instead.
        const bool picture = !m_c.Background->pixmap().isNull();
        for (bool visible : {false, true, false}) {
            m_c.Background->setVisible(visible);
            m_c.StaffCover->setVisible(!picture && !visible);
            m_c.ChartCover->setVisible(!picture && !visible);
            Sleep(200);
        }
        m_c.StaffCover->hide();
        m_c.ChartCover->hide();
        m_c.Background->show();
        m_c.Background->repaint();
        break;
    }
    case Feedback::ErrorSound:
        m_c.Background->hide();
        repaint();
        PlayErrorSound();
        m_c.Background->show();
        repaint();
        break;
    }
    if (update.view.mode == PracticeMode::PickaNote) {
        repaint();
        if (update.playNote)
            PlayCurrentNote();
    }
}

void PracticeWindow::ReplayClick()
{
    m_c.ReplayUp->hide();
    m_c.ReplayDown->show();
    m_c.ReplayDown->repaint();
    PlayCurrentNote();
    m_c.ReplayUp->show();
    m_c.ReplayDown->hide();
}

void PracticeWindow::FollowMeTick()
{
    const FollowMeAnswer answer = m_session.FollowMeReveal();
    draw(answer.view);
    repaint();
    Sleep(answer.fingeringWaitMs);
    if (answer.playNote)
        PlayCurrentNote();
    Sleep(answer.answerWaitMs);
    draw(m_session.FollowMeAdvance());
    repaint();
    // The new note stands alone for a whole period, however long the
    // answer took.
    if (m_session.practiceMode() == PracticeMode::FollowMe && m_c.Timer1->interval() > 0)
        m_c.Timer1->start();
}

void PracticeWindow::Sleep(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    // What the learner sees during the wait is what the handler has drawn.
    repaint();
    m_services.wait.wait(milliseconds);
}

void PracticeWindow::PlayNote(std::int16_t midiNote, std::int32_t instrument, int milliseconds)
{
    const PracticeSettings& s = m_session.settings();
    MIDIFunctions& midi = m_services.midi;
    const Status opened = midi.OpenMIDIPort(s.midiDeviceNumber, instrument);
    // Said once per failure, not once per note: again only after an open
    // has worked and a later one fails.
    if (opened) {
        m_midiFailureShown = false;
    } else if (!m_midiFailureShown) {
        m_midiFailureShown = true;
        if (m_services.warn)
            m_services.warn("Could not open MIDI port\n" + QString::fromStdString(opened.error().message));
    }
    midi.NoteOn(midiNote, s.volume);
    Sleep(milliseconds);
    midi.NoteOff(midiNote, s.volume);
    midi.CloseMIDIPort();
    // The microphone heard this note too, and the blocks of it wait to be
    // analysed once this returns: the learner did not play them.
    m_services.microphone.discardCaptured();
    m_session.DropHeard();
    ++m_soundsPlayed;
}

void PracticeWindow::PlayCurrentNote()
{
    const PracticeSettings& s = m_session.settings();
    PlayNote(static_cast<std::int16_t>(midiNote(s.recorderKey, m_session.currentNote())), s.instrumentNumber,
             s.noteDuration);
}

void PracticeWindow::PlayErrorSound()
{
    PlayNote(kErrorMidiNote, kErrorInstrument, 600);
}

// ---- the timed drill --------------------------------------------------------

void PracticeWindow::StartClick()
{
    draw(m_session.StartClick());
    m_services.dialogs.countdown(this);
    draw(m_session.StartCountdownDone());
}

void PracticeWindow::PauseClick()
{
    drillClockMoved(m_session.PauseClick());
}

void PracticeWindow::StopClick()
{
    draw(m_session.StopClick());
}

void PracticeWindow::Timer2Tick()
{
    drillClockMoved(m_session.Timer2Tick());
}

void PracticeWindow::drillClockMoved(const SessionUpdate& update)
{
    draw(update.view);
    // Time up: the results, then Note Driller again.
    if (const auto& r = update.results) {
        m_services.dialogs.results(this, r->numCorrect, r->numInCorrect, r->drillTimer, r->total);
        EnterNoteDriller();
    }
}

// ---- listening --------------------------------------------------------------

void PracticeWindow::MicrophoneOff()
{
    m_services.microphone.close();
}

void PracticeWindow::InputButtonsClick()
{
    draw(m_session.InputButtonsClick());
    MicrophoneOn();
}

void PracticeWindow::MicrophoneOn()
{
    // The source chosen in Microphone Setup, or the default one, in pieces
    // of the size the detector wants.
    const PracticeSettings& s = m_session.settings();
    if (m_services.microphone.open(sourceToOpen({s.waveDeviceNumber, s.waveDeviceName}),
                                   listeningPieceSamples(m_session.detectorOptions())))
        return;
    // Nothing to listen to: back to the buttons, as when a microphone is lost.
    InputMicClick();
    if (m_services.sorry)
        m_services.sorry("No audio input devices detected!");
}

void PracticeWindow::InputMicClick()
{
    MicrophoneOff();
    draw(m_session.InputMicClick());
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
    if (!m_services.microphone.isOpen())
        return;
    const std::vector<SessionUpdate> heard = m_session.HearBlock(block);
    for (const SessionUpdate& u : heard) {
        const unsigned soundsBefore = m_soundsPlayed;
        answered(u);
        // No wait follows: the next paint shows it, together with anything
        // answered() has drawn.
        update();
        // What was heard is gone with the window's own sound, or with the
        // microphone: the rest of the piece answers no question now asked.
        if (m_soundsPlayed != soundsBefore || !m_services.microphone.isOpen())
            return;
    }
    // The detector changed while listening (the session reads the switches
    // each piece): pieces of the size it uses. The sound heard meanwhile is
    // lost, so no note runs across the gap.
    if (m_services.microphone.pieceSamples() != listeningPieceSamples(m_session.detectorOptions())) {
        m_session.DropHeard();
        MicrophoneOn();
    }
}

void PracticeWindow::ShowNote(NoteIndex note, Spelling spelling, bool showName)
{
    draw(m_session.ShowNote(note, spelling, showName));
}

} // namespace fm
