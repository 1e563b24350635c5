#pragma once

#include "audio/RecentValues.h"

// A note tongued again without a stop: its level dips below the note's
// usual level, then an attack brings it back. A room's tail swells back too
// after the note stops, but stays below; vibrato that swells by 6 dB and
// more (one soundfont's) swings around the usual level, not below it.
namespace fm {

class TongueDip {
public:
    // A note that fell kDipDb below its usual level and then meets an attack
    // back to within kRetongueDb of it is tongued again.
    static constexpr double kDipDb = 6;
    static constexpr double kRetongueDb = 4;

    // A note starts: no levels, no dip.
    void start();

    // The note's next hop, at `levelDb`, `sinceOnset` hops after the last
    // attack: true when it is the note tongued again.
    bool hear(double levelDb, int sinceOnset);

private:
    RecentValues m_levels; // the note's recent hop levels
    bool m_dipped = false;
    double m_dipLeastDb = -200; // the quietest hop of the dip
};

} // namespace fm
