#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "audio/AudioFFT.h"
#include "common/NoteCatalogue.h"

// Finds the note played into the microphone: the lowest clear peak of each
// block's spectrum, followed across blocks while the note sounds, reported
// with its average position when a block shows no candidate any more. A
// weaker return of that pitch in the blocks right after is its ringing.
namespace fm {

// Hz per magnitude index (bin i of the 8192-point transform).
inline constexpr double kHzPerIndex = 2.6916;

// The peak search's span of magnitude indices (331 .. 2756 Hz).
inline constexpr int kSearchFirstIndex = 123;
inline constexpr int kSearchLastIndex = 1024;

// The band whose open interval holds the frequency: 0 (F4) .. 34 (D#7/Eb7).
std::optional<int> pitchBand(double frequency);
struct BandBounds {
    double above;
    double below;
};
BandBounds pitchBandBounds(int band);
// NoteIndex of a band on the soprano ("C": band - 6) or alto (any other key
// text: band + 1) recorder, within 1..28; nothing for a band outside the
// recorder's range.
std::optional<NoteIndex> noteIndexOfBand(int band, std::string_view recorderKey);
// The NoteIndex heard at an average position, or nothing.
std::optional<NoteIndex> noteIndexAt(double position, std::string_view recorderKey);

class NoteDetector {
public:
    struct Thresholds {
        std::int32_t squelch = 5000;    // least magnitude of a peak
        std::int32_t peakHeight = 2500; // rise above the magnitudes 10 indices away
    };

    // Steps added for real rooms, each of which can be switched off; all
    // off is the plain detector, block for block.
    struct Options {
        bool autoNoiseFloor = false;    // a note also ends when its peak falls back to the room's noise
        bool toneCheck = false;         // only a peak that stands out as a tone starts a note
        bool judgeWhilePlaying = false; // a note held in one band is reported once, while it sounds
        // Notes are followed every few milliseconds rather than block by
        // block (NoteListener picks the follower): a change of pitch or a
        // tongued repeat is a new note, and a note is named from its first
        // tens of milliseconds. The block detector itself ignores it.
        bool followFastPlaying = false;
        static constexpr Options all() { return {true, true, true, true}; }
        bool operator==(const Options&) const = default;
    };

    NoteDetector();

    void setOptions(Options options) { m_options = options; }
    Options options() const { return m_options; }

    // Back to idle, as when listening starts; builds the tables.
    void reset();

    // Analyses one block of kBlockSamples samples. Returns the average
    // position of a note that ended with this block.
    std::optional<double> analyze(std::span<const std::int16_t> block, Thresholds thresholds);

    // The peak search and tracking on magnitudes already computed (index
    // 1..2048, entry 0 unused), for tests and for the Microphone Setup dialog.
    std::optional<double> track(const std::vector<double>& magnitude, Thresholds thresholds);

    // The sound stops here (the end of a recording): the average position of
    // a note still sounding that has not been reported yet. Back to idle.
    std::optional<double> finish();

    const std::vector<double>& magnitude() const { return m_magnitude; }
    double peakIndex() const { return m_peakIndex; }
    bool noteActive() const { return m_noteActive; }
    bool noteEnded() const { return m_noteEnded; }
    double peakSum() const { return m_peakSum; }
    int peakCount() const { return m_peakCount; }
    // What the room's noise reaches at a magnitude index (the level a peak
    // must rise above), with autoNoiseFloor; 0 otherwise.
    double noiseLevel(int index) const;
    // How far the magnitude at `index` stands out from its neighbourhood
    // outside the peak: magnitude over the median around it.
    double toneRatio(const std::vector<double>& magnitude, int index);

    // The noise floor is followed in these bands of the search span, each
    // about 0.4 octave wide, so that pink noise is met at its own level.
    static constexpr int kFloorBands = 6;
    static constexpr int kFloorBlocks = 32; // the floor is the least of this many blocks (3 s)

private:
    void followNoiseFloor(const std::vector<double>& magnitude);
    bool standsOut(const std::vector<double>& magnitude, int index);

    Options m_options;
    AudioFFT m_fft;
    std::vector<float> m_window;
    std::vector<std::int16_t> m_input;
    std::vector<double> m_magnitude;
    double m_peakIndex = 0;
    bool m_noteActive = false;
    bool m_noteEnded = false;
    double m_peakSum = 0;
    int m_peakCount = 0;
    double m_strongestAccepted = 0; // largest magnitude accepted for the current note
    int m_quietWhileSuspended = 0; // quiet blocks in a row since the note was suspended
    // The note last reported, while its pitch may still ring on.
    int m_ringingLeft = 0; // blocks
    double m_ringPosition = 0;
    double m_ringStrength = 0;
    double m_lastPeak = 0;     // the current note's peak in the last block it was found
    double m_ringLastPeak = 0; // the same of the note last reported
    // Judging while playing: accepted blocks in a row in the band of the
    // note's average, and whether the note has been reported already.
    int m_blocksInBand = 0;
    bool m_judged = false;
    // Noise floor: each block's median per band, the last kFloorBlocks of
    // them, and the level a peak must rise above per magnitude index.
    std::array<std::array<double, kFloorBands>, kFloorBlocks> m_bandMedians{};
    int m_floorBlocks = 0; // blocks seen, up to kFloorBlocks
    int m_floorNext = 0;   // where the next block's medians go
    std::vector<double> m_level; // index 0..kSearchLastIndex
    std::vector<double> m_scratch;
    std::vector<int> m_passedOver; // the block's peaks that were no tone
};

} // namespace fm
