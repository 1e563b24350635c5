#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "audio/AudioFFT.h"
#include "audio/BlockNoiseFloor.h"
#include "audio/BlockPeakSearch.h"
#include "audio/BlockRinging.h"
#include "audio/PitchBands.h"
#include "audio/ToneCheck.h"

// Finds the note played into the microphone: the lowest clear peak of each
// block's spectrum, followed across blocks while the note sounds, reported
// with its average position when a block shows no candidate any more. A
// weaker return of that pitch in the blocks right after is its ringing.
// The steps for real rooms are units of their own: the noise floor
// (BlockNoiseFloor), the tone check (ToneCheck), the overtone rule
// (OvertoneRule), the ringing (BlockRinging) and the peak search over them
// (BlockPeakSearch); this class follows the note across blocks.
namespace fm {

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

    // The pitch standard (A4 in Hz, 440 unless told) the recorder is
    // built for: the peak search and the room's noise cover its notes.
    // A change starts from idle.
    void setPitchStandard(double a4);
    double pitchStandard() const { return m_a4; }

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
    double noiseLevel(int index) const { return m_floor.level(index); }
    // How far the magnitude at `index` stands out from its neighbourhood
    // outside the peak: magnitude over the median around it.
    double toneRatio(const std::vector<double>& magnitude, int index) { return m_tone.ratio(magnitude, index); }

    static constexpr int kFloorBands = BlockNoiseFloor::kBands;
    static constexpr int kFloorBlocks = BlockNoiseFloor::kBlocks;

private:
    bool standsOut(const std::vector<double>& magnitude, int index);
    // The block's peak joins the note sounding, starts it, or takes it over.
    void accept(const std::vector<double>& magnitude);
    // The note has ended: its average, unless it was judged while it sounded.
    std::optional<double> report();
    // Forgets the note being followed: its peaks, and whether it sounds.
    void forgetNote();

    Options m_options;
    double m_a4 = kDefaultPitchStandard;
    AudioFFT m_fft;
    std::vector<float> m_window;
    std::vector<std::int16_t> m_input;
    std::vector<double> m_magnitude;
    BlockNoiseFloor m_floor;
    ToneCheck m_tone;
    BlockPeakSearch m_search;
    BlockRinging m_ringing;
    double m_peakIndex = 0;
    bool m_noteActive = false;
    bool m_noteEnded = false;
    double m_peakSum = 0;
    int m_peakCount = 0;
    double m_strongestAccepted = 0; // largest magnitude accepted for the current note
    int m_quietWhileSuspended = 0; // quiet blocks in a row since the note was suspended
    double m_lastPeak = 0;     // the current note's peak in the last block it was found
    // Judging while playing: accepted blocks in a row in the band of the
    // note's average, and whether the note has been reported already.
    int m_blocksInBand = 0;
    bool m_judged = false;
};

} // namespace fm
