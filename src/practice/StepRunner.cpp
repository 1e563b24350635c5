/*
 * Wraps a delay service so that each scheduled step, when called back, runs only if the runner
 * still exists and no cancel() has come since.
 */
#include "StepRunner.h"

namespace fm {

void StepRunner::after(int milliseconds, std::function<void()> then)
{
    if (milliseconds <= 0) {
        then();
        return;
    }
    m_delay.after(milliseconds, [this, alive = std::weak_ptr<unsigned>(m_alive), generation = m_generation,
                                 then = std::move(then)] {
        // The expiry test comes first because reading m_generation goes through this.
        if (!alive.expired() && generation == m_generation)
            then();
    });
}

void StepRunner::cancel()
{
    ++m_generation;
    m_running = false;
}

} // namespace fm
