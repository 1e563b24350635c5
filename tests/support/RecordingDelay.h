#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "practice/Delay.h"

namespace fm::test {

// Delays recorded into the same log as the MIDI traffic, so their order
// shows. The time passes at once unless `holding` is set: then each delay
// waits until the test lets it pass, as the event loop would later.
class RecordingDelay final : public Delay {
public:
    explicit RecordingDelay(std::vector<std::string>& log) : m_log(log) {}
    void after(int ms, std::function<void()> then) override
    {
        m_log.push_back("wait " + std::to_string(ms));
        if (probe)
            probe();
        if (holding)
            m_pending.push_back(std::move(then));
        else
            then();
    }
    // Runs as each delay begins, to look at the window while it waits.
    std::function<void()> probe;
    bool holding = false;

    std::size_t pending() const { return m_pending.size(); }
    // The oldest delay passes; false when none was pending.
    bool runNext()
    {
        if (m_pending.empty())
            return false;
        const std::function<void()> then = std::move(m_pending.front());
        m_pending.pop_front();
        then();
        return true;
    }
    // Every delay passes, those the passing ones schedule too.
    void runAll()
    {
        while (runNext()) {
        }
    }

private:
    std::vector<std::string>& m_log;
    std::deque<std::function<void()>> m_pending;
};

} // namespace fm::test
