#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "settings/PracticeSettings.h"

namespace fm {

class MIDIFunctions;
class Wait;

// Sounds the practice window's notes, one at a time: opens the MIDI port
// with the instrument, holds the note for its length, closes the port, and
// then has what the microphone heard meanwhile thrown away, as the learner
// did not play it. The device and the velocity are the sound preferences'.
class NotePlayer {
public:
    struct Hooks {
        // Why the port did not open, said once per failure: again only
        // after an open has worked and a later one fails.
        std::function<void(const std::string& message)> warn;
        // Throws away what the microphone heard while the note sounded.
        std::function<void()> discardHeard;
    };

    NotePlayer(MIDIFunctions& midi, Wait& wait, Hooks hooks);

    void play(const SoundPrefs& sound, std::int16_t midiNote, std::int32_t instrument, int milliseconds);
    // With the preferences' instrument, for their note duration.
    void playNote(const SoundPrefs& sound, std::int16_t midiNote);
    // The low note a wrong answer sounds.
    void playErrorNote(const SoundPrefs& sound);

    // Notes sounded so far: when it changes, what was being heard is gone.
    unsigned played() const { return m_played; }

private:
    MIDIFunctions& m_midi;
    Wait& m_wait;
    Hooks m_hooks;
    bool m_failureTold = false;
    unsigned m_played = 0;
};

} // namespace fm
