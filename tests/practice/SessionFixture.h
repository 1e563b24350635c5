/*
 * Each test starts a windowless session in key C and Note Driller; button and answer then pick and
 * click an answer that is right or wrong for the current note. toneThenSilence and hzOfMidi build
 * microphone input at a known pitch.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/AudioFFT.h"
#include "practice/PracticeSession.h"
#include "practice/Random.h"
#include "support/ManualClock.h"

// The practice session without a window, on a seeded random source and a
// clock the test moves.
namespace fm::test {

class SessionTest : public ::testing::Test {
protected:
    // Declared before s, so both exist when s is built with references to them.
    SeededRandom random{2024};
    ManualClock clock;
    PracticeSession s{random, clock};

    void SetUp() override { start("C"); }

    void start(const char* key, int devices = 1)
    {
        s.settings().recorderKey = key;
        s.setMidiDeviceCount(devices);
        s.InitializeWindow();
        s.EnterNoteDriller();
    }
    AnswerButton button(bool right) const
    {
        // Takes the first button, in allAnswerButtons order, whose fingering indices for the key
        // contain the current note (for a right answer) or do not (for a wrong one).
        for (AnswerButton b : allAnswerButtons()) {
            const auto idx = buttonIndices(s.settings().recorderKey, b);
            if ((std::find(idx.begin(), idx.end(), s.currentNote()) != idx.end()) == right)
                return b;
        }
        ADD_FAILURE() << "no button of that kind";
        return AnswerButton::A;
    }
    SessionUpdate answer(bool right) { return s.AnswerClick(button(right)); }
};

// Blocks of a steady tone, its phase running on from block to block.
inline std::vector<std::vector<std::int16_t>> toneThenSilence(double hz, int blocks = 3)
{
    std::vector<std::vector<std::int16_t>> out;
    // Counts samples across blocks, so the sine runs on without a jump at block edges.
    long n = 0;
    for (int b = 0; b < blocks; ++b) {
        std::vector<std::int16_t> block(kBlockSamples);
        for (auto& v : block)
            v = static_cast<std::int16_t>(std::lround(10000 * std::sin(2 * M_PI * hz * (n++) / 44100.0)));
        out.push_back(block);
    }
    // The closing all-zero block ends the tone.
    out.emplace_back(kBlockSamples, 0);
    return out;
}

inline double hzOfMidi(int midi)
{
    // For example, MIDI 81 gives 440 · 2^(12/12) = 880 Hz.
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace fm::test
