#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/MidiOutput.h"

class RtMidiOut;

namespace fm {

// The ALSA sequencer's output ports, counted from 0, for external
// synthesizers and keyboards. The sequencer is looked for at the first
// question; RtMidi's warnings go to the log.
class SequencerPortsOutput final : public MidiOutput {
public:
    SequencerPortsOutput();
    ~SequencerPortsOutput() override;

    // 0 without a sequencer.
    int deviceCount() override;
    std::string deviceName(int port) override;
    std::string unavailable() override;
    // Fails, saying why (RtMidi's words where it has any).
    Status open(int port) override;
    void send(std::uint32_t message) override;
    void close() override;

private:
    RtMidiOut* ports();
    std::string takeMidiError();
    void logMidiError();

    std::unique_ptr<RtMidiOut> m_ports;
    bool m_portsTried = false;
    std::string m_portsMissing; // why there are no ports, when there are none
    std::string m_midiError;    // RtMidi's last error, until someone reports it
    bool m_open = false;
};

} // namespace fm
