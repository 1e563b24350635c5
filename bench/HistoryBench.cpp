// The user-interface thread's cost of handing answers to the history while
// the writer commits them to a real file: each add() timed on its own, at a
// steady pace, and the percentiles printed.
//
//   fipplemate_history_bench [ANSWERS=10000] [PACE_US=200]
#include "practice/HistoryRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

using namespace std::chrono;

namespace {

// Nearest rank: p * (n - 1) rounded. For n = 10'000 and p = 0.99, 9899.01 + 0.5 truncates to index
// 9899. The vector must not be empty.
double percentile(std::vector<double> sorted, double p)
{
    const std::size_t at = std::min(sorted.size() - 1, static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5));
    return sorted[at];
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10'000;
    const int paceUs = argc > 2 ? std::atoi(argv[2]) : 200;
    // mkdtemp replaces the XXXXXX in place, so the string's own buffer is passed; on failure the
    // program exits with 1.
    std::string dir = (std::filesystem::temp_directory_path() / "fm-history-bench-XXXXXX").string();
    if (!::mkdtemp(dir.data()))
        return 1;
    const std::string file = dir + "/" + fm::PracticeHistory::FileName;

    // Reserved ahead, so no reallocation disturbs the pace between timed adds.
    std::vector<double> costs;
    costs.reserve(static_cast<std::size_t>(count));
    {
        fm::HistoryRecorder::Options o;
        o.path = file;
        fm::HistoryRecorder recorder(o, [](std::string m) { std::fprintf(stderr, "%s\n", m.c_str()); });
        recorder.start();
        const auto token = recorder.startSession(0, fm::HistoryMode::TimedDrill, 'C');
        fm::HistoryAnswer a;
        a.sessionId = token;
        a.noteIndex = 12;
        a.midiNote = 72;
        a.responseMs = 900;
        a.cents = 3;
        // The deadlines are absolute, so an add() that runs late shortens the next sleep instead
        // of shifting every later answer.
        auto next = steady_clock::now();
        for (int i = 0; i < count; ++i) {
            next += microseconds(paceUs);
            std::this_thread::sleep_until(next);
            a.timeMs = i;
            // Only add() lies between the two clock reads.
            const auto t0 = steady_clock::now();
            recorder.add(a);
            const auto t1 = steady_clock::now();
            costs.push_back(duration<double, std::micro>(t1 - t0).count());
        }
        recorder.endSession(token, count, count, true);
        // A false flush is reported, but the timings are still printed.
        if (!recorder.flush())
            std::fprintf(stderr, "not everything was written\n");
    }
    // Sorting is needed by percentile(), and it makes back() the maximum.
    std::sort(costs.begin(), costs.end());
    std::printf("answers %d, one every %d us, writer committing each second to %s\n", count, paceUs, file.c_str());
    std::printf("add() cost on the caller: p50 %.2f us, p90 %.2f us, p99 %.2f us, p99.9 %.2f us, max %.2f us\n",
                percentile(costs, 0.50), percentile(costs, 0.90), percentile(costs, 0.99), percentile(costs, 0.999),
                costs.back());
    std::filesystem::remove_all(dir);
    return 0;
}
