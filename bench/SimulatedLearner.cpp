// A simulated learner practising a 24-note set, day after day, under the
// three weightings of the real note pool: uniform (manual weights of 1),
// automatic (misses since the last pool) and review (ReviewBoxes). Counts
// the questions each needs until every note would be recalled with
// probability >= 0.9 at the start of the next day's session.
//
// Memory model: FSRS-4.5 with its published default parameters (the
// open spaced-repetition scheduler's memory model), answers graded Again
// (wrong) or Good (right):
//   recall probability  R(t) = (1 + 19/81 * t / S)^-0.5, t in days,
//     so S is the time at which R falls to 0.9;
//   a right answer      S' = S * (1 + e^w8 * (11 - D) * S^-w9 * (e^(w10 (1 - R)) - 1)),
//     which gains little when R is still near 1 (the spacing effect);
//   a wrong answer      S' = min(S, w11 * D^-w12 * ((S + 1)^w13 - 1) * e^(w14 (1 - R))),
//   difficulty          D' = w7 * D0(Good) + (1 - w7) * (D - w6 * (G - 3)), within 1..10.
// A note never asked is answered by a guess among 12 buttons; its first
// answer starts its memory with S = w0 (wrong) or w2 (right). One try per
// question; the learner answers right with probability R at that moment.
//
// For comparison, "exp": plain exponential forgetting R = exp(-t / S), S
// doubled by a right answer and halved by a wrong one (not below 0.25 day),
// S = 1 day after a note's first answer; no spacing effect, so repeats on
// the same day count as much as on different days.
//
// Usage: fipplemate_simulated_learner [seeds=200] [questions a day=40] [fsrs|exp]
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "practice/NotePool.h"
#include "practice/Random.h"
#include "practice/ReviewBoxes.h"
#include "settings/PracticeSettings.h"

namespace {

using namespace fm;

constexpr std::array<double, 17> w{0.4872, 1.4003, 3.7145, 13.8206, 5.1618, 1.2298, 0.8975, 0.031, 1.6474,
                                   0.1367, 1.0461, 2.1072, 0.0793, 0.3246, 1.587, 0.2272, 2.8755};
constexpr double kDecay = -0.5;
constexpr double kFactor = 19.0 / 81.0;
constexpr double kGuess = 1.0 / 12.0;
constexpr int kNotes = 24;
constexpr double kSecondsPerQuestion = 6.0;
constexpr double kSessionHour = 9.0;
constexpr int kMostDays = 730;

bool g_exponential = false;

struct Memory {
    bool seen = false;
    double stability = 0; // days
    double difficulty = 0;
    double lastDay = 0; // time of the last answer, in days
};

double recall(const Memory& m, double day)
{
    if (!m.seen)
        return kGuess;
    if (g_exponential)
        return std::exp(-std::max(0.0, day - m.lastDay) / m.stability);
    return std::pow(1.0 + kFactor * std::max(0.0, day - m.lastDay) / m.stability, kDecay);
}

double initialDifficulty(int grade)
{
    return std::clamp(w[4] - (grade - 3) * w[5], 1.0, 10.0);
}

void answer(Memory& m, bool right, double day)
{
    const int grade = right ? 3 : 1;
    if (g_exponential) {
        m.stability = !m.seen ? 1.0 : right ? m.stability * 2 : std::max(0.25, m.stability / 2);
        m.seen = true;
        m.lastDay = day;
        return;
    }
    if (!m.seen) {
        m = {true, right ? w[2] : w[0], initialDifficulty(grade), day};
        return;
    }
    const double r = recall(m, day);
    const double s = m.stability;
    const double d = m.difficulty;
    if (right)
        m.stability = s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1 - r)) - 1));
    else
        m.stability = std::min(s, w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r)));
    m.stability = std::max(m.stability, 0.01);
    const double next = d - w[6] * (grade - 3);
    m.difficulty = std::clamp(w[7] * initialDifficulty(3) + (1 - w[7]) * next, 1.0, 10.0);
    m.lastDay = day;
}

enum class Scheme { Uniform, Auto, Review };

