#pragma once

#include <optional>
#include <string_view>

#include "audio/PitchStandard.h"
#include "common/NoteCatalogue.h"

// The pitch bands the detectors name notes by: one per equal-tempered
// semitone from F4 to D#7/Eb7 at a pitch standard (A4 = 440 Hz unless
// told), and the magnitude indices of the block spectrum they are searched
// in.
namespace fm {

// Hz per magnitude index (bin i of the 8192-point transform).
inline constexpr double kHzPerIndex = 2.6916;

// The peak search's span of magnitude indices at A4 = 440 (331 .. 2756 Hz).
inline constexpr int kSearchFirstIndex = 123;
inline constexpr int kSearchLastIndex = 1024;

// The span at a standard: the same notes' stretch of the spectrum, moved
// with A4 (at 400, 299 .. 2504 Hz; at 480, 361 .. 3006 Hz). Exactly
// kSearchFirstIndex .. kSearchLastIndex at 440. A standard outside
// 400..480 is held to it.
struct SearchSpan {
    int first = kSearchFirstIndex;
    int last = kSearchLastIndex;
    bool operator==(const SearchSpan&) const = default;
};
SearchSpan searchSpan(double a4);
// The highest index any standard's span reaches (at 480).
inline constexpr int kWidestSearchLastIndex = 1118;

// The highest band, D#7/Eb7.
inline constexpr int kTopBand = 34;

// The band whose open interval holds the frequency: 0 (F4) .. 34 (D#7/Eb7)
// at the standard `a4`.
std::optional<int> pitchBand(double frequency, double a4 = kDefaultPitchStandard);
struct BandBounds {
    double above;
    double below;
};
BandBounds pitchBandBounds(int band, double a4 = kDefaultPitchStandard);
// NoteIndex of a band on the soprano ("C": band - 6) or alto (any other key
// text: band + 1) recorder, within 1..28; nothing for a band outside the
// recorder's range.
std::optional<NoteIndex> noteIndexOfBand(int band, std::string_view recorderKey);
// The NoteIndex heard at an average position, or nothing.
std::optional<NoteIndex> noteIndexAt(double position, std::string_view recorderKey,
                                     double a4 = kDefaultPitchStandard);

} // namespace fm
