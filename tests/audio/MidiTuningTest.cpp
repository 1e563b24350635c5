#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/MidiTuning.h"
#include "audio/PitchStandard.h"

namespace fm {
namespace {

// Each standard Setup takes, as cents and as the two RPN values: coarse
// semitones from 64, fine 1/8192 of 100 cents from 8192, the fine part what
// is left of the nearest semitone.
TEST(MidiTuning, StandardsAsCentsAndRpnValues)
{
    struct Row {
        int a4;
        double cents; // 1200 log2(a4 / 440)
        int coarse;
        int fine;
    };
    const Row rows[] = {
        {440, 0.0, 64, 8192},
        {415, -101.2706, 63, 8192 - 104}, // -1.2706 cents x 81.92
        {442, 7.8514, 64, 8192 + 643},
        {443, 11.7638, 64, 8192 + 964},
        {430, -39.8002, 64, 8192 - 3260},
        {466, 99.3917, 65, 8192 - 50},  // a semitone up, less 0.61 cents
        {400, -165.0042, 62, 8192 + 2867}, // the least: two down, 35 cents up
        {480, 150.6371, 66, 8192 - 4044},  // the most: two up, 49.4 cents down
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.a4);
        const double cents = centsFrom440(r.a4);
        EXPECT_NEAR(cents, r.cents, 1e-4);
        const RpnTuning t = rpnTuning(cents);
        EXPECT_EQ(t.coarse, r.coarse);
        EXPECT_EQ(t.fine, r.fine);
        // What the device plays is within a rounding step of the shift.
        EXPECT_NEAR((t.coarse - 64) * 100.0 + (t.fine - 8192) * 100.0 / 8192.0, cents, 100.0 / 8192.0);
    }
}

TEST(MidiTuning, HalfwayShiftsAndNonsenseStayInTheDataRanges)
{
    struct Row {
        double cents;
        int coarse;
        int fine;
    };
    const Row rows[] = {
        {50.0, 65, 4096},   // halfway goes to the semitone away from 440...
        {-50.0, 63, 12288}, // ...either way
        {49.99, 64, 8192 + 4095},
        {10000.0, 127, 8192}, // a hundred semitones up: coarse holds at its top
        {-10000.0, 0, 8192},
        {std::numeric_limits<double>::quiet_NaN(), 64, 8192},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cents);
        const RpnTuning t = rpnTuning(r.cents);
        EXPECT_EQ(t.coarse, r.coarse);
        EXPECT_EQ(t.fine, r.fine);
    }
    EXPECT_EQ(centsFrom440(0), 0.0);
    EXPECT_EQ(centsFrom440(-415), 0.0);
}

std::vector<std::string> bytes(const std::vector<std::uint32_t>& messages)
{
    std::vector<std::string> out;
    for (const std::uint32_t m : messages)
        out.push_back(std::to_string(m & 0xFF) + " " + std::to_string((m >> 8) & 0xFF) + " " +
                      std::to_string((m >> 16) & 0xFF));
    return out;
}

// Fine tuning (RPN 0,1) with both data bytes, coarse (RPN 0,2), then the
// null RPN, all on the channel's control change.
TEST(MidiTuning, MessagesForAChannel)
{
    using Bytes = std::vector<std::string>;
    // 415 Hz on channel 2 (index 1): fine 8088 = 63 x 128 + 24, coarse 63.
    EXPECT_EQ(bytes(tuningMessages(1, centsFrom440(415))),
              (Bytes{"177 101 0", "177 100 1", "177 6 63", "177 38 24", "177 101 0", "177 100 2", "177 6 63",
                     "177 101 127", "177 100 127"}));
    // 440 on channel 16: the centres.
    EXPECT_EQ(bytes(tuningMessages(15, 0.0)),
              (Bytes{"191 101 0", "191 100 1", "191 6 64", "191 38 0", "191 101 0", "191 100 2", "191 6 64",
                     "191 101 127", "191 100 127"}));
}

} // namespace
} // namespace fm
