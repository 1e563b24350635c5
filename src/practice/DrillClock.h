#pragma once

#include <optional>

namespace fm {

class Clock;

// The timed drill's clock: when the drill started, the pauses that do not
// count, the time left and when it is up. Readings in seconds from the
// injected clock; the drill's length is asked at each reading, as the
// settings hold it then.
class DrillClock {
public:
    explicit DrillClock(Clock& clock) : m_clock(clock) {}

    // The drill runs from now.
    void start();
    // The time from now until resume() or stop() does not count.
    void pause();
    void resume();
    // Ends the drill; a pause still open is left out of its time.
    void stop();
    // Forgets a pause, its time not left out: the window left the drill.
    void clearPause() { m_paused = false; }

    bool running() const { return m_running; }
    bool paused() const { return m_paused; }
    // Seconds left of a drill `length` seconds long, the pauses taken so far
    // left out; nothing once the time is up, at zero and below.
    std::optional<double> timeLeft(double length) const;
    // Seconds the drill ran until stop(), pauses left out.
    double elapsed() const { return m_elapsed; }

private:
    Clock& m_clock;
    bool m_running = false;
    bool m_paused = false;
    double m_start = 0;
    double m_pauseStart = 0;
    double m_elapsed = 0;
};

} // namespace fm
