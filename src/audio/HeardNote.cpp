/*
 * Spells a heard note's average position as a note name. The position is turned to Hz and mapped
 * to a semitone band, the band to a MIDI note, and that note's pitch class picks a natural letter
 * or an accidental pair. An accidental is spelled by the learner's preference for its pair, with
 * both spellings as the fallback.
 */
#include "audio/HeardNote.h"

#include <optional>

#include "audio/NoteDetector.h"

namespace fm {

AccidentalPreferences accidentalPreferences(const SetupChoices& choices)
{
    AccidentalPreferences preferences;
    // One preference per pair, stored at the pair's enum value.
    for (AccidentalPair pair : kAllPairs)
        preferences[static_cast<std::size_t>(pair)] = choices.preference(pair);
    return preferences;
}

namespace {

// Band 0 is F4, MIDI note 65; each band one semitone up.
constexpr int kFirstBandMidi = 65;

struct PitchClass {
    char letter;                         // the natural's letter, or the sharp's
    std::optional<AccidentalPair> pair;  // an accidental: its pair
    char flatLetter = 0;
};

constexpr std::array<PitchClass, 12> kPitchClasses{{
    {'C', std::nullopt},
    {'C', AccidentalPair::CD, 'D'},
    {'D', std::nullopt},
    {'D', AccidentalPair::DE, 'E'},
    {'E', std::nullopt},
    {'F', std::nullopt},
    {'F', AccidentalPair::FG, 'G'},
    {'G', std::nullopt},
    {'G', AccidentalPair::GA, 'A'},
    {'A', std::nullopt},
    {'A', AccidentalPair::AB, 'B'},
    {'B', std::nullopt},
}};

} // namespace

std::string heardNoteName(double position, const AccidentalPreferences& preferences, double a4)
{
    const auto band = pitchBand(kHzPerIndex * position, a4);
    if (!band)
        return {};
    // Example: band 1 gives MIDI 66, pitch class 6, the F/G pair, octave 66 / 12 - 1 = 4, so
    // "F4#", "G4b" or "F4#/G4b".
    const int midi = kFirstBandMidi + *band;
    const PitchClass& pc = kPitchClasses[static_cast<std::size_t>(midi % 12)];
    // No pair spans B to C, so both names share the octave.
    const std::string octave = std::to_string(midi / 12 - 1);
    if (!pc.pair)
        return pc.letter + octave;
    const std::string sharp = pc.letter + octave + "#";
    const std::string flat = pc.flatLetter + octave + "b";
    const PairInfo& info = pairInfo(*pc.pair);
    const std::string& preference = preferences[static_cast<std::size_t>(*pc.pair)];
    // The preference text is matched against the pair's own names; any other text, empty included,
    // falls through to both spellings.
    if (preference == info.sharpName)
        return sharp;
    if (preference == info.flatName)
        return flat;
    return sharp + "/" + flat;
}

} // namespace fm
