// The practice window's way to the Progress window: its button and F2.
#include "PracticeWindow.h"

#include <QPushButton>

#include "common/ui/DialogSupport.h"

namespace fm {

ProgressSources unavailableProgressSources()
{
    const Error missing{"not available"};
    return {[missing](char, ProgressPeriod) -> Result<ProgressReport> { return missing; },
            [missing](const std::string&) -> Status { return missing; },
            [missing]() -> Result<std::string> { return missing; }};
}

void PracticeWindow::setProgressSources(ProgressSources sources, ProgressWindowParts parts)
{
    m_progressSources = std::move(sources);
    m_progressParts = std::move(parts);
    // A window already open keeps what it was given; the next one takes these.
    if (m_progress) {
        m_progress->deleteLater();
        m_progress = nullptr;
    }
}

void PracticeWindow::connectProgress()
{
    connect(m_c.Progress, &QPushButton::clicked, this, &PracticeWindow::ProgressClick);
}

void PracticeWindow::ProgressClick()
{
    const char recorder = recorderLetter(m_session.settings().recorderKey);
    if (!m_progress) {
        m_progress = new ProgressWindow(this, recorder, m_progressSources, m_progressParts);
        // Over the practice window, whole on the screen; later where the learner left it.
        centreOver(m_progress, this);
    } else
        m_progress->showRecorder(recorder);
    m_progress->show();
    m_progress->raise();
    m_progress->activateWindow();
}

} // namespace fm
