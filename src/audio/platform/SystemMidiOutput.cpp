#include "SystemMidiOutput.h"

#include <rtmidi/RtMidi.h>

#include <filesystem>
#include <vector>

#include "audio/platform/BuiltInSynth.h"

namespace fm {

SystemMidiOutput::SystemMidiOutput(Audio audio, std::string soundfont) : m_audio(audio)
{
    m_loading = std::async(std::launch::async, [path = std::move(soundfont)] {
        return std::make_unique<BuiltInSynth>(path);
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
    return m_synth.get();
}

RtMidiOut* SystemMidiOutput::ports()
{
    if (!m_portsTried) {
        m_portsTried = true;
        // Without an ALSA sequencer there are no external ports; asking
        // anyway makes the libraries complain on stderr and throw.
        std::error_code ec;
        if (!std::filesystem::exists("/dev/snd/seq", ec))
            return nullptr;
        try {
            m_ports = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, "Fipplemate");
        } catch (const RtMidiError&) {
            m_ports.reset();
        }
    }
    return m_ports.get();
}

int SystemMidiOutput::deviceCount()
{
    RtMidiOut* out = ports();
    int external = 0;
    if (out) {
        try {
            external = static_cast<int>(out->getPortCount());
        } catch (const RtMidiError&) {
            external = 0;
        }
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
    try {
        return out->getPortName(static_cast<unsigned>(device - 1));
    } catch (const RtMidiError&) {
        return {};
    }
}

bool SystemMidiOutput::open(int device)
{
    close();
    if (device == -1 || device == 0) {
        BuiltInSynth* s = synth();
        if (!s || !s->isLoaded())
            return false;
        if (m_audio == Audio::SoundServer && !s->startAudio())
            return false;
        m_target = Target::Synth;
        return true;
    }
    RtMidiOut* out = device > 0 ? ports() : nullptr;
    if (!out)
        return false;
    try {
        out->openPort(static_cast<unsigned>(device - 1));
    } catch (const RtMidiError&) {
        return false;
    }
    if (!out->isPortOpen())
        return false;
    m_target = Target::Port;
    return true;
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
        } catch (const RtMidiError&) {
        }
    }
}

void SystemMidiOutput::close()
{
    // The synthesizer and its stream stay up; closing only releases them,
    // so a sounding note is never cut off.
    if (m_target == Target::Port && m_ports)
        m_ports->closePort();
    m_target = Target::None;
}

} // namespace fm
