#include "DrillClock.h"

#include "practice/Clock.h"

namespace fm {

void DrillClock::start()
{
    m_start = m_clock.now();
    m_running = true;
}

void DrillClock::pause()
{
    m_paused = true;
    m_pauseStart = m_clock.now();
}

void DrillClock::resume()
{
    m_paused = false;
    // Moving the start on keeps every later reading free of the pause.
    m_start += m_clock.now() - m_pauseStart;
}

void DrillClock::stop()
{
    m_running = false;
    if (m_paused)
        resume();
    m_elapsed = m_clock.now() - m_start;
}

std::optional<double> DrillClock::timeLeft(double length) const
{
    const double left = length + m_start - m_clock.now();
    if (left <= 0)
        return std::nullopt;
    return left;
}

} // namespace fm
