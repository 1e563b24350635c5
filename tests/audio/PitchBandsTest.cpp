// The pitch bands notes are named by, and the note of a band on either
// recorder.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "audio/PitchBands.h"
#include "common/NoteCatalogue.h"

namespace fm {
namespace {

TEST(PitchBand, OpenIntervals)
{
    struct Case {
        double hz;
        std::optional<int> band;
    };
    const Case cases[] = {
        {440.0, 4},      {338.85, {}},    {338.86, 0},   {359.61, {}},   {359.62, 1},
        {359.60, 0},     {1000.0, 18},    {2558.99, 34}, {2559.0, {}},   {300.0, {}},
        {3000.0, {}},    {2419.15, {}},   {523.25, 7},   {2349.32, 33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pitchBand(c.hz), c.band) << c.hz << " Hz";
    const BandBounds a4 = pitchBandBounds(4);
    EXPECT_DOUBLE_EQ(a4.above, 427.65);
    EXPECT_DOUBLE_EQ(a4.below, 453.08);
}

TEST(PitchBand, NoteIndexPerKey)
{
    struct Case {
        int band;
        const char* key;
        std::optional<NoteIndex> index;
    };
    const Case cases[] = {
        {0, "C", {}},  {6, "C", {}},  {7, "C", 1},  {34, "C", 28}, {4, "C", {}},
        {0, "F", 1},   {4, "F", 5},   {27, "F", 28}, {28, "F", {}}, {34, "F", {}},
        // Any key text but "C" is the alto, as the caption says.
        {4, "G", 5},   {4, "c", 5},   {10, "", 11},  {-1, "F", {}}, {35, "C", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(noteIndexOfBand(c.band, c.key), c.index) << "band " << c.band << " key '" << c.key << "'";
}

TEST(PitchBand, EveryCatalogueNoteLandsInItsOwnBandAtEveryStandard)
{
    // The equal-tempered pitch of the MIDI note the program plays for an
    // index, on a recorder built for the standard, must be heard as that
    // same index, a quarter tone flat or sharp too.
    for (const double a4 : {440.0, 415.0, 442.0, 400.0, 480.0}) {
        for (const char* key : {"C", "F"}) {
            for (int index = 1; index <= kNoteCount; ++index) {
                const double hz = a4 * std::pow(2.0, (midiNote(key, index) - 69) / 12.0);
                for (const double cents : {0.0, -45.0, 45.0}) {
                    const double played = hz * std::pow(2.0, cents / 1200);
                    const auto band = pitchBand(played, a4);
                    ASSERT_TRUE(band) << key << index << " at A=" << a4 << ", " << cents << " cents";
                    EXPECT_EQ(noteIndexOfBand(*band, key), index) << key << index << " at " << played << " Hz, A=" << a4;
                    EXPECT_EQ(noteIndexAt(played / kHzPerIndex, key, a4), index) << key << index << ", A=" << a4;
                }
            }
        }
    }
}

TEST(PitchBand, NamedAgainstTheStandard)
{
    // The range ends of both recorders and a note between, as a recorder
    // built for each standard plays them, named against that standard and
    // against 440. A=415 is a semitone below 440: every note one low.
    struct Case {
        double a4;
        double hz;
        const char* key;
        std::optional<NoteIndex> atStandard;
        std::optional<NoteIndex> at440;
        bool check440 = true; // a standard 150 cents off 440 lies on a 440 band's edge
    };
    const Case cases[] = {
        {415, 329.39, "F", 1, {}},   // the alto's F4, below every 440 band
        {415, 2347.59, "C", 28, 27}, // the soprano's D#7
        {415, 1566.83, "F", 28, 27}, // the alto's G#6
        {415, 493.52, "C", 1, {}},   // the soprano's C5: B4 at 440, below the soprano
        {415, 415.00, "F", 5, 4},    // A4
        {442, 350.82, "F", 1, 1},    // 7.85 cents: the same notes
        {442, 2500.33, "C", 28, 28},
        {400, 317.48, "F", 1, {}},   // A=400, the lowest standard: 165 cents below 440
        {400, 2262.74, "C", 28, 26},
        {480, 380.98, "F", 1, {}, false}, // A=480, the highest: 151 cents above
        {480, 2715.29, "C", 28, {}},      // above every 440 band
        {480, 1812.24, "F", 28, {}, false},
    };
    for (const Case& c : cases) {
        const double position = c.hz / kHzPerIndex;
        EXPECT_EQ(noteIndexAt(position, c.key, c.a4), c.atStandard) << c.hz << " Hz at A=" << c.a4;
        if (c.check440)
            EXPECT_EQ(noteIndexAt(position, c.key), c.at440) << c.hz << " Hz at A=440";
    }
    // The bands' bounds move with the standard; 440's stay the rounded ones.
    EXPECT_DOUBLE_EQ(pitchBandBounds(4, 440).above, 427.65);
    EXPECT_NEAR(pitchBandBounds(4, 415).above, 427.65 * 415 / 440, 1e-9);
    EXPECT_NEAR(pitchBandBounds(kTopBand, 480).below, 2559.0 * 480 / 440, 1e-9);
    EXPECT_EQ(pitchBand(415.0, 415), 4);
    EXPECT_EQ(pitchBand(pitchBandBounds(0, 400).above, 400), std::nullopt);
}

TEST(SearchSpan, HoldsEveryBandAtEveryStandard)
{
    // 440's span is the one the detector always had.
    EXPECT_EQ(searchSpan(440), (SearchSpan{kSearchFirstIndex, kSearchLastIndex}));
    // Outside the standards, the nearest one's span.
    EXPECT_EQ(searchSpan(0), searchSpan(kLeastPitchStandard));
    EXPECT_EQ(searchSpan(1000), searchSpan(kMostPitchStandard));
    EXPECT_EQ(searchSpan(kMostPitchStandard).last, kWidestSearchLastIndex);
    for (int a4 = kLeastPitchStandard; a4 <= kMostPitchStandard; ++a4) {
        const SearchSpan span = searchSpan(a4);
        // From below the lowest band's lower bound to above the top one's
        // upper bound, and room for the 10 neighbours either side in the
        // block's 2048 magnitudes.
        EXPECT_LE(span.first * kHzPerIndex, pitchBandBounds(0, a4).above) << a4;
        EXPECT_GE(span.last * kHzPerIndex, pitchBandBounds(kTopBand, a4).below) << a4;
        EXPECT_GE(span.first - 10, 1) << a4;
        EXPECT_LE(span.last, kWidestSearchLastIndex) << a4;
    }
}

} // namespace
} // namespace fm
