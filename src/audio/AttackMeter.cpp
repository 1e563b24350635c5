/*
 * Keeps the last eight hop levels, newest last, to fill in each hop's rise, swell and onset, and
 * counts the hops since the last onset.
 */
#include "audio/AttackMeter.h"

#include <algorithm>
#include <cstddef>

namespace fm {

void AttackMeter::reset()
{
    m_levelCount = 0;
    m_sinceOnset = 1000;
}

void AttackMeter::hear(FollowerHop& hop)
{
    // An attack: the level jumped over the quietest of the last hops.
    if (m_levelCount > 0) {
        const int n = std::min(m_levelCount, kAttackHops);
        double quietest = hop.levelDb;
        for (int k = 0; k < n; ++k)
            quietest = std::min(quietest, m_levels[static_cast<std::size_t>(kLevelMemory - 1 - k)]);
        hop.rise = hop.levelDb - quietest;
        // For example, an earlier hop at 40 dB and this one at 46 dB give a rise and swell of 6,
        // so onset is set. On the first hop after reset nothing is compared.
        hop.swell = hop.levelDb - m_levels[static_cast<std::size_t>(kLevelMemory - std::min(m_levelCount, kSwellHops))];
        hop.onset = hop.rise >= kAttackDb;
    }
    std::rotate(m_levels.begin(), m_levels.begin() + 1, m_levels.end());
    m_levels.back() = hop.levelDb;
    m_levelCount = std::min(m_levelCount + 1, kLevelMemory);
    m_sinceOnset = hop.onset ? 0 : std::min(m_sinceOnset + 1, 1000);
}

} // namespace fm
