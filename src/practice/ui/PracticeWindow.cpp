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

#include "audio/MIDIFunctions.h"
#include "audio/platform/MicrophoneInput.h"
#include "common/NumberFormat.h"
#include "common/ui/DialogSupport.h"
#include "practice/ui/ClickableLabel.h"
#include "practice/ui/HelpWindow.h"
#include "practice/ui/PlayingFeedback.h"
#include "practice/ui/PracticeKeys.h"
#include "settings/SettingsStore.h"

namespace fm {

PracticeWindow::PracticeWindow(WindowLayout layout, PracticeServices services, QWidget* parent)
    : QWidget(parent), m_layout(layout), m_services(services), m_session(services.random, services.clock),
      m_steps(m_services.wait),
      m_player(m_services.midi, m_steps,
               {[this](const std::string& message) {
                    if (m_services.warn)
                        m_services.warn(QString::fromStdString(message));
                },
                // The microphone heard the note too: the learner did not play it.
                [this] {
                    m_services.microphone.discardCaptured();
                    m_session.DropHeard();
                    std::erase_if(m_held, [](const HeldInput& h) { return h.heard; });
                }}),
      m_notes(m_c.staff, m_c.chart), m_readouts(m_c), m_feedback(*this, m_c, m_steps, m_player, m_services.beep),
      m_listening(m_services.microphone, m_session, m_player)
{
    setObjectName(layout == WindowLayout::Vertical ? "Form1" : "Form8");
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setFocusPolicy(Qt::StrongFocus);
    m_c = buildPracticeDesign(this, layout);
    setOuterSizeTwips(layout == WindowLayout::Vertical ? kForm1Width : kForm8Width,
                      layout == WindowLayout::Vertical ? kForm1Height : kForm8Height);
    connectHandlers();
    connectProgress();
    historyConnect();
    setUpPracticeKeys(this, m_c);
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
    connect(m_c.Playing, &PlayingFeedback::cleared, this, &PracticeWindow::playedShown);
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
    Load(m_services.settings.load());
}

void PracticeWindow::Load(const PracticeSettings& settings)
{
    m_session.setMidiDeviceCount(m_services.midi.output().deviceCount());
    // The random generator handed in is already seeded from the clock.
    m_session.settings() = settings;
    m_services.midi.setPitchStandard(settings.pitchStandard);
    PlaceOnScreen();
    InitializeWindow();
    EnterNoteDriller();
}

void PracticeWindow::PlaceOnScreen()
{
    const PracticeSettings& s = m_session.settings();
    const QPoint place(twipsToPixels(s.windowLeft), twipsToPixels(s.windowTop));
    // A position saved on a larger or another screen, or edited by hand, must
    // leave no control out of reach: the whole window, frame and caption
    // included, goes on the screen.
    const QSize outer(twipsToPixels(m_outerWidthTwips), twipsToPixels(m_outerHeightTwips));
    move(keepOnScreen(place, outer, availableAreaFor(QRect(place, outer))));
}

void PracticeWindow::WriteINI()
{
    // The store tells a failed save; the values still hold for this run.
    (void)m_services.settings.save(SettingsWriter::WriteINI, m_session.settings());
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

    showAccidentals(m_c.answerButtons, m_c.lines, s.setup());
    m_notes.place(s.recorderKey);
    draw(m_session.InitializeWindow());
}

void PracticeWindow::EnterNoteDriller()
{
    stopSounding();
    MicrophoneOff();
    draw(m_session.EnterNoteDriller());
    historyFollowMode();
}

void PracticeWindow::EnterFollowMe()
{
    stopSounding();
    MicrophoneOff();
    draw(m_session.EnterFollowMe());
    historyFollowMode();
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
    stopSounding();
    MicrophoneOff();
    draw(m_session.EnterPickaNote());
    historyFollowMode();
}

void PracticeWindow::ChangeViewMode(ViewMode next)
{
    m_notes.showStaffFor(next);
    draw(m_session.ChangeViewMode(next));
}

void PracticeWindow::SetupClick()
{
    stopSounding();
    const bool listening = m_session.inputSource() == InputSource::Microphone;
    MicrophoneOff();
    m_session.InputMicClick();
    const WindowLayout layoutBefore = m_session.settings().layout;
    const PracticeSettings before = m_session.settings();

    RunSetupDialog();

    if (m_session.settings() == before) {
        ResumeAfterSetup(listening);
        return;
    }
    if (m_session.settings().layout != layoutBefore) {
        WriteINI();
        // This window may be gone when the signal returns: touch nothing after.
        emit layoutChangeRequested(m_session.settings());
        return;
    }
    m_session.UpdateValues();
    InitializeWindow();
    draw(m_session.ReenterMode());
    historyFollowMode(); // the recorder may have changed
    if (m_progress && m_progress->isVisible())
        m_progress->showRecorder(recorderLetter(m_session.settings().recorderKey));
}

void PracticeWindow::RunSetupDialog()
{
    m_session.settings() = m_services.dialogs.setup(this, m_session.settings());
    m_services.midi.setPitchStandard(m_session.settings().pitchStandard);
}

void PracticeWindow::ExitClick()
{
    // Once: the windows closing as the program ends save nothing again.
    if (m_ended)
        return;
    m_ended = true;
    stopSounding();
    MicrophoneOff();
    historyEnd();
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
    ShowDiagnostics(m_outerWidthTwips == kDiagnosticsWidth || m_outerHeightTwips == kDiagnosticsHeight);
}

void PracticeWindow::Unload()
{
    stopSounding();
    m_unloaded = true;
    historyEnd();
    m_c.Timer1->stop();
    m_c.Timer2->stop();
    MicrophoneOff();
    // The microphone is shared with the next window; its blocks are not ours.
    disconnect(&m_services.microphone, nullptr, this, nullptr);
    hide();
}

void PracticeWindow::closeEvent(QCloseEvent* event)
{
    stopSounding();
    // The close box and Alt+F4 end the program as Exit does, the settings
    // and the window's place saved. A discarded window has nothing to save.
    event->accept();
    if (!m_unloaded)
        ExitClick();
}

// ---- answering ------------------------------------------------------------

void PracticeWindow::AnswerClick(AnswerButton button)
{
    whenFree([this, button] { answered(m_session.AnswerClick(button)); });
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
    whenFree([this, b = *button] { answered(m_session.AnswerKey(b)); });
}

void PracticeWindow::answered(const SessionUpdate& update)
{
    historyAnswered(update);
    showPlayed(update);
    // Only a played note's pitch, now settled: the answer was shown already.
    if (update.intonation && update.intonation->late)
        return;
    TellAnswer(update);
    if (update.view.replayVisible && !m_c.ReplayUp->isVisibleTo(this)) {
        m_c.ReplayDown->show();
        m_c.ReplayUp->show();
        m_c.ReplayUp->raise();
    }
    draw(update.view);
    if (update.feedback != Feedback::None)
        m_readouts.paintScore();
    m_steps.begin();
    const bool picked = update.view.mode == PracticeMode::PickaNote && update.playNote;
    m_feedback.give(update.feedback, m_session.settings().sound(), [this, picked] {
        if (picked)
            PlayCurrentNote([this] { sequenceEnded(); });
        else
            sequenceEnded();
    });
}

void PracticeWindow::ReplayClick()
{
    whenFree([this] {
        // Hiding the button drops its focus; a keyboard user gets it back.
        const bool focused = m_c.ReplayUp->hasFocus();
        m_c.ReplayUp->hide();
        m_c.ReplayDown->show();
        m_steps.begin();
        PlayCurrentNote([this, focused] {
            m_c.ReplayUp->show();
            m_c.ReplayDown->hide();
            if (focused)
                m_c.ReplayUp->setFocus(Qt::OtherFocusReason);
            sequenceEnded();
        });
    });
}

void PracticeWindow::FollowMeTick()
{
    // The period starts again once the answer is over; no tick meanwhile.
    m_c.Timer1->stop();
    const FollowMeAnswer answer = m_session.FollowMeReveal();
    draw(answer.view);
    m_steps.begin();
    m_steps.after(answer.fingeringWaitMs, [this, answer] {
        const auto advance = [this, wait = answer.answerWaitMs] {
            m_steps.after(wait, [this] {
                draw(m_session.FollowMeAdvance());
                // The new note stands alone for a whole period, however long
                // the answer took.
                if (m_session.practiceMode() == PracticeMode::FollowMe && m_c.Timer1->interval() > 0)
                    m_c.Timer1->start();
                sequenceEnded();
            });
        };
        if (answer.playNote)
            PlayCurrentNote(advance);
        else
            advance();
    });
}

void PracticeWindow::PlayCurrentNote(std::function<void()> done)
{
    const PracticeSettings& s = m_session.settings();
    m_player.playNote(s.sound(), static_cast<std::int16_t>(midiNote(s.recorderKey, m_session.currentNote())),
                      std::move(done));
}

void PracticeWindow::whenFree(std::function<void()> handle, bool heard)
{
    if (!m_steps.running()) {
        handle();
        return;
    }
    // What comes of a held answer goes before what was held after it.
    const auto at = m_draining ? m_held.begin() + static_cast<std::ptrdiff_t>(std::min(m_heldInsertAt++, m_held.size()))
                               : m_held.end();
    m_held.insert(at, HeldInput{heard, std::move(handle)});
}

void PracticeWindow::sequenceEnded()
{
    m_steps.finish();
    if (m_draining)
        return;
    m_draining = true;
    while (!m_steps.running() && !m_held.empty()) {
        const std::function<void()> next = std::move(m_held.front().handle);
        m_held.pop_front();
        m_heldInsertAt = 0;
        next();
    }
    m_draining = false;
}

void PracticeWindow::stopSounding()
{
    const bool tickCut = m_steps.running() && m_session.practiceMode() == PracticeMode::FollowMe;
    m_steps.cancel();
    m_held.clear();
    m_feedback.stop();
    // A replay cut short shows its button up again.
    if (!m_c.ReplayUp->isVisibleTo(this) && m_c.ReplayDown->isVisibleTo(this)) {
        m_c.ReplayUp->show();
        m_c.ReplayDown->hide();
    }
    // Follow Me goes on in its rhythm, from a whole period.
    if (tickCut && m_c.Timer1->interval() > 0)
        m_c.Timer1->start();
}

// ---- the timed drill --------------------------------------------------------

void PracticeWindow::StartClick()
{
    stopSounding();
    draw(m_session.StartClick());
    historyFollowMode();
    m_services.dialogs.countdown(this);
    draw(m_session.StartCountdownDone());
}

void PracticeWindow::PauseClick()
{
    stopSounding();
    drillClockMoved(m_session.PauseClick());
}

void PracticeWindow::StopClick()
{
    stopSounding();
    draw(m_session.StopClick());
    historyEnd(m_session.numCorrect());
    historyShowHeld();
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
        // Answers held back now would count after the results were taken.
        stopSounding();
        historyEnd(r->numCorrect, true);
        m_services.dialogs.results(this, *r);
        EnterNoteDriller();
    }
}

