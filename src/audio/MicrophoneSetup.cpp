/*
 * Holds the Microphone Setup dialog's rules as plain functions and values. Mouse rows become the
 * squelch and peak-height thresholds, which are held to 0..kMostThreshold with the peak height
 * kept below the squelch. The zoom scale becomes a divisor that both scopePicture and ScopeBars
 * use to map magnitudes to pixels. ScopeListener runs the practice window's detector, or its note
 * listener, over each test block, and NoiseFloorMeter gathers the room's loudest magnitude for
 * calibratedThresholds. MicrophoneSetup edits a copy of the prefs that cancel can restore.
 */
#include "audio/MicrophoneSetup.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace fm {

std::string writtenHeardNoteName(double position, const AccidentalPreferences& preferences,
                                 std::string_view recorderKey, double a4)
{
    std::string name = heardNoteName(position, preferences, a4);
    if (!isKeyC(recorderKey))
        return name;
    // The octaves are single digits 4..7, each name's own.
    for (char& c : name)
        if (c >= '1' && c <= '9')
            --c;
    return name;
}

int clampViewScale(int viewScale)
{
    return std::clamp(viewScale, kLeastViewScale, kMostViewScale);
}

int scaleDivisor(int viewScale)
{
    // Scale 1 gives 190 and scale 19 gives 10, and a scale of 0 is clamped to 1, which gives 190.
    return 200 - 10 * clampViewScale(viewScale);
}

namespace {

std::int32_t heldThreshold(long long value)
{
    // A click high in a coarse view would give up to f x H, about 54000, so the value is held to
    // 0..32767.
    return static_cast<std::int32_t>(std::clamp<long long>(value, 0, kMostThreshold));
}

} // namespace

Thresholds scopeClick(Thresholds t, ScopeButton button, int y, int height, int divisor)
{
    // For example, with y = 186, height 286 and divisor 100, above is 100 and the value is 10000.
    const long long above = height - std::clamp(y, 0, height);
    const long long value = static_cast<long long>(divisor) * above;
    switch (button) {
    case ScopeButton::Left:
        t.squelch = heldThreshold(value);
        // A squelch below 500 also resets the peak height to 250. For example, with y = 280,
        // height 286 and divisor 10, the value is 60, which gives a squelch of 500 and a peak
        // height of 250.
        if (t.squelch < kLeastSquelch) {
            t.squelch = kLeastSquelch;
            t.peakHeight = kLeastPeakHeight;
        }
        // This keeps the peak height at least kThresholdGap below the squelch whichever button was
        // pressed.
        if (t.peakHeight > t.squelch - kThresholdGap)
            t.peakHeight = t.squelch - kThresholdGap;
        break;
    case ScopeButton::Right:
        t.peakHeight = std::max(heldThreshold(value), kLeastPeakHeight);
        if (t.peakHeight > t.squelch - kThresholdGap)
            t.peakHeight = t.squelch - kThresholdGap;
        break;
    case ScopeButton::Other: break;
    }
    return t;
}

ScopePicture scopePicture(int width, int height, Thresholds t, int divisor, int label7Height, int label4Height,
                          double a4)
{
    assert(divisor > 0);
    const double f = divisor;
    const double h = height;
    ScopePicture p;
    // Rows stand at y = h - 2500k/f while 2500k does not exceed f x h. With f = 100 and h = 286
    // the limit is 11.44, which gives 11 rows.
    for (int k = 1; k <= f * h / 2500; ++k)
        p.gridRows.push_back(h - 2500.0 * k / f);
    // 37.15 magnitude indices are 100 Hz, and a pixel holds two of them.
    for (int k = 1; k <= 2 * width / 37.15; ++k)
        p.gridColumns.push_back(37.15 * k / 2);
    // A pixel holds two magnitude indices.
    p.bandLimits = {static_cast<double>(searchSpan(a4).first / 2),
                    std::ceil(pitchBandBounds(kTopBand, a4).below / kHzPerIndex / 2)};
    p.squelchY = h - t.squelch / f;
    p.peakHeightY = h - t.peakHeight / f;
    // The label's bottom sits on the red line: with squelchY = 186 and a height of 31, the top is
    // 156.
    p.label7Top = p.squelchY - label7Height + 1;
    const double middle = h - ((static_cast<double>(t.peakHeight) + t.squelch) / 2) / f;
    // With h = 286, f = 100, a squelch of 10000 and a peak height of 5000, middle is 211 and the
    // top is 196.5, which is below the cap of 251.
    p.label4Top = std::min(middle - label4Height / 2.0 + 1, h - 35);
    return p;
}

