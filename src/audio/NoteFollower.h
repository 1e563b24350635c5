#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "audio/NoteDetector.h"

// Follows the notes of a stream of sound every hop, fast enough for connected
// playing: a change of pitch held steadily is a new note, so is a tongued
// repeat, and a note is named from its first few tens of milliseconds.
namespace fm {

class NoteFollower {
public:
    NoteFollower();

    void setOptions(NoteDetector::Options options) { m_options = options; }
    void reset();

    // Called with the note's position (kHzPerIndex x position Hz) and the
    // count of this call's samples heard when it was reported.
    using Report = std::function<void(double position, std::size_t at)>;

    // Any number of samples.
    void hear(std::span<const std::int16_t> samples, NoteDetector::Thresholds thresholds, const Report& report);

    // The sound stops: the note still sounding, when not reported yet.
    std::optional<double> finish();

private:
    NoteDetector::Options m_options;
    // Until the follower proper lands: the block detector.
    NoteDetector m_blocks;
    std::vector<std::int16_t> m_partial;
};

} // namespace fm
