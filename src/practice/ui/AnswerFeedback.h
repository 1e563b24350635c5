#pragma once

#include <functional>

class QWidget;

namespace fm {

class Delay;
class NotePlayer;
enum class Feedback;
struct PracticeControls;
struct SoundPrefs;

// What a wrong answer does besides counting, as the session decides: the
// system beep, a blink, or the error note. The blink and the note take
// their time on the delay; the window goes on painting meanwhile.
class AnswerFeedback {
public:
    AnswerFeedback(QWidget& window, const PracticeControls& controls, Delay& delay, NotePlayer& player,
                   std::function<void()> beep);

    // `done` runs once the feedback is over (at once for none or the beep),
    // unless stop() ended it first.
    void give(Feedback feedback, const SoundPrefs& sound, std::function<void()> done);
    // Ends the feedback now: the note silenced, the hidden pictures shown.
    // Its pending steps are the caller's to drop.
    void stop();

private:
    void blink(int step, std::function<void()> done);
    void showPictures();

    QWidget& m_window;
    const PracticeControls& m_c;
    Delay& m_delay;
    NotePlayer& m_player;
    std::function<void()> m_beep;
};

} // namespace fm
