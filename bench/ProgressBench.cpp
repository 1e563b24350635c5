/*
 * Builds a synthetic history of a million answers once and keeps its path for the benchmarks. They
 * measure opening the file and loading the Progress report for each period and recorder, the two
 * streaming reads, and the CSV export. cachedHistory() generates the file only when it is missing.
 * generate() writes to a ".building" name and renames it when done, so a partly built file never
 * sits under the final name. Each benchmark opens its own PracticeHistory.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/NoteCatalogue.h"
#include "practice/HistoryCsv.h"
#include "practice/PracticeHistory.h"
#include "practice/ProgressReport.h"

// The Progress window's load over a long history: a million answers, years
// of daily practice on both recorders. The file is made once and kept in
// /tmp (or $FIPPLEMATE_BENCH_DIR) for the runs after.
namespace fm {
namespace {

namespace fs = std::filesystem;

// Also divides the file size for the bytes-per-answer counter.
constexpr int Answers = 1'000'000;
constexpr std::int64_t DayMs = 86'400'000;
// 2026-12-14 09:30 UTC
constexpr std::int64_t Now = 1797240600000;
constexpr int Days = 4 * 365;

fs::path benchDir()
{
    const char* dir = std::getenv("FIPPLEMATE_BENCH_DIR");
    // An unset or empty variable falls back to the temporary directory.
    return dir && *dir ? fs::path(dir) : fs::temp_directory_path() / "fipplemate-bench";
}

std::string historyPath()
{
    // The schema version is part of the name, so after a schema change a fresh file is generated
    // instead of the old one being reused.
    return (benchDir() / ("progress-1M-v" + std::to_string(PracticeHistory::schemaVersion()) + ".sqlite")).string();
}

// A learner who practises most days, in sessions of about sixty answers:
// two thirds on the soprano, the rest on the alto; a quarter of the answers
// played into the microphone; mostly right, faster on the notes they know.
void generate(const std::string& path)
{
    fs::create_directories(benchDir());
    // A build that stopped early may have left its file and its journal files; they are removed so
    // the new build starts from nothing.
    const std::string building = path + ".building";
    fs::remove(building);
    fs::remove(building + "-wal");
    fs::remove(building + "-shm");
    auto opened = PracticeHistory::open(building, Now);
    if (!opened.ok()) {
        std::fprintf(stderr, "%s\n", opened.error().message.c_str());
        std::exit(1);
    }
    PracticeHistory& history = **opened;
    // Fixed seed: every generation writes the same history.
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::lognormal_distribution<double> response(7.0, 0.45); // median about 1.1 s
    std::normal_distribution<double> cents(0.0, 18.0);

    std::vector<HistoryAnswer> batch;
    batch.reserve(50'000);
    int written = 0;
    for (int d = 1; d <= Days; ++d) {
        // Practice every morning, the last one today.
        std::int64_t at = Now - std::int64_t(Days - d) * DayMs - 2 * 3'600'000LL;
        // A running total, so the days end on exactly Answers; day 1 aims at 1'000'000 * 1 / 1460
        // = 684.
        const int dayTarget = static_cast<int>(std::int64_t(Answers) * d / Days);
        while (written < dayTarget) {
            const char recorder = unit(rng) < 0.67 ? 'C' : 'F';
            const double pick = unit(rng);
            const HistoryMode mode = pick < 0.6 ? HistoryMode::NoteDriller
                                     : pick < 0.85 ? HistoryMode::TimedDrill
                                                   : HistoryMode::FollowMe;
            const std::int64_t session = *history.startSession(at, mode, recorder);
            // Sessions of 40 to 79 answers; the loop below may cut the last one of a day short at
            // dayTarget.
            const int length = 40 + static_cast<int>(unit(rng) * 40);
            int score = 0;
            for (int i = 0; i < length && written < dayTarget; ++i, ++written) {
                HistoryAnswer a;
                a.sessionId = session;
                a.recorder = recorder;
                a.mode = mode;
                // The product of two uniforms leans toward low notes; it stays below 1, so the
                // index stays within 1..kNoteCount.
                a.noteIndex = 1 + static_cast<int>(unit(rng) * unit(rng) * kNoteCount);
                a.midiNote = midiNote(recorder == 'C' ? "C" : "F", a.noteIndex);
                a.shown = static_cast<HistoryShown>(static_cast<int>(unit(rng) * 3));
                const double how = unit(rng);
                a.input = how < 0.5 ? HistoryInput::Button : how < 0.75 ? HistoryInput::Key : HistoryInput::Microphone;
                // Higher notes take longer: at index 20 the drawn time doubles. Capped at 12 s.
                a.responseMs = std::min(12'000, static_cast<int>(response(rng) * (1.0 + a.noteIndex / 20.0)));
                // Chance of a right answer falls from 0.924 at index 1 to 0.762 at index 28.
                a.right = unit(rng) < 0.93 - a.noteIndex * 0.006;
                // Wrong answers name a neighbour (one below or two above, clamped), except 5% that
                // leave givenIndex unset.
                if (a.right)
                    a.givenIndex = a.noteIndex;
                else if (unit(rng) > 0.05)
                    a.givenIndex = std::clamp(a.noteIndex + (unit(rng) < 0.5 ? -1 : 2), 1, kNoteCount);
                a.attempt = a.right || unit(rng) < 0.6 ? 1 : 2;
                if (a.input == HistoryInput::Microphone && unit(rng) < 0.9)
                    a.cents = static_cast<int>(cents(rng));
                at += a.responseMs + 400;
                a.timeMs = at;
                score += a.right;
                batch.push_back(a);
            }
            // Timed drills end with their score; the other modes end without one, and 3% are left
            // unended.
            if (mode == HistoryMode::TimedDrill)
                (void)history.endSession(session, at + 500, score);
            else if (unit(rng) < 0.97)
                (void)history.endSession(session, at + 500, std::nullopt);
            at += 60'000;
            // Batches of about 40'000 keep memory bounded. The 50'000 reserve covers the largest
            // batch, so the vector never grows.
            if (batch.size() >= 40'000) {
                if (!history.addAnswers(batch).ok())
                    std::exit(1);
                batch.clear();
            }
        }
    }
    if (!history.addAnswers(batch).ok())
        std::exit(1);
    // The history must be closed before the rename, or the file would move with its journal still
    // apart.
    opened->reset(); // closing checkpoints the journal into the file
    fs::rename(building, path);
}

const std::string& cachedHistory()
{
    // Initialised once per process, on the first benchmark that asks, so generation stays out of
    // the timed loops.
    static const std::string path = [] {
        const std::string p = historyPath();
        if (!fs::exists(p))
            generate(p);
        return p;
    }();
    return path;
}

void BM_OpenAndLoadProgress(benchmark::State& state)
{
    const std::string& path = cachedHistory();
    const auto period = static_cast<ProgressPeriod>(state.range(0));
    const char recorder = state.range(1) ? 'F' : 'C';
    int answers = 0;
    for (auto _ : state) {
        // Opened anew in each iteration, so the time includes opening the file.
        auto history = PracticeHistory::open(path, Now);
        auto report = loadProgress(**history, recorder, period, Now);
        if (!report.ok()) {
            state.SkipWithError(report.error().message.c_str());
            break;
        }
        answers = report->totalAnswers;
        benchmark::DoNotOptimize(report->notes);
    }
    state.counters["answers"] = answers;
    state.counters["file_bytes_per_answer"] = static_cast<double>(fs::file_size(path)) / Answers;
}
// The wall time is reported; the CPU time counts every thread of the process.
BENCHMARK(BM_OpenAndLoadProgress)
    ->ArgNames({"period", "alto"})
    ->Args({int(ProgressPeriod::Days7), 0})
    ->Args({int(ProgressPeriod::Days30), 0})
    ->Args({int(ProgressPeriod::Days90), 0})
    ->Args({int(ProgressPeriod::Everything), 0})
    ->Args({int(ProgressPeriod::Everything), 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The brief read alone, to tell the file's share of the load from the sums'.
void BM_ForEachAnswerBrief(benchmark::State& state)
{
    // Opened once outside the loop, so only the read is timed.
    auto history = PracticeHistory::open(cachedHistory(), Now);
    for (auto _ : state) {
        std::int64_t sum = 0;
        (void)(*history)->forEachAnswerBrief('C', INT64_MIN, [&sum](const AnswerBrief& a) { sum += a.responseMs; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ForEachAnswerBrief)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Every row, whole, through the streaming read (what the review boxes load).
void BM_ForEachAnswerWhole(benchmark::State& state)
{
    auto history = PracticeHistory::open(cachedHistory(), Now);
    for (auto _ : state) {
        std::int64_t sum = 0;
        (void)(*history)->forEachAnswer('C', INT64_MIN, [&sum](const HistoryAnswer& a) { sum += a.responseMs; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ForEachAnswerWhole)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The whole history to CSV, both recorders.
void BM_ExportCsv(benchmark::State& state)
{
    auto history = PracticeHistory::open(cachedHistory(), Now);
    const std::string out = (benchDir() / "export.csv").string();
    for (auto _ : state) {
        // Each iteration overwrites the same output file; its size after the last one becomes
        // csv_bytes.
        Status done = exportHistoryCsv(**history, out);
        if (!done.ok()) {
            state.SkipWithError(done.error().message.c_str());
            break;
        }
    }
    state.counters["csv_bytes"] = static_cast<double>(fs::file_size(out));
    fs::remove(out);
}
// Three fixed iterations keep the repeated full export short.
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
} // namespace fm

BENCHMARK_MAIN();
