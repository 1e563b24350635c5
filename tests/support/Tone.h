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

// The soprano's note `note` (0: its lowest, C4 written) as it sounds, an
// octave above the written note.
inline double sopranoHz(int note)
{
    return 440.0 * std::pow(2.0, (note + 71 - 69) / 12.0);
}

// Tones of three blocks each, `amplitude` high, each followed by a block
// of silence: notes played apart, as the detectors hear them.
inline std::vector<std::int16_t> tonesApart(const std::vector<double>& hz, double amplitude)
{
    std::vector<std::int16_t> sound;
    for (double f : hz) {
        Tone tone(f, amplitude);
        for (int i = 0; i < 3; ++i) {
            const std::vector<std::int16_t> b = tone.block();
            sound.insert(sound.end(), b.begin(), b.end());
        }
        sound.insert(sound.end(), kBlockSamples, 0);
    }
    return sound;
}

} // namespace fm::test
