#include "audio/BlockRinging.h"

namespace fm {

namespace {

// Its pitch back within a quarter tone, at less than a quarter of the
// note's strongest, in the few blocks after the report, is the note ringing
// on. A note played again is about as loud as before.
constexpr double kRingingShare = 0.25;
constexpr double kRingingRatio = 1.03;
constexpr int kRingingBlocks = 4; // 372 ms

} // namespace

void BlockRinging::noteReported(double position, double strongest, double lastPeak)
{
    m_left = kRingingBlocks;
    m_position = position;
    m_strength = strongest;
    m_lastPeak = lastPeak;
}

bool BlockRinging::ringsOn(bool noise, double peak, double strength, bool byLastPeak)
{
    // A burst of noise over a ringing note hides the ringing: it is looked
    // for as long again after it.
    if (m_left == 0 || noise)
        return false;
    --m_left;
    if (peak == 0)
        return false;
    const auto near = [peak](double position) { return position / kRingingRatio < peak && peak < position * kRingingRatio; };
    // Where the note was last heard counts too when bursts can end a note:
    // an average anchored on the attack may lie further off.
    if ((near(m_position) || (byLastPeak && near(m_lastPeak))) && strength < kRingingShare * m_strength)
        return true;
    m_left = 0; // a new note
    return false;
}

} // namespace fm
