#pragma once

#include <cstdint>
#include <random>

namespace fm {

// The program's one uniform generator in [0, 1). Injected so tests can seed
// it or script it.
class Random {
public:
    virtual ~Random() = default;
    virtual double next() = 0;
};

class SeededRandom final : public Random {
public:
    explicit SeededRandom(std::uint64_t seed) : m_engine(seed) {}
    double next() override
    {
        // 53 random bits; never 1.0.
        return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
    }

private:
    std::mt19937_64 m_engine;
};

// Seed taken from the wall clock, as the program does at start-up.
std::uint64_t clockSeed();

} // namespace fm
