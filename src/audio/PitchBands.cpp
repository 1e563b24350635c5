#include "audio/PitchBands.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>

namespace fm {

namespace {

constexpr int kBandCount = kTopBand + 1;

// Halfway between neighbouring equal-tempered semitones (A4 = 440 Hz), as
// rounded for the detector; entry b is the lower bound of band b and entry
// b + 1 its upper bound.
constexpr std::array<double, kBandCount + 1> kBandEdges{
    338.85,   359.61,  380.995,  403.65,   427.65,  453.08,   480.02,   508.565, 538.81,
    570.85,   604.79,  640.755,  678.86,   719.225, 761.99,   807.3,    855.305, 906.165,
    960.05,   1017.135, 1077.615, 1141.695, 1209.585, 1281.51, 1357.71, 1438.445, 1523.98,
    1614.6,   1710.61, 1812.33,  1920.095, 2034.265, 2155.24, 2283.39, 2419.15,  2559.0};

// Other standards scale the edges: by exactly 1 at 440, so that its bands
// stay the rounded ones above.
double scale(double a4) { return a4 / kDefaultPitchStandard; }

} // namespace

SearchSpan searchSpan(double a4)
{
    const double ratio = scale(std::clamp<double>(a4, kLeastPitchStandard, kMostPitchStandard));
    return {static_cast<int>(std::floor(kSearchFirstIndex * ratio)),
            static_cast<int>(std::ceil(kSearchLastIndex * ratio))};
}

std::optional<int> pitchBand(double frequency, double a4)
{
    const double at440 = frequency / scale(a4);
    for (int band = 0; band < kBandCount; ++band) {
        if (at440 > kBandEdges[static_cast<std::size_t>(band)] && at440 < kBandEdges[static_cast<std::size_t>(band) + 1])
            return band;
    }
    return std::nullopt;
}

BandBounds pitchBandBounds(int band, double a4)
{
    assert(band >= 0 && band < kBandCount);
    const double ratio = scale(a4);
    return {kBandEdges[static_cast<std::size_t>(band)] * ratio, kBandEdges[static_cast<std::size_t>(band) + 1] * ratio};
}

std::optional<NoteIndex> noteIndexOfBand(int band, std::string_view recorderKey)
{
    // Any key but "C" is the alto, as everywhere else.
    const int index = isKeyC(recorderKey) ? band - 6 : band + 1;
    if (band < 0 || band >= kBandCount || index < 1 || index > kNoteCount)
        return std::nullopt;
    return static_cast<NoteIndex>(index);
}

std::optional<NoteIndex> noteIndexAt(double position, std::string_view recorderKey, double a4)
{
    const auto band = pitchBand(kHzPerIndex * position, a4);
    if (!band)
        return std::nullopt;
    return noteIndexOfBand(*band, recorderKey);
}

} // namespace fm
