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

// Noise floor. Each block's median magnitude per band is the room's level
// there; the least median of the last 3 s leaves out passing sounds. Over
// 60 s of steady white and of pink noise, a block's largest magnitude
// reached at most 10.9 and 11.3 times that least median (99th percentile
// 9.9 and 10.0), so a peak must rise above 14 times it.
constexpr std::array<int, NoteDetector::kFloorBands + 1> kFloorBandEdges{
    kSearchFirstIndex, 175, 249, 355, 506, 720, kSearchLastIndex + 1};
constexpr double kFloorFactor = 14.0;

// Tone check: a tone's peak stands far above the median of the magnitudes
// around it, 11 to 64 indices either side (its main lobe reaches about 10).
// Measured on the synthesizer's recorder notes (both soundfonts, both keys,
// loud, soft and with vibrato, 330 notes), the best block of every note
// stood out 27.5 times or more (median 49 to 54); in 1440 blocks of
// white, pink and high-passed noise bursts at 0.3, 1 and 3 times a note's
// RMS, no local maximum stood out more than 8.6 times.
constexpr int kToneReach = 64;
constexpr int kToneLobe = 10;
constexpr double kToneRatio = 16.0;
// Peaks that fail the check are passed over, however many: a note's own
// breath, roughened by the room's noise, holds many below its pitch. But a
// note's lowest peak is its fundamental, and in the attack it may not stand
// out yet while an overtone already does: a tone above a peak that failed
// the check starts no note when it is weaker than that peak, or lies within
// a quarter tone of a whole multiple of it and is less than ten times as
// strong. In the recordings of bench/detect-rooms.sh, such fundamentals
// were 0.16 to 0.52 of their overtone, the peaks of noise and ringing below
// a note's first tone at most 0.04 of it.
constexpr double kOvertoneTolerance = 0.03;
constexpr double kFundamentalShare = 0.1;

// Judging while playing: a note whose peak stays in the band of its average
// this many blocks in a row is reported then (186 ms).
constexpr int kJudgeBlocks = 2;

bool isOvertone(int index, int fundamental)
{
    const double ratio = static_cast<double>(index) / fundamental;
    const double multiple = std::round(ratio);
    return multiple >= 2 && std::abs(ratio / multiple - 1) < kOvertoneTolerance;
}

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
    m_lastPeak = 0;
    m_ringLastPeak = 0;
    m_blocksInBand = 0;
    m_judged = false;
    m_floorBlocks = 0;
    m_floorNext = 0;
    m_level.assign(kLastIndex + 1, 0.0);
    m_scratch.assign(kLastIndex - kFirstIndex + 1, 0.0);
    m_passedOver.clear();
    m_passedOver.reserve(kLastIndex - kFirstIndex + 1);
}

double NoteDetector::noiseLevel(int index) const
{
    return index >= 0 && index <= kLastIndex ? m_level[static_cast<std::size_t>(index)] : 0.0;
}

void NoteDetector::followNoiseFloor(const std::vector<double>& magnitude)
{
    auto& medians = m_bandMedians[static_cast<std::size_t>(m_floorNext)];
    for (std::size_t b = 0; b < kFloorBands; ++b) {
        const auto first = static_cast<std::size_t>(kFloorBandEdges[b]);
        const auto last = static_cast<std::size_t>(kFloorBandEdges[b + 1]);
        const auto begin = m_scratch.begin();
        const auto end = std::copy(magnitude.begin() + static_cast<std::ptrdiff_t>(first),
                                   magnitude.begin() + static_cast<std::ptrdiff_t>(last), begin);
        const auto middle = begin + (end - begin) / 2;
        std::nth_element(begin, middle, end);
        medians[b] = *middle;
    }
    m_floorNext = (m_floorNext + 1) % kFloorBlocks;
    m_floorBlocks = std::min(m_floorBlocks + 1, kFloorBlocks);
    for (std::size_t b = 0; b < kFloorBands; ++b) {
        double least = medians[b];
        for (int k = 0; k < m_floorBlocks; ++k)
            least = std::min(least, m_bandMedians[static_cast<std::size_t>(k)][b]);
        std::fill(m_level.begin() + kFloorBandEdges[b], m_level.begin() + kFloorBandEdges[b + 1], kFloorFactor * least);
    }
}

double NoteDetector::toneRatio(const std::vector<double>& magnitude, int index)
{
    const int size = static_cast<int>(magnitude.size());
    std::size_t n = 0;
    for (int d = kToneLobe + 1; d <= kToneReach; ++d) {
        if (index - d >= 1)
            m_scratch[n++] = magnitude[static_cast<std::size_t>(index - d)];
        if (index + d < size)
            m_scratch[n++] = magnitude[static_cast<std::size_t>(index + d)];
    }
    const auto middle = m_scratch.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(m_scratch.begin(), middle, m_scratch.begin() + static_cast<std::ptrdiff_t>(n));
    const double here = magnitude[static_cast<std::size_t>(index)];
    return *middle > 0 ? here / *middle : (here > 0 ? kToneRatio * 1000 : 0.0);
}

