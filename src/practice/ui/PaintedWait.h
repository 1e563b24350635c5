#pragma once

#include <QWidget>

#include "practice/Wait.h"

namespace fm {

// The practice window's blocking waits. What the learner sees during one is
// what the handler has drawn, so the window paints first; a wait of no
// length neither paints nor waits.
class PaintedWait final : public Wait {
public:
    PaintedWait(QWidget& window, Wait& wait) : m_window(window), m_wait(wait) {}

    void wait(int milliseconds) override
    {
        if (milliseconds <= 0)
            return;
        m_window.repaint();
        m_wait.wait(milliseconds);
    }

private:
    QWidget& m_window;
    Wait& m_wait;
};

} // namespace fm