std::vector<ScopeBar> ScopeBars::bars(const std::vector<double>& magnitude, int height, int divisor)
{
    assert(magnitude.size() > 1024);
    std::vector<ScopeBar> out;
    out.reserve(512);
    for (int i = 1; i <= 1024; ++i) {
        // The toggle starts false, so the even indices are drawn. An even count of 1024 steps
        // leaves it false again for the next block.
        if (m_toggle) {
            // At i = 2 the vector is empty, which gives x = 2. At i = 4 it holds one bar, which
            // gives x = 3, that is i / 2 + 1.
            const int x = i - static_cast<int>(out.size());
            out.push_back({x, height - magnitude[static_cast<std::size_t>(i)] / divisor});
            m_toggle = false;
        } else {
            m_toggle = true;
        }
    }
    return out;
}

namespace {

// m_magnitude gets kMagnitudes + 1 entries so that index 2048 is valid, and m_computed never goes
// below 1024.
constexpr int kMagnitudes = 2048;
constexpr int kDrawnMagnitudes = 1024;

} // namespace

NoteDetector::Options detectorOptions(const MicrophonePrefs& prefs)
{
    NoteDetector::Options o;
    // The dialog-only switch showIntonation is not copied.
    o.autoNoiseFloor = prefs.autoNoiseFloor;
    o.toneCheck = prefs.toneCheck;
    o.judgeWhilePlaying = prefs.judgeWhilePlaying;
    o.followFastPlaying = prefs.followFastPlaying;
    return o;
}

Thresholds calibratedThresholds(double noiseFloor)
{
    // A non-finite floor yields the highest thresholds and a negative one counts as 0.
    const double floor = std::isfinite(noiseFloor) ? std::max(noiseFloor, 0.0) : double{kMostThreshold};
    auto held = [](double v, std::int32_t least, std::int32_t most) {
        return static_cast<std::int32_t>(std::clamp(std::ceil(v), static_cast<double>(least), static_cast<double>(most)));
    };
    Thresholds t;
    // For a floor of 3000.4, squelch = ceil(6000.8) = 6001 and the peak height is 3001. A floor of
    // 0 gives 500 and 250. A floor of 20000 gives 32767 and 20000. The squelch is at least 500, so
    // the peak's upper bound of squelch - 250 is never below its lower bound of 250.
    t.squelch = held(kCalibrationMargin * floor, kLeastSquelch, kMostThreshold);
    t.peakHeight = held(floor, kLeastPeakHeight, t.squelch - kThresholdGap);
    return t;
}

void NoiseFloorMeter::reset()
{
    m_blocks = 0;
    m_floor = 0;
}

void NoiseFloorMeter::add(std::span<const std::int16_t> block)
{
    // The practice window's own analysis, thresholds aside.
    m_analysis.analyze(block, {});
    const std::vector<double>& magnitude = m_analysis.magnitude();
    // The floor is the largest magnitude over every block since reset, with the span's last index
    // included. It starts at 0, so it is never negative.
    m_floor = std::max(m_floor, *std::max_element(magnitude.begin() + m_span.first,
                                                  magnitude.begin() + m_span.last + 1));
    ++m_blocks;
}

ScopeListener::ScopeListener()
{
    m_window = dialogWindowTable();
    m_input.assign(kFftSize, 0);
    m_magnitude.assign(kMagnitudes + 1, 0.0);
}

void ScopeListener::setOptions(NoteDetector::Options options)
{
    m_options = options;
    // While the follower names the notes, the block detector only says
    // whether a block holds a peak; a report of its own would read as none.
    NoteDetector::Options blocks = options;
    // With the follower on, the block detector reports no note of its own, so it only supplies
    // peakFound.
    if (options.followFastPlaying)
        blocks.judgeWhilePlaying = false;
    m_detector.setOptions(blocks);
    m_notes.setOptions(options);
}

