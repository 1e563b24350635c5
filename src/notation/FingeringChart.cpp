/*
 * Turns a fingering string into the chart's hole pictures. A static table gives each of the nine
 * positions its picture stem, height, offset in the Up set and the picture state for the letters
 * O, C and H. showFingering walks the string against that table position by position, choosing the
 * Up or Down set from flip. holeOffset mirrors an Up offset into the Down set, and
 * allHolePictureNames lists every picture both sets need.
 */
#include "FingeringChart.h"

#include <stdexcept>

namespace fm {
namespace {

constexpr int kPositions = 9;

std::string pictureName(const char* stem, const char* state, bool downSet)
{
    // E.g. ("HoleSeven", "Half", true) gives "HoleSevenHalfDown".
    return std::string(stem) + state + (downSet ? "Down" : "Up");
}

int letterSlot(char letter)
{
    switch (letter) {
    case 'O': return 0;
    case 'C': return 1;
    case 'H': return 2;
    default: return -1; // lower case included: the chart matches exact letters only
    }
}

} // namespace

const std::array<HolePosition, 9>& holePositions()
{
    static const std::array<HolePosition, 9> positions{{
        {"HoleOne", 360, 270, {"Open", "Closed", "Pinched"}},
        {"HoleTwo", 360, 1065, {"Open", "Closed", nullptr}},
        {"HoleThree", 360, 1575, {"Open", "Closed", nullptr}},
        {"HoleFour", 360, 2085, {"Open", "Closed", nullptr}},
        {"HoleFive", 360, 2805, {"Open", "Closed", nullptr}},
        {"HoleSix", 360, 3300, {"Open", "Closed", nullptr}},
        {"HoleSeven", 345, 3810, {"Open", "Closed", "Half"}},
        {"HoleEight", 345, 4230, {"Open", "Closed", "Half"}},
        // An open bell leaves its place empty; BellOpen exists but never shows.
        {"Bell", 285, 4650, {nullptr, "Closed", nullptr}},
    }};
    return positions;
}

int holeOffset(int position, bool downSet)
{
    if (position < 1 || position > kPositions)
        throw std::out_of_range("hole position must be 1..9");
    const HolePosition& p = holePositions()[position - 1];
    // E.g. HoleOne in the Down set: 5025 - (270 + 360) = 4395.
    return downSet ? kChartHeight - (p.upOffset + p.height) : p.upOffset;
}

std::vector<std::string> allHolePictureNames()
{
    std::vector<std::string> names;
    for (bool down : {false, true}) {
        for (const HolePosition& p : holePositions()) {
            // The bell has no picture for 'O', yet its Open picture is still listed for both sets.
            if (p.states[0] == nullptr)
                names.push_back(pictureName(p.stem, "Open", down));
            for (const char* state : p.states)
                if (state)
                    names.push_back(pictureName(p.stem, state, down));
        }
    }
    return names;
}

ChartView showFingering(std::string_view fingering, int currentNote, ViewMode viewMode, int flip, bool show)
{
    ChartView v;
    if (!show)
        return v;
    const auto& positions = holePositions();

    if (currentNote == 0) {
        // Idle chart: all finger holes open whatever the view; the bell stays empty.
        const bool down = flip != 0;
        (down ? v.blankDown : v.blankUp) = true;
        // kPositions - 1 stops before the bell, which has no open picture to show.
        for (int i = 0; i < kPositions - 1; ++i)
            v.holes.push_back(pictureName(positions[i].stem, "Open", down));
        return v;
    }

    // In the Notes view a sounding note leaves the chart empty, without even the blank strip.
    if (viewMode == ViewMode::Notes)
        return v;
    // Any orientation but 0 is thumb down, as the Setup dialog reads it.
    const bool down = flip != 0;
    (down ? v.blankDown : v.blankUp) = true;
    // Bounded by both lengths: letters past nine are ignored, and a short string leaves its later
    // places empty.
    for (std::size_t i = 0; i < positions.size() && i < fingering.size(); ++i) {
        const int slot = letterSlot(fingering[i]);
        if (slot < 0)
            continue;
        // A letter with no picture at this position shows nothing, e.g. 'H' at hole two.
        if (const char* state = positions[i].states[slot])
            v.holes.push_back(pictureName(positions[i].stem, state, down));
    }
    return v;
}

} // namespace fm
