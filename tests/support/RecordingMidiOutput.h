#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/MidiOutput.h"

namespace fm::test {

// Everything a MIDI device was asked to do, in order: "open -1",
// "msg 193 74 0", "close".
class RecordingMidiOutput final : public MidiOutput {
public:
    int devices = 1;
    std::string openError; // opening fails with this when set
    std::vector<std::string> log;

    int deviceCount() override { return devices; }
    std::string deviceName(int device) override { return "device " + std::to_string(device); }
    Status open(int device) override
    {
        log.push_back("open " + std::to_string(device) + (openError.empty() ? "" : " failed"));
        if (!openError.empty())
            return Error{openError};
        return {};
    }
    void send(std::uint32_t m) override
    {
        log.push_back("msg " + std::to_string(m & 0xFF) + " " + std::to_string((m >> 8) & 0xFF) + " " +
                      std::to_string((m >> 16) & 0xFF));
    }
    void close() override { log.push_back("close"); }
};

} // namespace fm::test
