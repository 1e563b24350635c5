// The practice window's part in the history: a session for each stretch of
// Note Driller, Follow Me or a timed drill, every judged answer handed to the
// recorder, and the recorder's messages held back while a drill runs.
#include "PracticeWindow.h"

#include <chrono>

#include "practice/HistoryRecorder.h"

namespace fm {

namespace {

std::int64_t wallNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

void PracticeWindow::historyFollowMode()
{
    historyEnd();
    HistoryRecorder* history = m_services.history;
    if (!history)
        return;
    HistoryMode mode;
    switch (m_session.practiceMode()) {
    case PracticeMode::NoteDriller: mode = HistoryMode::NoteDriller; break;
    case PracticeMode::TimedDrill: mode = HistoryMode::TimedDrill; break;
    case PracticeMode::FollowMe: mode = HistoryMode::FollowMe; break;
    case PracticeMode::PickaNote:
    default: historyShowHeld(); return; // nothing is judged there
    }
    m_historySession = history->startSession(wallNowMs(), mode, isKeyC(m_session.settings().recorderKey) ? 'C' : 'F');
    m_historyDrill = mode == HistoryMode::TimedDrill;
    historyShowHeld();
}

void PracticeWindow::historyEnd(std::optional<int> score, bool keepEmpty)
{
    if (m_historySession == 0)
        return;
    HistoryRecorder* history = m_services.history;
    history->endSession(m_historySession, wallNowMs(), score, keepEmpty);
    // A drill's answers are in the file before the learner looks at them.
    if (m_historyDrill)
        history->commitSoon();
    m_historySession = 0;
    m_historyDrill = false;
}

void PracticeWindow::historyAnswered(const SessionUpdate& update)
{
    if (!update.recorded || m_historySession == 0)
        return;
    HistoryAnswer answer = *update.recorded;
    answer.sessionId = m_historySession;
    m_services.history->add(answer);
}

void PracticeWindow::historyMessage(const QString& message)
{
    // A message box in the middle of a drill would cost the learner time.
    if (m_historyDrill || !m_services.warn) {
        m_historyHeld.push_back(message);
        return;
    }
    m_services.warn(message);
}

void PracticeWindow::historyShowHeld()
{
    if (m_historyDrill || !m_services.warn)
        return;
    std::vector<QString> held;
    held.swap(m_historyHeld);
    for (const QString& message : held)
        m_services.warn(message);
}

} // namespace fm
