#pragma once

#include <QObject>
#include <QTimer>

#include <algorithm>

#include "practice/Delay.h"

namespace fm {

// The program's delays: a single-shot timer on the event loop, so the
// window keeps painting and answering while it waits. The timers belong to
// a context object: with it gone, none fires.
class TimerDelay final : public Delay {
public:
    TimerDelay() = default;
    explicit TimerDelay(QObject& context) : m_context(&context) {}

    void after(int milliseconds, std::function<void()> then) override
    {
        // Precise: a coarse timer may fire up to 5 % early or late, and a
        // note's length is heard.
        QTimer::singleShot(std::max(milliseconds, 0), Qt::PreciseTimer, m_context, std::move(then));
    }

private:
    QObject m_own;
    QObject* m_context = &m_own;
};

} // namespace fm
