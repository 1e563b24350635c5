// The Microphone Setup dialog's rules without a window: the zoom, the
// clicks that set the thresholds, the scope's picture and bars, its own
// listening, what Cancel goes back to, the listening switches and
// Calibrate's rule.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "audio/HeardNote.h"
#include "audio/MicrophoneSetup.h"
#include "audio/NoteListener.h"
#include "settings/SettingsFile.h"
#include "support/Noise.h"
#include "support/Tone.h"

namespace fm {
namespace {

using test::Noise;
using test::Tone;

constexpr int H = kScopeHeight;

TEST(MicrophoneScale, DivisorFromTheClampedScale)
{
    const std::pair<int, int> cases[] = {
        {1, 190}, {10, 100}, {19, 10}, {2, 180}, {18, 20},
        // Outside the slider's range: the nearer end.
        {0, 190}, {-7, 190}, {20, 10}, {32767, 10},
    };
    for (const auto& [scale, f] : cases)
        EXPECT_EQ(scaleDivisor(scale), f) << "ViewScale " << scale;
}

TEST(MicrophoneThresholds, Clicks)
{
    struct Case {
        const char* what;
        Thresholds before;
        ScopeButton button;
        int y;
        int f;
        Thresholds after;
    };
    const Case cases[] = {
        {"left at the bottom", {5000, 2500}, ScopeButton::Left, H, 100, {500, 250}},
        {"left below the scope counts as the bottom", {5000, 2500}, ScopeButton::Left, H + 40, 100, {500, 250}},
        {"left 100 px up at f 100, peak height below", {5000, 2500}, ScopeButton::Left, H - 100, 100, {10000, 2500}},
        {"left 100 px up at f 100, peak height lowered", {20000, 9900}, ScopeButton::Left, H - 100, 100, {10000, 9750}},
        {"left exactly 500", {5000, 2500}, ScopeButton::Left, H - 50, 10, {500, 250}},
        {"left below 500 sets both", {5000, 100}, ScopeButton::Left, H - 40, 10, {500, 250}},
        {"left at the top, f 100", {5000, 2500}, ScopeButton::Left, 0, 100, {28600, 2500}},
        {"left above the scope counts as the top", {5000, 2500}, ScopeButton::Left, -30, 100, {28600, 2500}},
        {"left at the top, f 190, held to 32767", {5000, 2500}, ScopeButton::Left, 0, 190, {32767, 2500}},
        {"left held, peak height lowered under it", {32767, 32700}, ScopeButton::Left, 0, 190, {32767, 32517}},
        {"right in range", {5000, 2500}, ScopeButton::Right, H - 30, 100, {5000, 3000}},
        {"right above the squelch line", {5000, 2500}, ScopeButton::Right, 0, 100, {5000, 4750}},
        {"right just under the gap", {5000, 2500}, ScopeButton::Right, H - 47, 100, {5000, 4700}},
        {"right at the bottom", {5000, 2500}, ScopeButton::Right, H, 100, {5000, 250}},
        {"right one pixel up gives 100", {5000, 2500}, ScopeButton::Right, H - 1, 100, {5000, 250}},
        {"right at the least squelch", {500, 250}, ScopeButton::Right, 0, 190, {500, 250}},
        {"right held to 32767 and the gap", {32767, 250}, ScopeButton::Right, 0, 190, {32767, 32517}},
        {"middle button", {5000, 2500}, ScopeButton::Other, 10, 100, {5000, 2500}},
    };
    for (const Case& c : cases) {
        const Thresholds t = scopeClick(c.before, c.button, c.y, H, c.f);
        EXPECT_EQ(t.squelch, c.after.squelch) << c.what;
        EXPECT_EQ(t.peakHeight, c.after.peakHeight) << c.what;
    }
}

// Whatever is clicked where, at any zoom, the lines keep their order and
// the values fit 16 bits.
TEST(MicrophoneThresholds, EveryClickKeepsTheOrder)
{
    for (int f : {10, 100, 190})
        for (ScopeButton b : {ScopeButton::Left, ScopeButton::Right})
            for (Thresholds start : {Thresholds{500, 250}, Thresholds{5000, 2500}, Thresholds{32767, 32517}})
                for (int y = -5; y <= H + 5; ++y) {
                    const Thresholds t = scopeClick(start, b, y, H, f);
                    ASSERT_GE(t.squelch, kLeastSquelch) << f << " " << y;
                    ASSERT_LE(t.squelch, kMostThreshold) << f << " " << y;
                    ASSERT_GE(t.peakHeight, kLeastPeakHeight) << f << " " << y;
                    ASSERT_LE(t.peakHeight, t.squelch - kThresholdGap) << f << " " << y;
                }
}

TEST(MicrophoneScope, PictureAtTheDefaults)
{
    const ScopePicture p = scopePicture(kScopeWidth, H, {5000, 2500}, 100);
    EXPECT_DOUBLE_EQ(p.squelchY, H - 50);
    EXPECT_DOUBLE_EQ(p.peakHeightY, H - 25);
    // One light grey row every 2500: 25 px apart, eleven of them in 286 px.
    ASSERT_EQ(p.gridRows.size(), 11u);
    EXPECT_DOUBLE_EQ(p.gridRows.front(), H - 25);
    EXPECT_DOUBLE_EQ(p.gridRows.back(), H - 275);
    // One column every 100 Hz: 37.15 indices, two to a pixel.
    ASSERT_EQ(p.gridColumns.size(), 29u);
    EXPECT_DOUBLE_EQ(p.gridColumns.front(), 18.575);
    EXPECT_DOUBLE_EQ(p.gridColumns.back(), 538.675);
    EXPECT_EQ(p.bandLimits, (std::array<double, 2>{61, 476}));
    EXPECT_DOUBLE_EQ(p.markX, 507);
    // Label7 sits on the red line; Label4 halfway between the lines.
    EXPECT_DOUBLE_EQ(p.label7Left, 8);
    EXPECT_DOUBLE_EQ(p.label7Top, H - 50 - 31 + 1);
    EXPECT_DOUBLE_EQ(p.label4Left, 485);
    EXPECT_DOUBLE_EQ(p.label4Top, (H - 37.5) - 15.5 + 1);
}

// The grey band limits stand at the pitch standard's span and top band,
// so that its lowest and highest notes lie between them.
TEST(MicrophoneScope, BandLimitsFollowThePitchStandard)
{
    struct Case {
        double a4;
        std::array<double, 2> limits;
    };
    const Case cases[] = {{440, {61, 476}}, {415, {58, 449}}, {442, {61, 478}}, {400, {55, 433}}, {480, {67, 519}}};
    for (const Case& c : cases) {
        const ScopePicture p = scopePicture(kScopeWidth, H, {5000, 2500}, 100, 31, 31, c.a4);
        EXPECT_EQ(p.bandLimits, c.limits) << c.a4;
        // F4 and D#7 at the standard, at two magnitude indices a pixel.
        const double f4 = c.a4 * std::pow(2.0, -4 / 12.0) / kHzPerIndex / 2;
        const double dSharp7 = c.a4 * std::pow(2.0, 30 / 12.0) / kHzPerIndex / 2;
        EXPECT_LT(p.bandLimits[0], f4) << c.a4;
        EXPECT_GT(p.bandLimits[1], dSharp7) << c.a4;
        EXPECT_LE(p.bandLimits[1], kScopeWidth) << c.a4;
    }
}

TEST(MicrophoneScope, PictureFollowsZoomAndThresholds)
{
    struct Case {
        const char* what;
        Thresholds t;
        int f;
        double squelchY, peakY, label4Top;
        std::size_t rows;
    };
    const Case cases[] = {
        // Label4 never sinks below 35 px above the bottom.
        {"lowest lines", {500, 250}, 100, H - 5, H - 2.5, H - 35, 11},
        {"zoomed in, squelch off the top", {5000, 2500}, 10, H - 500, H - 250, (H - 375) - 15.5 + 1, 1},
        {"zoomed out", {19000, 9500}, 190, H - 100, H - 50, (H - 75) - 15.5 + 1, 21},
    };
    for (const Case& c : cases) {
        const ScopePicture p = scopePicture(kScopeWidth, H, c.t, c.f);
        EXPECT_DOUBLE_EQ(p.squelchY, c.squelchY) << c.what;
        EXPECT_DOUBLE_EQ(p.peakHeightY, c.peakY) << c.what;
        EXPECT_DOUBLE_EQ(p.label4Top, c.label4Top) << c.what;
        EXPECT_EQ(p.gridRows.size(), c.rows) << c.what;
    }
}

TEST(MicrophoneScope, BarsAreTheEvenIndicesHalfAPixelApart)
{
    std::vector<double> magnitude(2049, 0.0);
    magnitude[2] = 1000;
    magnitude[3] = 9999; // odd: never drawn
    magnitude[276] = 12000;
    magnitude[1024] = 100;
    ScopeBars bars;
    for (int block = 0; block < 3; ++block) {
        const std::vector<ScopeBar> drawn = bars.bars(magnitude, H, 100);
        ASSERT_EQ(drawn.size(), 512u);
        EXPECT_EQ(drawn.front().x, 2);
        EXPECT_DOUBLE_EQ(drawn.front().top, H - 10);
        EXPECT_EQ(drawn[1].x, 3);
        EXPECT_DOUBLE_EQ(drawn[1].top, H);
        EXPECT_EQ(drawn[137].x, 139); // index 276
        EXPECT_DOUBLE_EQ(drawn[137].top, H - 120);
        EXPECT_EQ(drawn.back().x, 513);
        EXPECT_DOUBLE_EQ(drawn.back().top, H - 1);
    }
    EXPECT_DOUBLE_EQ(noteMarkerX(274.9), 137.45);
}


const std::vector<std::int16_t> kSilence(kBlockSamples, 0);

TEST(MicrophoneListening, ANoteIsFollowedAndNamedWhenItEnds)
{
    ScopeListener listener;
    const AccidentalPreferences prefs{"B-Flat", "C-Sharp", "E-Flat", "G-Flat", "A-Flat"};
    const Thresholds t{5000, 2500};
    EXPECT_FALSE(listener.analyse(kSilence, t).peakFound);

    Tone fSharp5(739.99, 10000);
    for (int i = 0; i < 3; ++i) {
        const ScopeListener::Heard h = listener.analyse(fSharp5.block(), t);
        EXPECT_TRUE(h.peakFound);
        EXPECT_FALSE(h.ended);
        // The tone stands out where its index lies, drawn magnitudes only.
        EXPECT_GT(listener.magnitude()[275], 5000);
    }
    const ScopeListener::Heard end = listener.analyse(kSilence, t);
    EXPECT_FALSE(end.peakFound);
    ASSERT_TRUE(end.ended);
    EXPECT_NEAR(*end.ended, 739.99 / kHzPerIndex, 1.0);
    EXPECT_EQ(heardNoteName(*end.ended, prefs), "G5b");

    const ScopeListener::Heard after = listener.analyse(kSilence, t);
    EXPECT_FALSE(after.peakFound);
    EXPECT_FALSE(after.ended);
}

TEST(MicrophoneListening, OnlyTheDrawnMagnitudesAreComputed)
{
    ScopeListener listener;
    Tone high(3000, 10000); // index about 1115, beyond the 1024 drawn
    listener.analyse(high.block(), {5000, 2500});
    for (std::size_t i = 1025; i <= 2048; ++i)
        ASSERT_EQ(listener.magnitude()[i], 0.0) << i;
    EXPECT_GT(listener.magnitude()[1000], 0.0);
}

// With followFastPlaying the dialog names what the practice window's own
// listener names. The squelch lies between the peak the dialog's weighting
// gives this tone (about 19000) and the practice window's (about 50000):
// only the listener hears a note, while the scope shows no peak.
TEST(MicrophoneListening, WithFastPlayingTheNoteIsNamedByThePracticeListener)
{
    const Thresholds t{30000, 2500};
    for (const bool fast : {false, true}) {
        SCOPED_TRACE(fast ? "fast playing" : "block detector");
        const NoteDetector::Options options{.followFastPlaying = fast};
        ScopeListener listener;
        listener.setOptions(options);
        EXPECT_EQ(listener.options(), options);
        NoteListener practice(options);
        std::vector<ListenedNote> notes;
        std::vector<std::optional<double>> named;
        Tone fSharp5(739.99, 100);
        std::vector<std::vector<std::int16_t>> blocks{fSharp5.block(), fSharp5.block(), fSharp5.block(), kSilence};
        for (const auto& block : blocks) {
            const ScopeListener::Heard h = listener.analyse(block, t);
            EXPECT_FALSE(h.peakFound);
            named.push_back(h.ended);
            practice.hear(block, t, notes);
        }
        if (!fast) {
            EXPECT_EQ(named, std::vector<std::optional<double>>(blocks.size()));
            continue;
        }
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(named, (std::vector<std::optional<double>>{{}, {}, {}, notes[0].position}));
        EXPECT_EQ(heardNoteName(notes[0].position, {"B-Flat", "C-Sharp", "E-Flat", "F-Sharp", "A-Flat"}), "F5#");

        // Test starts again: a half-heard note is forgotten.
        listener.analyse(fSharp5.block(), t);
        listener.analyse(fSharp5.block(), t);
        listener.reset();
        EXPECT_FALSE(listener.analyse(kSilence, t).ended);
    }
}

// The dialog weighs the block with its own table, whose weights stay below
// 0.55: the same tone shows lower than the practice window hears it.
TEST(MicrophoneListening, TheDialogsOwnWeighting)
{
    ScopeListener listener;
    NoteDetector practice;
    Tone a4(440, 10000);
    const std::vector<std::int16_t> block = a4.block();
    listener.analyse(block, {5000, 2500});
    practice.analyze(block, {5000, 2500});
    const double dialogPeak = listener.magnitude()[163];
    const double practicePeak = practice.magnitude()[163];
    EXPECT_GT(dialogPeak, 5000);
    EXPECT_LT(dialogPeak, 0.6 * practicePeak);
}

TEST(MicrophoneValuesTest, CancelGivesBackWhatWasHandedIn)
{
    MicrophonePrefs in;
    in.viewScale = 25;
    in.squelchValue = 40000;
    in.peakHeight = -3;
    in.micVolume = 30000;
    in.waveDeviceNumber = 2;
    in.waveDeviceName = "usb-mic";
    MicrophoneSetup setup(in);
    const MicrophonePrefs handedIn = setup.values();
    // Held as they come: the zoom to the slider, the thresholds to 16 bits.
    EXPECT_EQ(handedIn.viewScale, 19);
    EXPECT_EQ(handedIn.squelchValue, 32767);
    EXPECT_EQ(handedIn.peakHeight, 0);
    EXPECT_EQ(setup.thresholds().squelch, 32767);
    EXPECT_EQ(setup.source(), "usb-mic");

    setup.moveScale(10);
    setup.click(ScopeButton::Left, H - 100, H);
    setup.click(ScopeButton::Right, H - 30, H);
    setup.moveVolume(100);
    setup.choose({-1, ""});
    EXPECT_EQ(setup.values().squelchValue, 10000);
    EXPECT_EQ(setup.values().peakHeight, 3000);
    EXPECT_EQ(setup.source(), "");

    setup.cancel();
    MicrophonePrefs expected = handedIn;
    expected.viewScale = 25; // the copy keeps what came
    EXPECT_EQ(setup.values(), expected);
}

TEST(MicrophoneValuesTest, ClicksUseTheCurrentZoom)
{
    MicrophoneSetup setup; // scale 10, squelch 5000, peak height 2500
    setup.moveScale(1);    // f 190
    setup.click(ScopeButton::Left, H - 100, H);
    EXPECT_EQ(setup.values().squelchValue, 19000);
    setup.moveScale(0); // held to 1
    EXPECT_EQ(setup.values().viewScale, 1);
    EXPECT_EQ(setup.divisor(), 190);
}

// The four switches of a slice, in the order of the check boxes.
MicrophonePrefs withSwitches(bool noiseFloor, bool toneCheck, bool judge, bool fast)
{
    MicrophonePrefs p;
    p.autoNoiseFloor = noiseFloor;
    p.toneCheck = toneCheck;
    p.judgeWhilePlaying = judge;
    p.followFastPlaying = fast;
    return p;
}

std::array<bool, 4> switchesOf(const MicrophonePrefs& p)
{
    return {p.autoNoiseFloor, p.toneCheck, p.judgeWhilePlaying, p.followFastPlaying};
}

TEST(ListeningSwitchesTest, OnlyYesTurnsAStepOn)
{
    using Options = NoteDetector::Options;
    const MicrophonePrefs odd =
        ReadINI(Profile::fromText("[WAVE]\nAuto Noise Floor=yes\nTone Check=\nJudge While Playing=Yes!\n"
                                  "Follow Fast Playing=YES\n"));
    const std::pair<MicrophonePrefs, Options> cases[] = {
        {{}, Options::all()},
        {withSwitches(false, false, false, false), Options{}},
        {withSwitches(true, false, true, false), {true, false, true, false}},
        {withSwitches(false, false, false, true), {false, false, false, true}}, // each switch on its own
        {odd, {false, false, false, false}}, // as the other Yes/No keys: the exact text only
    };
    for (const auto& [prefs, options] : cases)
        EXPECT_EQ(detectorOptions(prefs), options) << prefs.autoNoiseFloor << "/" << prefs.toneCheck << "/"
                                                   << prefs.judgeWhilePlaying << "/" << prefs.followFastPlaying;

    PracticeSettings s;
    s.toneCheck = false;
    EXPECT_EQ(detectorOptions(s), (Options{true, false, true, true}));
    s.followFastPlaying = false;
    EXPECT_EQ(detectorOptions(s), (Options{true, false, true, false}));
}

TEST(ListeningSwitchesTest, ClickedBoxesAndCancel)
{
    MicrophoneSetup setup(withSwitches(true, false, false, false));
    const MicrophonePrefs handedIn = setup.values();
    EXPECT_EQ(setup.options(), (NoteDetector::Options{true, false, false, false}));

    setup.setSwitch(ListeningSwitch::AutoNoiseFloor, false);
    setup.setSwitch(ListeningSwitch::JudgeWhilePlaying, true);
    EXPECT_EQ(switchesOf(setup.values()), (std::array<bool, 4>{false, false, true, false}));
    setup.setSwitch(ListeningSwitch::ToneCheck, false);
    EXPECT_FALSE(setup.values().toneCheck);
    setup.setSwitch(ListeningSwitch::FollowFastPlaying, true);
    EXPECT_TRUE(setup.values().followFastPlaying);
    EXPECT_EQ(setup.options(), (NoteDetector::Options{false, false, true, true}));
    // Intonation is shown after an answer, not a step of the detector.
    setup.setSwitch(ListeningSwitch::ShowIntonation, false);
    EXPECT_FALSE(setup.values().showIntonation);
    EXPECT_EQ(switchesOf(setup.values()), (std::array<bool, 4>{false, false, true, true}));
    EXPECT_EQ(setup.options(), (NoteDetector::Options{false, false, true, true}));

    setup.cancel();
    EXPECT_EQ(setup.values(), handedIn);
}

// The squelch twice the noise floor, the peak height at it, within what
// the mouse may set.
TEST(CalibrationTest, ThresholdsAboveTheNoise)
{
    struct Case {
        const char* what;
        double floor;
        Thresholds expected;
    };
    const Case cases[] = {
        {"a digitally silent room", 0, {kLeastSquelch, kLeastPeakHeight}},
        {"a quiet room: the least values", 200, {500, 250}},
        {"the squelch off its least first", 260, {520, 260}},
        {"margin applied", 1000, {2000, 1000}},
        {"fractions round up", 1234.2, {2469, 1235}},
        {"the squelch at its most", 16383.6, {32767, 16384}},
        {"loud: the squelch held", 20000, {32767, 20000}},
        {"louder: the peak height held below it", 40000, {32767, 32767 - kThresholdGap}},
        {"no figure is as loud as can be", std::numeric_limits<double>::quiet_NaN(), {32767, 32517}},
        {"a negative figure is silence", -5, {500, 250}},
    };
    for (const Case& c : cases) {
        const Thresholds t = calibratedThresholds(c.floor);
        EXPECT_EQ(t.squelch, c.expected.squelch) << c.what;
        EXPECT_EQ(t.peakHeight, c.expected.peakHeight) << c.what;
    }
    for (double floor = 0; floor < 50000; floor += 37.5) {
        const Thresholds t = calibratedThresholds(floor);
        ASSERT_GE(t.squelch, std::min(kCalibrationMargin * floor, double{kMostThreshold})) << floor;
        ASSERT_GE(t.peakHeight, kLeastPeakHeight) << floor;
        ASSERT_LE(t.peakHeight, t.squelch - kThresholdGap) << floor;
    }
}

// The meter sees what the practice window's analysis sees, over the peak
// search's span only.
TEST(CalibrationTest, MeterTakesTheLoudestInTheSearchSpan)
{
    NoiseFloorMeter meter;
    NoteDetector practice;
    Tone a4(440, 3000);
    double loudest = 0;
    for (int i = 0; i < kCalibrationBlocks; ++i) {
        EXPECT_FALSE(meter.done());
        const std::vector<std::int16_t> block = a4.block();
        meter.add(block);
        practice.analyze(block, {});
        for (int k = kSearchFirstIndex; k <= kSearchLastIndex; ++k)
            loudest = std::max(loudest, practice.magnitude()[static_cast<std::size_t>(k)]);
    }
    EXPECT_TRUE(meter.done());
    EXPECT_EQ(meter.blocks(), kCalibrationBlocks);
    EXPECT_DOUBLE_EQ(meter.noiseFloor(), loudest);
    meter.reset();
    EXPECT_EQ(meter.noiseFloor(), 0);
    EXPECT_FALSE(meter.done());

    // A louder hum below the span counts only as far as it reaches into it.
    Tone hum(100, 3000);
    const std::vector<std::int16_t> block = hum.block();
    meter.add(block);
    practice.analyze(block, {});
    const auto& m = practice.magnitude();
    EXPECT_DOUBLE_EQ(meter.noiseFloor(), *std::max_element(m.begin() + kSearchFirstIndex, m.begin() + kSearchLastIndex + 1));
    EXPECT_LT(meter.noiseFloor(), 0.5 * m[37]); // 100 Hz
}

// Two seconds of steady noise calibrate the plain detector so that the
// next half minute of it starts no note, and a soft tone over it is heard;
// from a quiet room to one whose squelch comes near the most it may be.
TEST(CalibrationTest, CalibratedDetectorIgnoresTheNoiseAndHearsATone)
{
    for (double rms : {20.0, 60.0, 150.0}) {
        Noise noise(rms);
        NoiseFloorMeter meter;
        while (!meter.done())
            meter.add(noise.block());
        const Thresholds t = calibratedThresholds(meter.noiseFloor());
        NoteDetector detector;
        int notes = 0;
        for (int i = 0; i < 323; ++i)
            notes += detector.analyze(noise.block(), t).has_value();
        EXPECT_EQ(notes, 0) << "noise rms " << rms << ", squelch " << t.squelch;

        // A tone whose amplitude is the noise's rms, over it: across the
        // whole band it is the softer of the two.
        Tone a5(880, rms);
        std::optional<double> heard;
        for (int i = 0; i < 8 && !heard; ++i) {
            std::vector<std::int16_t> block = noise.block();
            if (i < 4) {
                const std::vector<std::int16_t> tone = a5.block();
                for (std::size_t k = 0; k < block.size(); ++k)
                    block[k] = static_cast<std::int16_t>(std::clamp(block[k] + tone[k], -32768, 32767));
            }
            heard = detector.analyze(block, t);
        }
        ASSERT_TRUE(heard) << "noise rms " << rms;
        EXPECT_EQ(pitchBand(kHzPerIndex * *heard), pitchBand(880.0)) << "noise rms " << rms;
    }
}

TEST(MicrophoneValuesTest, CalibrateSetsBothThresholdsAndCancelUndoesIt)
{
    MicrophoneSetup setup; // squelch 5000, peak height 2500
    setup.calibrate(calibratedThresholds(1500));
    EXPECT_EQ(setup.thresholds().squelch, 3000);
    EXPECT_EQ(setup.thresholds().peakHeight, 1500);
    setup.cancel();
    EXPECT_EQ(setup.thresholds().squelch, 5000);
    EXPECT_EQ(setup.thresholds().peakHeight, 2500);
}

TEST(ChosenSourceTest, TheDefaultUnlessAnotherWasChosen)
{
    EXPECT_EQ(sourceToOpen({-1, ""}), "");
    EXPECT_EQ(sourceToOpen({-1, "usb-mic"}), "");
    EXPECT_EQ(sourceToOpen({2, "usb-mic"}), "usb-mic");
    EXPECT_EQ(sourceToOpen({2, ""}), "");
}

} // namespace
} // namespace fm
