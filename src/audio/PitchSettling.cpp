#include "audio/PitchSettling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "audio/AttackMeter.h"

namespace fm {

namespace {

constexpr double kAgreeCents = 35; // hops agree when this close to the first of them

// An attack's pitch often scoops up to the note from below (by half a
// semitone in one soundfont's recorder, over 50 ms). A period found
// near the middle between two notes, or still moving, is decided only once
// it settles there or has held kLongestWaitHops hops.
constexpr double kCentreCents = 30;  // off the nearest semitone
constexpr double kSettledCents = 12; // moved over the last kSettleHops hops
constexpr int kSettleHops = 2;
constexpr int kLongestWaitHops = 12; // 70 ms

// The period repeats better an octave below it: a fundamental growing in.
// A held tone repeats there within a hundredth, a little worse, not better.
constexpr double kOctaveBelowGain = 0.01;

} // namespace

void PitchSettling::reset()
{
    clear();
    m_soundHops = 0;
}

void PitchSettling::clear()
{
    m_hops = 0;
    m_firstCents = 0;
    m_cents.fill(0);
}

bool PitchSettling::pastAttack(bool silent)
{
    m_soundHops = silent ? 0 : std::min(m_soundHops + 1, 1000);
    return m_soundHops >= kLeastAttackHops;
}

bool PitchSettling::agree(const FollowerHop& hop, double cents, int need)
{
    if (!hop.tone) {
        clear();
        return false;
    }
    if (m_hops == 0 || std::abs(cents - m_firstCents) > kAgreeCents) {
        clear();
        m_firstCents = cents;
    }
    m_cents[static_cast<std::size_t>(m_hops % 16)] = cents;
    ++m_hops;
    if (m_hops < need)
        return false;
    if (m_hops >= kLongestWaitHops)
        return true;
    // Still swelling: the attack, whose first cycles may sound an
    // overtone, and whose fundamental may still be growing in below.
    if (hop.swell >= AttackMeter::kSwellDb || hop.octaveBelow > kOctaveBelowGain)
        return false;
    const double settledFrom = m_cents[static_cast<std::size_t>((m_hops - kSettleHops) % 16)];
    const double offCentre = std::abs(cents - 100 * std::round(cents / 100));
    return offCentre <= kCentreCents && std::abs(cents - settledFrom) <= kSettledCents;
}

double PitchSettling::settledCents() const
{
    std::array<double, kSettleHops> last{};
    for (int k = 0; k < kSettleHops; ++k)
        last[static_cast<std::size_t>(k)] = m_cents[static_cast<std::size_t>((m_hops - 1 - k + 16) % 16)];
    std::sort(last.begin(), last.end());
    return last[kSettleHops / 2];
}

} // namespace fm
