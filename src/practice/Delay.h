#pragma once

#include <functional>

namespace fm {

// The practice window's timed steps (a sounding note, the error note, the
// blink, Follow Me's waits). The window never blocks: `after` returns at
// once and `then` runs later on the same thread, from its event loop.
// Injected so tests never sleep and choose when the time has passed.
class Delay {
public:
    virtual ~Delay() = default;
    virtual void after(int milliseconds, std::function<void()> then) = 0;
};

} // namespace fm
