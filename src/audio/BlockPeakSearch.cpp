#include "audio/BlockPeakSearch.h"

#include <cassert>
#include <cstddef>

#include "audio/BlockNoiseFloor.h"
#include "audio/OvertoneRule.h"
#include "audio/ToneCheck.h"

namespace fm {

BlockPeakSearch::BlockPeakSearch() { m_passedOver.reserve(kWidestSearchLastIndex + 1); }

BlockPeak BlockPeakSearch::find(const std::vector<double>& magnitude, double squelch, double height,
                                const BlockNoiseFloor* floor, ToneCheck* tone, bool noteStarted)
{
    assert(magnitude.size() > static_cast<std::size_t>(m_span.last + 10));
    const auto m = [&magnitude](int i) { return magnitude[static_cast<std::size_t>(i)]; };
    BlockPeak peak;
    m_passedOver.clear();
    for (int i = m_span.first; i <= m_span.last; ++i) {
        const double here = m(i);
        if (!(here > squelch && here > m(i + 10) + height && here > m(i - 10) + height))
            continue;
        // The room's noise reaches this far: no candidate.
        if (floor && here <= floor->level(i))
            continue;
        // Neighbours 2..10 away must be strictly lower; the immediate ones may tie.
        bool isPeak = true;
        for (int j = i - 10; j <= i - 2 && isPeak; ++j)
            isPeak = here > m(j);
        if (isPeak && here < m(i - 1))
            isPeak = false;
        for (int j = i + 2; j <= i + 10 && isPeak; ++j)
            isPeak = here > m(j);
        if (isPeak && here < m(i + 1))
            isPeak = false;
        if (isPeak) {
            // A peak that would start a note must be a tone, not the largest
            // of a burst of noise; a tone above the burst still may.
            if (tone && !tone->isTone(magnitude, i)) {
                // No tone starts a note here. It may be noise below the
                // pitch, the note still above it: the note's breath, which
                // the room's noise roughens into peaks above the floor.
                m_passedOver.push_back(i);
                continue;
            }
            // Or it is the overtone of a note still forming: no note yet.
            if (!noteStarted && fundamentalMayBeBelow(magnitude, i, m_passedOver))
                break;
            peak.index = i;
            break;
        }
        // A candidate that is no peak suspends the note rather than ending it.
        peak.metCandidate = true;
    }
    // Peaks that are no tone make the block noise: its other candidates do
    // not hold a note suspended either.
    peak.noise = !peak.found() && !m_passedOver.empty();
    peak.candidate = peak.metCandidate && !peak.noise;
    return peak;
}

} // namespace fm
