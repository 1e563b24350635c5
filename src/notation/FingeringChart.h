#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "settings/PracticeSettings.h"

// The fingering chart: which strip and hole pictures show for a fingering.
namespace fm {

inline constexpr int kChartWidth = 825;   // twips
inline constexpr int kChartHeight = 5025; // twips

// Positions 1..9 of a fingering string: thumb hole, holes two to eight, bell.
struct HolePosition {
    const char* stem;        // "HoleOne" .. "HoleEight", "Bell"
    int height;              // picture height, twips
    int upOffset;            // top offset in the Up set, twips from the strip's top
    std::array<const char*, 3> states; // picture for 'O', 'C', 'H'; nullptr where none
};
const std::array<HolePosition, 9>& holePositions();

// Offset of a position's picture from the strip's top edge in either set;
// the Down set mirrors the Up one: 5025 - (up + height).
int holeOffset(int position /* 1..9 */, bool downSet);

// Every hole picture name of both sets, e.g. "HoleOneOpenUp", "BellClosedDown".
std::vector<std::string> allHolePictureNames();

struct ChartView {
    bool blankUp = false;
    bool blankDown = false;
    std::vector<std::string> holes; // hole picture names to show, in position order
};

// What ShowFingering shows. `fingering` is CurrentFingering[CurrentNote]
// (not validated: short strings leave places empty, unknown letters show
// nothing). `flip` 0 uses the Up set, any other value the Down set.
// `show` false only clears the chart.
ChartView showFingering(std::string_view fingering, int currentNote, ViewMode viewMode, int flip, bool show);

} // namespace fm