// ---- listening --------------------------------------------------------------

void PracticeWindow::MicrophoneOff()
{
    m_listening.close();
}

void PracticeWindow::InputButtonsClick()
{
    draw(m_session.InputButtonsClick());
    MicrophoneOn();
}

void PracticeWindow::MicrophoneOn()
{
    if (!m_listening.open())
        NoMicrophone();
}

void PracticeWindow::NoMicrophone()
{
    // Nothing to listen to: back to the buttons, as when a microphone is lost.
    InputMicClick();
    if (m_services.sorry)
        m_services.sorry(toQString(microphoneMessage(soundCauseOf(m_services.microphone.lastFailure()),
                                                     SoundPlace::Practice, m_services.microphone.lastFailure().message)));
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
        m_services.warn(toQString(microphoneMessage(SoundCause::InputGone, SoundPlace::Practice, reason.toStdString())));
}

void PracticeWindow::AnalyseBlock(const std::vector<std::int16_t>& block)
{
    // Heard while the window's own sequence runs: heard after it, unless a note's end drops it.
    if (m_steps.running()) {
        whenFree([this, block] { AnalyseBlock(block); }, true);
        return;
    }
    const bool listening = m_listening.hear(block, [this](const SessionUpdate& u) {
        // A later note of the same piece, judged while an earlier one's feedback runs.
        whenFree([this, u] {
            answered(u);
            update();
        });
    });
    if (!listening)
        NoMicrophone();
}

void PracticeWindow::ShowNote(NoteIndex note, Spelling spelling, bool showName)
{
    draw(m_session.ShowNote(note, spelling, showName));
}

} // namespace fm
