/*
 * Gives a note's pitch as the median of its steady cents and decides how many agreeing hops
 * another pitch needs to become a new note, with overtone flips needing more.
 */
#include "audio/NotePitch.h"

namespace fm {

bool isFlip(double fromCents, double toCents)
{
    const double d = std::abs(toCents - fromCents);
    // 1200 cents is an octave and 1902 a twelfth; a distance of 1890 counts, 1850 does not.
    return std::abs(d - 1200) < 50 || std::abs(d - 1902) < 50;
}

void NotePitch::start(double cents)
{
    m_startCents = cents;
    m_steady.clear();
    m_steady.push(cents);
}

double NotePitch::cents() const { return m_steady.empty() ? m_startCents : m_steady.median(); }

bool NotePitch::same(double cents) const { return std::abs(cents - this->cents()) <= kSameNoteCents; }

int NotePitch::hopsToChange(double cents, int candidateHops, double candidateFirst) const
{
    const double median = this->cents();
    // A flip is caught from either the candidate's first pitch or the pitch now heard.
    const bool flip = candidateHops > 0 && isFlip(median, candidateFirst);
    return flip || isFlip(median, cents) ? kFlipHops : kChangeHops;
}

} // namespace fm
