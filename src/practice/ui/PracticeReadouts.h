#pragma once

namespace fm {

class NotePool;
struct PracticeControls;
struct SessionView;

// The figures the practice window reads out: the score, the timed drill's
// time and average response with its clock picture, and the note pool's
// diagnostic read-outs.
class PracticeReadouts {
public:
    explicit PracticeReadouts(const PracticeControls& controls) : m_c(controls) {}

    void showScore(const SessionView& view);
    // Nothing until a pool has been built.
    void showPool(const NotePool& pool);
    // Paints the score at once: it stands updated while a wrong answer's
    // blink or sound blocks the window.
    void paintScore();

private:
    const PracticeControls& m_c;
};

} // namespace fm
