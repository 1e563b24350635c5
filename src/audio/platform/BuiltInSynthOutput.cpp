/*
 * Exposes a BuiltInSynth as a MIDI output with one device, creating the synthesizer lazily:
 * prepare() starts the load on a worker thread, and synth() either collects that result or builds
 * the synthesizer on the spot. open() gets the synthesizer, returns its load status if loading
 * failed, and in SoundServer mode starts its audio before setting m_open. send() and tune()
 * forward only while m_open is set. close() only clears the flag.
 */
#include "audio/platform/BuiltInSynthOutput.h"

#include <utility>

#include "audio/platform/BuiltInSynth.h"

namespace fm {

BuiltInSynthOutput::BuiltInSynthOutput(Audio audio, std::string soundfont, std::string module)
    : m_audio(audio), m_soundfont(std::move(soundfont)), m_module(std::move(module))
{
}

BuiltInSynthOutput::~BuiltInSynthOutput()
{
    if (m_loading.valid())
        m_loading.wait();
}

void BuiltInSynthOutput::prepare()
{
    if (m_synth || m_loading.valid())
        return;
    // The paths are captured by copy, so the worker never touches this object while it runs.
    m_loading = std::async(std::launch::async, [soundfont = m_soundfont, module = m_module] {
        return std::make_unique<BuiltInSynth>(soundfont, module);
    });
}

BuiltInSynth* BuiltInSynthOutput::synth()
{
    // get() leaves the future invalid, so every later call takes the other branches and returns
    // the same synthesizer.
    if (m_loading.valid())
        m_synth = m_loading.get();
    else if (!m_synth)
        m_synth = std::make_unique<BuiltInSynth>(m_soundfont, m_module);
    return m_synth.get();
}

std::string BuiltInSynthOutput::deviceName(int device)
{
    return device == -1 || device == 0 ? "Built-in General MIDI synthesizer" : std::string();
}

Status BuiltInSynthOutput::open(int device)
{
    close();
    if (device != -1 && device != 0)
        return Error{"no such device"};
    BuiltInSynth* s = synth();
    if (!s)
        return Error{"the synthesizer was not created"};
    if (!s->loaded())
        return s->loaded();
    if (m_audio == Audio::SoundServer) {
        if (Status started = s->startAudio(); !started)
            return started;
    }
    m_open = true;
    return {};
}

void BuiltInSynthOutput::send(std::uint32_t message)
{
    if (!m_open)
        return;
    const ShortMessage m = unpackMessage(message);
    // m_synth is set here, because m_open only becomes true after open() has called synth().
    m_synth->handle(m.status, m.data1, m.data2);
}

void BuiltInSynthOutput::tune(int channel, double cents)
{
    if (m_open)
        m_synth->tune(channel, cents);
}

void BuiltInSynthOutput::close()
{
    // The synthesizer and its stream stay up; closing only releases them,
    // so a sounding note is never cut off.
    m_open = false;
}

} // namespace fm
