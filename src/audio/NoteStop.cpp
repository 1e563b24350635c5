#include "audio/NoteStop.h"

#include <algorithm>

#include "audio/TongueDip.h"

namespace fm {

namespace {

// The note stops: kQuietHops hops below the gate or kStopDb below its
// peak (a tongue stop of 12 ms ends it), or its level decays kDecayDb below
// its peak while it still sounds (a reverberant room's tail), or no clear
// period for kNoToneHops hops.
constexpr int kQuietHops = 2;
constexpr double kStopDb = 30;
constexpr double kDecayDb = 20;
constexpr int kNoToneHops = 6; // 35 ms

} // namespace

void NoteStop::start(double levelDb)
{
    m_peakDb = levelDb;
    m_quietHops = m_noToneHops = 0;
}

NoteStop::End NoteStop::hear(const FollowerHop& hop)
{
    m_peakDb = std::max(m_peakDb, hop.levelDb);
    const bool quiet = hop.silent || hop.levelDb < m_peakDb - kStopDb;
    m_quietHops = quiet ? m_quietHops + 1 : 0;
    m_noToneHops = hop.held ? 0 : m_noToneHops + 1;
    if (m_quietHops >= kQuietHops || hop.levelDb < m_peakDb - kDecayDb)
        return End::FellAway;
    if (m_noToneHops >= kNoToneHops)
        return hop.levelDb > m_peakDb - TongueDip::kDipDb ? End::BetweenNotes : End::PeriodLost;
    return End::None;
}

} // namespace fm
