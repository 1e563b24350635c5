#pragma once

#include <functional>
#include <string>
#include <vector>

#include "practice/Wait.h"

namespace fm::test {

// Waits recorded into the same log as the MIDI traffic, so their order shows.
class RecordingWait final : public Wait {
public:
    explicit RecordingWait(std::vector<std::string>& log) : m_log(log) {}
    void wait(int ms) override
    {
        m_log.push_back("wait " + std::to_string(ms));
        if (probe)
            probe();
    }
    // Runs inside each wait, to look at the window while it blocks.
    std::function<void()> probe;

private:
    std::vector<std::string>& m_log;
};

} // namespace fm::test
