#include "audio/NoteScan.h"

#include <algorithm>

#include "audio/WavFile.h"

namespace fm {

namespace {
constexpr auto kBlock = static_cast<std::size_t>(kBlockSamples);
}

NoteScanner::NoteScanner(std::string_view recorderKey, NoteDetector::Thresholds thresholds)
    : m_key(recorderKey), m_thresholds(thresholds)
{
    m_partial.reserve(kBlock);
}

std::vector<HeardNote> NoteScanner::feed(std::span<const std::int16_t> samples)
{
    std::vector<HeardNote> notes;
    if (!m_partial.empty()) {
        const std::size_t take = std::min(samples.size(), kBlock - m_partial.size());
        m_partial.insert(m_partial.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(take));
        samples = samples.subspan(take);
        if (m_partial.size() < kBlock)
            return notes;
        analyze(m_partial, notes);
        m_partial.clear();
    }
    // Whole blocks straight from the caller's samples, without a copy.
    while (samples.size() >= kBlock) {
        analyze(samples.first(kBlock), notes);
        samples = samples.subspan(kBlock);
    }
    m_partial.assign(samples.begin(), samples.end());
    return notes;
}

void NoteScanner::analyze(std::span<const std::int16_t> block, std::vector<HeardNote>& notes)
{
    const std::uint64_t b = m_blocks++;
    const auto position = m_detector.analyze(block, m_thresholds);
    if (!position)
        return;
    HeardNote note;
    note.time = static_cast<double>(b * kBlock) / kWavSampleRate;
    note.position = *position;
    note.frequency = kHzPerIndex * *position;
    note.band = pitchBand(note.frequency);
    note.noteIndex = note.band ? noteIndexOfBand(*note.band, m_key) : std::nullopt;
    notes.push_back(note);
}

std::vector<HeardNote> scanNotes(std::span<const std::int16_t> samples, std::string_view recorderKey,
                                 NoteDetector::Thresholds thresholds)
{
    NoteScanner scanner(recorderKey, thresholds);
    return scanner.feed(samples);
}

} // namespace fm
