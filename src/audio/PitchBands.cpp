#include "audio/PitchBands.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace fm {

namespace {

constexpr int kBandCount = 35;

// Halfway between neighbouring equal-tempered semitones (A4 = 440 Hz), as
// rounded for the detector; entry b is the lower bound of band b and entry
// b + 1 its upper bound.
constexpr std::array<double, kBandCount + 1> kBandEdges{
    338.85,   359.61,  380.995,  403.65,   427.65,  453.08,   480.02,   508.565, 538.81,
    570.85,   604.79,  640.755,  678.86,   719.225, 761.99,   807.3,    855.305, 906.165,
    960.05,   1017.135, 1077.615, 1141.695, 1209.585, 1281.51, 1357.71, 1438.445, 1523.98,
    1614.6,   1710.61, 1812.33,  1920.095, 2034.265, 2155.24, 2283.39, 2419.15,  2559.0};

} // namespace

std::optional<int> pitchBand(double frequency)
{
    for (int band = 0; band < kBandCount; ++band) {
        if (frequency > kBandEdges[static_cast<std::size_t>(band)] &&
            frequency < kBandEdges[static_cast<std::size_t>(band) + 1])
            return band;
    }
    return std::nullopt;
}

BandBounds pitchBandBounds(int band)
{
    assert(band >= 0 && band < kBandCount);
    return {kBandEdges[static_cast<std::size_t>(band)], kBandEdges[static_cast<std::size_t>(band) + 1]};
}

std::optional<NoteIndex> noteIndexOfBand(int band, std::string_view recorderKey)
{
    // Any key but "C" is the alto, as everywhere else.
    const int index = isKeyC(recorderKey) ? band - 6 : band + 1;
    if (band < 0 || band >= kBandCount || index < 1 || index > kNoteCount)
        return std::nullopt;
    return static_cast<NoteIndex>(index);
}

std::optional<NoteIndex> noteIndexAt(double position, std::string_view recorderKey)
{
    const auto band = pitchBand(kHzPerIndex * position);
    if (!band)
        return std::nullopt;
    return noteIndexOfBand(*band, recorderKey);
}

} // namespace fm
