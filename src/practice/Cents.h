#pragma once

#include <algorithm>
#include <cmath>

namespace fm {

// How far a pitch lies from the nearest equal-tempered note at A = 440 Hz,
// in cents, -50..+50 (a pitch midway is counted sharp of the lower note).
inline int centsFromNearestNote(double hz)
{
    if (!(hz > 0))
        return 0;
    const double semitones = 12.0 * std::log2(hz / 440.0);
    const double off = semitones - std::floor(semitones + 0.5);
    return std::clamp(static_cast<int>(std::lround(off * 100.0)), -50, 50);
}

} // namespace fm
