/*
 * Builds the system MIDI output: a router over the built-in synthesizer and the sequencer ports,
 * logging failures through qWarning.
 */
#include "audio/platform/SystemMidiOutput.h"

#include <QtGlobal>

#include <utility>

namespace fm {

SystemMidiOutput::SystemMidiOutput(Audio audio, std::string soundfont, std::string module)
    : m_synth(audio, std::move(soundfont), std::move(module)),
      m_router(m_synth, m_ports, [](const std::string& message) { qWarning("%s", message.c_str()); })
{
}

} // namespace fm
