#pragma once

#include <array>
#include <string>

#include "audio/PitchStandard.h"
#include "common/NoteCatalogue.h"
#include "settings/PracticeSettings.h"

// The name Microphone Setup shows for a note it heard, spelled as the
// learner prefers the accidentals.
namespace fm {

// The five accidental preferences, indexed by AccidentalPair.
using AccidentalPreferences = std::array<std::string, kAllPairs.size()>;

// The preferences Setup holds.
AccidentalPreferences accidentalPreferences(const SetupChoices& choices);

// Label1's text for an ended note's average position, whatever the recorder:
// a natural note's name ("F4" .. "D7") at the pitch standard `a4`, or an
// accidental by its pair's preference: the sharp ("F5#"), the flat ("G5b"),
// or for any other preference both ("F5#/G5b"). Empty outside every band.
std::string heardNoteName(double position, const AccidentalPreferences& preferences,
                          double a4 = kDefaultPitchStandard);

} // namespace fm
