#include "audio/NoteScan.h"

#include "audio/WavFile.h"

namespace fm {

std::vector<HeardNote> scanNotes(std::span<const std::int16_t> samples, std::string_view recorderKey,
                                 NoteDetector::Thresholds thresholds)
{
    NoteDetector detector;
    std::vector<HeardNote> notes;
    const std::size_t blocks = samples.size() / kBlockSamples;
    for (std::size_t b = 0; b < blocks; ++b) {
        const auto position = detector.analyze(samples.subspan(b * kBlockSamples, kBlockSamples), thresholds);
        if (!position)
            continue;
        HeardNote note;
        note.time = static_cast<double>(b * kBlockSamples) / kWavSampleRate;
        note.position = *position;
        note.frequency = kHzPerIndex * *position;
        note.band = pitchBand(note.frequency);
        note.noteIndex = note.band ? noteIndexOfBand(*note.band, recorderKey) : std::nullopt;
        notes.push_back(note);
    }
    return notes;
}

} // namespace fm
