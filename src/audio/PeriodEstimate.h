#pragma once

#include <cstddef>
#include <span>

// The period of a short stretch of sound, in the time domain: the normalized
// square difference of the stretch with itself shifted (its autocorrelation
// over the energy of the overlapping parts), through FFTW. Unlike the
// spectrum of a short window, whose bins are tens of hertz apart, this names
// a recorder's lowest note from eight of its periods.
namespace fm {

struct PeriodMeasure {
    double frequency = 0; // Hz; 0 when nothing repeats in the lag range
    double clarity = 0;   // the normalized correlation at that period: 1 a pure repetition, near 0 noise
    double octaveBelow = 0; // the correlation at twice the period less that at the period
};

class PeriodEstimate {
public:
    // Looks for periods of minLag..maxLag samples in stretches of `size`
    // samples (a power of two, more than 2 x maxLag + 2).
    PeriodEstimate(int size, int minLag, int maxLag, double sampleRate);
    ~PeriodEstimate();
    PeriodEstimate(const PeriodEstimate&) = delete;
    PeriodEstimate& operator=(const PeriodEstimate&) = delete;

    // `stretch` holds `size` samples. The period is the first key maximum of
    // the normalized correlation (the highest between two of its zero
    // crossings) that reaches kKeyShare of the highest one: the fundamental,
    // not a multiple of its period, and not an overtone unless the
    // fundamental is missing.
    PeriodMeasure measure(std::span<const float> stretch);

    // A key maximum this close to the highest counts as the period: in a
    // room's tail under the next note, the true period can lose a fifth
    // of its correlation to a multiple of it.
    static constexpr double kKeyShare = 0.8;

private:
    int m_size;
    int m_minLag;
    int m_maxLag;
    double m_rate;
    float* m_in = nullptr;      // 2 x size, the stretch then zeros
    void* m_spectrum = nullptr; // size + 1 complex bins
    float* m_corr = nullptr;    // 2 x size: the autocorrelation by lag, scaled by 2 x size
    double* m_nsdf = nullptr;   // maxLag + 2 entries
    void* m_forward = nullptr;
    void* m_backward = nullptr;
};

} // namespace fm
