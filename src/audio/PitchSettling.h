#pragma once

#include <array>

#include "audio/HopAnalysis.h"

// A period found in hops in a row: the next note, or a change of note, once
// the attack that brings it has settled on its pitch.
namespace fm {

class PitchSettling {
public:
    static constexpr int kStartHops = 2; // hops in a row that start a note from silence
    // A note out of silence is not named before this many hops of its sound
    // (35 ms): its first cycles may sound its octave at full strength.
    static constexpr int kLeastAttackHops = 6;

    // No hops agree yet; the sound has not risen out of silence.
    void reset();
    // No hops agree yet.
    void clear();

    // Out of silence, the first hops of sound are an attack's: whether this
    // one is past them. Counts the hops since the sound rose.
    bool pastAttack(bool silent);

    // Counts the hops in a row that agree on a period (`cents` from A4 when
    // the hop holds a tone); true once there are `need` of them and the
    // pitch has settled.
    bool agree(const FollowerHop& hop, double cents, int need);

    // The pitch they settled on: the median of their last hops.
    double settledCents() const;

    int hops() const { return m_hops; }
    double firstCents() const { return m_firstCents; }

private:
    int m_hops = 0;
    double m_firstCents = 0;
    std::array<double, 16> m_cents{}; // the hops' pitches, by hop count modulo 16
    int m_soundHops = 0; // hops since the sound rose out of silence
};

} // namespace fm
