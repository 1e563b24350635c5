#include "audio/HopNoiseFloor.h"

#include <algorithm>
#include <cstddef>

namespace fm {

namespace {

constexpr int kFloorHops = 512;     // 3 s
constexpr int kFloorLeastHops = 32; // 186 ms heard before the floor counts

// The room's noise floor: a note stands this far above the quietest
// analysis windows of the last 3 s without a note.
constexpr double kFloorMarginDb = 6;
// A note that sounds holds down to this: a soft note in white noise 10 dB
// below the notes stands only 6 dB above the quietest of the noise.
constexpr double kHoldFloorMarginDb = 2;

} // namespace

HopNoiseFloor::HopNoiseFloor() { m_levels.reserve(kFloorHops); }

void HopNoiseFloor::reset()
{
    m_levels.clear();
    m_next = 0;
    m_floorDb = -200;
}

void HopNoiseFloor::follow(double windowDb)
{
    if (static_cast<int>(m_levels.size()) < kFloorHops) {
        m_levels.push_back(windowDb);
    } else {
        m_levels[static_cast<std::size_t>(m_next)] = windowDb;
        m_next = (m_next + 1) % kFloorHops;
    }
    m_floorDb = *std::min_element(m_levels.begin(), m_levels.end());
}

bool HopNoiseFloor::known() const { return static_cast<int>(m_levels.size()) >= kFloorLeastHops; }

bool HopNoiseFloor::clears(double windowDb, bool sounding) const
{
    return windowDb > m_floorDb + (sounding ? kHoldFloorMarginDb : kFloorMarginDb);
}

} // namespace fm
