/*
 * Drives one MidiOutput: OpenMIDIPort opens a device, sends the instrument's program change and
 * then the tuning, and NoteOn and NoteOff fill the shared m_status, m_data1 and m_data2 fields
 * that SendShortMessage packs and sends. A message sent while no device is open is dropped, and
 * m_retuned makes later opens send the tuning again.
 */
#include "MIDIFunctions.h"

namespace fm {

std::uint32_t MIDIFunctions::pack(std::int32_t status, std::int32_t data1, std::int32_t data2)
{
    // The status goes in the low byte, with data 1 and data 2 above it, so pack(145, 60, 100) =
    // 145 + 15360 + 6553600 = 6569105.
    return static_cast<std::uint32_t>(status) + static_cast<std::uint32_t>(data1) * 256u +
           static_cast<std::uint32_t>(data2) * 65536u;
}

Status MIDIFunctions::OpenMIDIPort(std::int32_t device, std::int32_t instrument)
{
    // Opening closes whatever was open, whether or not it succeeds.
    Status opened = m_output.open(device);
    m_open = opened.ok();
    if (!opened)
        return opened;
    // A successful open forgets the failures already told, so a later failure is told again.
    m_told.worked();
    m_status = kProgramChange;
    m_data1 = instrument;
    m_data2 = 0;
    SendShortMessage();
    sendTuning();
    return {};
}

void MIDIFunctions::setPitchStandard(int a4Hz)
{
    // With the device closed, only the value is stored, and OpenMIDIPort sends it when the device
    // opens.
    if (a4Hz == m_pitchStandard)
        return;
    m_pitchStandard = a4Hz;
    sendTuning();
}

void MIDIFunctions::sendTuning()
{
    // Once m_retuned is set it stays set, so a device that was tuned away is tuned back to the
    // default standard.
    if (!m_open || (m_pitchStandard == kDefaultPitchStandard && !m_retuned))
        return;
    m_retuned = true;
    m_output.tune(kChannel, centsFrom440(m_pitchStandard));
}

std::string MIDIFunctions::tellFailure(const Error& error, SoundPlace place)
{
    (void)m_told.firstTime(soundCauseOf(error));
    return soundOutputMessage(error, place);
}

void MIDIFunctions::NoteOn(std::int16_t note, std::int32_t velocity)
{
    m_status = kNoteOn;
    m_data1 = note;
    m_data2 = velocity;
    SendShortMessage();
}

void MIDIFunctions::NoteOff(std::int16_t note, std::int32_t velocity)
{
    m_status = kNoteOff;
    m_data1 = note;
    m_data2 = velocity;
    SendShortMessage();
}

void MIDIFunctions::SendShortMessage()
{
    // With no device open a message has nowhere to go.
    if (m_open)
        m_output.send(pack(m_status, m_data1, m_data2));
}

void MIDIFunctions::CloseMIDIPort()
{
    if (!m_open)
        return;
    m_output.close();
    m_open = false;
}

} // namespace fm
