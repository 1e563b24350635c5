#include <benchmark/benchmark.h>

#include <string>

#include "practice/NotePool.h"
#include "practice/Random.h"
#include "settings/PracticeSettings.h"

namespace fm {
namespace {

NoteTable<bool> allActive()
{
    NoteTable<bool> t;
    t.fill(true);
    return t;
}

// The largest pool there is: 28 notes at the weight cap, 2772 entries.
// Manual weights of 99 each, so the limit runs its full course.
void BM_BuildLargestPoolManual(benchmark::State& state)
{
    PracticeSettings settings;
    settings.autoWeighting = false;
    settings.weightC.fill(99);
    const auto active = allActive();
    SeededRandom random(12345);
    NotePool pool;
    NotePool::Draw draw{0, Spelling::Table};

    for (auto _ : state) {
        pool.empty();
        pool.BuildNotePools(settings, active, random, draw);
        benchmark::DoNotOptimize(draw.currentNote);
    }
    state.counters["pool"] = pool.totalWeight();
}
BENCHMARK(BM_BuildLargestPoolManual)->Unit(benchmark::kMicrosecond);

// Auto weighting after a bad session: every note missed far beyond the cap,
// so the weights come from the miss counts and are then limited.
void BM_BuildLargestPoolAutoManyMisses(benchmark::State& state)
{
    PracticeSettings settings;
    settings.autoWeighting = true;
    const auto active = allActive();
    SeededRandom random(54321);
    NotePool pool;
    NotePool::Draw draw{0, Spelling::Table};
    constexpr int kMisses = 200;

    for (auto _ : state) {
        state.PauseTiming();
        for (NoteIndex n = 1; n <= kNoteCount; ++n)
            for (int k = 0; k < kMisses; ++k)
                pool.addMiss(n);
        state.ResumeTiming();
        pool.empty();
        pool.BuildNotePools(settings, active, random, draw);
        benchmark::DoNotOptimize(draw.currentNote);
    }
    state.counters["pool"] = pool.totalWeight();
}
BENCHMARK(BM_BuildLargestPoolAutoManyMisses)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace fm

BENCHMARK_MAIN();
