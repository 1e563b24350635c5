#pragma once

#include <optional>
#include <string_view>

#include "common/NoteCatalogue.h"

// The pitch bands the detectors name notes by: one per equal-tempered
// semitone from F4 to D#7/Eb7, and the magnitude indices of the block
// spectrum they are searched in.
namespace fm {

// Hz per magnitude index (bin i of the 8192-point transform).
inline constexpr double kHzPerIndex = 2.6916;

// The peak search's span of magnitude indices (331 .. 2756 Hz).
inline constexpr int kSearchFirstIndex = 123;
inline constexpr int kSearchLastIndex = 1024;

// The band whose open interval holds the frequency: 0 (F4) .. 34 (D#7/Eb7).
std::optional<int> pitchBand(double frequency);
struct BandBounds {
    double above;
    double below;
};
BandBounds pitchBandBounds(int band);
// NoteIndex of a band on the soprano ("C": band - 6) or alto (any other key
// text: band + 1) recorder, within 1..28; nothing for a band outside the
// recorder's range.
std::optional<NoteIndex> noteIndexOfBand(int band, std::string_view recorderKey);
// The NoteIndex heard at an average position, or nothing.
std::optional<NoteIndex> noteIndexAt(double position, std::string_view recorderKey);

} // namespace fm
