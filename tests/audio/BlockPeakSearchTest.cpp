// The block's peak search with the steps for real rooms: the noise floor
// a candidate must rise above, the tone check that passes over peaks of
// noise, and the overtone rule before a note has started. The peak shapes
// of the plain search are in NoteDetectorTest.
#include <gtest/gtest.h>

#include <string>

#include "audio/BlockNoiseFloor.h"
#include "audio/BlockPeakSearch.h"
#include "audio/ToneCheck.h"
#include "support/Magnitudes.h"

namespace fm {
namespace {

using test::Magnitudes;

std::string describe(const BlockPeak& p)
{
    return std::to_string(p.index) + (p.metCandidate ? " met" : "") + (p.candidate ? " candidate" : "") +
           (p.noise ? " noise" : "");
}

// A peak of noise: the breath or the room roughened into a local maximum
// that stands only 10 times above its neighbourhood.
Magnitudes& noisePeak(Magnitudes& m, int at) { return m.fill(at - 64, at + 64, 1000).set(at, 10000); }

TEST(BlockPeakSearch, StepsForRealRooms)
{
    // Single magnitudes for peaks: a peak's rising flank would hold
    // candidates that are no peak as well.
    enum Steps { Plain = 0, Floor = 1, Tone = 2 };
    struct Case {
        const char* name;
        Magnitudes magnitudes;
        int steps;
        bool noteStarted;
        std::string found;
    };
    Magnitudes breath;
    noisePeak(breath, 200);
    Magnitudes twoCandidates;
    twoCandidates.set(200, 10000).set(198, 10000); // neither a peak
    const Case cases[] = {
        {"a peak", Magnitudes().set(300, 10000), Plain, false, "300"},
        {"a candidate that is no peak", twoCandidates, Plain, false, "0 met candidate"},
        {"a candidate below a peak", Magnitudes(twoCandidates).set(400, 10000), Plain, false,
         "400 met candidate"},
        // The floor of a flat block of 1000 is 14000.
        {"at the floor", Magnitudes(1000).set(300, 14000), Floor, false, "0"},
        {"above the floor", Magnitudes(1000).set(300, 14001), Floor, false, "300"},
        {"noise's peak, plain", breath, Plain, false, "200"},
        {"noise's peak passed over", breath, Tone, false, "0 noise"},
        {"a candidate in noise holds nothing", Magnitudes(breath).set(500, 10000).set(502, 10000), Tone, false,
         "0 met noise"},
        {"a tone above noise", Magnitudes(breath).set(430, 20000), Tone, false, "430"},
        // Before a note starts, a tone may be the overtone of a
        // fundamental still forming in the noise below.
        {"a tone an octave above", Magnitudes(breath).set(400, 20000), Tone, false, "0 noise"},
        {"an octave above a note sounding", Magnitudes(breath).set(400, 20000), Tone, true, "400"},
        {"a tone weaker than the noise's peak", Magnitudes(breath).set(430, 9000), Tone, false, "0 noise"},
    };
    for (const Case& c : cases) {
        BlockNoiseFloor floor;
        floor.follow(Magnitudes(1000).m);
        ToneCheck tone;
        BlockPeakSearch search;
        const BlockPeak peak = search.find(c.magnitudes.m, 5000, 2500, c.steps & Floor ? &floor : nullptr,
                                           c.steps & Tone ? &tone : nullptr, c.noteStarted);
        EXPECT_EQ(describe(peak), c.found) << c.name;
    }
}

} // namespace
} // namespace fm
