#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "settings/PracticeSettings.h"

namespace fm {

class Delay;
class MIDIFunctions;

// Sounds the practice window's notes, one at a time: opens the MIDI port
// with the instrument, holds the note for its length, closes the port, and
// then has what the microphone heard meanwhile thrown away, as the learner
// did not play it. The device and the velocity are the sound preferences'.
// UI thread only; nothing blocks: the note's length passes on the delay.
class NotePlayer {
public:
    struct Hooks {
        // Why the port did not open, said once per failure: again only
        // after an open has worked and a later one fails.
        std::function<void(const std::string& message)> warn;
        // Throws away what the microphone heard while the note sounded.
        std::function<void()> discardHeard;
    };

    // `delay` drops its callbacks once the player is gone (the window's
    // step runner does).
    NotePlayer(MIDIFunctions& midi, Delay& delay, Hooks hooks);
    // A note never sounds on after its player.
    ~NotePlayer() { stop(); }
    NotePlayer(const NotePlayer&) = delete;
    NotePlayer& operator=(const NotePlayer&) = delete;

    // `done` runs once the note has ended, unless stop() ended it first.
    void play(const SoundPrefs& sound, std::int16_t midiNote, std::int32_t instrument, int milliseconds,
              std::function<void()> done);
    // With the preferences' instrument, for their note duration.
    void playNote(const SoundPrefs& sound, std::int16_t midiNote, std::function<void()> done);
    // The low note a wrong answer sounds.
    void playErrorNote(const SoundPrefs& sound, std::function<void()> done);

    // Ends a sounding note now, as its time would: note off, port closed,
    // what was heard thrown away. Nothing when none sounds.
    void stop();
    bool sounding() const { return m_sounding; }

    // Notes sounded so far: when it changes, what was being heard is gone.
    unsigned played() const { return m_played; }

private:
    void end();

    MIDIFunctions& m_midi;
    Delay& m_delay;
    Hooks m_hooks;
    bool m_failureTold = false;
    unsigned m_played = 0;
    bool m_sounding = false;
    std::int16_t m_note = 0;
    std::int32_t m_velocity = 0;
    // Tells a stopped note's late callback from the note sounding now.
    unsigned m_noteNumber = 0;
};

} // namespace fm
