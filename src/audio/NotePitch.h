#pragma once

#include <cmath>

#include "audio/RecentValues.h"

// The pitch of the note the follower hears, and when another pitch is a
// change of note: the next note slurred, or only an overtone flip.
namespace fm {

inline double centsOf(double hz) { return 1200 * std::log2(hz / 440.0); }
inline double hzOf(double cents) { return 440.0 * std::exp2(cents / 1200); }

// An octave or a twelfth up or down, within a quarter tone.
bool isFlip(double fromCents, double toCents);

class NotePitch {
public:
    // A pitch within this of the note's median is the note: vibrato of
    // +-50 cents stays inside, the next semitone does not.
    static constexpr double kSameNoteCents = 70;
    // How many hops in a row must agree on another period.
    static constexpr int kChangeHops = 4; // a change of note while one sounds
    static constexpr int kFlipHops = 10;  // a jump by an octave or a twelfth: an overtone flip lasts less (58 ms)

    // A note starts at this pitch, cents from A4.
    void start(double cents);

    // The note's pitch: the median of its steady pitches.
    double cents() const;

    // Whether a pitch held is the note's own; keep() then adds it.
    bool same(double cents) const;
    void keep(double cents) { m_steady.push(cents); }

    // The hops a pitch off the note (`cents`) must hold to change it, when
    // hops in a row from `candidateFirst` on agree on it (none when
    // `candidateHops` is 0).
    int hopsToChange(double cents, int candidateHops, double candidateFirst) const;

private:
    double m_startCents = 0;
    RecentValues m_steady; // cents from A4
};

} // namespace fm
