#include "audio/TongueDip.h"

#include <algorithm>

#include "audio/AttackMeter.h"

namespace fm {

void TongueDip::start()
{
    m_levels.clear();
    m_dipped = false;
}

bool TongueDip::hear(double levelDb, int sinceOnset)
{
    m_levels.push(levelDb);
    // The usual level is the median of the note's recent hops, not its
    // loudest: a swelling vibrato is no dip.
    const double usual = m_levels.median();
    if (levelDb <= usual - kDipDb) {
        m_dipLeastDb = m_dipped ? std::min(m_dipLeastDb, levelDb) : levelDb;
        m_dipped = true;
    }
    return m_dipped && sinceOnset <= AttackMeter::kSwellHops && levelDb - m_dipLeastDb >= AttackMeter::kAttackDb &&
           levelDb >= usual - kRetongueDb;
}

} // namespace fm