void ScopeListener::setPitchStandard(double a4)
{
    m_detector.setPitchStandard(a4);
    m_notes.setPitchStandard(a4);
    // The analysis computes magnitudes up to the span's end where a high standard moves that end
    // above 1024. reset then zeros every entry, so entries above a narrower span read 0 rather
    // than values left from the earlier span.
    m_computed = std::max(kDrawnMagnitudes, searchSpan(a4).last);
    reset();
}

void ScopeListener::reset()
{
    m_detector.reset();
    m_notes.reset();
    std::fill(m_magnitude.begin(), m_magnitude.end(), 0.0);
}

ScopeListener::Heard ScopeListener::analyse(std::span<const std::int16_t> block, Thresholds thresholds)
{
    prepareInput(block, m_window, m_input);
    m_fft.transform(m_input);
    m_fft.magnitudes(std::span<double>(m_magnitude).first(static_cast<std::size_t>(m_computed) + 1));
    Heard heard;
    const std::optional<double> tracked = m_detector.track(m_magnitude, thresholds);
    // A peak counts as found only in a block where no tracked note ended.
    heard.peakFound = m_detector.peakIndex() != 0 && !tracked;
    if (!m_options.followFastPlaying) {
        heard.ended = tracked;
        return heard;
    }
    // The listener appends to m_named, so it is cleared to hold only this block's notes.
    m_named.clear();
    m_notes.hear(block, thresholds, m_named);
    if (!m_named.empty())
        heard.ended = m_named.back().position;
    return heard;
}

std::string sourceToOpen(const ChosenSource& source)
{
    // -1 opens the sound server's default, whatever name was stored.
    return source.number == -1 ? std::string() : source.name;
}

MicrophoneSetup::MicrophoneSetup(const MicrophonePrefs& handedIn) : m_values(handedIn)
{
    // The thresholds are clamped before m_handedIn is copied, so Cancel restores the clamped
    // thresholds but the scale exactly as it came.
    setThresholds(detectorThresholds(handedIn));
    m_handedIn = m_values;
    // The slider shows only 1..19; Cancel gives back what came.
    m_values.viewScale = static_cast<std::int16_t>(clampViewScale(handedIn.viewScale));
}

void MicrophoneSetup::setThresholds(Thresholds t)
{
    m_values.squelchValue = heldThreshold(t.squelch);
    m_values.peakHeight = heldThreshold(t.peakHeight);
}

void MicrophoneSetup::moveScale(int position)
{
    m_values.viewScale = static_cast<std::int16_t>(clampViewScale(position));
}

void MicrophoneSetup::moveVolume(std::int32_t position)
{
    m_values.micVolume = position;
}

void MicrophoneSetup::click(ScopeButton button, int y, int height)
{
    setThresholds(scopeClick(thresholds(), button, y, height, divisor()));
}

void MicrophoneSetup::choose(ChosenSource source)
{
    m_values.waveDeviceNumber = source.number;
    m_values.waveDeviceName = std::move(source.name);
}

void MicrophoneSetup::setSwitch(ListeningSwitch which, bool on)
{
    MicrophonePrefs& p = m_values;
    // Any other value, including ShowIntonation, selects showIntonation.
    bool& setting = which == ListeningSwitch::AutoNoiseFloor      ? p.autoNoiseFloor
                    : which == ListeningSwitch::ToneCheck         ? p.toneCheck
                    : which == ListeningSwitch::JudgeWhilePlaying ? p.judgeWhilePlaying
                    : which == ListeningSwitch::FollowFastPlaying ? p.followFastPlaying
                                                                  : p.showIntonation;
    setting = on;
}

void MicrophoneSetup::calibrate(Thresholds t)
{
    // These values are only held to 0..kMostThreshold. Any gap between them comes from
    // calibratedThresholds.
    setThresholds(t);
}

void MicrophoneSetup::cancel()
{
    m_values = m_handedIn;
}

} // namespace fm
