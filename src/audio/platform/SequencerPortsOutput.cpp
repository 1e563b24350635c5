#include "audio/platform/SequencerPortsOutput.h"

#include <rtmidi/RtMidi.h>

#include <QtGlobal>

#include <filesystem>
#include <utility>
#include <vector>

namespace fm {

namespace {

// RtMidi hands its warnings and errors here instead of printing them (and,
// for errors, instead of throwing). A warning is only logged; an error is
// kept for the call that caused it to report.
void onMidiError(RtMidiError::Type type, const std::string& text, void* lastError)
{
    if (type == RtMidiError::DEBUG_WARNING)
        return;
    if (type == RtMidiError::WARNING) {
        qWarning("MIDI: %s", text.c_str());
        return;
    }
    *static_cast<std::string*>(lastError) = text;
}

} // namespace

SequencerPortsOutput::SequencerPortsOutput() = default;

SequencerPortsOutput::~SequencerPortsOutput() = default;

RtMidiOut* SequencerPortsOutput::ports()
{
    if (!m_portsTried) {
        m_portsTried = true;
        // Without an ALSA sequencer there are no external ports; asking
        // anyway makes the libraries complain on stderr and throw.
        std::error_code ec;
        if (!std::filesystem::exists("/dev/snd/seq", ec)) {
            m_portsMissing = "no MIDI sequencer on this system";
            return nullptr;
        }
        // Until the callback is in place, a failure still prints and throws.
        try {
            m_ports = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Fipplemate");
            m_ports->setErrorCallback(onMidiError, &m_midiError);
        } catch (const RtMidiError& e) {
            m_ports.reset();
            m_portsMissing = "the MIDI sequencer cannot be opened (" + e.getMessage() + ")";
            qWarning("MIDI: %s", m_portsMissing.c_str());
        }
    }
    return m_ports.get();
}

std::string SequencerPortsOutput::takeMidiError()
{
    return std::exchange(m_midiError, {});
}

void SequencerPortsOutput::logMidiError()
{
    if (const std::string error = takeMidiError(); !error.empty())
        qWarning("MIDI: %s", error.c_str());
}

std::string SequencerPortsOutput::unavailable()
{
    return ports() ? std::string() : m_portsMissing;
}

int SequencerPortsOutput::deviceCount()
{
    RtMidiOut* out = ports();
    int count = 0;
    if (out) {
        try {
            count = static_cast<int>(out->getPortCount());
        } catch (const RtMidiError& e) {
            m_midiError = e.getMessage();
            count = 0;
        }
        logMidiError();
    }
    return count;
}

std::string SequencerPortsOutput::deviceName(int port)
{
    RtMidiOut* out = ports();
    if (!out || port < 0)
        return {};
    std::string name;
    try {
        name = out->getPortName(static_cast<unsigned>(port));
    } catch (const RtMidiError& e) {
        m_midiError = e.getMessage();
    }
    logMidiError();
    return name;
}

Status SequencerPortsOutput::open(int port)
{
    close();
    RtMidiOut* out = ports();
    if (!out)
        return Error{m_portsMissing};
    if (port < 0)
        return Error{"no such device"};
    takeMidiError();
    try {
        out->openPort(static_cast<unsigned>(port));
    } catch (const RtMidiError& e) {
        m_midiError = e.getMessage();
    }
    const std::string why = takeMidiError();
    if (!out->isPortOpen())
        return Error{why.empty() ? std::string("the port did not open") : why};
    if (!why.empty())
        qWarning("MIDI: %s", why.c_str());
    m_open = true;
    return {};
}

void SequencerPortsOutput::send(std::uint32_t message)
{
    if (!m_open || !m_ports)
        return;
    const ShortMessage m = unpackMessage(message);
    // Program change and channel pressure carry one data byte. Data
    // bytes above 127 would read as status bytes on a real device.
    std::vector<unsigned char> bytes{m.status, static_cast<unsigned char>(m.data1 & 0x7F)};
    const int kind = m.status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0)
        bytes.push_back(static_cast<unsigned char>(m.data2 & 0x7F));
    try {
        m_ports->sendMessage(&bytes);
    } catch (const RtMidiError& e) {
        m_midiError = e.getMessage();
    }
    logMidiError();
}

void SequencerPortsOutput::close()
{
    if (m_open && m_ports) {
        m_ports->closePort();
        logMidiError();
    }
    m_open = false;
}

} // namespace fm
