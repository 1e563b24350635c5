// The timed drill: start, pause, stop and the drill clock; the modal
// windows it opens.
#include "PracticeWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "practice/Clock.h"
#include "practice/ui/CountdownWindow.h"
#include "practice/DrillFigures.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/ResultsWindow.h"

namespace fm {

// Resets the scores and locks every control, then waits in the modal countdown before starting the
// clock and building the note pools. Only then are answers enabled.
void PracticeWindow::StartClick()
{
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
    // Nothing can be clicked while the countdown runs; only Exit, Pause and Stop come back
    // afterwards, and Setup, Reset and Start stay off for the whole drill.
    for (QWidget* w : {static_cast<QWidget*>(m_c.Setup), static_cast<QWidget*>(m_c.Reset), static_cast<QWidget*>(m_c.Start),
                       static_cast<QWidget*>(m_c.Pause), static_cast<QWidget*>(m_c.Stop),
                       static_cast<QWidget*>(m_c.ExitProgram), static_cast<QWidget*>(m_c.InputMic),
                       static_cast<QWidget*>(m_c.InputButtons)})
        w->setEnabled(false);
    SetAnswerButtonsEnabled(false);
    m_currentNote = 0;
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();

    // Returns only once the countdown window is closed, since it runs through exec.
    m_services.dialogs.countdown(this);

    m_c.ExitProgram->setEnabled(true);
    m_c.Pause->setEnabled(true);
    m_c.Stop->setEnabled(true);
    m_c.Timer2->start();
    // Taken after the countdown, so the countdown's seconds never count against the drill.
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
    // Pause means nothing when no drill is running.
    if (m_drillRunning != "Yes")
        return;
    if (m_paused == "No") {
        m_currentNote = 0;
        ShowStaffNote();
        m_showFingeringFlag = "Yes";
        ShowFingering();
        m_paused = "Yes";
        m_pauseStart = m_services.clock.now();
        m_c.Pause->setText("Resume");
        ShowClock(m_c.ClockSleep);
        // With Timer2 stopped there are no ticks, so the shown time left stays as it was while
        // paused.
        m_c.Timer2->stop();
        SetAnswerButtonsEnabled(false);
    } else if (m_paused == "Yes") {
        m_paused = "No";
        // The time spent paused does not count.
        m_drillStart += m_services.clock.now() - m_pauseStart;
        m_c.Pause->setText("Pause");
        ShowClock(m_c.Clock);
        m_c.Timer2->start();
        // Refreshes the time-left label at once instead of waiting for the first tick.
        Timer2Tick();
        SetAnswerButtonsEnabled(true);
        m_wrongTries = 0;
        m_showNameFlag = "No";
        ShowNoteName();
        BuildNotePools();
        ShowStaffNote();
        m_showFingeringFlag = "Yes";
        ShowFingering();
    }
}

// Also reached from Timer2Tick when the time runs out.
void PracticeWindow::StopClick()
{
    m_drillRunning = "No";
    m_paused = "No";
    m_c.Pause->setText("Pause");
    m_c.Timer2->stop();
    m_c.Start->setEnabled(false);
    m_c.Pause->setEnabled(false);
    m_c.Stop->setEnabled(false);
    m_c.Reset->setEnabled(true);
    // Measured from the start as shifted by every resume, so paused stretches are left out.
    m_elapsedTime = m_services.clock.now() - m_drillStart;
    m_c.Label15->setText(toQString(averageResponseText(m_elapsedTime, m_numCorrect, "*****")));
    m_currentNote = 0;
    m_showFingeringFlag = "Yes";
    ShowFingering();
    ShowStaffNote();
    SetAnswerButtonsEnabled(false);
    ShowClock(m_c.ClockGrayed);
}

void PracticeWindow::Timer2Tick()
{
    // Drill length plus the start, less now, in the clock's units: length 60, start 1000 and now
    // 1045 leave 15.
    const double timeLeft = m_settings.drillTimer + m_drillStart - m_services.clock.now();
    // Only a positive remainder keeps the drill running; exactly zero ends it.
    if (timeLeft > 0) {
        m_c.Label14->setText(toQString(minutesSecondsText(timeLeft)));
        return;
    }
    m_c.Timer2->stop();
    StopClick();
    // Replaces the label that StopClick just set, using a different last argument.
    m_c.Label15->setText(toQString(averageResponseText(m_elapsedTime, m_numCorrect, "-")));
    // Blocks until the results window is closed; only then does the window go back to Note
    // Driller.
    m_services.dialogs.results(this, m_numCorrect, m_numInCorrect, m_settings.drillTimer, m_total);
    EnterNoteDriller();
}

// The window lives on the stack, so it exists only for the exec call.
void ModalDialogs::countdown(QWidget* owner)
{
    CountdownWindow window(owner);
    window.exec();
}

void ModalDialogs::results(QWidget* owner, std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t drillTimer,
                           std::int16_t total)
{
    // The printer and both callbacks are used only while exec runs, which is as long as these
    // stack objects live.
    SystemResultsPrinter printer(owner);
    ResultsWindow window(owner, printer, [owner] { return askNameWithDialog(owner); }, warningBox(owner));
    window.SetNumCorrect(numCorrect);
    window.SetNumInCorrect(numInCorrect);
    window.SetDrillTimer(drillTimer);
    window.SetTotal(total);
    window.exec();
}

} // namespace fm
