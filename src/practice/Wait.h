#pragma once

#include <chrono>
#include <thread>

namespace fm {

// The blocking waits of the practice window (a sounding note, the error
// note, the blink). Injected so tests never sleep.
class Wait {
public:
    virtual ~Wait() = default;
    virtual void wait(int milliseconds) = 0;
};

class SleepWait final : public Wait {
public:
    void wait(int milliseconds) override
    {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

} // namespace fm