bool NoteDetector::standsOut(const std::vector<double>& magnitude, int index)
{
    return !m_options.toneCheck || toneRatio(magnitude, index) >= kToneRatio;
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
    const bool floorOn = m_options.autoNoiseFloor;
    // A block holding a tone tells nothing of the room: the skirts of a loud
    // note's peak raise the median of every band. The floor follows the
    // other blocks, those whose strongest magnitude is no tone's peak, the
    // block at hand included.
    if (floorOn) {
        const auto strongest = std::max_element(magnitude.begin() + kFirstIndex, magnitude.begin() + kLastIndex + 1);
        if (toneRatio(magnitude, static_cast<int>(strongest - magnitude.begin())) < kToneRatio)
            followNoiseFloor(magnitude);
    }

    m_peakIndex = 0;
    bool found = false;
    bool candidate = false;
    m_passedOver.clear(); // the peaks that failed the tone check
    for (int i = kFirstIndex; i <= kLastIndex; ++i) {
        const double here = m(i);
        if (!(here > squelch && here > m(i + 10) + height && here > m(i - 10) + height))
            continue;
        // The room's noise reaches this far: no candidate.
        if (floorOn && here <= m_level[static_cast<std::size_t>(i)])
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
            // A peak that would start a note must be a tone, not the largest
            // of a burst of noise; a tone above the burst still may.
            if (m_options.toneCheck && !standsOut(magnitude, i)) {
                // No tone starts a note here. It may be noise below the
                // pitch, the note still above it: the note's breath, which
                // the room's noise roughens into peaks above the floor.
                m_passedOver.push_back(i);
                continue;
            }
            // Or it is the fundamental of a note still forming: no note yet.
            if (m_peakCount == 0 && std::any_of(m_passedOver.begin(), m_passedOver.end(), [&](int below) {
                    return m(below) > here ||
                           (m(below) >= kFundamentalShare * here && isOvertone(i, below));
                }))
                break;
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
    // Peaks that are no tone make the block noise: its other candidates do
    // not hold a note suspended either.
    const bool noise = !found && !m_passedOver.empty();
    if (noise)
        candidate = false;
    // A note whose own peak has sunk back into the room's noise has ended,
    // whatever else the noise holds. Only a room whose noise reaches the
    // squelch has a floor that matters.
    if (floorOn && m_peakCount > 0) {
        const auto at = static_cast<int>(std::lround(m_peakSum / m_peakCount));
        const double level = m_level[static_cast<std::size_t>(std::clamp(at, kFirstIndex, kLastIndex))];
        double own = 0;
        for (int d = -2; d <= 2; ++d)
            own = std::max(own, m(at + d));
        // The note's pitch still sounding a little off the average, as
        // after an attack it was anchored on, is still the note.
        const bool inItsBand =
            found && pitchBand(kHzPerIndex * m_peakIndex) == pitchBand(kHzPerIndex * (m_peakSum / m_peakCount));
        if (level > squelch && own <= level && !inItsBand) {
            m_peakIndex = 0;
            m_noteActive = true; // ended, reported below
            found = false;
            candidate = false;
        }
    }
    // A burst of noise over a ringing note hides the ringing rather than
    // ending it: the ringing is looked for as long again after it.
    if (m_ringingLeft > 0 && !noise) {
        --m_ringingLeft;
        if (found && m_peakCount == 0) {
            const double strength = m(static_cast<int>(m_peakIndex));
            const auto near = [this](double position) {
                return position / kRingingRatio < m_peakIndex && m_peakIndex < position * kRingingRatio;
            };
            // Where the note was last heard counts too when bursts can end a
            // note: an average anchored on the attack may lie further off.
            if ((near(m_ringPosition) || (m_options.toneCheck && near(m_ringLastPeak))) &&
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
        const auto peak = static_cast<int>(m_peakIndex);
        m_lastPeak = m_peakIndex;
        const double strength = m(peak);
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
            } else if (strength > kReanchorFactor * m_strongestAccepted && standsOut(magnitude, peak)) {
                m_peakSum = m_peakIndex;
                m_peakCount = 1;
                m_strongestAccepted = strength;
                m_blocksInBand = 0;
            }
        }
        if (m_options.judgeWhilePlaying) {
            const double average = m_peakSum / m_peakCount;
            if (pitchBand(kHzPerIndex * m_peakIndex) == pitchBand(kHzPerIndex * average))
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
    if (m_noteEnded && m_noteActive) {
        m_peakIndex = m_peakCount > 0 ? m_peakSum / m_peakCount : 0;
        m_ringingLeft = m_peakCount > 0 ? kRingingBlocks : 0;
        m_ringPosition = m_peakIndex;
        m_ringStrength = m_strongestAccepted;
        m_ringLastPeak = m_lastPeak;
        m_quietWhileSuspended = 0;
        m_noteActive = false;
        m_noteEnded = false;
        m_peakSum = 0;
        m_peakCount = 0;
        m_strongestAccepted = 0;
        // A note judged while it sounded is not reported again.
        const bool judged = m_judged;
        m_judged = false;
        if (judged) {
            m_peakIndex = 0; // nothing reported, and this block held no peak
            return std::nullopt;
        }
        return m_peakIndex;
    }
    return std::nullopt;
}

std::optional<double> NoteDetector::finish()
{
    const std::optional<double> sounding =
        m_peakCount > 0 && !m_judged ? std::optional<double>(m_peakSum / m_peakCount) : std::nullopt;
    reset();
    return sounding;
}

} // namespace fm
