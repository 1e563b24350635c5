#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace fm::test {

// Block magnitudes 1..2048 (entry 0 unused) made by hand: a level floor
// with sharp peaks on it.
struct Magnitudes {
    std::vector<double> m;

    explicit Magnitudes(double floor = 100.0) : m(2049, floor) {}

    // A peak of `height` falling off linearly to the floor 10 indices away.
    Magnitudes& peak(int at, double height)
    {
        for (int d = -9; d <= 9; ++d)
            m[static_cast<std::size_t>(at + d)] = std::max(m[static_cast<std::size_t>(at + d)],
                                                           height * (10 - std::abs(d)) / 10.0);
        return *this;
    }
    Magnitudes& set(int at, double value)
    {
        m[static_cast<std::size_t>(at)] = value;
        return *this;
    }
    // Indices first..last to `value`.
    Magnitudes& fill(int first, int last, double value)
    {
        std::fill(m.begin() + first, m.begin() + last + 1, value);
        return *this;
    }
};

} // namespace fm::test
