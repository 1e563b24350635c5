#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/NoteCatalogue.h"

// Every preference the practice window holds, with the defaults a missing
// settings file gives.
namespace fm {

struct PracticeSettings {
    // [General]
    std::string recorderKey = "C";
    std::int16_t flip = 0;                // 0 thumb hole at the top, 1 at the bottom
    std::string viewMode = "Both";        // "Notes", "Fingering" or "Both"
    std::string layout = "Horizontal";    // "Vertical" or anything else
    std::string pickaNoteSound = "Yes";
    std::string autoWeighting = "Yes";
    std::string soundOnError = "No";
    std::string answerType = "Both";      // "Fingering", "Play" or "Both"

    // [Accidental Preferences]
    std::string abAccidental = "B-Flat";
    std::string cdAccidental = "C-Sharp";
    std::string deAccidental = "E-Flat";
    std::string fgAccidental = "F-Sharp";
    std::string gaAccidental = "A-Flat";

    // [Location], twips
    std::int16_t windowTop = 1000;
    std::int16_t windowLeft = 1000;

    // [TimeValues]
    std::int16_t answerDelay = 20;     // tenths of a second
    std::int16_t answerDuration = 10;  // tenths of a second
    std::int16_t drillTimer = 300;     // seconds

    // [MIDI]
    std::int32_t volume = 127;             // note-on velocity
    std::int32_t midiDeviceNumber = -1;    // -1 is the built-in default device
    std::int32_t instrumentNumber = 74;    // General MIDI program counted from 0
    std::int16_t noteDuration = 1000;      // milliseconds

    // [WAVE]
    std::int32_t waveDeviceNumber = -1;   // place in Microphone Setup's list; -1 the default source
    std::string waveDeviceName;           // the chosen source's name on the sound server
    std::int32_t squelchValue = 5000;
    std::int32_t peakHeight = 2500;
    std::int16_t viewScale = 10;
    std::int32_t micVolume = 30000;
    // The listening steps for real rooms, "Yes" or "No"; only "Yes" turns
    // one on, as with the other Yes/No keys.
    std::string autoNoiseFloor = "Yes";    // a note also ends when it falls back to the room's noise
    std::string toneCheck = "Yes";         // only a peak that stands out as a tone starts a note
    std::string judgeWhilePlaying = "Yes"; // a held note is judged while it still sounds
    std::string followFastPlaying = "Yes"; // a change of pitch or a tongued repeat is a new note, named as it starts

    // Per recorder type: active flags ("Yes" takes part), weights, fingerings.
    NoteTable<std::string> cActiveNotes = filled(std::string("Yes"));
    NoteTable<std::string> fActiveNotes = filled(std::string("Yes"));
    NoteTable<std::int16_t> weightC = filled<std::int16_t>(1);
    NoteTable<std::int16_t> weightF = filled<std::int16_t>(1);
    NoteTable<std::string> cFingering = defaultFingerings();
    NoteTable<std::string> fFingering = defaultFingerings();
    NoteTable<std::string> defaultFingering = defaultFingerings();

    // The accidental preference setting of a pair.
    const std::string& preference(AccidentalPair pair) const;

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

} // namespace fm
