#pragma once

#include <vector>

// Whether a peak of the block spectrum is a tone's, or only the largest
// magnitude of a burst of noise.
namespace fm {

class ToneCheck {
public:
    // Tone check: a tone's peak stands far above the median of the
    // magnitudes around it, 11 to 64 indices either side (its main lobe
    // reaches about 10). Measured on the synthesizer's recorder notes (both
    // soundfonts, both keys, loud, soft and with vibrato, 330 notes), the
    // best block of every note stood out 27.5 times or more (median 49 to
    // 54); in 1440 blocks of white, pink and high-passed noise bursts at 0.3,
    // 1 and 3 times a note's RMS, no local maximum stood out more than 8.6
    // times.
    static constexpr int kToneReach = 64;
    static constexpr int kToneLobe = 10;
    static constexpr double kToneRatio = 16.0;

    ToneCheck();

    // How far the magnitude at `index` stands out from its neighbourhood
    // outside the peak: magnitude over the median around it. Neighbours
    // beyond either end of `magnitude` (entry 0 unused) are left out.
    double ratio(const std::vector<double>& magnitude, int index);
    bool isTone(const std::vector<double>& magnitude, int index) { return ratio(magnitude, index) >= kToneRatio; }

private:
    std::vector<double> m_scratch; // the neighbourhood, reused from call to call
};

} // namespace fm
