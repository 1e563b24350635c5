#pragma once

#include <functional>
#include <memory>

#include "practice/Delay.h"

namespace fm {

// The window's one running sequence of timed steps, written in continuation
// style: each step's last act schedules the next through this runner. cancel()
// drops whatever is pending, and nothing scheduled runs once the runner (and
// so its window) is gone, however late the delay service calls back.
// UI thread only; never blocks.
class StepRunner final : public Delay {
public:
    explicit StepRunner(Delay& delay) : m_delay(delay) {}
    StepRunner(const StepRunner&) = delete;
    StepRunner& operator=(const StepRunner&) = delete;

    // A step of no length runs at once, as a wait of no length never waited.
    void after(int milliseconds, std::function<void()> then) override;

    // A sequence runs from begin() until finish() or cancel(); meanwhile the
    // window holds its answers.
    void begin() { m_running = true; }
    void finish() { m_running = false; }
    bool running() const { return m_running; }
    // Ends the sequence; its pending steps never run.
    void cancel();

private:
    Delay& m_delay;
    bool m_running = false;
    unsigned m_generation = 0;
    // Outlived only by the callbacks' weak copies: expired means the runner is gone.
    std::shared_ptr<unsigned> m_alive = std::make_shared<unsigned>(0);
};

} // namespace fm
