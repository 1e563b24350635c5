// The router between the built-in synthesizer and the system's ports, with
// a double for each back end that writes what it was asked into one log.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/MidiRouter.h"

namespace fm {
namespace {

using Log = std::vector<std::string>;

// Test double for one MidiOutput back end. Every open, send, close and tune is appended to a log
// shared with the other double, prefixed with its name, so a test can check the order of calls
// across both back ends. The device list and the failures are set by the tests through the public
// fields.
class BackEnd final : public MidiOutput {
public:
    // The log is held by reference, so it must outlive the double; Fixture declares `calls` before
    // both back ends for this reason.
    BackEnd(std::string name, Log& log, std::vector<std::string> devices)
        : devices(std::move(devices)), m_name(std::move(name)), m_log(log)
    {
    }
    // Both deviceCount and deviceName read from this list; clearing it empties the back end.
    std::vector<std::string> devices; // their names
    // Returned by unavailable(); in the failing-open cases the router reports this text even while
    // `devices` still lists ports.
    std::string missing;               // why there are none at all
    // Empty means open succeeds; the call is logged either way.
    std::string openError;             // opening fails with this when set

    int deviceCount() override { return static_cast<int>(devices.size()); }
    std::string deviceName(int d) override
    {
        // An index outside the list gives an empty name. For example, with two ports, d = 2 gives
        // "".
        return d >= 0 && d < deviceCount() ? devices[static_cast<std::size_t>(d)] : std::string();
    }
    std::string unavailable() override { return missing; }
    Status open(int d) override
    {
        // Logged before the failure check, so a failed open still shows in `calls`, as the "ports
        // open 1" entry of the busy-port case expects.
        m_log.push_back(m_name + " open " + std::to_string(d));
        if (!openError.empty())
            return Error{openError};
        return {};
    }
    void send(std::uint32_t m) override { m_log.push_back(m_name + " msg " + std::to_string(m)); }
    void close() override { m_log.push_back(m_name + " close"); }
    void tune(int channel, double cents) override
    {
        // Cents are rounded with lround so the log is exact: -101.3 logs as -101 and 7.9 logs as
        // 8.
        m_log.push_back(m_name + " tune " + std::to_string(channel) + " " + std::to_string(std::lround(cents)));
    }

private:
    std::string m_name;
    Log& m_log;
};

// The two back ends, the router over them, and what the router logged.
struct Fixture {
    // Each back-end call, from either double, in the order made.
    Log calls;
    // The messages the router passes to its log callback, expected only when an open fails.
    Log logged;
    // Declared after `calls`, which it binds by reference, and before `router`, which takes it.
    BackEnd synth{"synth", calls, {"Built-in"}};
    BackEnd ports{"ports", calls, {"Port A", "Port B"}};
    // The lambda captures `this`, so a Fixture must not be copied or moved while the router can
    // still log.
    MidiRouter router{synth, ports, [this](const std::string& message) { logged.push_back(message); }};
};

// The synthesizer is device 0 and each port follows it, shifted by one, so the count is 1 + 2 = 3.
// Device -1 also names the synthesizer, and 3, one past the end, gives "".
TEST(MidiRouter, DeviceNumbering)
{
    Fixture f;
    EXPECT_EQ(f.router.deviceCount(), 3);
    EXPECT_EQ(f.router.defaultDevice(), 0);
    const struct {
        int device;
        const char* name;
    } cases[] = {{-1, "Built-in"}, {0, "Built-in"}, {1, "Port A"}, {2, "Port B"}, {3, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(f.router.deviceName(c.device), c.name) << c.device;
    // With no ports and a reason set, only the synthesizer is counted.
    f.ports.devices.clear();
    f.ports.missing = "no sequencer";
    EXPECT_EQ(f.router.deviceCount(), 1);
}

// Device -1 and device 0 open the synthesizer at index 0, and device d >= 1 opens port d - 1. The
// following send reaches only the back end that was opened. A fresh Fixture for each case keeps
// the logs apart.
TEST(MidiRouter, EachDeviceOpensOnItsBackEnd)
{
    const struct {
        int device;
        Log calls;
    } cases[] = {
        {-1, {"synth open 0", "synth msg 9"}},
        {0, {"synth open 0", "synth msg 9"}},
        {1, {"ports open 0", "ports msg 9"}},
        {2, {"ports open 1", "ports msg 9"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.router.open(c.device)) << c.device;
        f.router.send(9);
        EXPECT_EQ(f.calls, c.calls) << c.device;
        EXPECT_TRUE(f.logged.empty()) << c.device;
    }
}

// Each open first closes whatever is open, even when it is the same device: the two open(0) calls
// give open, close, open.
TEST(MidiRouter, OpeningClosesWhatWasOpen)
{
    Fixture f;
    // No close is logged, since nothing was opened.
    f.router.close(); // nothing open: nothing to close
    ASSERT_TRUE(f.router.open(2));
    ASSERT_TRUE(f.router.open(0));
    ASSERT_TRUE(f.router.open(0));
    ASSERT_TRUE(f.router.open(1));
    f.router.close();
    // Neither this send nor the second close adds a call.
    f.router.send(9); // closed: sent nowhere
    f.router.close();
    EXPECT_EQ(f.calls, (Log{"ports open 1", "ports close", "synth open 0", "synth close", "synth open 0",
                            "synth close", "ports open 0", "ports close"}));
    // A failed open leaves nothing open.
    f.calls.clear();
    ASSERT_TRUE(f.router.open(0));
    // Device 7 is past the last one. The missing "synth msg 9" shows that this failed open already
    // closed the synthesizer, so the final close has nothing left to close.
    EXPECT_FALSE(f.router.open(7));
    f.router.send(9);
    f.router.close();
    EXPECT_EQ(f.calls, (Log{"synth open 0", "synth close"}));
}

// Each back end tunes its own way (the synthesizer directly, ports by
// RPNs), so the router hands the tuning on rather than sending messages.
TEST(MidiRouter, TuningGoesToTheOpenBackEnd)
{
    // Tuning is passed to whichever back end is open, with the channel and the cents unchanged.
    // Before any open and after close it reaches no back end. Switching from device 0 to device 2
    // closes the synthesizer first.
    Fixture f;
    f.router.tune(1, -101.3); // nothing open: nowhere to go
    ASSERT_TRUE(f.router.open(0));
    f.router.tune(1, -101.3);
    ASSERT_TRUE(f.router.open(2));
    f.router.tune(1, 7.9);
    f.router.close();
    f.router.tune(1, 7.9);
    EXPECT_EQ(f.calls, (Log{"synth open 0", "synth tune 1 -101", "synth close", "ports open 1", "ports tune 1 8",
                            "ports close"}));
}

// The expected message is "MIDI device N (name): reason" when the device resolves to a back end,
// and "MIDI device N: reason" otherwise. Only the cases whose device reaches a back end's open
// show a call. For a device past the end, the message names the last one: deviceCount() - 1 = 2.
TEST(MidiRouter, AFailedOpenSaysWhichDeviceAndWhy)
{
    struct Case {
        const char* name;
        int device;
        std::string synthError;
        std::string portsMissing;
        std::string portsError;
        std::string message;
        Log calls;
    };
    const Case cases[] = {
        {"the synthesizer did not load", -1, "cannot load the soundfont x.sf2", "", "",
         "MIDI device -1 (Built-in): cannot load the soundfont x.sf2", {"synth open 0"}},
        {"the synthesizer as device 0", 0, "no sound server", "", "", "MIDI device 0 (Built-in): no sound server",
         {"synth open 0"}},
        {"below -1", -2, "", "", "", "MIDI device -2: no such device", {}},
        {"no ports at all", 1, "", "no MIDI sequencer on this system", "",
         "MIDI device 1: no MIDI sequencer on this system", {}},
        {"past the last port", 3, "", "", "", "MIDI device 3: no such device (the last one is 2)", {}},
        {"a port that did not open", 2, "", "", "the port is busy", "MIDI device 2 (Port B): the port is busy",
         {"ports open 1"}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.synth.openError = c.synthError;
        f.ports.missing = c.portsMissing;
        f.ports.openError = c.portsError;
        // The same message must be returned in the error and passed once to the log callback.
        const Status opened = f.router.open(c.device);
        ASSERT_FALSE(opened) << c.name;
        EXPECT_EQ(opened.error().message, c.message) << c.name;
        EXPECT_EQ(f.logged, Log{c.message}) << c.name;
        EXPECT_EQ(f.calls, c.calls) << c.name;
    }
}

} // namespace
} // namespace fm
