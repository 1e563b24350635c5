#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/MidiOutput.h"

namespace fm::test {

// Everything a MIDI device was asked to do, in order: "open -1",
// "msg 193 74 0", "close".
class RecordingMidiOutput final : public MidiOutput {
public:
    int devices = 1;
    // The counted device that -1 opens too (the system's output has 0).
    int alsoDefault = -1;
    // Names other than "device N"; an empty one cannot be read.
    std::map<int, std::string> names;
    std::string openError; // opening fails with this when set
    std::vector<std::string> log;

    int deviceCount() override { return devices; }
    std::string deviceName(int device) override
    {
        const auto named = names.find(device);
        return named != names.end() ? named->second : "device " + std::to_string(device);
    }
    int defaultDevice() override { return alsoDefault; }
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
