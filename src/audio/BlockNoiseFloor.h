#pragma once

#include <array>
#include <vector>

#include "audio/PitchBands.h"

// The room's steady noise as the block detector meets it: per band of the
// peak search, the level a peak must rise above to be heard at all.
namespace fm {

class ToneCheck;

class BlockNoiseFloor {
public:
    // The noise floor is followed in these bands of the search span, each
    // about 0.4 octave wide, so that pink noise is met at its own level.
    static constexpr int kBands = 6;
    static constexpr int kBlocks = 32; // the floor is the least of this many blocks (3 s)

    BlockNoiseFloor();

    // No block heard: the floor is 0 everywhere.
    void reset();

    // The peak search's span (440's unless told): its first and last bands
    // end with it. A new span starts from no block heard.
    void setSpan(SearchSpan span);

    // One block's magnitudes (index 1..2048, entry 0 unused). A block whose
    // strongest magnitude is a tone's peak is left out.
    void hear(const std::vector<double>& magnitude, ToneCheck& tone);
    // The same for a block known to hold no tone.
    void follow(const std::vector<double>& magnitude);

    // The level at a magnitude index; 0 outside the search span.
    double level(int index) const;

    // Whether a note's own pitch around magnitude index `at` has sunk back
    // into the room's noise.
    bool swallows(const std::vector<double>& magnitude, int at, double squelch) const;

private:
    int firstIndex() const { return m_edges.front(); }
    int lastIndex() const { return m_edges.back() - 1; }

    // Each block's median per band, the last kBlocks of them.
    // Magnitude indices: band b is edges[b] .. edges[b + 1] - 1.
    std::array<int, kBands + 1> m_edges{};
    std::array<std::array<double, kBands>, kBlocks> m_bandMedians{};
    int m_blocks = 0; // blocks seen, up to kBlocks
    int m_next = 0;   // where the next block's medians go
    std::vector<double> m_level; // index 0..the span's last
    std::vector<double> m_scratch;
};

} // namespace fm
