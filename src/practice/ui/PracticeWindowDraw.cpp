// Drawing the session's view: the controls the state decides; the note, the
// score and the read-outs through the window's parts.
#include "PracticeWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "practice/ui/ClickableLabel.h"

namespace fm {

namespace {

// Buttons that stand in one place, one at a time: the focus stays on the
// place when the one pressed from the keyboard gives way to the next.
void showOneOf(std::initializer_list<QWidget*> buttons, QWidget* shown)
{
    bool focused = false;
    for (QWidget* b : buttons)
        focused = focused || b->hasFocus();
    shown->show();
    for (QWidget* b : buttons)
        if (b != shown)
            b->hide();
    if (focused && shown->isEnabled())
        shown->setFocus(Qt::TabFocusReason);
}

} // namespace

void PracticeWindow::draw(const SessionView& v)
{
    // The timed drill runs under the Note Driller choice.
    const bool driller = v.mode == PracticeMode::NoteDriller || v.mode == PracticeMode::TimedDrill;
    const bool follow = v.mode == PracticeMode::FollowMe;
    const bool pick = v.mode == PracticeMode::PickaNote;
    m_c.NoteDriller_True->setVisible(driller);
    m_c.NoteDriller_False->setVisible(!driller);
    m_c.FollowMe_True->setVisible(follow);
    m_c.FollowMe_False->setVisible(!follow);
    m_c.PickaNote_True->setVisible(pick);
    m_c.PickaNote_False->setVisible(!pick);
    m_c.Label10->setChosen(driller);
    m_c.Label16->setChosen(follow);
    m_c.Label8->setChosen(pick);

    m_readouts.showScore(v);
    m_rightShown = v.rightText;
    m_wrongShown = v.wrongText;

    for (QPushButton* b : m_c.answerButtons)
        b->setEnabled(v.answerButtonsEnabled);
    m_c.Setup->setEnabled(v.setupEnabled);
    // Not while a drill runs: the window would take the keys the clock counts.
    m_c.Progress->setEnabled(v.setupEnabled);
    m_c.ExitProgram->setEnabled(v.exitEnabled);
    m_c.Start->setEnabled(v.startEnabled);
    m_c.Pause->setEnabled(v.pauseEnabled);
    m_c.Pause->setText(v.resumeCaption ? "Resume" : "Pause");
    // Set only when it changes: each setting tells screen readers of a new name.
    const QString pauseName = v.resumeCaption ? "Resume the timed drill" : "Pause the timed drill";
    if (m_c.Pause->accessibleName() != pauseName)
        m_c.Pause->setAccessibleName(pauseName);
    m_c.Stop->setEnabled(v.stopEnabled);
    m_c.Reset->setEnabled(v.resetEnabled);
    showOneOf({m_c.InputMic, m_c.InputButtons}, v.input == InputSource::Microphone ? m_c.InputMic : m_c.InputButtons);
    m_c.InputMic->setEnabled(v.inputEnabled);
    m_c.InputButtons->setEnabled(v.inputEnabled);

    if (!v.replayVisible) {
        m_c.ReplayUp->hide();
        m_c.ReplayDown->hide();
    }
    UpdateViewModeButtons(v);

    if (v.followMeTickMs <= 0)
        m_c.Timer1->stop();
    if (!v.drillClockRunning)
        m_c.Timer2->stop();
    else if (!m_c.Timer2->isActive())
        m_c.Timer2->start();

    m_notes.show(v, m_session.settings(), m_session.currentFingering());
    m_readouts.showPool(m_session.pool());
}

void PracticeWindow::UpdateViewModeButtons(const SessionView& v)
{
    m_c.ViewModeNotes->setEnabled(v.viewButtonsEnabled);
    m_c.ViewModeFingering->setEnabled(v.viewButtonsEnabled);
    m_c.ViewModeBoth->setEnabled(v.viewButtonsEnabled);
    const ViewMode view = m_session.settings().viewMode;
    showOneOf({m_c.ViewModeNotes, m_c.ViewModeBoth, m_c.ViewModeFingering},
              view == ViewMode::Notes  ? m_c.ViewModeNotes
              : view == ViewMode::Both ? m_c.ViewModeBoth
                                       : m_c.ViewModeFingering);
}

} // namespace fm
