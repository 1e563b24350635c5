#pragma once

#include <cstdint>
#include <string>

#include "audio/MidiTuning.h"
#include "common/Result.h"

namespace fm {

// A MIDI output service: devices counted from 0, -1 opening the default one;
// at most one open at a time. Messages are packed short messages: status in
// the lowest byte, then data 1, then data 2.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual int deviceCount() = 0;
    // Empty when the device's name cannot be read.
    virtual std::string deviceName(int device) = 0;
    // The counted device that -1 opens as well, or -1 when the default is
    // none of them. A device list then shows that device once.
    virtual int defaultDevice() { return -1; }
    // Why no device can be opened at all (the system lacks what it needs),
    // or empty when devices may be there.
    virtual std::string unavailable() { return {}; }
    // Closes what was open first. On failure, says which device and why it
    // could not be opened; a back end of MidiRouter says only why.
    virtual Status open(int device) = 0;
    virtual void send(std::uint32_t message) = 0;
    virtual void close() = 0;
    // Retunes what the open device plays on `channel` (0..15) by `cents`
    // from A4 = 440 Hz, until tuned again. A device takes the channel tuning
    // RPNs; a synthesizer of our own may retune itself more directly.
    virtual void tune(int channel, double cents)
    {
        for (const std::uint32_t message : tuningMessages(channel, cents))
            send(message);
    }
};

// A packed short message taken apart.
struct ShortMessage {
    std::uint8_t status;
    std::uint8_t data1;
    std::uint8_t data2;
};

inline ShortMessage unpackMessage(std::uint32_t message)
{
    return {static_cast<std::uint8_t>(message & 0xFF), static_cast<std::uint8_t>((message >> 8) & 0xFF),
            static_cast<std::uint8_t>((message >> 16) & 0xFF)};
}

} // namespace fm
