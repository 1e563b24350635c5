// The practice window's part in the history: a session for each stretch of
// Note Driller, Follow Me or a timed drill, every judged answer handed to the
// recorder, and the recorder's messages held back while a drill runs.
#include "PracticeWindow.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "practice/HistoryCsv.h"
#include "practice/HistoryRecorder.h"
#include "practice/ProgressReport.h"
#include "practice/ReviewBoxes.h"

namespace fm {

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
    m_historySession = history->startSession(wallClockMs(), mode, recorderLetter(m_session.settings().recorderKey));
    m_historyLastSession = m_historySession;
    m_historyDrill = mode == HistoryMode::TimedDrill;
    historyShowHeld();
}

void PracticeWindow::historyEnd(std::optional<int> score, bool keepEmpty)
{
    if (m_historySession == 0)
        return;
    HistoryRecorder* history = m_services.history;
    history->endSession(m_historySession, wallClockMs(), score, keepEmpty);
    // A drill's answers are in the file before the learner looks at them.
    if (m_historyDrill)
        history->commitSoon();
    m_historySession = 0;
    m_historyDrill = false;
}

void PracticeWindow::historyAnswered(const SessionUpdate& update)
{
    if (update.intonation && update.intonation->late && update.intonation->cents && m_historyLastSession != 0)
        m_services.history->amendCents(m_historyLastSession, update.intonation->answerTimeMs,
                                       static_cast<int>(std::lround(*update.intonation->cents)));
    if (update.recorded && !m_reviewLoaded)
        m_reviewPending.push_back(*update.recorded);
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

void PracticeWindow::historyConnect()
{
    HistoryRecorder* history = m_services.history;
    if (!history)
        return;
    const std::string path = history->path();
    ProgressSources sources;
    // The Progress window reads on a worker thread, through a connection of
    // its own; with no file yet there is nothing to read, and no file is made.
    sources.load = [path](char recorder, ProgressPeriod period) -> Result<ProgressReport> {
        const std::int64_t now = wallClockMs();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            ProgressReport empty;
            empty.recorder = recorder;
            empty.period = period;
            empty.nowMs = now;
            return empty;
        }
        auto opened = PracticeHistory::open(path, now);
        if (!opened)
            return opened.error();
        return loadProgress(**opened, recorder, period, now);
    };
    sources.exportCsv = [path, history](const std::string& csvPath) -> Status {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            return Error{"There is no practice history yet: answer a few notes first."};
        history->commitSoon();
        auto opened = PracticeHistory::open(path, wallClockMs());
        if (!opened)
            return opened.error();
        return exportHistoryCsv(**opened, csvPath);
    };
    sources.forget = [this, history]() -> Result<std::string> {
        auto kept = history->forget(wallClockMs());
        // A new history starts every note in the first box again.
        if (kept) {
            m_session.review() = ReviewBoxes{};
            m_reviewPending.clear();
        }
        return kept;
    };
    setProgressSources(std::move(sources));
    historyLoadReview();
}

void PracticeWindow::historyLoadReview()
{
    QPointer<PracticeWindow> self(this);
    m_services.history->runOnWriter([self](PracticeHistory& file) {
        ReviewBoxes boxes;
        std::int64_t last = INT64_MIN;
        const Status read = file.forEachAnswer(INT64_MIN, [&](const HistoryAnswer& a) {
            boxes.replay(a);
            last = std::max(last, a.timeMs);
        });
        if (!read)
            return; // review goes on from the answers of this run
        QMetaObject::invokeMethod(
            qApp,
            [self, boxes = std::move(boxes), last] {
                if (self)
                    self->historyReviewLoaded(boxes, last);
            },
            Qt::QueuedConnection);
    });
}

void PracticeWindow::historyReviewLoaded(ReviewBoxes boxes, std::int64_t lastMs)
{
    // Answers judged while the file was read, and not yet in it, go on top.
    for (const HistoryAnswer& a : m_reviewPending)
        if (a.timeMs > lastMs)
            boxes.replay(a);
    m_reviewPending.clear();
    m_reviewPending.shrink_to_fit();
    m_session.review() = std::move(boxes);
    m_reviewLoaded = true;
}

} // namespace fm
