/*
 * Gives feedback in one of four ways and calls done once it is over. For none or a beep that is at
 * once; for the sound it is after the error note, and for the blink after the last blink step. The
 * blink is a chain of delayed steps, each scheduling the next through the delay service. stop()
 * halts the player and restores the pictures.
 */
#include "AnswerFeedback.h"

#include <QLabel>
#include <QWidget>

#include "practice/Delay.h"
#include "practice/NotePlayer.h"
#include "practice/PracticeSession.h"
#include "practice/ui/PracticeWindowDesign.h"

namespace fm {

namespace {

constexpr int kBlinkMs = 200;
// Hidden, shown, hidden, each for kBlinkMs, then showPictures restores everything: three steps,
// about 600 ms in all.
constexpr bool kBlinkShows[] = {false, true, false};
constexpr int kBlinkSteps = static_cast<int>(std::size(kBlinkShows));

} // namespace

AnswerFeedback::AnswerFeedback(QWidget& window, const PracticeControls& controls, Delay& delay, NotePlayer& player,
                               std::function<void()> beep)
    : m_window(window), m_c(controls), m_delay(delay), m_player(player), m_beep(std::move(beep))
{
}

void AnswerFeedback::give(Feedback feedback, const SoundPrefs& sound, std::function<void()> done)
{
    switch (feedback) {
    case Feedback::None: break;
    case Feedback::Beep:
        if (m_beep)
            m_beep();
        break;
    case Feedback::Blink: blink(0, std::move(done)); return;
    case Feedback::ErrorSound:
        // The background stays hidden while the error note sounds and is shown again in the
        // player's finishing callback, before done.
        m_c.Background->hide();
        m_window.update();
        m_player.playErrorNote(sound, [this, done = std::move(done)] {
            m_c.Background->show();
            m_window.update();
            if (done)
                done();
        });
        return;
    }
    if (done)
        done();
}

void AnswerFeedback::blink(int step, std::function<void()> done)
{
    if (step == kBlinkSteps) {
        showPictures();
        if (done)
            done();
        return;
    }
    // Without a background picture its blink shows nothing: the staff box
    // and the chart blink instead.
    const bool picture = !m_c.Background->pixmap().isNull();
    const bool visible = kBlinkShows[step];
    m_c.Background->setVisible(visible);
    m_c.StaffCover->setVisible(!picture && !visible);
    m_c.ChartCover->setVisible(!picture && !visible);
    m_delay.after(kBlinkMs, [this, step, done = std::move(done)]() mutable { blink(step + 1, std::move(done)); });
}

void AnswerFeedback::stop()
{
    m_player.stop();
    showPictures();
}

void AnswerFeedback::showPictures()
{
    m_c.StaffCover->hide();
    m_c.ChartCover->hide();
    m_c.Background->show();
}

} // namespace fm
