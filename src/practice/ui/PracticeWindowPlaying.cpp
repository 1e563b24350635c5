// What the practice window tells of a played answer beyond right or wrong:
// how far the note was from pitch.
#include "PracticeWindow.h"

#include "practice/ui/PlayingFeedback.h"

namespace fm {

void PracticeWindow::showPlayed(const SessionUpdate& update)
{
    if (!update.intonation || !m_c.Playing)
        return;
    const Intonation& played = *update.intonation;
    if (!m_session.settings().showIntonation)
        return;
    // A note too short or unsteady shows no figure; one judged while it
    // sounded shows its figure once the note has settled.
    if (played.cents || !played.late)
        m_c.Playing->showPitch(played.cents);
}

} // namespace fm
