#include "NotePlayer.h"

#include "audio/MIDIFunctions.h"
#include "common/NoteCatalogue.h"
#include "practice/Delay.h"

namespace fm {

namespace {

constexpr int kErrorNoteMs = 600;

} // namespace

NotePlayer::NotePlayer(MIDIFunctions& midi, Delay& delay, Hooks hooks)
    : m_midi(midi), m_delay(delay), m_hooks(std::move(hooks))
{
}

void NotePlayer::play(const SoundPrefs& sound, std::int16_t midiNote, std::int32_t instrument, int milliseconds,
                      std::function<void()> done)
{
    // One note at a time: a new one ends the last.
    stop();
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
    m_sounding = true;
    m_note = midiNote;
    m_velocity = sound.volume;
    m_delay.after(milliseconds, [this, number = ++m_noteNumber, done = std::move(done)] {
        if (!m_sounding || number != m_noteNumber)
            return;
        end();
        if (done)
            done();
    });
}

void NotePlayer::playNote(const SoundPrefs& sound, std::int16_t midiNote, std::function<void()> done)
{
    play(sound, midiNote, sound.instrumentNumber, sound.noteDuration, std::move(done));
}

void NotePlayer::playErrorNote(const SoundPrefs& sound, std::function<void()> done)
{
    play(sound, kErrorMidiNote, kErrorInstrument, kErrorNoteMs, std::move(done));
}

void NotePlayer::stop()
{
    if (m_sounding)
        end();
}

void NotePlayer::end()
{
    m_sounding = false;
    m_midi.NoteOff(m_note, m_velocity);
    m_midi.CloseMIDIPort();
    if (m_hooks.discardHeard)
        m_hooks.discardHeard();
    ++m_played;
}

} // namespace fm
