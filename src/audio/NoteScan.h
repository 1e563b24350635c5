#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/NoteDetector.h"

// A whole recording through the detector, block after block, as the
// practice window would hear it.
namespace fm {

struct HeardNote {
    double time = 0;     // start of the block that reported the note, or the end of the recording, in seconds
    double position = 0; // average peak position
    double frequency = 0;
    std::optional<int> band;
    std::optional<NoteIndex> noteIndex;
};

// The same as the recording comes in: samples in pieces of any size, each
// note reported with the block it ended in.
class NoteScanner {
public:
    explicit NoteScanner(std::string_view recorderKey, NoteDetector::Thresholds thresholds = {},
                         NoteDetector::Options options = {});

    // The notes that ended (or were judged) in the blocks these samples completed.
    std::vector<HeardNote> feed(std::span<const std::int16_t> samples);

    // The recording ends here: a note still sounding, at the time of the
    // end. A partial block left over is not heard.
    std::vector<HeardNote> finish();

private:
    void analyze(std::span<const std::int16_t> block, std::vector<HeardNote>& notes);
    HeardNote heard(double time, double position) const;

    NoteDetector m_detector;
    std::string m_key;
    NoteDetector::Thresholds m_thresholds;
    std::vector<std::int16_t> m_partial; // the start of the next block
    std::uint64_t m_blocks = 0;
    std::uint64_t m_samples = 0; // all fed so far
};

// Consecutive blocks of kBlockSamples at 44100/s, then the note still
// sounding at the end; a trailing partial block is never heard.
std::vector<HeardNote> scanNotes(std::span<const std::int16_t> samples, std::string_view recorderKey,
                                 NoteDetector::Thresholds thresholds = {}, NoteDetector::Options options = {});

} // namespace fm
