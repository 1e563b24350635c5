#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

// The last values heard of a note, oldest dropped first, and their median:
// the note's steady pitch, and its usual level.
namespace fm {

class RecentValues {
public:
    static constexpr std::size_t kCapacity = 64; // 370 ms of hops

    void clear()
    {
        m_count = 0;
        m_next = 0;
    }
    void push(double value)
    {
        m_values[m_next] = value;
        m_next = (m_next + 1) % kCapacity;
        m_count = std::min(m_count + 1, kCapacity);
    }
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }

    // The middle value, the upper of the two middle ones for an even count.
    // Not when empty.
    double median() const
    {
        std::array<double, kCapacity> copy = m_values;
        const auto middle = copy.begin() + static_cast<std::ptrdiff_t>(m_count / 2);
        std::nth_element(copy.begin(), middle, copy.begin() + static_cast<std::ptrdiff_t>(m_count));
        return *middle;
    }

private:
    std::array<double, kCapacity> m_values{};
    std::size_t m_count = 0;
    std::size_t m_next = 0; // where the next value goes
};

} // namespace fm
