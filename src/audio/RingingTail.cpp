#include "audio/RingingTail.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "audio/AttackMeter.h"
#include "audio/NotePitch.h"

namespace fm {

namespace {

// After a note ends, its pitch may go on ringing in the room for seconds
// (2.3 s in sox's reverberation at 50 %): a note at that pitch then needs
// an attack of its own.
constexpr int kRingHops = 516;
// A room's tail swells and fades by several dB as it dies away (up to 7 dB
// in 30 ms in sox's reverberation), and may seem to hold a period of its
// own; a note played into it rises further from it. The same note played
// again also comes back near its level: the tail stays far below that.
constexpr double kRingAttackDb = 10;
constexpr double kRingReturnDb = 15; // or this far over the quietest since the end, however slowly
// A tail lasts, but far below its note (25 to 35 dB at 0.6 s in sox's
// reverberation): a note related to the one ringing is within this of it.
constexpr double kRelatedDb = 20;
constexpr double kUnrelatedDb = 12;
constexpr double kRestrikeDb = 10;
// A tail has sunk into the room's noise once a window is this close to the
// quietest: a synthesizer's release over noise 20 dB below it lingers 4 to
// 6 dB above for a while, still a tone.
constexpr double kSunkMarginDb = 3;

} // namespace

bool isRelated(double aCents, double bCents)
{
    const double d = std::abs(aCents - bCents);
    if (d <= 150)
        return true;
    for (const double multiple : {1200.0, 1902.0, 2400.0})
        if (std::abs(d - multiple) < 50)
            return true;
    return false;
}

void RingingTail::reset()
{
    m_ringLeft = 0;
    m_sunk = false;
    m_sinceEnd = 1000;
}

void RingingTail::noteEnded(double cents, double peakDb)
{
    m_ringCents = cents;
    m_ringLeft = kRingHops;
    m_ringPeakDb = peakDb;
    m_sunk = false;
    m_sinceEnd = 0;
}

void RingingTail::hear(double rise, double levelDb)
{
    if (m_ringLeft > 0)
        --m_ringLeft;
    m_sinceEnd = std::min(m_sinceEnd + 1, 1000);
    // The steepest rise and the quietest hop since the note ended, over
    // the last kAttackMemoryHops hops.
    std::rotate(m_recent.begin(), m_recent.begin() + 1, m_recent.end());
    m_recent.back() = {rise, levelDb};
    m_riseSinceEnd = -200;
    m_leastSinceEndDb = levelDb;
    for (int k = 0; k < std::min(m_sinceEnd, kAttackMemoryHops); ++k) {
        const auto& r = m_recent[static_cast<std::size_t>(kAttackMemoryHops - 1 - k)];
        m_riseSinceEnd = std::max(m_riseSinceEnd, r.first);
        m_leastSinceEndDb = std::min(m_leastSinceEndDb, r.second);
    }
}

void RingingTail::meetNoise(double windowDb, double floorDb)
{
    // A tail that has sunk into the noise of a room loud enough to have a
    // floor above the squelch rings no more.
    if (m_ringLeft > 0 && windowDb <= floorDb + kSunkMarginDb)
        m_sunk = true;
}

bool RingingTail::holdsBack(double cents, double levelDb, int sinceOnset) const
{
    if (m_ringLeft == 0)
        return false;
    // Sunk into the noise, a tail can still swell out of it at its pitch: a
    // note there needs an attack of its own, nothing more.
    if (m_sunk)
        return isRelated(cents, m_ringCents) && levelDb - m_leastSinceEndDb < AttackMeter::kAttackDb;
    // The last note still ringing in the room, or a period its tail seems
    // to hold (a whole multiple of its own), is no new note without an
    // attack; the same note played again comes back near its level.
    const bool attacked = m_riseSinceEnd >= kRingAttackDb || levelDb - m_leastSinceEndDb >= kRingReturnDb;
    // Any other note in the tail is as loud as the note before, or attacked.
    if (!attacked && levelDb < m_ringPeakDb - kUnrelatedDb)
        return true;
    if (isRelated(cents, m_ringCents)) {
        if (levelDb < m_ringPeakDb - kRelatedDb || !attacked)
            return true;
        if (std::abs(cents - m_ringCents) <= NotePitch::kSameNoteCents &&
            (sinceOnset > m_sinceEnd || levelDb < m_ringPeakDb - kRestrikeDb))
            return true;
    }
    return false;
}

} // namespace fm
