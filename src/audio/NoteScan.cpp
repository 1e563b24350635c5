/*
 * Turns a NoteListener's reports into HeardNotes: time in seconds, frequency, pitch band, note
 * index for the recorder key, and cents off the nearest note when a steady pitch is known. feed()
 * may be called repeatedly over a stream; finish() adds the note still sounding. PitchOnly reports
 * are switched on, so one note can come twice.
 */
#include "audio/NoteScan.h"

#include "audio/WavFile.h"

namespace fm {

NoteScanner::NoteScanner(std::string_view recorderKey, NoteDetector::Thresholds thresholds,
                         NoteDetector::Options options)
    : m_listener(options), m_key(recorderKey), m_thresholds(thresholds)
{
    m_listener.setPitchOnlyReports(true);
}

std::vector<HeardNote> NoteScanner::feed(std::span<const std::int16_t> samples)
{
    // Reused each call, holding only this call's reports.
    m_reported.clear();
    m_listener.hear(samples, m_thresholds, m_reported);
    std::vector<HeardNote> notes;
    notes.reserve(m_reported.size());
    for (const ListenedNote& n : m_reported)
        notes.push_back(heard(n));
    return notes;
}

std::vector<HeardNote> NoteScanner::finish()
{
    std::vector<HeardNote> notes;
    if (const auto sounding = m_listener.finish())
        notes.push_back(heard(*sounding));
    return notes;
}

HeardNote NoteScanner::heard(const ListenedNote& n) const
{
    HeardNote note;
    // Seconds at which the note was reported, not when it began.
    note.time = static_cast<double>(n.heardSamples) / kWavSampleRate;
    note.position = n.position;
    note.frequency = kHzPerIndex * n.position;
    note.band = pitchBand(note.frequency, m_a4);
    // A frequency outside every band has no note index.
    note.noteIndex = note.band ? noteIndexOfBand(*note.band, m_key) : std::nullopt;
    if (n.steadyHz)
        note.cents = centsOffNearest(*n.steadyHz, pitchStandard());
    note.pitchOnly = n.pitchOnly;
    return note;
}

std::vector<HeardNote> scanNotes(std::span<const std::int16_t> samples, std::string_view recorderKey,
                                 NoteDetector::Thresholds thresholds, NoteDetector::Options options)
{
    // One pass over a whole recording: feed everything, then finish.
    NoteScanner scanner(recorderKey, thresholds, options);
    auto notes = scanner.feed(samples);
    const auto last = scanner.finish();
    notes.insert(notes.end(), last.begin(), last.end());
    return notes;
}

} // namespace fm
