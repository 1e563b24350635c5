#include "audio/NoteDetector.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace fm {

namespace {

constexpr int kMagnitudes = 2048;

// A block's peak this much stronger than anything accepted so far for the
// note outweighs the anchor: the first block often holds only the attack.
constexpr double kReanchorFactor = 4.0;

// A suspended note (see below) that then finds this many quiet blocks in a
// row has ended after all, rather than waiting for the next note to join.
constexpr int kSuspendedQuietBlocks = 3; // 279 ms

// Judging while playing: a note whose peak stays in the band of its average
// this many blocks in a row is reported then (186 ms).
constexpr int kJudgeBlocks = 2;

} // namespace

NoteDetector::NoteDetector() { reset(); }

void NoteDetector::setPitchStandard(double a4)
{
    if (a4 == m_a4)
        return;
    m_a4 = a4;
    m_search.setSpan(searchSpan(a4));
    m_floor.setSpan(searchSpan(a4));
    reset();
}

void NoteDetector::reset()
{
    m_window = practiceWindowTable();
    m_input.assign(kFftSize, 0);
    m_magnitude.assign(kMagnitudes + 1, 0.0);
    m_floor.reset();
    m_ringing.reset();
    m_peakIndex = 0;
    forgetNote();
    m_lastPeak = 0;
    m_blocksInBand = 0;
    m_judged = false;
}

bool NoteDetector::standsOut(const std::vector<double>& magnitude, int index)
{
    return !m_options.toneCheck || m_tone.isTone(magnitude, index);
}

std::optional<double> NoteDetector::analyze(std::span<const std::int16_t> block, Thresholds thresholds)
{
    assert(block.size() >= static_cast<std::size_t>(kBlockSamples));
    prepareInput(block, m_window, m_input);
    m_fft.transform(m_input);
    m_fft.magnitudes(m_magnitude);
    return track(m_magnitude, thresholds);
}

std::optional<double> NoteDetector::track(const std::vector<double>& magnitude, Thresholds thresholds)
{
    assert(magnitude.size() > static_cast<std::size_t>(m_search.span().last + 10));
    const double squelch = thresholds.squelch;
    const auto m = [&magnitude](double i) { return magnitude[static_cast<std::size_t>(i)]; };
    const bool floorOn = m_options.autoNoiseFloor;
    if (floorOn)
        m_floor.hear(magnitude, m_tone);

    const BlockPeak peak = m_search.find(magnitude, squelch, thresholds.peakHeight, floorOn ? &m_floor : nullptr,
                                         m_options.toneCheck ? &m_tone : nullptr, m_peakCount > 0);
    m_peakIndex = peak.index;
    bool found = peak.found();
    bool candidate = peak.candidate;
    if (found)
        m_noteActive = true;
    else if (peak.metCandidate)
        m_noteActive = false;
    // A note whose own peak has sunk back into the room's noise has ended,
    // whatever else the noise holds.
    if (floorOn && m_peakCount > 0) {
        const double average = m_peakSum / m_peakCount;
        // The note's pitch still sounding a little off the average, as
        // after an attack it was anchored on, is still the note.
        const bool inItsBand =
            found && pitchBand(kHzPerIndex * m_peakIndex, m_a4) == pitchBand(kHzPerIndex * average, m_a4);
        if (m_floor.swallows(magnitude, static_cast<int>(std::lround(average)), squelch) && !inItsBand) {
            m_peakIndex = 0;
            m_noteActive = true; // ended, reported below
            found = false;
            candidate = false;
        }
    }
    // A first peak while the last note may still ring is either that note
    // or a new one.
    const bool firstPeak = found && m_peakCount == 0;
    if (m_ringing.ringsOn(peak.noise, firstPeak ? m_peakIndex : 0, firstPeak ? m(m_peakIndex) : 0,
                          m_options.toneCheck)) {
        m_noteActive = false;
        return std::nullopt;
    }
    if (found || candidate || m_peakCount == 0) {
        m_quietWhileSuspended = 0;
    } else if (!m_noteActive && ++m_quietWhileSuspended >= kSuspendedQuietBlocks) {
        m_noteActive = true; // reported below
    }
    if (!found && m_noteActive)
        m_noteEnded = true;

    if (m_noteActive && !m_noteEnded) {
        accept(magnitude);
        if (m_options.judgeWhilePlaying) {
            const double average = m_peakSum / m_peakCount;
            if (pitchBand(kHzPerIndex * m_peakIndex, m_a4) == pitchBand(kHzPerIndex * average, m_a4))
                ++m_blocksInBand;
            else
                m_blocksInBand = 0;
            if (!m_judged && m_blocksInBand >= kJudgeBlocks) {
                m_judged = true;
                return average;
            }
        }
        return std::nullopt;
    }
    m_blocksInBand = 0;
    if (m_noteEnded && m_noteActive)
        return report();
    return std::nullopt;
}

void NoteDetector::accept(const std::vector<double>& magnitude)
{
    const auto peak = static_cast<int>(m_peakIndex);
    m_lastPeak = m_peakIndex;
    const double strength = magnitude[static_cast<std::size_t>(peak)];
    if (m_peakCount == 0) {
        m_peakSum = m_peakIndex;
        m_peakCount = 1;
        m_strongestAccepted = strength;
        return;
    }
    const double average = m_peakSum / m_peakCount;
    if (average - 2 < m_peakIndex && m_peakIndex < average + 2) {
        m_peakSum += m_peakIndex;
        ++m_peakCount;
        m_strongestAccepted = std::max(m_strongestAccepted, strength);
    } else if (strength > kReanchorFactor * m_strongestAccepted && standsOut(magnitude, peak)) {
        m_peakSum = m_peakIndex;
        m_peakCount = 1;
        m_strongestAccepted = strength;
        m_blocksInBand = 0;
    }
}

std::optional<double> NoteDetector::report()
{
    m_peakIndex = m_peakCount > 0 ? m_peakSum / m_peakCount : 0;
    if (m_peakCount > 0)
        m_ringing.noteReported(m_peakIndex, m_strongestAccepted, m_lastPeak);
    else
        m_ringing.reset();
    forgetNote();
    // A note judged while it sounded is not reported again.
    const bool judged = m_judged;
    m_judged = false;
    if (judged) {
        m_peakIndex = 0; // nothing reported, and this block held no peak
        return std::nullopt;
    }
    return m_peakIndex;
}

void NoteDetector::forgetNote()
{
    m_noteActive = false;
    m_noteEnded = false;
    m_peakSum = 0;
    m_peakCount = 0;
    m_strongestAccepted = 0;
    m_quietWhileSuspended = 0;
}

std::optional<double> NoteDetector::finish()
{
    const std::optional<double> sounding =
        m_peakCount > 0 && !m_judged ? std::optional<double>(m_peakSum / m_peakCount) : std::nullopt;
    reset();
    return sounding;
}

} // namespace fm
