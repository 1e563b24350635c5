#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "audio/AudioFFT.h"

namespace fm::test {

// Blocks of a steady tone at 44100 samples a second, its phase running on
// from block to block.
class Tone {
public:
    Tone(double hz, double amplitude) : m_hz(hz), m_amplitude(amplitude) {}
    std::vector<std::int16_t> block()
    {
        std::vector<std::int16_t> b(kBlockSamples);
        for (auto& s : b)
            s = static_cast<std::int16_t>(
                std::lround(m_amplitude * std::sin(2 * std::numbers::pi * m_hz * static_cast<double>(m_n++) / 44100)));
        return b;
    }

private:
    double m_hz;
    double m_amplitude;
    long m_n = 0;
};

} // namespace fm::test
