#include "SystemMidiOutput.h"

#include <rtmidi/RtMidi.h>

#include <QtGlobal>

#include <filesystem>
#include <utility>
#include <vector>

#include "audio/platform/BuiltInSynth.h"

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

SystemMidiOutput::SystemMidiOutput(Audio audio, std::string soundfont, std::string module)
    : m_audio(audio), m_soundfont(std::move(soundfont)), m_module(std::move(module))
{
}

void SystemMidiOutput::prepare()
{
    if (m_synth || m_loading.valid())
        return;
    m_loading = std::async(std::launch::async, [soundfont = m_soundfont, module = m_module] {
        return std::make_unique<BuiltInSynth>(soundfont, module);
    });
}

SystemMidiOutput::~SystemMidiOutput()
{
    if (m_loading.valid())
        m_loading.wait();
}

BuiltInSynth* SystemMidiOutput::synth()
{
    if (m_loading.valid())
        m_synth = m_loading.get();
    else if (!m_synth)
        m_synth = std::make_unique<BuiltInSynth>(m_soundfont, m_module);
    return m_synth.get();
}

RtMidiOut* SystemMidiOutput::ports()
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

std::string SystemMidiOutput::takeMidiError()
{
    return std::exchange(m_midiError, {});
}

void SystemMidiOutput::logMidiError()
{
    if (const std::string error = takeMidiError(); !error.empty())
        qWarning("MIDI: %s", error.c_str());
}

int SystemMidiOutput::deviceCount()
{
    RtMidiOut* out = ports();
    int external = 0;
    if (out) {
        try {
            external = static_cast<int>(out->getPortCount());
        } catch (const RtMidiError& e) {
            m_midiError = e.getMessage();
            external = 0;
        }
        logMidiError();
    }
    return 1 + external;
}

std::string SystemMidiOutput::deviceName(int device)
{
    if (device <= 0)
        return "Built-in General MIDI synthesizer";
    RtMidiOut* out = ports();
    if (!out)
        return {};
    std::string name;
    try {
        name = out->getPortName(static_cast<unsigned>(device - 1));
    } catch (const RtMidiError& e) {
        m_midiError = e.getMessage();
    }
    logMidiError();
    return name;
}

Status SystemMidiOutput::open(int device)
{
    close();
    Status opened = openDevice(device);
    if (!opened)
        qWarning("%s", opened.error().message.c_str());
    return opened;
}

Status SystemMidiOutput::openDevice(int device)
{
    std::string label = "MIDI device " + std::to_string(device);
    if (device == -1 || device == 0) {
        label += " (" + deviceName(device) + ")";
        BuiltInSynth* s = synth();
        if (!s)
            return Error{label + ": the synthesizer was not created"};
        if (!s->loaded())
            return Error{label + ": " + s->loaded().error().message};
        if (m_audio == Audio::SoundServer) {
            if (const Status started = s->startAudio(); !started)
                return Error{label + ": " + started.error().message};
        }
        m_target = Target::Synth;
        return {};
    }
    if (device < -1)
        return Error{label + ": no such device"};
    RtMidiOut* out = ports();
    if (!out)
        return Error{label + ": " + m_portsMissing};
    if (const int count = deviceCount(); device >= count)
        return Error{label + ": no such device (the last one is " + std::to_string(count - 1) + ")"};
    label += " (" + deviceName(device) + ")";
    takeMidiError();
    try {
        out->openPort(static_cast<unsigned>(device - 1));
    } catch (const RtMidiError& e) {
        m_midiError = e.getMessage();
    }
    const std::string why = takeMidiError();
    if (!out->isPortOpen())
        return Error{label + ": " + (why.empty() ? std::string("the port did not open") : why)};
    if (!why.empty())
        qWarning("MIDI: %s", why.c_str());
    m_target = Target::Port;
    return {};
}

void SystemMidiOutput::send(std::uint32_t message)
{
    const auto status = static_cast<std::uint8_t>(message & 0xFF);
    const auto data1 = static_cast<std::uint8_t>((message >> 8) & 0xFF);
    const auto data2 = static_cast<std::uint8_t>((message >> 16) & 0xFF);
    if (m_target == Target::Synth) {
        m_synth->handle(status, data1, data2);
    } else if (m_target == Target::Port && m_ports) {
        // Program change and channel pressure carry one data byte. Data
        // bytes above 127 would read as status bytes on a real device.
        std::vector<unsigned char> bytes{status, static_cast<unsigned char>(data1 & 0x7F)};
        const int kind = status & 0xF0;
        if (kind != 0xC0 && kind != 0xD0)
            bytes.push_back(static_cast<unsigned char>(data2 & 0x7F));
        try {
            m_ports->sendMessage(&bytes);
        } catch (const RtMidiError& e) {
            m_midiError = e.getMessage();
        }
        logMidiError();
    }
}

void SystemMidiOutput::close()
{
    // The synthesizer and its stream stay up; closing only releases them,
    // so a sounding note is never cut off.
    if (m_target == Target::Port && m_ports) {
        m_ports->closePort();
        logMidiError();
    }
    m_target = Target::None;
}

} // namespace fm
