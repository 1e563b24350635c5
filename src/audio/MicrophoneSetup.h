#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioFFT.h"
#include "audio/HeardNote.h"
#include "audio/NoteDetector.h"
#include "audio/NoteListener.h"
#include "settings/PracticeSettings.h"

// The Microphone Setup dialog's rules as values: what it is handed and what
// Cancel goes back to, the clicks that set the two detection thresholds, the
// zoom, the picture of the scope and its own listening. The dialog only
// draws these; the name of a heard note is in HeardNote.h.
namespace fm {

// --- Naming what it hears ------------------------------------------------------

// The heard note's name as the learner reads it on the staff: the
// soprano sounds an octave above its written notes, so its sounding C5 is
// its C4; the alto sounds as written. Spelled as heardNoteName() spells
// it ("F4#", "G4b", "F4#/G4b") at the pitch standard `a4`; empty outside
// every band.
std::string writtenHeardNoteName(double position, const AccidentalPreferences& preferences,
                                 std::string_view recorderKey, double a4 = kDefaultPitchStandard);

// --- Zoom --------------------------------------------------------------------

// ScaleSlider's positions: 1 is zoomed out, 19 zoomed in.
inline constexpr int kLeastViewScale = 1;
inline constexpr int kMostViewScale = 19;
int clampViewScale(int viewScale);
// Magnitude units per pixel of the scope, f = 200 - 10 x ViewScale (10..190),
// from the clamped scale.
int scaleDivisor(int viewScale);

// --- The thresholds set with the mouse -----------------------------------------

// Both stay within a 16-bit value, as they always have: a click high in the
// scope at a coarse scale would give up to f x H (about 54000).
inline constexpr std::int32_t kMostThreshold = 32767;
inline constexpr std::int32_t kLeastSquelch = 500;
inline constexpr std::int32_t kLeastPeakHeight = 250;
// The peak height stays at least this far below the squelch.
inline constexpr std::int32_t kThresholdGap = 250;

using Thresholds = NoteDetector::Thresholds;

enum class ScopeButton { Left, Right, Other };

// A press of `button` at pixel row y (0 at the top) of a scope `height`
// pixels tall, zoomed to `divisor`: the left button sets the squelch, the
// right one the peak height, each at f x (H - y) with y held to 0..H.
Thresholds scopeClick(Thresholds t, ScopeButton button, int y, int height, int divisor);

// --- The scope's picture ---------------------------------------------------------

// The scope in pixels (8100 x 4290 twips); the fixed places of the picture
// below belong to this size.
inline constexpr int kScopeWidth = 540;
inline constexpr int kScopeHeight = 286;

// Everything but the spectrum, in pixels from the scope's top left corner.
// A magnitude m stands at y = H - m / f.
struct ScopePicture {
    std::vector<double> gridRows;    // light grey, full width: every 2500 magnitude units
    std::vector<double> gridColumns; // light grey, full height: every 100 Hz
    // Grey, full height: the low end of the peak search and the top of the
    // pitch bands, at A4 = 440 about 328 Hz and 2562 Hz; they move with
    // the pitch standard.
    std::array<double, 2> bandLimits{61, 476};
    double squelchY = 0;    // red, full width
    double peakHeightY = 0; // blue, full width
    double markX = 507;     // blue, from the squelch line to the peak-height line
    // The top left corners of Label7 ("Squelch Level", sitting on the red
    // line) and Label4 ("Peak Height", halfway between the lines, never lower
    // than 35 pixels above the bottom).
    double label7Left = 8;
    double label7Top = 0;
    double label4Left = 485;
    double label4Top = 0;
};

// Label heights in pixels: both labels are 465 twips tall. `a4` is the
// pitch standard, in Hz.
ScopePicture scopePicture(int width, int height, Thresholds t, int divisor, int label7Height = 31,
                          int label4Height = 31, double a4 = kDefaultPitchStandard);

// A bar of the spectrum, black, from the bottom up to `top`.
struct ScopeBar {
    int x = 0;
    double top = 0;
};

// The bars of a block: every second magnitude of 1..1024, chosen by a
// toggle kept from block to block. As 1024 is even, that is always indices
// 2, 4, ..., 1024, index i at x = i / 2 + 1.
class ScopeBars {
public:
    // `magnitude` is indexed 1..1024 at least.
    std::vector<ScopeBar> bars(const std::vector<double>& magnitude, int height, int divisor);

private:
    bool m_toggle = false;
};

// Where the blue line marking an ended note's average position stands.
inline double noteMarkerX(double position)
{
    return position / 2;
}

// --- The listening switches ----------------------------------------------------------

// The listening check boxes: the detector's steps for real rooms, and
// whether a played answer shows how far it was from pitch.
enum class ListeningSwitch { AutoNoiseFloor, ToneCheck, JudgeWhilePlaying, FollowFastPlaying, ShowIntonation };

// What the detector runs with, in the practice window and in the dialog.
NoteDetector::Options detectorOptions(const MicrophonePrefs& prefs);

// --- Calibration ------------------------------------------------------------------------

// Calibrate listens to the silent room this many blocks: 2.04 s.
inline constexpr int kCalibrationBlocks = 22;

// The squelch stands this many times above the loudest the room got while
// Calibrate listened. Steady noise strays above a 2 s measurement later on:
// over the next 60 s its largest magnitude reached up to 1.42 times the 2 s
// figure for white noise, 1.62 for pink and 1.87 for brown (sox noise, 100 s
// at several levels, every 2 s window). With the peak height at the floor,
// no block of those noises let a peak through from 1.5 times on; twice
// leaves room. The softest note the benchmarks render peaks at about
// 240000; made ten times quieter still, every one was heard over pink noise
// whose squelch came to 18674.
inline constexpr double kCalibrationMargin = 2.0;

// The thresholds for a room whose noise reached `noiseFloor`: the squelch
// kCalibrationMargin times above it, the peak height at the noise floor
// itself (a note's peak stands that far above the noise beside it), both
// held to what the mouse may set: at least kLeastSquelch and
// kLeastPeakHeight, at most kMostThreshold, the peak height kThresholdGap
// below the squelch.
Thresholds calibratedThresholds(double noiseFloor);

// The loudest magnitude over the peak search's span (searchSpan() of the
// pitch standard: kSearchFirstIndex .. kSearchLastIndex at 440) in the
// blocks it is given, as the practice window's analysis sees them: its
// weighting makes a sound about 2.6 times larger than the scope's, and the
// thresholds serve it.
class NoiseFloorMeter {
public:
    void reset();
    void setPitchStandard(double a4) { m_span = searchSpan(a4); }
    // One block of kBlockSamples samples.
    void add(std::span<const std::int16_t> block);
    int blocks() const { return m_blocks; }
    bool done() const { return m_blocks >= kCalibrationBlocks; }
    double noiseFloor() const { return m_floor; }

private:
    NoteDetector m_analysis; // only its spectrum of each block is read
    SearchSpan m_span;
    int m_blocks = 0;
    double m_floor = 0;
};

// --- Listening ---------------------------------------------------------------------

// The dialog's own analysis: its own weighting table, magnitudes for 1..1024
// only, or up to the end of the peak search's span where a high pitch
// standard moves it further (those above stay 0, also where the peak search
// reads its right-hand neighbours), and the practice window's peak search and note tracking.
// With followFastPlaying the notes are named by the practice window's own
// listener, fed the same blocks, so that the dialog names what practice
// will hear; the spectrum and peakFound still come from the dialog's
// analysis.
class ScopeListener {
public:
    ScopeListener();

