// One captured block through the listening analysis, next to FFTW's bare
// real transform at the size the analysis needs (8192) and at the size of
// the prepared input (16384).
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "audio/AudioFFT.h"
#include "audio/NoteDetector.h"
#include "audio/NoteListener.h"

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

// What a block costs the detector: weighting, transform, magnitudes, peak
// search and tracking (NoteDetector::analyze).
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

// A room's blocks, one after another: 92.9 ms pieces of a held C6 (as
// above) in steady white noise 20 dB below it, every fourth block the noise
// alone, as between notes.
std::vector<std::vector<std::int16_t>> roomBlocks()
{
    std::mt19937 random(1);
    std::normal_distribution<double> noise(0.0, 9000 * 0.77 / 10); // the tone's RMS is about 0.77 of 9000
    std::vector<std::vector<std::int16_t>> blocks;
    for (int b = 0; b < 8; ++b) {
        std::vector<std::int16_t> out(kBlockSamples);
        for (int n = 0; n < kBlockSamples; ++n) {
            const double t = (b * kBlockSamples + n) / 44100.0;
            double v = 0;
            if (b % 4 != 3) {
                for (int h = 1; h <= 4; ++h)
                    v += std::sin(2 * std::numbers::pi * 1046.5 * h * t) / (h * h);
            }
            out[static_cast<std::size_t>(n)] = static_cast<std::int16_t>(std::lround(9000 * v + noise(random)));
        }
        blocks.push_back(std::move(out));
    }
    return blocks;
}

// One block's full analysis (NoteDetector::analyze) over the room's
// blocks: the plain detector (0) and with every step for real rooms (1).
void BM_AnalyzeRoomBlock(benchmark::State& state)
{
    const auto blocks = roomBlocks();
    NoteDetector detector;
    detector.setOptions(state.range(0) ? NoteDetector::Options::all() : NoteDetector::Options{});
    std::size_t b = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(detector.analyze(blocks[b], {}));
        benchmark::DoNotOptimize(detector.peakIndex());
        b = (b + 1) % blocks.size();
    }
}
BENCHMARK(BM_AnalyzeRoomBlock)->ArgName("all_steps")->Arg(0)->Arg(1);

// The transform and magnitudes alone, on an input prepared once.
void BM_TransformAndMagnitudes(benchmark::State& state)
{
    const auto samples = block();
    std::vector<std::int16_t> input(kFftSize);
    prepareInput(samples, practiceWindowTable(), input);
    AudioFFT fft;
    std::vector<double> magnitude(2049);
    for (auto _ : state) {
        fft.transform(input);
        fft.magnitudes(magnitude);
        benchmark::DoNotOptimize(magnitude.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TransformAndMagnitudes);

// FFTW's real-to-complex transform and nothing else: the input sits in the
// plan's array already, the plan is measured once outside the loop.
void BM_FftwBareRealTransform(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    const auto samples = block();
    std::vector<std::int16_t> input(kFftSize);
    prepareInput(samples, practiceWindowTable(), input);
    double* in = fftw_alloc_real(static_cast<std::size_t>(size));
    fftw_complex* out = fftw_alloc_complex(static_cast<std::size_t>(size / 2 + 1));
    fftw_plan plan = fftw_plan_dft_r2c_1d(size, in, out, FFTW_MEASURE);
    std::copy_n(input.begin(), size, in);
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    // The analysis' numbers are these: bin i at 8192 points, bin 2i at 16384.
    AudioFFT fft;
    fft.transform(input);
    const int step = size / kTransformSize;
    double worst = 0;
    for (int k = 0; k <= kTransformSize / 2; ++k)
        worst = std::max(worst, std::abs(out[k * step][0] - fft.real(k)));
    state.counters["max_abs_diff"] = worst;
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
BENCHMARK(BM_FftwBareRealTransform)->Arg(kTransformSize)->Arg(kFftSize);

// The note follower as the practice window runs it (every step on), over
// 4 s of playing: eight notes of 350 ms across the range, recorder-like,
// each followed by 150 ms of silence; in pieces of 1024 samples. Time per
// 4 s of sound; with (1) and without (0) the pitchOnly reports of each
// note's steady pitch.
void BM_FollowPlaying(benchmark::State& state)
{
    std::vector<std::int16_t> sound;
    double phase = 0;
    for (const double midi : {65.0, 72.0, 77.0, 84.0, 88.0, 91.0, 96.0, 98.0}) {
        const double hz = 440 * std::exp2((midi - 69) / 12);
        for (int n = 0; n < 44100 * 35 / 100; ++n) {
            phase += 2 * std::numbers::pi * hz / 44100;
            const double v = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.2 * std::sin(3 * phase);
            sound.push_back(static_cast<std::int16_t>(std::lround(7000 * v)));
        }
        sound.resize(sound.size() + 44100 * 15 / 100, 0);
    }
    NoteListener listener(NoteDetector::Options::all());
    listener.setPitchOnlyReports(state.range(0) != 0);
    std::vector<ListenedNote> notes;
    for (auto _ : state) {
        for (std::size_t at = 0; at < sound.size(); at += 1024) {
            notes.clear();
            listener.hear(std::span(sound).subspan(at, std::min<std::size_t>(1024, sound.size() - at)), {}, notes);
            benchmark::DoNotOptimize(notes.data());
        }
    }
}
BENCHMARK(BM_FollowPlaying)->ArgName("pitch_only")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace fm

BENCHMARK_MAIN();
