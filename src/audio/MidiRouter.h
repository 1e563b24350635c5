#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "audio/MidiOutput.h"

// Two MIDI back ends as the one output the program knows: device -1 and 0
// the built-in synthesizer, devices 1 and up the system's ports (the
// ports' 0 and up).
namespace fm {

class MidiRouter final : public MidiOutput {
public:
    // Told every failed open: the windows show only that the port did not
    // open, the log says which device and why.
    using Log = std::function<void(const std::string& message)>;

    // The back ends' failures say only why; the router says which device,
    // in its own numbering. `ports` may be unavailable altogether.
    MidiRouter(MidiOutput& synth, MidiOutput& ports, Log log);

    int deviceCount() override;
    std::string deviceName(int device) override;
    int defaultDevice() override { return 0; }
    Status open(int device) override;
    void send(std::uint32_t message) override;
    void close() override;
    // Each back end its own way: the synthesizer directly, ports by RPNs.
    void tune(int channel, double cents) override;

private:
    Status openDevice(int device);

    MidiOutput& m_synth;
    MidiOutput& m_ports;
    Log m_log;
    MidiOutput* m_open = nullptr; // the back end a device is open on
};

} // namespace fm
