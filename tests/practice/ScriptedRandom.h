#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "practice/Random.h"

namespace fm {

// Hands out the given values in order, so a test can fix every draw of a
// shuffle or a spelling. Running out is a test failure: it means the code
// drew more often than the test expects.
class ScriptedRandom final : public Random {
public:
    ScriptedRandom(std::initializer_list<double> values) : m_values(values) {}

    void append(std::initializer_list<double> values) { m_values.insert(m_values.end(), values); }

    double next() override
    {
        if (m_next >= m_values.size()) {
            ADD_FAILURE() << "ScriptedRandom ran out after " << m_values.size() << " values";
            return 0.0;
        }
        return m_values[m_next++];
    }

    std::size_t remaining() const { return m_values.size() - m_next; }

private:
    std::vector<double> m_values;
    std::size_t m_next = 0;
};

} // namespace fm
