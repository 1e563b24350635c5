#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "audio/AttackMeter.h"
#include "audio/FinePitch.h"
#include "audio/HopAnalysis.h"
#include "audio/HopNoiseFloor.h"
#include "audio/NoteDetector.h"
#include "audio/NotePitch.h"
#include "audio/NoteStop.h"
#include "audio/PitchSettling.h"
#include "audio/RingingTail.h"
#include "audio/TongueDip.h"

// Follows the notes of a stream of sound every hop (5.8 ms), fast enough for
// connected playing:
// - a note starts when kStartHops hops in a row find the same period;
// - a different period held steadily ends it and starts the next note;
// - so does a new attack after a dip (a tongued repeat), a stop, or its
//   decay well below its own peak (a reverberant room's tail);
// - an attack's first cycles, vibrato and a brief overtone flip do not.
// Each step is a unit of its own: the hop's measure (HopAnalysis), its
// attack (AttackMeter), the room's noise (HopNoiseFloor), the settling of
// a new pitch (PitchSettling), the note's pitch and its changes
// (NotePitch), a tongued repeat (TongueDip), the note's end (NoteStop),
// its tail in the room (RingingTail) and the fine pitch of its steady part
// (FinePitch); this class joins them.
namespace fm {

// A note the follower reports.
struct FollowedNote {
    double position = 0; // kHzPerIndex x position Hz
    std::size_t at = 0;  // the count of this call's samples heard when it was reported
    std::optional<double> steadyHz; // see ListenedNote
    bool pitchOnly = false;
};

class NoteFollower {
public:
    static constexpr int kHop = HopAnalysis::kHop;       // samples between analyses (5.8 ms)
    static constexpr int kWindow = HopAnalysis::kWindow; // samples each analysis looks at (23.2 ms)

    NoteFollower();

    void setOptions(NoteDetector::Options options) { m_options = options; }
    // Whether a note judged as it starts is reported again, pitchOnly (see hear()).
    void setPitchOnlyReports(bool on) { m_pitchOnlyReports = on; }
    void reset();

    // The pitch standard (A4 in Hz, 440 unless told): a tone must lie
    // among its notes. A change starts from idle.
    void setPitchStandard(double a4);

    using Report = std::function<void(const FollowedNote&)>;

    // Any number of samples. Without judgeWhilePlaying a note is reported
    // when it ends, with the median pitch of its steady part and its fine
    // steady pitch. With it, a note is reported as it starts; then, when
    // asked for (setPitchOnlyReports), once its steady part has given a
    // figure (FinePitch::kFigureHops) or when it ends with one, the same
    // note again, pitchOnly, with that figure. A note that never gives one
    // is not reported again.
    void hear(std::span<const std::int16_t> samples, NoteDetector::Thresholds thresholds, const Report& report);

    // The sound stops: the note still sounding when not reported yet, or
    // its pitchOnly report when due.
    std::optional<FollowedNote> finish();

    // What the last hop measured, for tests and tools.
    using Hop = FollowerHop;
    const Hop& lastHop() const { return m_hop; }
    bool sounding() const { return m_sounding; }

private:
    void analyseHop(NoteDetector::Thresholds thresholds);
    void step(std::size_t at, const Report& report);
    void startNote(double cents, std::size_t at, const Report& report);
    void endNote(std::size_t at, const Report& report);

    NoteDetector::Options m_options;
    HopAnalysis m_analysis;
    AttackMeter m_attack;
    HopNoiseFloor m_floor;
    PitchSettling m_candidate; // the next note, or a change of note
    NotePitch m_pitch;
    TongueDip m_tongue;
    NoteStop m_stop;
    RingingTail m_tail; // the note last ended, while it may ring on in the room
    FinePitch m_fine;
    Hop m_hop;
    std::uint64_t m_hops = 0; // hops analysed since the last reset
    double m_squelchDb = -200;
    bool m_sounding = false;
    bool m_reported = false;
    bool m_pitchOnlyReports = false;
    bool m_pitchReported = false; // the pitchOnly report of a note judged while it sounded
    double m_reportedPosition = 0; // of the note judged while it sounded
};

} // namespace fm
