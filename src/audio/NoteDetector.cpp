#include "audio/NoteDetector.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace fm {

namespace {

constexpr int kBandCount = 35;

// Halfway between neighbouring equal-tempered semitones (A4 = 440 Hz), as
// rounded for the detector; entry b is the lower bound of band b and entry
// b + 1 its upper bound.
constexpr std::array<double, kBandCount + 1> kBandEdges{
    338.85,   359.61,  380.995,  403.65,   427.65,  453.08,   480.02,   508.565, 538.81,
    570.85,   604.79,  640.755,  678.86,   719.225, 761.99,   807.3,    855.305, 906.165,
    960.05,   1017.135, 1077.615, 1141.695, 1209.585, 1281.51, 1357.71, 1438.445, 1523.98,
    1614.6,   1710.61, 1812.33,  1920.095, 2034.265, 2155.24, 2283.39, 2419.15,  2559.0};

// The search spans both recorders' ranges with some margin (331 .. 2756 Hz).
constexpr int kFirstIndex = kSearchFirstIndex;
constexpr int kLastIndex = kSearchLastIndex;
constexpr int kMagnitudes = 2048;

// A block's peak this much stronger than anything accepted so far for the
// note outweighs the anchor: the first block often holds only the attack.
constexpr double kReanchorFactor = 4.0;

// A note can ring on after the block that ended it (a synthesizer's
// release, the room), its peak drifting a little as it fades: its pitch
// back within a quarter tone, at less than a quarter of the note's
// strongest, in the few blocks after the report, is no new note. A note
// played again is about as loud as before.
constexpr double kRingingShare = 0.25;
constexpr double kRingingRatio = 1.03;
constexpr int kRingingBlocks = 4; // 372 ms

// A suspended note (see below) that then finds this many quiet blocks in a
// row has ended after all, rather than waiting for the next note to join.
constexpr int kSuspendedQuietBlocks = 3; // 279 ms

} // namespace

std::optional<int> pitchBand(double frequency)
{
    for (int band = 0; band < kBandCount; ++band) {
        if (frequency > kBandEdges[static_cast<std::size_t>(band)] &&
            frequency < kBandEdges[static_cast<std::size_t>(band) + 1])
            return band;
    }
    return std::nullopt;
}

BandBounds pitchBandBounds(int band)
{
    assert(band >= 0 && band < kBandCount);
    return {kBandEdges[static_cast<std::size_t>(band)], kBandEdges[static_cast<std::size_t>(band) + 1]};
}

std::optional<NoteIndex> noteIndexOfBand(int band, std::string_view recorderKey)
{
    // Any key but "C" is the alto, as everywhere else.
    const int index = isKeyC(recorderKey) ? band - 6 : band + 1;
    if (band < 0 || band >= kBandCount || index < 1 || index > kNoteCount)
        return std::nullopt;
    return static_cast<NoteIndex>(index);
}

std::optional<NoteIndex> noteIndexAt(double position, std::string_view recorderKey)
{
    const auto band = pitchBand(kHzPerIndex * position);
    if (!band)
        return std::nullopt;
    return noteIndexOfBand(*band, recorderKey);
}

NoteDetector::NoteDetector() { reset(); }

void NoteDetector::reset()
{
    m_window = practiceWindowTable();
    m_input.assign(kFftSize, 0);
    m_magnitude.assign(kMagnitudes + 1, 0.0);
    m_peakIndex = 0;
    m_noteActive = false;
    m_noteEnded = false;
    m_peakSum = 0;
    m_peakCount = 0;
    m_strongestAccepted = 0;
    m_quietWhileSuspended = 0;
    m_ringingLeft = 0;
    m_ringPosition = 0;
    m_ringStrength = 0;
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
    assert(magnitude.size() > static_cast<std::size_t>(kLastIndex + 10));
    const double squelch = thresholds.squelch;
    const double height = thresholds.peakHeight;
    const auto m = [&magnitude](int i) { return magnitude[static_cast<std::size_t>(i)]; };

    m_peakIndex = 0;
    bool found = false;
    bool candidate = false;
    for (int i = kFirstIndex; i <= kLastIndex; ++i) {
        const double here = m(i);
        if (!(here > squelch && here > m(i + 10) + height && here > m(i - 10) + height))
            continue;
        // Neighbours 2..10 away must be strictly lower; the immediate ones may tie.
        bool isPeak = true;
        for (int j = i - 10; j <= i - 2 && isPeak; ++j)
            isPeak = here > m(j);
        if (isPeak && here < m(i - 1))
            isPeak = false;
        for (int j = i + 2; j <= i + 10 && isPeak; ++j)
            isPeak = here > m(j);
        if (isPeak && here < m(i + 1))
            isPeak = false;
        if (isPeak) {
            m_peakIndex = i;
            m_noteActive = true;
            found = true;
            break;
        }
        // A candidate that is no peak suspends the note rather than ending it.
        m_peakIndex = 0;
        m_noteActive = false;
        candidate = true;
    }
    if (m_ringingLeft > 0) {
        --m_ringingLeft;
        if (found && m_peakCount == 0) {
            const double strength = m(static_cast<int>(m_peakIndex));
            if (m_ringPosition / kRingingRatio < m_peakIndex && m_peakIndex < m_ringPosition * kRingingRatio &&
                strength < kRingingShare * m_ringStrength) {
                m_noteActive = false;
                return std::nullopt;
            }
            m_ringingLeft = 0; // a new note
        }
    }
    if (found || candidate || m_peakCount == 0) {
        m_quietWhileSuspended = 0;
    } else if (!m_noteActive && ++m_quietWhileSuspended >= kSuspendedQuietBlocks) {
        m_noteActive = true; // reported below
    }
    if (!found && m_noteActive)
        m_noteEnded = true;

    if (m_noteActive && !m_noteEnded) {
        const double strength = m(static_cast<int>(m_peakIndex));
        if (m_peakCount == 0) {
            m_peakSum = m_peakIndex;
            m_peakCount = 1;
            m_strongestAccepted = strength;
        } else {
            const double average = m_peakSum / m_peakCount;
            if (average - 2 < m_peakIndex && m_peakIndex < average + 2) {
                m_peakSum += m_peakIndex;
                ++m_peakCount;
                m_strongestAccepted = std::max(m_strongestAccepted, strength);
            } else if (strength > kReanchorFactor * m_strongestAccepted) {
                m_peakSum = m_peakIndex;
                m_peakCount = 1;
                m_strongestAccepted = strength;
            }
        }
        return std::nullopt;
    }
    if (m_noteEnded && m_noteActive) {
        m_peakIndex = m_peakCount > 0 ? m_peakSum / m_peakCount : 0;
        m_ringingLeft = m_peakCount > 0 ? kRingingBlocks : 0;
        m_ringPosition = m_peakIndex;
        m_ringStrength = m_strongestAccepted;
        m_quietWhileSuspended = 0;
        m_noteActive = false;
        m_noteEnded = false;
        m_peakSum = 0;
        m_peakCount = 0;
        m_strongestAccepted = 0;
        return m_peakIndex;
    }
    return std::nullopt;
}

std::optional<double> NoteDetector::finish()
{
    const std::optional<double> sounding =
        m_peakCount > 0 ? std::optional<double>(m_peakSum / m_peakCount) : std::nullopt;
    reset();
    return sounding;
}

} // namespace fm
