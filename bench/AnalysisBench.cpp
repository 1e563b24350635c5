// One captured block through the listening analysis, next to FFTW's real
// transform of the same prepared input.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "audio/AudioFFT.h"
#include "audio/NoteDetector.h"

namespace fm {
namespace {

// A held recorder-like note, C6 with a few harmonics.
std::vector<std::int16_t> block()
{
    std::vector<std::int16_t> out(kBlockSamples);
    for (int n = 0; n < kBlockSamples; ++n) {
        const double t = n / 44100.0;
        double v = 0;
        for (int h = 1; h <= 4; ++h)
            v += std::sin(2 * std::numbers::pi * 1046.5 * h * t) / (h * h);
        out[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(std::lround(9000 * v));
    }
    return out;
}

// Weighting, transform, magnitudes and peak search: NoteDetector::analyze.
void BM_AnalyzeBlock(benchmark::State& state)
{
    const auto samples = block();
    NoteDetector detector;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.analyze(samples, {}));
        benchmark::DoNotOptimize(detector.peakIndex());
    }
}
BENCHMARK(BM_AnalyzeBlock);

// The transform alone, for the like-for-like comparison with FFTW.
void BM_OwnTransform(benchmark::State& state)
{
    const auto samples = block();
    const auto table = practiceWindowTable();
    std::vector<std::int16_t> input(kFftSize);
    prepareInput(samples, table, input);
    AudioFFT fft;
    fft.BuildBitReverseTable();
    std::vector<double> real(kFftSize);
    for (auto _ : state) {
        fft.FFT(input, real);
        benchmark::DoNotOptimize(real.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OwnTransform);

// FFTW's real-to-complex transform of the same 16384 points; the plan is
// measured once, outside the loop. The copy of the 16-bit input into the
// plan's array is counted, as the analysis has to do it too.
void BM_FftwRealTransform(benchmark::State& state)
{
    const auto samples = block();
    const auto table = practiceWindowTable();
    std::vector<std::int16_t> input(kFftSize);
    prepareInput(samples, table, input);
    double* in = fftw_alloc_real(kFftSize);
    fftw_complex* out = fftw_alloc_complex(kFftSize / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(kFftSize, in, out, FFTW_MEASURE);
    for (auto _ : state) {
        for (int i = 0; i < kFftSize; ++i)
            in[i] = input[static_cast<std::size_t>(i)];
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    // Same numbers as our transform: the real part of bin k.
    AudioFFT fft;
    fft.BuildBitReverseTable();
    std::vector<double> real(kFftSize);
    fft.FFT(input, real);
    double worst = 0;
    for (int k = 0; k <= kFftSize / 2; ++k)
        worst = std::max(worst, std::abs(out[k][0] - real[static_cast<std::size_t>(k)]));
    state.counters["max_abs_diff"] = worst;
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
BENCHMARK(BM_FftwRealTransform);

// FFTW plus the rest of the analysis (magnitudes and peak search), so the
// whole block is compared with BM_AnalyzeBlock.
void BM_FftwAnalyzeBlock(benchmark::State& state)
{
    const auto samples = block();
    const auto table = practiceWindowTable();
    std::vector<std::int16_t> input(kFftSize);
    double* in = fftw_alloc_real(kFftSize);
    fftw_complex* out = fftw_alloc_complex(kFftSize / 2 + 1);
    fftw_plan plan = fftw_plan_dft_r2c_1d(kFftSize, in, out, FFTW_MEASURE);
    NoteDetector detector;
    std::vector<double> magnitude(2049);
    for (auto _ : state) {
        prepareInput(samples, table, input);
        for (int i = 0; i < kFftSize; ++i)
            in[i] = input[static_cast<std::size_t>(i)];
        fftw_execute(plan);
        for (int i = 1; i <= 2048; ++i)
            magnitude[static_cast<std::size_t>(i)] = std::abs(out[2 * i][0]);
        benchmark::DoNotOptimize(detector.track(magnitude, {}));
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
BENCHMARK(BM_FftwAnalyzeBlock);

} // namespace
} // namespace fm

BENCHMARK_MAIN();
