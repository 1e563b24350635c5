/*
 * Maps one device numbering onto two back ends: -1 and 0 open the synthesizer's device 0, and n
 * from 1 up opens the ports' device n - 1. open closes first, labels each failure with the
 * router's device number and name, and passes it to the log. m_open records which back end send,
 * tune and close go to, and with nothing open they do nothing.
 */
#include "audio/MidiRouter.h"

#include <utility>

namespace fm {

MidiRouter::MidiRouter(MidiOutput& synth, MidiOutput& ports, Log log)
    : m_synth(synth), m_ports(ports), m_log(std::move(log))
{
}

int MidiRouter::deviceCount() { return 1 + m_ports.deviceCount(); }

std::string MidiRouter::deviceName(int device)
{
    // Any number at or below 0 reads the synthesizer's name.
    return device <= 0 ? m_synth.deviceName(0) : m_ports.deviceName(device - 1);
}

Status MidiRouter::open(int device)
{
    close();
    Status opened = openDevice(device);
    if (!opened && m_log)
        m_log(opened.error().message);
    return opened;
}

Status MidiRouter::openDevice(int device)
{
    std::string label = "MIDI device " + std::to_string(device);
    // The synthesizer is tried before any check on the ports, so it opens even when the ports are
    // unavailable.
    if (device == -1 || device == 0) {
        label += " (" + deviceName(device) + ")";
        if (const Status opened = m_synth.open(0); !opened)
            return Error{label + ": " + opened.error().message};
        m_open = &m_synth;
        return {};
    }
    if (device < -1)
        return Error{label + ": no such device"};
    if (const std::string missing = m_ports.unavailable(); !missing.empty())
        return Error{label + ": " + missing};
    // For example, with two ports the count is 3, so device 3 fails with "no such device (the last
    // one is 2)".
    if (const int count = deviceCount(); device >= count)
        return Error{label + ": no such device (the last one is " + std::to_string(count - 1) + ")"};
    label += " (" + deviceName(device) + ")";
    if (const Status opened = m_ports.open(device - 1); !opened)
        return Error{label + ": " + opened.error().message};
    m_open = &m_ports;
    return {};
}

void MidiRouter::send(std::uint32_t message)
{
    if (m_open)
        m_open->send(message);
}

void MidiRouter::tune(int channel, double cents)
{
    if (m_open)
        m_open->tune(channel, cents);
}

void MidiRouter::close()
{
    if (m_open)
        m_open->close();
    m_open = nullptr;
}

} // namespace fm
