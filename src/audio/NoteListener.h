#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "audio/NoteDetector.h"
#include "audio/NoteFollower.h"

// The notes in a stream of sound that comes in pieces of any size. Without
// followFastPlaying the block detector hears it in consecutive blocks of
// kBlockSamples; with it, the note follower looks at it every hop.
namespace fm {

struct ListenedNote {
    double position = 0;            // average peak position: kHzPerIndex x position Hz
    std::uint64_t heardSamples = 0; // samples heard when the note was reported
    // The pitch of the note's steady part, past its attack, when it held
    // long and steadily enough to tell; none rather than a wrong figure.
    std::optional<double> steadyHz;
    // Only the steady pitch of the note reported last, which was judged
    // while it sounded, before its pitch had settled.
    bool pitchOnly = false;
};

class NoteListener {
public:
    explicit NoteListener(NoteDetector::Options options = {});

    // Takes effect at once; a change of detector starts it from idle.
    void setOptions(NoteDetector::Options options);
    NoteDetector::Options options() const { return m_options; }

    // With judgeWhilePlaying and followFastPlaying, a note judged as it
    // starts is reported again, pitchOnly, once its steady pitch is known
    // (NoteFollower::hear). Off unless asked for: a listener that judges
    // every report as a note played must not see these.
    void setPitchOnlyReports(bool on) { m_follower.setPitchOnlyReports(on); }
    // The pitch standard (A4 in Hz, 440 unless told) the recorder is built
    // for: both detectors listen over its notes' range. A change starts
    // from idle. The positions reported are the pitches heard; naming them
    // against the standard is the caller's (PitchBands.h).
    void setPitchStandard(double a4);
    double pitchStandard() const { return m_blocks.pitchStandard(); }

    // Idle, as when listening starts: a note heard in part and a partial
    // block are forgotten. The count of samples heard goes on.
    void reset();

    // Any number of samples; appends the notes reported within them, in
    // order. Called from one thread; never blocks.
    void hear(std::span<const std::int16_t> samples, NoteDetector::Thresholds thresholds,
              std::vector<ListenedNote>& notes);

    // The sound stops here: a note still sounding that has not been
    // reported yet. Back to idle.
    std::optional<ListenedNote> finish();

    // Samples analysed so far: a partial block waiting for the rest is not.
    std::uint64_t heardSamples() const { return m_heard; }

private:
    bool fast() const { return m_options.followFastPlaying; }

    NoteDetector::Options m_options;
    NoteDetector m_blocks;
    NoteFollower m_follower;
    std::vector<std::int16_t> m_partial; // the start of the next block
    std::uint64_t m_heard = 0;
};

} // namespace fm
