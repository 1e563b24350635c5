#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The note vocabulary: NoteIndex 1..28 counted chromatically from the lowest
// note of the selected recorder, per RecorderKey ("C" soprano, "F" alto).
namespace fm {

using NoteIndex = std::int16_t;

inline constexpr int kNoteCount = 28;

// Per-note tables are indexed by NoteIndex 1..28; entry 0 is unused.
template <typename T>
using NoteTable = std::array<T, kNoteCount + 1>;

// Most of the program tests the key against "C" and takes the alto branch
// for anything else.
inline bool isKeyC(std::string_view recorderKey) { return recorderKey == "C"; }

// MIDI note played for an index: +71 for "C" (sounds an octave above the
// written note), +64 otherwise.
int midiNote(std::string_view recorderKey, int noteIndex);

// The error sound is not a catalogue note.
inline constexpr int kErrorMidiNote = 22;
inline constexpr int kErrorInstrument = 20;

// Written note in scientific pitch notation ("C#4", or "Db4" for the other
// spelling). Empty for an index outside 1..28.
std::string writtenNote(std::string_view recorderKey, int noteIndex, bool otherSpelling = false);

// The seventeen answer buttons.
enum class AnswerButton {
    A, B, C, D, E, F, G,                   // Command1..Command7
    FSharp, GFlat, DSharp, EFlat, CSharp,  // Command23, 24, 26, 27, 28
    DFlat, ASharp, AFlat, BFlat, GSharp    // Command29, 30, 31, 32, 33
};
inline constexpr int kAnswerButtonCount = 17;
std::span<const AnswerButton> allAnswerButtons();

// The five enharmonic pairs, each with its own preference setting.
enum class AccidentalPair { AB, CD, DE, FG, GA };
inline constexpr std::array<AccidentalPair, 5> kAllPairs{
    AccidentalPair::AB, AccidentalPair::CD, AccidentalPair::DE, AccidentalPair::FG, AccidentalPair::GA};

struct PairInfo {
    const char* sharpName;    // preference text choosing the sharp, e.g. "A-Sharp"
    const char* flatName;     // preference text choosing the flat, e.g. "B-Flat"
    bool sharpIsTableSpelling; // table spelling is C#, F# (sharps) or Eb, Ab, Bb (flats)
    AnswerButton sharpButton;
    AnswerButton flatButton;
    int line;                  // line 1..4 shown when both buttons show; 0 for G#/Ab
};
const PairInfo& pairInfo(AccidentalPair pair);

// The pair an index belongs to in the given key, if it is an accidental.
std::optional<AccidentalPair> pairOf(std::string_view recorderKey, int noteIndex);

// How an accidental note is spelled: not settled (a natural note, or a pair
// left open), the staff table's spelling (C#, Eb, F#, Ab, Bb) or the pitch's
// other name (Db, D#, Gb, G#, A#).
enum class Spelling { Unset, Table, Other };

// The spelling a preference gives; Unset (a fresh 50:50 choice) for
// "Either" or any other text.
Spelling spellingForPreference(AccidentalPair pair, std::string_view preference);


// Indices a button stands for in the key, low to high; any key other than
// "C" is the alto.
std::span<const NoteIndex> buttonIndices(std::string_view recorderKey, AnswerButton button);

// Spelling a button selects in Pick-a-Note: Unset for letters.
Spelling buttonSpelling(AnswerButton button);

// The button a letter key (A to G, either case) calls, by the modifiers held:
// Shift names the sharp, Ctrl or Alt the flat; with both, Shift wins except
// on B and E, which have no sharp (Shift alone does nothing there).
std::optional<AnswerButton> buttonForKey(char letter, bool shift, bool ctrlOrAlt);

// Visibility of the accidental buttons and lines that follows the
// preferences: the sharp button hides under the flat preference, the flat
// button under the sharp one, and anything else shows both with the line.
struct AccidentalVisibility {
    bool sharpVisible;
    bool flatVisible;
    bool lineVisible;
};
AccidentalVisibility accidentalVisibility(AccidentalPair pair, std::string_view preference);

std::string windowCaption(std::string_view recorderKey);

// A note name as a screen reader should say it: "F#" and "FSharp" give
// "F sharp", "Bb" and "BFlat" "B flat"; a letter stays as it is.
std::string spokenNoteName(std::string_view written);

} // namespace fm
