#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "audio/AudioFFT.h"

namespace fm::test {

// Blocks of steady white noise of a given rms, the same every run.
class Noise {
public:
    explicit Noise(double rms, unsigned seed = 20261213) : m_random(seed), m_sample(0.0, rms) {}
    std::vector<std::int16_t> block()
    {
        std::vector<std::int16_t> b(kBlockSamples);
        for (auto& v : b)
            v = static_cast<std::int16_t>(std::clamp(std::lround(m_sample(m_random)), -32768L, 32767L));
        return b;
    }

private:
    std::mt19937 m_random;
    std::normal_distribution<double> m_sample;
};

} // namespace fm::test
