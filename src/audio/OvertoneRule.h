#pragma once

#include <span>
#include <vector>

// A note's lowest peak is its fundamental, and in the attack it may not
// stand out yet while an overtone already does. A tone above a peak that
// failed the tone check may be such an overtone: it starts no note yet.
namespace fm {

// Whether magnitude index `index` lies within a quarter tone of a whole
// multiple (two or more) of `fundamental`.
bool isOvertone(int index, int fundamental);

// Whether a tone at `index` may be the overtone of a note still forming on
// one of the peaks below it that were passed over as no tone.
bool fundamentalMayBeBelow(const std::vector<double>& magnitude, int index, std::span<const int> passedOver);

} // namespace fm