    // Idle, as when Test starts.
    void reset();
    // The steps for real rooms, as the practice window runs them.
    void setOptions(NoteDetector::Options options);
    NoteDetector::Options options() const { return m_options; }
    // The pitch standard (A4 in Hz) the notes are listened for at: the
    // magnitudes are computed over its span too, where it reaches above
    // 1024. Starts from idle.
    void setPitchStandard(double a4);

    struct Heard {
        bool peakFound = false;         // this block's search found a peak
        std::optional<double> ended;    // the average position of the last note named in this block
    };
    // One block of kBlockSamples samples.
    Heard analyse(std::span<const std::int16_t> block, Thresholds thresholds);

    // Index 1..2048; entry 0 unused.
    const std::vector<double>& magnitude() const { return m_magnitude; }

private:
    AudioFFT m_fft;
    std::vector<float> m_window;
    std::vector<std::int16_t> m_input;
    std::vector<double> m_magnitude;
    int m_computed = 1024;               // the highest magnitude index computed
    NoteDetector::Options m_options;
    NoteDetector m_detector;             // with followFastPlaying, only whether a block holds a peak
    NoteListener m_notes;                // only with followFastPlaying
    std::vector<ListenedNote> m_named;   // reused from block to block
};

// --- The values the dialog edits -----------------------------------------------------

// The input source the program listens to: its place in the dialog's list
// (-1 the sound server's default, which the list shows first) and its name
// on the server, which is what finds it again.
struct ChosenSource {
    std::int32_t number = -1;
    std::string name;
    friend bool operator==(const ChosenSource&, const ChosenSource&) = default;
};

// The source to open: the default (empty) unless another one was chosen.
std::string sourceToOpen(const ChosenSource& source);

// The thresholds the detector runs with, as the [WAVE] slice holds them.
inline Thresholds detectorThresholds(const MicrophonePrefs& prefs)
{
    return {prefs.squelchValue, prefs.peakHeight};
}

// The [WAVE] slice as the dialog's controls change it, and the slice Cancel
// goes back to. Both thresholds are held to 0..kMostThreshold from the
// start, as the mouse sets them; the view scale is held to the slider's
// 1..19, but Cancel gives back the scale that came.
class MicrophoneSetup {
public:
    explicit MicrophoneSetup(const MicrophonePrefs& handedIn = {});

    // The controls: a slider moved (the view scale is clamped to 1..19, the
    // volume to the slider's range by the caller), a click into the scope,
    // a source chosen.
    void moveScale(int position);
    void moveVolume(std::int32_t position);
    void click(ScopeButton button, int y, int height);
    void choose(ChosenSource source);
    void setSwitch(ListeningSwitch which, bool on);
    // Calibrate's result.
    void calibrate(Thresholds t);

    // Cancel: every value back to what was handed in.
    void cancel();

    const MicrophonePrefs& values() const { return m_values; }
    Thresholds thresholds() const { return detectorThresholds(m_values); }
    int divisor() const { return scaleDivisor(m_values.viewScale); }
    NoteDetector::Options options() const { return detectorOptions(m_values); }
    // The source Test and Calibrate listen to.
    std::string source() const { return sourceToOpen({m_values.waveDeviceNumber, m_values.waveDeviceName}); }

private:
    void setThresholds(Thresholds t);

    MicrophonePrefs m_values;
    MicrophonePrefs m_handedIn;
};

} // namespace fm
