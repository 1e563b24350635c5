// Writes answers through the history recorder at a steady rate, printing
// each answer's number and the ms since the start once it has been handed
// over, for bench/history-kills.sh to kill at random moments.
//
//   fipplemate_history_writer FILE FIRST RATE_PER_SECOND
// Answer n is stored with at_ms = n, so the script finds which survived.
#include "practice/HistoryRecorder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace std::chrono;

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE FIRST RATE_PER_SECOND\n", argv[0]);
        return 2;
    }
    const long long first = std::atoll(argv[2]);
    const int rate = std::max(1, std::atoi(argv[3]));
    fm::HistoryRecorder::Options o;
    o.path = argv[1];
    fm::HistoryRecorder recorder(o, [](std::string m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    recorder.start();
    const auto token = recorder.startSession(first, fm::HistoryMode::NoteDriller, 'C');
    fm::HistoryAnswer a;
    a.sessionId = token;
    a.noteIndex = 5;
    a.midiNote = 65;
    const auto start = steady_clock::now();
    auto next = start;
    for (long long n = first;; ++n) {
        a.timeMs = n;
        recorder.add(a);
        std::printf("%lld %lld\n", n, static_cast<long long>(duration_cast<milliseconds>(steady_clock::now() - start).count()));
        std::fflush(stdout);
        next += microseconds(1'000'000 / rate);
        std::this_thread::sleep_until(next);
    }
}
