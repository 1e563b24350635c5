// A note's tail in the room: after a note at 0 cents whose loudest hop was
// -10 dB, which settled pitches are held back as its tail and which start
// a note.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "audio/RingingTail.h"

namespace fm {
namespace {

TEST(RingingTail, RelatedPitches)
{
    const struct {
        double a;
        double b;
        bool related;
    } cases[] = {
        {0, 150, true},    {0, -150, true},  {0, 151, false},  {0, 1200, true},   {0, 1249, true},
        {0, 1250, false},  {0, 1902, true},  {0, -2400, true}, {0, 2449, true},   {0, 700, false},
        {0, 3600, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRelated(c.a, c.b), c.related) << c.a << " and " << c.b;
}

struct Heard {
    double rise = 0;
    double levelDb = -40;
};

struct Candidate {
    double cents;
    double levelDb;
    int sinceOnset = 1000;
};

TEST(RingingTail, WhatTheTailHoldsBack)
{
    struct Case {
        const char* name;
        std::vector<Heard> before;            // hops heard before the note ended
        std::vector<Heard> after;             // and after
        std::optional<double> sunkIntoFloor;  // a window this far over a floor above the squelch, after
        Candidate candidate;
        bool heldBack;
    };
    const Heard attack{10, -25};
    const Case cases[] = {
        // Unrelated pitches: as loud as the last note, or attacked.
        {"another note as loud", {}, {{0, -22}}, {}, {500, -22}, false},
        {"another note quieter", {}, {{0, -22.01}}, {}, {500, -22.01}, true},
        {"another note attacked", {}, {{0, -35}, attack}, {}, {500, -25}, false},
        // Related pitches: attacked, and no more than 20 dB below.
        {"its own pitch unattacked", {}, {{0, -12}}, {}, {0, -12}, true},
        {"an octave up attacked", {}, {{0, -35}, attack}, {}, {1200, -25}, false},
        {"an octave up, attacked but far below", {}, {{0, -40}, {10, -30.01}}, {}, {1200, -30.01}, true},
        {"a rise of 9.9 dB is no attack", {}, {{0, -35}, {9.9, -25}}, {}, {1200, -25}, true},
        {"15 dB over the quietest since the end", {}, {{0, -40}, {0, -32}, {0, -25}}, {}, {1200, -25}, false},
        {"an attack before the end does not count", {attack}, {{0, -25}}, {}, {1200, -25}, true},
        // The same note played again comes back near its level, attacked
        // since the end.
        {"the same note again", {}, {{0, -40}, {10, -19.99}}, {}, {0, -19.99, 0}, false},
        {"the same note, 10 dB down", {}, {{0, -40}, {10, -20.01}}, {}, {0, -20.01, 0}, true},
        {"the same note with an attack from before the end", {}, {{0, -40}, {0, -15}}, {}, {0, -15, 5}, true},
        // Sunk into the room's noise, only an attack of its own matters.
        {"sunk: its pitch swelling out of the noise", {}, {{0, -40}, {0, -34.01}}, 3, {0, -34.01}, true},
        {"sunk: its pitch attacked", {}, {{0, -40}, {0, -34}}, 3, {0, -34}, false},
        {"sunk: another pitch", {}, {{0, -40}}, 3, {500, -40}, false},
        {"not yet sunk", {}, {{0, -40}, {0, -34}}, 3.01, {0, -34}, true},
    };
    for (const Case& c : cases) {
        RingingTail tail;
        for (const Heard& h : c.before)
            tail.hear(h.rise, h.levelDb);
        tail.noteEnded(0, -10);
        for (const Heard& h : c.after)
            tail.hear(h.rise, h.levelDb);
        if (c.sunkIntoFloor)
            tail.meetNoise(-50 + *c.sunkIntoFloor, -50);
        EXPECT_EQ(tail.holdsBack(c.candidate.cents, c.candidate.levelDb, c.candidate.sinceOnset), c.heldBack)
            << c.name;
    }
}

TEST(RingingTail, HowLongItRingsAndAnAttackCounts)
{
    RingingTail tail;
    EXPECT_FALSE(tail.holdsBack(0, -12, 1000)); // nothing rang yet
    tail.noteEnded(0, -10);
    // An attack into the tail counts for 16 hops.
    tail.hear(10, -25);
    for (int k = 1; k < 16; ++k)
        tail.hear(0, -25);
    EXPECT_FALSE(tail.holdsBack(1200, -25, 1000));
    tail.hear(0, -25);
    EXPECT_TRUE(tail.holdsBack(1200, -25, 1000));
    // The tail rings for 3 s: 515 hops after the one the note ended in.
    for (int k = 17; k < 515; ++k)
        tail.hear(0, -40);
    EXPECT_TRUE(tail.ringing());
    EXPECT_TRUE(tail.holdsBack(0, -40, 1000));
    tail.hear(0, -40);
    EXPECT_FALSE(tail.ringing());
    EXPECT_FALSE(tail.holdsBack(0, -40, 1000));
    // Or until what follows is known to be no tail.
    tail.noteEnded(0, -10);
    tail.stop();
    EXPECT_FALSE(tail.holdsBack(0, -40, 1000));
}

} // namespace
} // namespace fm
