#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/NoteListener.h"
#include "audio/PitchStandard.h"

// A whole recording through the detector, block after block, as the
// practice window would hear it.
namespace fm {

struct HeardNote {
    double time = 0;     // when the note was reported: the end of the sound analysed by then, in seconds
    double position = 0; // average peak position
    double frequency = 0;
    std::optional<int> band;
    std::optional<NoteIndex> noteIndex;
    // Cents from the named note at the pitch standard (-50..+50), from the
    // note's steady part; none for a note too short or unsteady.
    std::optional<double> cents;
    bool pitchOnly = false; // see ListenedNote
};

// The same as the recording comes in: samples in pieces of any size, each
// note reported when the detector names it.
class NoteScanner {
public:
    explicit NoteScanner(std::string_view recorderKey, NoteDetector::Thresholds thresholds = {},
                         NoteDetector::Options options = {});

    // Notes are named against A4 at this many Hz (440 unless told), and
    // listened for over that standard's range. Set before the first samples.
    void setPitchStandard(double a4)
    {
        m_a4 = a4;
        m_listener.setPitchStandard(a4);
    }
    double pitchStandard() const { return m_a4; }

    // The notes reported while these samples were heard.
    std::vector<HeardNote> feed(std::span<const std::int16_t> samples);

    // The recording ends here: a note still sounding, at the time of the
    // end. A partial block left over is not heard by the block detector.
    std::vector<HeardNote> finish();

private:
    HeardNote heard(const ListenedNote& note) const;

    NoteListener m_listener;
    std::string m_key;
    double m_a4 = kDefaultPitchStandard;
    NoteDetector::Thresholds m_thresholds;
    std::vector<ListenedNote> m_reported; // reused from call to call
};

// The whole recording at 44100/s, then the note still sounding at the end.
std::vector<HeardNote> scanNotes(std::span<const std::int16_t> samples, std::string_view recorderKey,
                                 NoteDetector::Thresholds thresholds = {}, NoteDetector::Options options = {});

} // namespace fm
