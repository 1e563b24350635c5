/*
 * Measures how far one spectrum magnitude stands above the median of its neighbours outside the
 * main lobe.
 */
#include "audio/ToneCheck.h"

#include <algorithm>
#include <cstddef>

namespace fm {

// 2 × (64 − 10) = 108 slots, one for each neighbour on either side, so ratio never has to grow it.
ToneCheck::ToneCheck() : m_scratch(2 * (kToneReach - kToneLobe), 0.0) {}

double ToneCheck::ratio(const std::vector<double>& magnitude, int index)
{
    const int size = static_cast<int>(magnitude.size());
    std::size_t n = 0;
    for (int d = kToneLobe + 1; d <= kToneReach; ++d) {
        if (index - d >= 1)
            m_scratch[n++] = magnitude[static_cast<std::size_t>(index - d)];
        if (index + d < size)
            m_scratch[n++] = magnitude[static_cast<std::size_t>(index + d)];
    }
    const auto middle = m_scratch.begin() + static_cast<std::ptrdiff_t>(n / 2);
    // nth_element only partly orders the first n entries; with an even count, the upper of the two
    // middle values serves as the median.
    std::nth_element(m_scratch.begin(), middle, m_scratch.begin() + static_cast<std::ptrdiff_t>(n));
    const double here = magnitude[static_cast<std::size_t>(index)];
    // A silent neighbourhood: anything at all stands out.
    return *middle > 0 ? here / *middle : (here > 0 ? kToneRatio * 1000 : 0.0);
}

} // namespace fm
