// The peak search and the note tracking of the listening analysis, on
// hand-made magnitudes and on synthesised tones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "audio/NoteDetector.h"
#include "audio/NoteScan.h"
#include "common/NoteCatalogue.h"
#include "support/Magnitudes.h"

namespace fm {
namespace {

// Magnitudes with sharp peaks on a quiet floor.
using Spectrum = test::Magnitudes;

// Default thresholds. The cases below behave as a squelch of 5000, where a peak of 5000 fails and
// 5001 passes, and as a peak height of 2500: a bin ten away at 7500 rejects a 10000 peak, while
// one at 7499.9 does not.
const NoteDetector::Thresholds kDefault{};

// A peak must be above squelch, and both bins ten away must be more than the peak height below it.
// Its neighbours at ±1 may equal it, but an equal bin at ±2 rejects it. The lowest accepted peak
// in indexes 123 to 1024 wins. A single block never reports, and noteActive follows whether a peak
// was found.
TEST(NoteDetector, PeakSearchRules)
{
    struct Case {
        const char* name;
        Spectrum spectrum;
        // 0 because peakIndex reads 0 when no peak was accepted.
        double peak; // 0: no peak in the block
    };
    const Case cases[] = {
        {"single peak", Spectrum{}.peak(200, 10000), 200},
        {"two peaks: the lower counts", Spectrum{}.peak(400, 90000).peak(200, 10000), 200},
        {"below squelch", Spectrum{}.peak(200, 5000), 0},
        {"just above squelch", Spectrum{}.peak(200, 5001), 200},
        {"exactly peak height above i + 10", Spectrum{}.peak(200, 10000).set(210, 7500), 0},
        {"just over peak height above i + 10", Spectrum{}.peak(200, 10000).set(210, 7499.9), 200},
        {"exactly peak height above i - 10", Spectrum{}.peak(200, 10000).set(190, 7500), 0},
        // 199 fails the candidate test through its neighbour 189.
        {"equal at i - 1 is allowed", Spectrum{}.peak(200, 10000).set(199, 10000).set(189, 7500), 200},
        {"equal at i + 1 is allowed, the lower wins", Spectrum{}.peak(200, 10000).set(201, 10000), 200},
        {"flat top of three: the middle", Spectrum{}.peak(200, 10000).set(199, 10000).set(201, 10000), 200},
        {"higher at i + 1 moves the peak", Spectrum{}.peak(200, 10000).set(201, 10001), 201},
        {"equal at i - 2 is not", Spectrum{}.peak(200, 10000).set(198, 10000), 0},
        {"equal at i + 2 is not", Spectrum{}.peak(200, 10000).set(202, 10000), 0},
        {"equal at i + 10 is not", Spectrum{}.peak(200, 10000).set(210, 10000), 0},
        {"lowest index searched", Spectrum{}.peak(123, 10000), 123},
        {"below the searched range", Spectrum{}.peak(122, 10000), 0},
        {"highest index searched", Spectrum{}.peak(1024, 10000), 1024},
        {"above the searched range", Spectrum{}.peak(1025, 10000), 0},
    };
    for (const Case& c : cases) {
        NoteDetector detector;
        // A first block never reports, since a note is only reported when it ends.
        EXPECT_FALSE(detector.track(c.spectrum.m, kDefault));
        EXPECT_EQ(detector.peakIndex(), c.peak) << c.name;
        EXPECT_EQ(detector.noteActive(), c.peak != 0) << c.name;
    }
    // The thresholds are the caller's.
    NoteDetector detector;
    // With squelch at 10000, a 10000 peak is not above it. In the second call, the bin at 210 is
    // 9000 below, which is not more than the peak height.
    detector.track(Spectrum{}.peak(200, 10000).m, {.squelch = 10000, .peakHeight = 2500});
    EXPECT_EQ(detector.peakIndex(), 0);
    detector.track(Spectrum{}.peak(200, 10000).set(210, 1000).m, {.squelch = 5000, .peakHeight = 9000});
    EXPECT_EQ(detector.peakIndex(), 0);
}

// A block for the tracking tests: a peak at `at` of `height`, silence
// (at = 0), or a candidate that fails the local-maximum tests (at < 0).
struct Block {
    // Zero is silence, a positive value is a peak's index, and a negative value is a failing
    // candidate at -at.
    int at;
    // Above the default squelch of 5000, so a plain peak is accepted.
    double height = 10000;
};

std::vector<double> magnitudes(const Block& block)
{
    if (block.at == 0)
        return Spectrum{}.m;
    // The equal bin two below breaks the ±2 rule, leaving energy above squelch but no accepted
    // peak. The tracking cases call this a suspended block.
    if (block.at < 0)
        return Spectrum{}.peak(-block.at, block.height).set(-block.at - 2, block.height).m;
    return Spectrum{}.peak(block.at, block.height).m;
}

struct Report {
    int block;
    // The mean of the peak indexes accepted for the note.
    double position;
    bool operator==(const Report&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Report& r)
{
    return out << "{block " << r.block << ", " << r.position << "}";
}

struct TrackingCase {
    const char* name;
    std::vector<Block> blocks;
    std::vector<Report> reports;
};

// The plain detector's tracking, block by block.
const std::vector<TrackingCase>& trackingCases()
{
    // A report is the mean of accepted positions, for example (163 + 164 + 163) / 3 = 490 / 3 at
    // the first silent block. A position counts when it is within 2 of the running mean: 202
    // against a mean of 200 is ignored. A peak more than four times the strongest accepted one
    // re-anchors the note (40001 > 4 × 10000). After a report, the same pitch within a quarter
    // tone (514 but not 516 against 500), below a quarter of the strongest (9999 < 10000) and at
    // most four blocks later counts as ringing.
    static const std::vector<TrackingCase> cases = {
        {"silence reports nothing", {{0}, {0}, {0}}, {}},
        {"held note reports once, after it stops", {{163}, {164}, {163}, {0}, {0}}, {{3, 490.0 / 3}}},
        {"no report while the note still sounds", {{163}, {164}, {163}}, {}},
        {"two notes apart by a silent block", {{200}, {200}, {0}, {300}, {0}}, {{2, 200}, {4, 300}}},
        {"positions within 2 of the average count", {{200}, {201}, {0}}, {{2, 200.5}}},
        {"2 away from the average is ignored", {{200}, {202}, {198}, {0}}, {{3, 200}}},
        {"slide between equally loud notes keeps the first", {{200}, {200}, {260}, {260}, {260}, {0}},
         {{5, 200}}},
        {"attack anchors weakly, the true pitch takes over",
         {{250, 6000}, {200, 50000}, {200, 60000}, {201, 55000}, {0}}, {{4, 601.0 / 3}}},
        {"exactly four times the strongest does not re-anchor", {{200, 10000}, {260, 40000}, {0}}, {{2, 200}}},
        {"just over four times re-anchors", {{200, 10000}, {260, 40001}, {0}}, {{2, 260}}},
        {"the strongest accepted, not the anchor, is the measure",
         {{200, 6000}, {201, 20000}, {260, 70000}, {0}}, {{3, 200.5}}},
        {"a re-anchored note still ignores quieter strays", {{250, 6000}, {200, 50000}, {250, 30000}, {0}},
         {{3, 200}}},
        {"suspended block keeps sum and count", {{200}, {-200}, {0}, {0}, {201}, {0}}, {{5, 200.5}}},
        {"a suspended note ends on the third quiet block", {{200}, {-200}, {0}, {0}, {0}, {300}, {0}},
         {{4, 200}, {6, 300}}},
        {"a candidate starts the quiet count again", {{200}, {-200}, {0}, {0}, {-200}, {0}, {0}, {201}, {0}},
         {{8, 200.5}}},
        {"candidate without a peak from idle stays idle", {{-200}, {0}}, {}},
        {"the ended pitch back weaker, a little off, is its ringing",
         {{500, 40000}, {0}, {514, 9999}, {0}, {500, 6000}, {0}}, {{1, 500}}},
        {"played again as loud is a new note", {{500, 40000}, {0}, {500, 40000}, {0}}, {{1, 500}, {3, 500}}},
        {"a quarter of the strongest is a new note", {{500, 40000}, {0}, {500, 10000}, {0}}, {{1, 500}, {3, 500}}},
        {"beyond a quarter tone is a new note", {{500, 40000}, {0}, {516, 6000}, {0}}, {{1, 500}, {3, 516}}},
        {"ringing in the fourth block after the report", {{500, 40000}, {0}, {0}, {0}, {0}, {500, 6000}, {0}},
         {{1, 500}}},
        {"a new note in the fifth", {{500, 40000}, {0}, {0}, {0}, {0}, {0}, {500, 6000}, {0}}, {{1, 500}, {7, 500}}},
        {"a new note ends the ringing", {{500, 40000}, {0}, {300, 6000}, {0}, {500, 6000}, {0}},
         {{1, 500}, {3, 300}, {5, 500}}},
    };
    return cases;
}

// The detector is taken by reference so a caller can set options before and read its state after.
// Each block goes through track with the default thresholds, and the block index is kept with each
// reported position.
std::vector<Report> trackReports(NoteDetector& detector, const std::vector<Block>& blocks)
{
    std::vector<Report> reports;
    for (std::size_t b = 0; b < blocks.size(); ++b)
        if (const auto position = detector.track(magnitudes(blocks[b]), kDefault))
            reports.push_back({static_cast<int>(b), *position});
    return reports;
}

TEST(NoteDetector, Tracking)
{
    for (const TrackingCase& c : trackingCases()) {
        NoteDetector detector;
        EXPECT_EQ(trackReports(detector, c.blocks), c.reports) << c.name;
    }
}

TEST(NoteDetector, StatesThroughANote)
{
    NoteDetector detector;
    // The string holds noteActive and noteEnded as digits, then peakSum/peakCount.
    const auto snapshot = [&detector] {
        return std::to_string(detector.noteActive()) + std::to_string(detector.noteEnded()) + " " +
               std::to_string(detector.peakSum()) + "/" + std::to_string(detector.peakCount());
    };
    EXPECT_EQ(snapshot(), "00 0.000000/0");
    detector.track(magnitudes({0}), kDefault); // silence in idle changes nothing
    EXPECT_EQ(snapshot(), "00 0.000000/0");
    EXPECT_EQ(detector.peakIndex(), 0);
    detector.track(magnitudes({200}), kDefault);
    EXPECT_EQ(snapshot(), "10 200.000000/1");
    // A failing candidate clears noteActive and the peak index but keeps the sum and the count.
    detector.track(magnitudes({-300}), kDefault); // suspended: kept
    EXPECT_EQ(snapshot(), "00 200.000000/1");
    EXPECT_EQ(detector.peakIndex(), 0);
    detector.track(magnitudes({0}), kDefault); // still suspended
    EXPECT_EQ(snapshot(), "00 200.000000/1");
    detector.track(magnitudes({201}), kDefault);
    EXPECT_EQ(snapshot(), "10 401.000000/2");
    // The first silent block after a resumed note reports (200 + 201) / 2 and clears the sum and
    // the count.
    EXPECT_EQ(detector.track(magnitudes({0}), kDefault), 200.5);
    EXPECT_EQ(detector.peakIndex(), 200.5);
    EXPECT_EQ(snapshot(), "00 0.000000/0");
    detector.track(magnitudes({300}), kDefault);
    // reset drops the note in progress without reporting it.
    detector.reset();
    EXPECT_EQ(snapshot(), "00 0.000000/0");
}

// A steady tone of `hz` with a few harmonics, as 16-bit samples.
std::vector<std::int16_t> tone(double hz, int samples, double amplitude = 8000, int first = 0)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(samples));
    for (int n = 0; n < samples; ++n) {
        // `first` offsets time so that a later part continues the phase of an earlier one, as in
        // the glide test.
        const double t = (first + n) / 44100.0;
        double v = 0;
        for (int h = 1; h <= 3; ++h)
            v += std::sin(2 * std::numbers::pi * hz * h * t) / h;
        out[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(std::lround(amplitude * v / 1.84));
    }
    return out;
}

std::vector<std::int16_t> concat(std::initializer_list<std::vector<std::int16_t>> parts)
{
    std::vector<std::int16_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Whole blocks of zero samples.
std::vector<std::int16_t> silence(int blocks) { return std::vector<std::int16_t>(blocks * kBlockSamples, 0); }

TEST(NoteDetector, SteadyA4ThenSilence)
{
    // 440 Hz is index 163.47; the magnitude is the real part only, so a
    // block's peak wanders a little with the phase.
    for (const double amplitude : {3000.0, 32767.0}) { // the loud one saturates the weighted input
        NoteDetector detector;
        const auto sound = tone(440, 8 * kBlockSamples, amplitude);
        std::optional<double> reported;
        for (int b = 0; b < 8; ++b) {
            // While the tone sounds there is no report, and each block's peak stays within 2 of
            // 163.5.
            EXPECT_FALSE(detector.analyze(std::span(sound).subspan(b * kBlockSamples, kBlockSamples), kDefault));
            EXPECT_NEAR(detector.peakIndex(), 163.5, 2.0);
        }
        const auto quiet = silence(1);
        // The first silent block ends the note and reports it.
        reported = detector.analyze(quiet, kDefault);
        ASSERT_TRUE(reported) << amplitude;
        EXPECT_NEAR(*reported, 163.5, 1.0);
        // kHzPerIndex turns the index back into hertz. The band is 4, which has note index 5 under
        // "F" and none under "C".
        EXPECT_EQ(pitchBand(kHzPerIndex * *reported), 4);
        EXPECT_EQ(noteIndexAt(*reported, "F"), 5);
        EXPECT_EQ(noteIndexAt(*reported, "C"), std::nullopt);
    }
}

TEST(NoteDetector, SilenceFromIdleChangesNothing)
{
    NoteDetector detector;
    const auto quiet = silence(1);
    for (int b = 0; b < 3; ++b)
        EXPECT_FALSE(detector.analyze(quiet, kDefault));
    EXPECT_FALSE(detector.noteActive());
    EXPECT_EQ(detector.peakCount(), 0);
    EXPECT_EQ(detector.peakIndex(), 0);
}

TEST(NoteDetectorScan, TonesAcrossTheRangeAndReportTimes)
{
    // Band centres from the bottom of the alto to the top of the soprano.
    const double pitches[] = {349.23, 440.0, 523.25, 783.99, 1046.5, 1567.98, 2093.0, 2489.02};
    for (const double hz : pitches) {
        // A partial block at the end is never analysed, so the note there
        // would not be reported without the full silent block. The note
        // lasts 557 ms.
        const auto sound = concat({tone(hz, 6 * kBlockSamples), silence(1), tone(hz, kBlockSamples - 192)});
        const auto notes = scanNotes(sound, "C");
        ASSERT_EQ(notes.size(), 1U) << hz;
        // Reported when the first silent block has been heard.
        EXPECT_DOUBLE_EQ(notes[0].time, 7.0 * kBlockSamples / 44100.0);
        EXPECT_NEAR(notes[0].position, hz / kHzPerIndex, 1.5);
        EXPECT_DOUBLE_EQ(notes[0].frequency, kHzPerIndex * notes[0].position);
        EXPECT_EQ(notes[0].band, pitchBand(hz));
        EXPECT_EQ(notes[0].noteIndex, noteIndexOfBand(*pitchBand(hz), "C"));
    }
}

TEST(NoteDetectorScan, GlideWithoutBreakReportsTheFirstPitch)
{
    // The second tone starts its time at sample 3 × kBlockSamples, so the phase runs on without a
    // break.
    const auto sound = concat({tone(523.25, 3 * kBlockSamples), tone(587.33, 3 * kBlockSamples, 8000, 3 * kBlockSamples),
                               silence(1)});
    const auto notes = scanNotes(sound, "C");
    ASSERT_EQ(notes.size(), 1U);
    EXPECT_EQ(notes[0].noteIndex, 1); // C5, not D5
}

// In a quiet room with clear peaks the noise floor and the tone check leave
// the plain tracking as it is.
TEST(NoteDetectorOptions, QuietRoomTrackingAsPlain)
{
    const NoteDetector::Options quietSteps[] = {
        {}, {.autoNoiseFloor = true}, {.toneCheck = true}, {.autoNoiseFloor = true, .toneCheck = true}};
    // Every plain tracking case runs under each combination of the floor and tone switches and
    // must give the same reports.
    for (const NoteDetector::Options options : quietSteps) {
        for (const TrackingCase& c : trackingCases()) {
            NoteDetector detector;
            detector.setOptions(options);
            EXPECT_EQ(trackReports(detector, c.blocks), c.reports)
                << c.name << " floor " << options.autoNoiseFloor << " tone " << options.toneCheck;
        }
    }
}

// With judging on, a note is reported at its second block when that block stays within the note,
// and it is not reported again at its end. A one-block note, a note cut by a suspended block, or a
// slide after one block is reported at its end, keeping the first pitch. Ringing after a judged
// note is still suppressed, while a loud repeat is judged again.
TEST(NoteDetectorOptions, JudgedWhilePlaying)
{
    const TrackingCase cases[] = {
        {"held note reported at its second block, and not again", {{163}, {164}, {163}, {0}, {0}}, {{1, 163.5}}},
        {"a one-block note reported at its end", {{200}, {0}, {0}}, {{1, 200}}},
        {"a slide without a gap stays one note", {{200}, {200}, {260}, {260}, {0}}, {{1, 200}}},
        {"a slide after one block: the first pitch, at the end", {{200}, {260}, {260}, {0}}, {{3, 200}}},
        {"a suspended block breaks the run", {{200}, {-200}, {200}, {0}}, {{3, 200}}},
        {"re-anchored on the true pitch, judged on it", {{250, 6000}, {200, 50000}, {200, 60000}, {0}},
         {{2, 200}}},
        {"ringing after a judged note is no new note", {{500, 40000}, {500, 40000}, {0}, {500, 6000}, {0}},
         {{1, 500}}},
        {"the pitch played again is judged again",
         {{500, 40000}, {500, 40000}, {0}, {500, 40000}, {500, 40000}, {0}}, {{1, 500}, {4, 500}}},
    };
    for (const TrackingCase& c : cases) {
        NoteDetector detector;
        detector.setOptions({.judgeWhilePlaying = true});
        EXPECT_EQ(trackReports(detector, c.blocks), c.reports) << c.name;
    }
}

TEST(NoteDetectorOptions, FinishReportsTheNoteStillSounding)
{
    const NoteDetector::Options judging{.judgeWhilePlaying = true};
    struct Case {
        const char* name;
        NoteDetector::Options options;
        std::vector<Block> blocks;
        std::optional<double> atFinish;
    };
    // finish returns the running mean of a note not yet reported, or nothing if the note was
    // already reported or never started.
    const Case cases[] = {
        {"a held note", {}, {{200}, {201}}, 200.5},
        {"a suspended note", {}, {{200}, {-200}}, 200},
        {"a note already reported at its end", {}, {{200}, {0}, {0}}, std::nullopt},
        {"silence", {}, {{0}}, std::nullopt},
        {"a note judged while it sounds", judging, {{200}, {200}, {200}}, std::nullopt},
        {"a note too short to be judged yet", judging, {{200}}, 200},
    };
    for (const Case& c : cases) {
        NoteDetector detector;
        detector.setOptions(c.options);
        trackReports(detector, c.blocks);
        EXPECT_EQ(detector.finish(), c.atFinish) << c.name;
        // Idle again, with the same switches.
        EXPECT_EQ(detector.peakCount(), 0) << c.name;
        EXPECT_EQ(detector.options(), c.options) << c.name;
        EXPECT_FALSE(detector.finish()) << c.name;
        // After finish, a new weak note is tracked and reported at its end as usual.
        EXPECT_EQ(trackReports(detector, {{300, 6000}, {0}}), (std::vector<Report>{{1, 300}})) << c.name;
    }
}

} // namespace
} // namespace fm
