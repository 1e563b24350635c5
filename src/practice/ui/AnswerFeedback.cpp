#include "AnswerFeedback.h"

#include <QLabel>
#include <QWidget>

#include "practice/NotePlayer.h"
#include "practice/PracticeSession.h"
#include "practice/Wait.h"
#include "practice/ui/PracticeWindowDesign.h"

namespace fm {

AnswerFeedback::AnswerFeedback(QWidget& window, const PracticeControls& controls, Wait& wait, NotePlayer& player,
                               std::function<void()> beep)
    : m_window(window), m_c(controls), m_wait(wait), m_player(player), m_beep(std::move(beep))
{
}

void AnswerFeedback::give(Feedback feedback, const SoundPrefs& sound)
{
    switch (feedback) {
    case Feedback::None: break;
    case Feedback::Beep:
        if (m_beep)
            m_beep();
        break;
    case Feedback::Blink: blink(); break;
    case Feedback::ErrorSound:
        m_c.Background->hide();
        m_window.repaint();
        m_player.playErrorNote(sound);
        m_c.Background->show();
        m_window.repaint();
        break;
    }
}

void AnswerFeedback::blink()
{
    // Without a background picture its blink shows nothing: the staff box
    // and the chart blink instead.
    const bool picture = !m_c.Background->pixmap().isNull();
    for (bool visible : {false, true, false}) {
        m_c.Background->setVisible(visible);
        m_c.StaffCover->setVisible(!picture && !visible);
        m_c.ChartCover->setVisible(!picture && !visible);
        m_wait.wait(200);
    }
    m_c.StaffCover->hide();
    m_c.ChartCover->hide();
    m_c.Background->show();
    m_c.Background->repaint();
}

} // namespace fm
