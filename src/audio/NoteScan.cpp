#include "audio/NoteScan.h"

#include <algorithm>

#include "audio/WavFile.h"

namespace fm {

namespace {
constexpr auto kBlock = static_cast<std::size_t>(kBlockSamples);
}

NoteScanner::NoteScanner(std::string_view recorderKey, NoteDetector::Thresholds thresholds,
                         NoteDetector::Options options)
    : m_key(recorderKey), m_thresholds(thresholds)
{
    m_detector.setOptions(options);
    m_partial.reserve(kBlock);
}

std::vector<HeardNote> NoteScanner::feed(std::span<const std::int16_t> samples)
{
    std::vector<HeardNote> notes;
    m_samples += samples.size();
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
    if (const auto position = m_detector.analyze(block, m_thresholds))
        notes.push_back(heard(static_cast<double>(b * kBlock) / kWavSampleRate, *position));
}

std::vector<HeardNote> NoteScanner::finish()
{
    std::vector<HeardNote> notes;
    if (const auto position = m_detector.finish())
        notes.push_back(heard(static_cast<double>(m_samples) / kWavSampleRate, *position));
    return notes;
}

HeardNote NoteScanner::heard(double time, double position) const
{
    HeardNote note;
    note.time = time;
    note.position = position;
    note.frequency = kHzPerIndex * position;
    note.band = pitchBand(note.frequency);
    note.noteIndex = note.band ? noteIndexOfBand(*note.band, m_key) : std::nullopt;
    return note;
}

std::vector<HeardNote> scanNotes(std::span<const std::int16_t> samples, std::string_view recorderKey,
                                 NoteDetector::Thresholds thresholds, NoteDetector::Options options)
{
    NoteScanner scanner(recorderKey, thresholds, options);
    auto notes = scanner.feed(samples);
    const auto last = scanner.finish();
    notes.insert(notes.end(), last.begin(), last.end());
    return notes;
}

} // namespace fm
