#pragma once

#include <vector>

#include "audio/PitchBands.h"

// The block detector's look at one block's spectrum: the lowest clear peak
// of the search span, if any, and whether the block holds only noise.
namespace fm {

class BlockNoiseFloor;
class ToneCheck;

struct BlockPeak {
    int index = 0;             // the block's peak; 0 when there is none
    bool metCandidate = false; // a candidate that is no peak was met (below the peak, if there is one)
    bool candidate = false;    // the same in a block that is not noise: it holds a note suspended
    bool noise = false;        // no peak, but peaks that were no tone
    bool found() const { return index != 0; }
};

class BlockPeakSearch {
public:
    BlockPeakSearch();

    // The span searched (the standard's, searchSpan()); 440's unless told.
    void setSpan(SearchSpan span) { m_span = span; }
    SearchSpan span() const { return m_span; }

    // A candidate rises above `squelch` and `height` above the magnitudes 10
    // indices either side; a peak is a candidate the neighbours up to 10 away
    // stay below. With a `floor`, a candidate must rise above the room's
    // noise; with a `tone` check, only a tone's peak counts, and before a
    // note has started a tone may not be the overtone of a fundamental still
    // forming below it (OvertoneRule.h).
    BlockPeak find(const std::vector<double>& magnitude, double squelch, double height, const BlockNoiseFloor* floor,
                   ToneCheck* tone, bool noteStarted);

private:
    SearchSpan m_span;
    std::vector<int> m_passedOver; // the block's peaks that were no tone
};

} // namespace fm
