// When a note stops: two quiet hops, a fall 20 dB below its loudest hop, or
// six hops without a clear period, the sound falling or going on.
#include <gtest/gtest.h>

#include <vector>

#include "audio/NoteStop.h"

namespace fm {
namespace {

using End = NoteStop::End;

// One hop as a case lists it: held (a clear period) defaults to true and silent to false, so a
// bare {-10} is a held, sounding hop. Each field is copied into a FollowerHop before the stop
// hears it.
struct Hop {
    double levelDb;
    bool held = true;
    bool silent = false;
};

TEST(NoteStop, HowANoteEnds)
{
    struct Case {
        const char* name;
        std::vector<Hop> hops; // after a start at -10 dB
        std::vector<End> ends;
    };
    // Held false at the start level: only the lost period differs from the start, so these cases
    // test the period rule apart from loudness.
    const Hop unclear{-10, false};
    const Case cases[] = {
        {"a steady note sounds on", {{-10}, {-12}, {-9}}, {End::None, End::None, End::None}},
        {"two silent hops", {{-10, true, true}, {-10, true, true}}, {End::None, End::FellAway}},
        {"one silent hop is a flicker", {{-10, true, true}, {-10}, {-10, true, true}}, {End::None, End::None, End::None}},
        {"20 dB below its start", {{-30}, {-30.01}}, {End::None, End::FellAway}},
        {"20 dB below its loudest", {{0}, {-20.01}}, {End::None, End::FellAway}},
        {"six hops without a period, as loud",
         {unclear, unclear, unclear, unclear, unclear, unclear},
         {End::None, End::None, End::None, End::None, End::None, End::BetweenNotes}},
        {"...and a period back in between",
         {unclear, unclear, unclear, unclear, unclear, {-10}, unclear},
         {End::None, End::None, End::None, End::None, End::None, End::None, End::None}},
        {"without a period, 6 dB down", {unclear, unclear, unclear, unclear, unclear, {-16, false}},
         {End::None, End::None, End::None, End::None, End::None, End::PeriodLost}},
        {"without a period, less than 6 dB down", {unclear, unclear, unclear, unclear, unclear, {-15.99, false}},
         {End::None, End::None, End::None, End::None, End::None, End::BetweenNotes}},
    };
    // A fresh NoteStop per case, started at -10 dB, so the peak begins at -10. For "20 dB below
    // its start", -30 is exactly 20 dB down and gives None, while -30.01 gives FellAway: the fall
    // must exceed 20 dB.
    for (const Case& c : cases) {
        NoteStop stop;
        stop.start(-10);
        std::vector<End> ends;
        for (const Hop& h : c.hops) {
            FollowerHop hop;
            hop.levelDb = h.levelDb;
            hop.held = h.held;
            hop.silent = h.silent;
            ends.push_back(stop.hear(hop));
        }
        // The whole list is compared, so an end reported a hop early or late fails just as a
        // missing one does.
        EXPECT_EQ(ends, c.ends) << c.name;
    }
}

// The peak only rises while hearing: -30, then -5, then it stays at -5 after a -20 hop. A new
// start replaces it outright, to -40, rather than keeping the louder old peak.
TEST(NoteStop, ThePeakIsTheLoudestHopSinceTheStart)
{
    NoteStop stop;
    stop.start(-30);
    EXPECT_EQ(stop.peakDb(), -30);
    FollowerHop hop;
    hop.held = true;
    hop.levelDb = -5;
    stop.hear(hop);
    hop.levelDb = -20;
    stop.hear(hop);
    EXPECT_EQ(stop.peakDb(), -5);
    stop.start(-40);
    EXPECT_EQ(stop.peakDb(), -40);
}

} // namespace
} // namespace fm
