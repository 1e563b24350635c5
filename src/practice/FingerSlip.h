#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/NoteCatalogue.h"

// Explains a wrong note heard from the microphone by the one finger (or the
// breath) that turns the asked fingering into the heard one.
namespace fm {

enum class SlipKind {
    Opened,       // the heard fingering has the position open where the asked one has it covered or half
    Closed,       // covered where the asked one has it open or half
    Half,         // half covered (the thumb pinched) where the asked one has it open or covered
    ThumbPinched, // the octave above, the thumb pinched where it should be closed
    Overblown     // the octave above with the very same fingering
};

struct FingerSlip {
    SlipKind kind;
    int position; // 1 thumb hole, 2..8 holes two to eight, 9 bell; 0 none (overblown)
    std::string text; // what the learner reads, e.g. "Hole 3 open?"
};

// Nine letters, each O, C or H (upper case, as the chart reads them).
bool isFingering(std::string_view fingering);

// Positions 1..9, low to high, where the two fingerings differ. A letter one
// string lacks counts as different, so a short string differs at its end.
std::vector<int> differingPositions(std::string_view a, std::string_view b);

// Why the learner asked for `asked` played `heard`, both NoteIndex 1..28, by
// the learner's own table of the recorder type (index 1..28). Rules in order:
//  - the octave above (heard = asked + 12) with the same fingering: Overblown;
//  - the octave above, differing only at the thumb hole, closed in the asked
//    fingering and pinched in the heard one: ThumbPinched. Other thumb-only
//    differences on the octave are not a pinch that went too far (the thumb
//    was meant open, or to be pinched), so they are named by the next rule;
//  - differing at exactly one position: that position, with its state in the
//    heard fingering (Opened, Closed, Half);
//  - anything else (same note, two or more differences, a note outside
//    1..28, a string that is not a fingering): nothing.
std::optional<FingerSlip> diagnoseSlip(NoteIndex asked, NoteIndex heard, const NoteTable<std::string>& fingerings);

} // namespace fm
