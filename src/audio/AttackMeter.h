#pragma once

#include <array>

#include "audio/HopAnalysis.h"

// Attacks, from the hops' levels: a rise of kAttackDb over the quietest of
// the last kAttackHops hops is an attack. Breath vibrato swells far slower
// than an attack.
namespace fm {

class AttackMeter {
public:
    static constexpr double kAttackDb = 6;
    static constexpr int kAttackHops = 3; // 17 ms
    // An attack is still swelling while its level rose this much over the
    // last kSwellHops hops; its level then levels off within a few dB.
    static constexpr double kSwellDb = 2.5;
    static constexpr int kSwellHops = 2;

    // No hop heard, no attack.
    void reset();

    // Fills in the hop's rise, swell and onset from its level and those of
    // the hops before it.
    void hear(FollowerHop& hop);

    // Hops since the last attack, this one 0 (at most 1000).
    int sinceOnset() const { return m_sinceOnset; }

private:
    static constexpr int kLevelMemory = 8;
    std::array<double, kLevelMemory> m_levels{}; // recent hop levels, newest last
    int m_levelCount = 0;
    int m_sinceOnset = 1000;
};

} // namespace fm
