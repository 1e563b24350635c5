// What the practice window tells of a played answer beyond right or wrong:
// how far the note was from pitch, and which finger may have slipped.
#include "PracticeWindow.h"

#include "notation/ui/NotationDisplay.h"
#include "practice/ui/PlayingFeedback.h"

namespace fm {

void PracticeWindow::showPlayed(const SessionUpdate& update)
{
    if (!m_c.Playing)
        return;
    if (!update.intonation) {
        // Answered with a button or a key: the played answer's feedback is old.
        if (update.recorded) {
            m_c.Playing->clearAll();
            clearHoleMark(m_c.chart);
        }
        return;
    }
    const Intonation& played = *update.intonation;
    const PracticeSettings& s = m_session.settings();
    if (!played.late) {
        // A new answer: what the last one showed goes.
        clearHoleMark(m_c.chart);
        m_c.Playing->showSlip(update.slip ? QString::fromStdString(update.slip->text) : QString());
        // The hole is marked on the chart of the note asked, while it shows.
        if (update.slip && s.viewMode != ViewMode::Notes)
            markHole(m_c.chart, update.slip->position, s.flip);
    }
    if (!s.showIntonation)
        return;
    // A note too short or unsteady shows no figure; one judged while it
    // sounded shows its figure once the note has settled.
    if (played.cents || !played.late)
        m_c.Playing->showPitch(played.cents);
}

void PracticeWindow::playedShown()
{
    // The feedback's while is over: the chart as it was.
    clearHoleMark(m_c.chart);
}

} // namespace fm