// Questions until every note would be recalled at >= 0.9 at the start of
// the next session, checked after each answer; -1 when never.
long questionsToLearn(Scheme scheme, std::uint64_t seed, int perDay, int* daysOut)
{
    PracticeSettings settings;
    settings.recorderKey = "C";
    settings.autoWeighting = scheme == Scheme::Auto;
    settings.reviewWeighting = scheme == Scheme::Review;
    NoteTable<bool> active{};
    for (int n = 1; n <= kNotes; ++n)
        active[static_cast<std::size_t>(n)] = true;

    SeededRandom poolRandom(seed);
    std::mt19937_64 learner(seed * 7919 + 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::array<Memory, kNotes + 1> memory{};
    ReviewBoxes boxes;
    NotePool pool;
    double now = 0;
    constexpr std::int64_t kEpochMs = 1'700'000'000'000;
    auto nowMs = [&] { return kEpochMs + static_cast<std::int64_t>(std::llround(now * ReviewBoxes::kDayMs)); };
    pool.setReviewWeights([&](const NoteTable<bool>& a) { return boxes.weights('C', a, nowMs()); });
    NotePool::Draw draw{0, Spelling::Table};

    long asked = 0;
    for (int day = 0; day < kMostDays; ++day) {
        // Each day is a new session, with a fresh pool.
        pool.empty();
        const double start = day + kSessionHour / 24.0;
        const double nextStart = start + 1.0;
        for (int q = 0; q < perDay; ++q) {
            now = start + q * kSecondsPerQuestion / 86400.0;
            pool.BuildNotePools(settings, active, poolRandom, draw);
            const NoteIndex note = draw.currentNote;
            Memory& m = memory[static_cast<std::size_t>(note)];
            const bool right = unit(learner) < recall(m, now);
            answer(m, right, now);
            if (!right)
                pool.addMiss(note);
            boxes.record('C', note, right, 1, nowMs());
            ++asked;

            bool learnt = true;
            for (int n = 1; n <= kNotes && learnt; ++n)
                learnt = recall(memory[static_cast<std::size_t>(n)], nextStart) >= 0.9;
            if (learnt) {
                *daysOut = day + 1;
                return asked;
            }
        }
    }
    *daysOut = kMostDays;
    return -1;
}

template <typename T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename T>
T quantile(std::vector<T> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

} // namespace

int main(int argc, char** argv)
{
    const int seeds = argc > 1 ? std::atoi(argv[1]) : 200;
    const int perDay = argc > 2 ? std::atoi(argv[2]) : 40;
    g_exponential = argc > 3 && std::string(argv[3]) == "exp";
    const char* names[] = {"uniform", "auto", "review"};
    double medians[3] = {};
    std::printf("%s model, %d learners, %d notes, %d questions a day; questions until all recall >= 0.9 next morning\n",
                g_exponential ? "exp" : "FSRS-4.5", seeds, kNotes, perDay);
    std::printf("%-8s %10s %10s %10s %10s %8s\n", "scheme", "median", "p25", "p75", "days(med)", "failed");
    for (int s = 0; s < 3; ++s) {
        std::vector<double> questions;
        std::vector<double> days;
        int failed = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            int d = 0;
            const long q = questionsToLearn(static_cast<Scheme>(s), static_cast<std::uint64_t>(seed), perDay, &d);
            if (q < 0)
                ++failed;
            questions.push_back(q < 0 ? 1e9 : static_cast<double>(q));
            days.push_back(d);
        }
        medians[s] = median(questions);
        // A learner who never got there stands as 1e9 questions: print it
        // as such, not as a count.
        auto cell = [](double v) { return v >= 1e9 ? std::string("never") : std::to_string(std::lround(v)); };
        std::printf("%-8s %10s %10s %10s %10.1f %8d\n", names[s], cell(medians[s]).c_str(),
                    cell(quantile(questions, 0.25)).c_str(), cell(quantile(questions, 0.75)).c_str(), median(days),
                    failed);
    }
    auto ratio = [&](int s) {
        if (medians[0] >= 1e9)
            return std::string(medians[s] >= 1e9 ? "- (neither got there)" : "- (uniform never got there)");
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", medians[s] / medians[0]);
        return std::string(text);
    };
    std::printf("ratio auto/uniform   %s\n", ratio(1).c_str());
    std::printf("ratio review/uniform %s (target <= 0.7)\n", ratio(2).c_str());
    return 0;
}
