#pragma once

#include <cstdint>
#include <optional>
#include <span>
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

// Consecutive blocks of kBlockSamples at 44100/s; a trailing partial block
// is never heard.
std::vector<HeardNote> scanNotes(std::span<const std::int16_t> samples, std::string_view recorderKey,
                                 NoteDetector::Thresholds thresholds = {});

} // namespace fm
