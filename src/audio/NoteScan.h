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
    double time = 0;     // start of the block that reported the note, in seconds
    double position = 0; // average peak position
    double frequency = 0;
    std::optional<int> band;
    std::optional<NoteIndex> noteIndex;
};

// The same as the recording comes in: samples in pieces of any size, each
// note reported with the block it ended in.
class NoteScanner {
public:
    explicit NoteScanner(std::string_view recorderKey, NoteDetector::Thresholds thresholds = {});

    // The notes that ended in the blocks these samples completed.
    std::vector<HeardNote> feed(std::span<const std::int16_t> samples);

private:
    void analyze(std::span<const std::int16_t> block, std::vector<HeardNote>& notes);

    NoteDetector m_detector;
    std::string m_key;
    NoteDetector::Thresholds m_thresholds;
    std::vector<std::int16_t> m_partial; // the start of the next block
    std::uint64_t m_blocks = 0;
};

// Consecutive blocks of kBlockSamples at 44100/s; a trailing partial block
// is never heard.
std::vector<HeardNote> scanNotes(std::span<const std::int16_t> samples, std::string_view recorderKey,
                                 NoteDetector::Thresholds thresholds = {});

} // namespace fm
