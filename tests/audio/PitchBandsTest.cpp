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

TEST(PitchBand, EveryCatalogueNoteLandsInItsOwnBand)
{
    // The equal-tempered pitch of the MIDI note the program plays for an
    // index must be heard as that same index.
    for (const char* key : {"C", "F"}) {
        for (int index = 1; index <= kNoteCount; ++index) {
            const double hz = 440.0 * std::pow(2.0, (midiNote(key, index) - 69) / 12.0);
            const auto band = pitchBand(hz);
            ASSERT_TRUE(band) << key << index;
            EXPECT_EQ(noteIndexOfBand(*band, key), index) << key << index << " at " << hz << " Hz";
            EXPECT_EQ(noteIndexAt(hz / kHzPerIndex, key), index);
        }
    }
}

} // namespace
} // namespace fm
