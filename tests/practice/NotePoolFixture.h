#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "practice/NotePool.h"

// What the note pool's tests share: a practice window's view of the pool.
namespace fm::pooltest {

using Weights = std::map<int, int>; // NoteIndex -> weight

inline NoteTable<bool> activeSet(const std::vector<int>& notes)
{
    NoteTable<bool> t;
    t.fill(false);
    for (int n : notes)
        t[static_cast<std::size_t>(n)] = true;
    return t;
}

inline std::vector<int> keysOf(const Weights& w)
{
    std::vector<int> out;
    for (const auto& [note, weight] : w)
        out.push_back(note);
    return out;
}

inline std::map<int, int> countsOf(const std::vector<NoteIndex>& pool)
{
    std::map<int, int> c;
    for (NoteIndex n : pool)
        ++c[n];
    return c;
}

inline std::string poolText(const std::vector<NoteIndex>& pool)
{
    std::string s;
    for (NoteIndex n : pool)
        s += "  " + std::to_string(n);
    return s;
}

// First place where two equal notes stand side by side, or -1.
inline int firstEqualNeighbours(const std::vector<NoteIndex>& pool)
{
    for (std::size_t i = 0; i + 1 < pool.size(); ++i)
        if (pool[i] == pool[i + 1])
            return static_cast<int>(i);
    return -1;
}

} // namespace fm::pooltest

namespace fm {

// A practice window's view of the pool: settings, the active table of the
// key in use, and the spelling carried from draw to draw.
class NotePoolTest : public ::testing::Test {
protected:
    void useManual(const pooltest::Weights& weights, const std::string& key = "C")
    {
        m_settings.recorderKey = key;
        m_settings.autoWeighting = false;
        auto& table = isKeyC(key) ? m_settings.weightC : m_settings.weightF;
        for (const auto& [note, weight] : weights)
            table[static_cast<std::size_t>(note)] = static_cast<std::int16_t>(weight);
        m_active = pooltest::activeSet(pooltest::keysOf(weights));
    }

    void useAuto(const std::vector<int>& notes, const std::string& key = "C")
    {
        m_settings.recorderKey = key;
        m_settings.autoWeighting = true;
        m_active = pooltest::activeSet(notes);
    }

    NoteIndex next(Random& random)
    {
        m_pool.BuildNotePools(m_settings, m_active, random, m_draw);
        return m_draw.currentNote;
    }

    PracticeSettings m_settings;
    NoteTable<bool> m_active = pooltest::activeSet({});
    NotePool m_pool;
    // Naturals keep the spelling; starting at the table spelling means
    // drawing a natural consumes no random number.
    NotePool::Draw m_draw{0, Spelling::Table};
};

} // namespace fm
