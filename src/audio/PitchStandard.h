#pragma once

#include <array>
#include <cmath>

// The pitch a recorder is built for: A4 in Hz. Baroque instruments stand
// at 415, a semitone below modern ones at 440; many are made for 442.
namespace fm {

inline constexpr int kDefaultPitchStandard = 440;
inline constexpr int kLeastPitchStandard = 400;
inline constexpr int kMostPitchStandard = 480;
// The standards Setup offers by name; any whole number between the least
// and the most is taken too.
inline constexpr std::array<int, 5> kOfferedPitchStandards{415, 430, 440, 442, 443};

inline bool isPitchStandard(long hz) { return hz >= kLeastPitchStandard && hz <= kMostPitchStandard; }

// Semitones of `hz` above A4 at the standard `a4`.
inline double semitonesAbove(double hz, double a4) { return 12.0 * std::log2(hz / a4); }

// Cents from the nearest equal-tempered note at the standard, -50..+50
// (midway counts as sharp of the lower note). 0 for no pitch.
inline double centsOffNearest(double hz, double a4)
{
    if (!(hz > 0) || !(a4 > 0))
        return 0;
    const double semitones = semitonesAbove(hz, a4);
    return 100.0 * (semitones - std::floor(semitones + 0.5));
}

} // namespace fm
