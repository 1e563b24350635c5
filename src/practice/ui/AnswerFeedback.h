#pragma once

#include <functional>

class QWidget;

namespace fm {

class NotePlayer;
class Wait;
enum class Feedback;
struct PracticeControls;
struct SoundPrefs;

// What a wrong answer does besides counting, as the session decides: the
// system beep, a blink, or the error note. The blink and the note block
// the window for their length.
class AnswerFeedback {
public:
    AnswerFeedback(QWidget& window, const PracticeControls& controls, Wait& wait, NotePlayer& player,
                   std::function<void()> beep);

    void give(Feedback feedback, const SoundPrefs& sound);

private:
    void blink();

    QWidget& m_window;
    const PracticeControls& m_c;
    Wait& m_wait;
    NotePlayer& m_player;
    std::function<void()> m_beep;
};

} // namespace fm
