#include "NotePlayer.h"

#include "audio/MIDIFunctions.h"
#include "common/NoteCatalogue.h"
#include "practice/Wait.h"

namespace fm {

namespace {

constexpr int kErrorNoteMs = 600;

} // namespace

NotePlayer::NotePlayer(MIDIFunctions& midi, Wait& wait, Hooks hooks)
    : m_midi(midi), m_wait(wait), m_hooks(std::move(hooks))
{
}

void NotePlayer::play(const SoundPrefs& sound, std::int16_t midiNote, std::int32_t instrument, int milliseconds)
{
    const Status opened = m_midi.OpenMIDIPort(sound.midiDeviceNumber, instrument);
    // A learner told at every note would answer a message box per answer.
    if (opened) {
        m_failureTold = false;
    } else if (!m_failureTold) {
        m_failureTold = true;
        if (m_hooks.warn)
            m_hooks.warn(m_midi.tellFailure(opened.error(), SoundPlace::Practice));
    }
    // Without an open port nothing is sent, but the note still takes its time.
    m_midi.NoteOn(midiNote, sound.volume);
    m_wait.wait(milliseconds);
    m_midi.NoteOff(midiNote, sound.volume);
    m_midi.CloseMIDIPort();
    if (m_hooks.discardHeard)
        m_hooks.discardHeard();
    ++m_played;
}

void NotePlayer::playNote(const SoundPrefs& sound, std::int16_t midiNote)
{
    play(sound, midiNote, sound.instrumentNumber, sound.noteDuration);
}

void NotePlayer::playErrorNote(const SoundPrefs& sound)
{
    play(sound, kErrorMidiNote, kErrorInstrument, kErrorNoteMs);
}

} // namespace fm
