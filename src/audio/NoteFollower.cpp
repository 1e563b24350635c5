#include "audio/NoteFollower.h"

namespace fm {

NoteFollower::NoteFollower() { reset(); }

void NoteFollower::reset()
{
    m_analysis.reset();
    m_attack.reset();
    m_floor.reset();
    m_candidate.reset();
    m_tail.reset();
    // The note's own pitch, dip and end start afresh with the next note.
    m_hop = {};
    m_hops = 0;
    m_sounding = false;
    m_reported = false;
    m_pitchReported = false;
}

void NoteFollower::setPitchStandard(double a4)
{
    m_analysis.setPitchStandard(a4);
    reset();
}

void NoteFollower::hear(std::span<const std::int16_t> samples, NoteDetector::Thresholds thresholds,
                        const Report& report)
{
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (!m_analysis.take(samples[i]))
            continue;
        analyseHop(thresholds);
        ++m_hops;
        step(i + 1, report);
    }
}

void NoteFollower::analyseHop(NoteDetector::Thresholds thresholds)
{
    const bool floorOn = m_options.autoNoiseFloor;
    m_hop = m_analysis.measure(thresholds.squelch, m_options.toneCheck, floorOn ? &m_floor : nullptr, m_sounding);
    m_attack.hear(m_hop);
    m_squelchDb = HopAnalysis::squelchDb(thresholds.squelch);
    // The floor follows the windows heard while no note sounds or rings:
    // a note's own release would raise it to the level of its tail.
    // A window not yet filled since the start holds silence, not the room.
    if (floorOn && !m_sounding && !m_tail.ringing() && !m_hop.tone && m_analysis.windowHeard())
        m_floor.follow(m_hop.windowDb);
}

void NoteFollower::startNote(double cents, std::size_t at, const Report& report)
{
    m_sounding = true;
    m_reported = false;
    m_pitchReported = false;
    m_pitch.start(cents);
    m_fine.start(hzOf(cents), m_hops);
    m_stop.start(m_hop.levelDb);
    m_tongue.start();
    m_candidate.clear();
    if (m_options.judgeWhilePlaying) {
        m_reported = true;
        m_reportedPosition = hzOf(cents) / kHzPerIndex;
        report({m_reportedPosition, at});
    }
}

void NoteFollower::endNote(std::size_t at, const Report& report)
{
    if (!m_sounding)
        return;
    const double cents = m_pitch.cents();
    if (!m_reported) {
        report({hzOf(cents) / kHzPerIndex, at, m_fine.steadyHz(true)});
    } else if (m_pitchOnlyReports && !m_pitchReported) {
        if (const auto hz = m_fine.steadyHz(true))
            report({m_reportedPosition, at, hz, true});
    }
    m_pitchReported = false;
    m_sounding = false;
    m_reported = false;
    m_tail.noteEnded(cents, m_stop.peakDb());
    m_candidate.clear();
}

void NoteFollower::step(std::size_t at, const Report& report)
{
    const Hop& hop = m_hop;
    m_tail.hear(hop.rise, hop.levelDb);
    const double cents = hop.tone ? centsOf(hop.frequency) : 0;
    const int sinceOnset = m_attack.sinceOnset();

    if (!m_sounding) {
        if (!m_candidate.pastAttack(hop.silent)) {
            m_candidate.agree(hop, cents, PitchSettling::kStartHops);
            return;
        }
        if (m_floor.known() && m_floor.db() > m_squelchDb)
            m_tail.meetNoise(hop.windowDb, m_floor.db());
        if (!m_candidate.agree(hop, cents, PitchSettling::kStartHops))
            return;
        const double next = m_candidate.settledCents();
        if (!m_tail.holdsBack(next, hop.levelDb, sinceOnset))
            startNote(next, at, report);
        return;
    }

    // A note sounds. The sound fell away: what follows at first is the
    // room's tail. A period lost while the sound goes on is a change
    // between notes.
    if (const NoteStop::End end = m_stop.hear(hop); end != NoteStop::End::None) {
        endNote(at, report);
        if (end == NoteStop::End::BetweenNotes)
            m_tail.stop();
        return;
    }
    if (m_tongue.hear(hop.levelDb, sinceOnset)) {
        endNote(at, report);
        m_tail.stop(); // this attack is the next note's
        m_candidate.agree(hop, cents, PitchSettling::kStartHops);
        return;
    }
    if (!hop.held)
        return;
    const double heldCents = centsOf(hop.frequency);
    if (m_pitch.same(heldCents)) {
        m_candidate.clear();
        m_pitch.keep(heldCents);
        // Only while a report can still use it: with judgeWhilePlaying the
        // note's pitchOnly report, when asked for and not made yet.
        if (!m_options.judgeWhilePlaying || (m_pitchOnlyReports && !m_pitchReported))
            m_fine.keep(m_analysis.window(), m_hops);
        // Judged as it started: its steady pitch once it has held long
        // enough, or never when it wavers over all the hops kept.
        if (m_reported && m_pitchOnlyReports && !m_pitchReported && m_fine.enough()) {
            if (const auto hz = m_fine.steadyHz(true)) {
                m_pitchReported = true;
                report({m_reportedPosition, at, hz, true});
            } else if (m_fine.full()) {
                m_pitchReported = true; // unsteady all along: no figure
            }
        }
        return;
    }
    if (!hop.tone)
        return;
    // Another period: a new note once it holds.
    if (m_candidate.agree(hop, cents, m_pitch.hopsToChange(cents, m_candidate.hops(), m_candidate.firstCents()))) {
        const double next = m_candidate.settledCents();
        endNote(at, report);
        startNote(next, at, report);
    }
}

std::optional<FollowedNote> NoteFollower::finish()
{
    std::optional<FollowedNote> sounding;
    // The sound stops at the end, not the note: its last hops are steady.
    if (m_sounding && !m_reported)
        sounding = FollowedNote{hzOf(m_pitch.cents()) / kHzPerIndex, 0, m_fine.steadyHz(false)};
    else if (m_sounding && m_pitchOnlyReports && !m_pitchReported)
        if (const auto hz = m_fine.steadyHz(false))
            sounding = FollowedNote{m_reportedPosition, 0, hz, true};
    reset();
    return sounding;
}

} // namespace fm
