#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/NoteCatalogue.h"

namespace fm {

// What the practice window shows: the staff, the fingering chart or both.
enum class ViewMode { Notes, Fingering, Both };

// How Follow Me reveals its answer: the fingering, the note played, or both.
enum class AnswerType { Fingering, Play, Both };

// Which of the two practice-window designs: "Form1" or "Form8".
enum class WindowLayout { Vertical, Horizontal };

// Each dialog owns one slice: it takes the slice, and gives back the changed
// slice on OK. The record is all the slices and what no dialog changes.

// What Setup's own controls change.
struct SetupChoices {
    std::string recorderKey = "C";
    WindowLayout layout = WindowLayout::Horizontal;
    std::int16_t flip = 0;                // 0 thumb hole at the top, 1 at the bottom
    std::int32_t pitchStandard = 440;     // Hz of A4 the recorder is built for
    std::int16_t drillTimer = 300;        // seconds
    std::int16_t answerDelay = 20;        // tenths of a second
    std::int16_t answerDuration = 10;     // tenths of a second
    bool pickaNoteSound = true;
    bool soundOnError = false;
    AnswerType answerType = AnswerType::Both;

    // [Accidental Preferences]
    std::string abAccidental = "B-Flat";
    std::string cdAccidental = "C-Sharp";
    std::string deAccidental = "E-Flat";
    std::string fgAccidental = "F-Sharp";
    std::string gaAccidental = "A-Flat";

    // The accidental preference setting of a pair.
    const std::string& preference(AccidentalPair pair) const;
    std::string& preference(AccidentalPair pair);

    bool operator==(const SetupChoices&) const = default;
};

// What Select Notes and the fingering editor change, per recorder type:
// active flags (true takes part), weights, fingerings.
struct NoteChoice {
    NoteTable<bool> cActiveNotes = filled(true);
    NoteTable<bool> fActiveNotes = filled(true);
    NoteTable<std::int16_t> weightC = filled<std::int16_t>(1);
    NoteTable<std::int16_t> weightF = filled<std::int16_t>(1);
    bool autoWeighting = true;
    // Spaced review; wins over automatic weighting when both are on.
    bool reviewWeighting = false;
    NoteTable<std::string> cFingering = defaultFingerings();
    NoteTable<std::string> fFingering = defaultFingerings();
    NoteTable<std::string> defaultFingering = defaultFingerings();

    bool operator==(const NoteChoice&) const = default;

private:
    template <typename T>
    static NoteTable<T> filled(T value)
    {
        NoteTable<T> t;
        t.fill(value);
        return t;
    }
    static NoteTable<std::string> defaultFingerings();
};

// [WAVE]: what Microphone Setup changes.
struct MicrophonePrefs {
    std::int32_t waveDeviceNumber = -1;   // place in Microphone Setup's list; -1 the default source
    std::string waveDeviceName;           // the chosen source's name on the sound server
    std::int32_t squelchValue = 5000;
    std::int32_t peakHeight = 2500;
    std::int16_t viewScale = 10;
    std::int32_t micVolume = 30000;
    // The listening steps for real rooms.
    bool autoNoiseFloor = true;    // a note also ends when it falls back to the room's noise
    bool toneCheck = true;         // only a peak that stands out as a tone starts a note
    bool judgeWhilePlaying = true; // a held note is judged while it still sounds
    bool followFastPlaying = true; // a change of pitch or a tongued repeat is a new note, named as it starts
    bool showIntonation = true;    // a played answer shows how far it was from pitch

    bool operator==(const MicrophonePrefs&) const = default;
};

// [MIDI]: what Sound Setup changes.
struct SoundPrefs {
    std::int32_t volume = 127;             // note-on velocity
    std::int32_t midiDeviceNumber = -1;    // -1 is the built-in default device
    std::int32_t instrumentNumber = 74;    // General MIDI program counted from 0
    std::int16_t noteDuration = 1000;      // milliseconds

    bool operator==(const SoundPrefs&) const = default;
};

// Every preference the practice window holds, with the defaults a missing
// settings file gives.
struct PracticeSettings : SetupChoices, NoteChoice, MicrophonePrefs, SoundPrefs {
    ViewMode viewMode = ViewMode::Both;

    // [Location], twips
    std::int16_t windowTop = 1000;
    std::int16_t windowLeft = 1000;

    SetupChoices& setup() { return *this; }
    const SetupChoices& setup() const { return *this; }
    NoteChoice& notes() { return *this; }
    const NoteChoice& notes() const { return *this; }
    MicrophonePrefs& microphone() { return *this; }
    const MicrophonePrefs& microphone() const { return *this; }
    SoundPrefs& sound() { return *this; }
    const SoundPrefs& sound() const { return *this; }

    bool operator==(const PracticeSettings&) const = default;
};

} // namespace fm
