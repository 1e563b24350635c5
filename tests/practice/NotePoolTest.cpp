/*
 * Tests a pool of practice notes built from per-note weights. Each pool lists every active note as
 * many times as its effective weight, is drawn from front to back, and is built again once it is
 * used up. A parameterised table pins down how LimitWeights lowers heavy weights. A seeded
 * property test builds four pools for each of 400 random scenarios and checks every build with
 * checkBuild. The remaining tests walk through the cases a learner meets and hand-edited weight
 * tables, each setting m_settings and m_active before its first next() draw.
 */
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "practice/NotePool.h"
#include "practice/ScriptedRandom.h"

#include "practice/NotePoolFixture.h"

namespace fm {
namespace {

using namespace pooltest;

// ---- weight limit ------------------------------------------------------------------

struct LimitCase {
    // Used by PrintTo and as the gtest parameter name, so each row needs a name that is unique and
    // made only of letters and digits.
    const char* name;
    // Note-to-weight entries; their keys also form the active set.
    Weights weights;
    int maxWeight;
    // Expected weights after limiting; their sum, zeros included, is also the expected total
    // weight.
    Weights limited;
};

// Lets gtest print a failing row by its name instead of dumping the struct's bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

// Gives every note from..to inclusive the same weight, e.g. uniform(1, 28, 1) gives 28 entries of
// 1.
Weights uniform(int from, int to, int weight)
{
    Weights w;
    for (int i = from; i <= to; ++i)
        w[i] = weight;
    return w;
}

// Returns a copy of w with one entry replaced or added, used to put one heavy note among equal
// ones.
Weights with(Weights w, int note, int weight)
{
    w[note] = weight;
    return w;
}

class LimitWeightsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LimitWeightsTest, LowersOnlyWhatNoPoolCouldSpread)
{
    const LimitCase& c = GetParam();
    NotePool pool;
    const auto active = activeSet(keysOf(c.weights));
    // An inactive note's weight takes no part and is left alone.
    const int inactive = [&] {
        for (int i = 1; i <= kNoteCount; ++i)
            if (!c.weights.count(i))
                return i;
        return 0;
    }();
    if (inactive)
        pool.noteWeight()[static_cast<std::size_t>(inactive)] = 500;
    for (const auto& [note, weight] : c.weights)
        pool.noteWeight()[static_cast<std::size_t>(note)] = static_cast<std::int16_t>(weight);

    // Both calls run in this order on the same active set before the results are read.
    pool.UpdateValues(active);
    pool.LimitWeights(active);

    EXPECT_EQ(pool.maxWeight(), c.maxWeight);
    for (const auto& [note, weight] : c.limited)
        EXPECT_EQ(pool.noteWeight()[static_cast<std::size_t>(note)], weight) << "note " << note;
    if (inactive) {
        EXPECT_EQ(pool.noteWeight()[static_cast<std::size_t>(inactive)], 500);
    }
    // Zero weights add nothing, so the expected total is just the sum of the limited table.
    int total = 0;
    for (const auto& [note, weight] : c.limited)
        total += weight;
    EXPECT_EQ(pool.totalWeight(), total);
}

// In every row with three or more notes of positive weight, the limit is the sum of all weights
// but the largest, capped at 99: 5,1,1 gives 2, 10,2,1,1 gives 4, and 27 notes of 99 around a 150
// give 99. With one or two such notes the limit is 1, so 7 and 3 both drop to 1. Weights at or
// under the limit stay; those above drop to it.
INSTANTIATE_TEST_SUITE_P(Cases, LimitWeightsTest,
    ::testing::Values(
        LimitCase{"TwoNotesHeldAtOne", {{4, 7}, {9, 3}}, 1, {{4, 1}, {9, 1}}},
        LimitCase{"OneHeavyOfThree", {{1, 5}, {2, 1}, {3, 1}}, 2, {{1, 2}, {2, 1}, {3, 1}}},
        LimitCase{"TwoHeavyOfThree", {{1, 5}, {2, 5}, {3, 1}}, 6, {{1, 5}, {2, 5}, {3, 1}}},
        LimitCase{"AllOnes", uniform(1, 28, 1), 27, uniform(1, 28, 1)},
        LimitCase{"HeavyAmongOnes", with(uniform(1, 28, 1), 14, 150), 27, with(uniform(1, 28, 1), 14, 27)},
        LimitCase{"HeavyAmongHeavy", with(uniform(1, 28, 99), 3, 150), 99, uniform(1, 28, 99)},
        LimitCase{"AllAboveCap", uniform(1, 28, 300), 99, uniform(1, 28, 99)},
        LimitCase{"LargestCutToRest", {{2, 10}, {5, 2}, {6, 1}, {8, 1}}, 4, {{2, 4}, {5, 2}, {6, 1}, {8, 1}}},
        LimitCase{"ThreeEqual", {{1, 9}, {2, 9}, {3, 9}}, 18, {{1, 9}, {2, 9}, {3, 9}}},
        LimitCase{"ThreeEqualAboveCap", {{1, 100}, {2, 100}, {3, 100}}, 99, {{1, 99}, {2, 99}, {3, 99}}},
        LimitCase{"LargestFirstInScan", {{1, 20}, {2, 3}, {3, 2}}, 5, {{1, 5}, {2, 3}, {3, 2}}},
        LimitCase{"LargestLastInScan", {{1, 2}, {2, 3}, {28, 20}}, 5, {{1, 2}, {2, 3}, {28, 5}}},
        // Weight 0 (hand-edited file) adds no places between heavy notes.
        LimitCase{"ZeroWeightsAddNoPlaces", {{1, 5}, {2, 0}, {3, 0}, {4, 1}}, 1, {{1, 1}, {2, 0}, {3, 0}, {4, 1}}},
        LimitCase{"ZeroWeightsAmongOnes", {{1, 0}, {2, 1}, {3, 1}, {4, 1}}, 2, {{1, 0}, {2, 1}, {3, 1}, {4, 1}}},
        LimitCase{"OnlyOneNoteCarriesWeight", {{1, 5}, {2, 0}, {3, 0}}, 1, {{1, 1}, {2, 0}, {3, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- pool properties over many seeds ----------------------------------------------

struct Scenario {
    std::string key;
    bool autoWeighting = false;
    Weights manual;              // manual mode: the weight table entries of the active notes
    std::vector<int> active;     // auto mode
    std::map<int, int> misses;   // auto mode: addMiss calls before the first build
    double missRate = 0;         // auto mode: chance of a miss per presentation
    // Builds the SCOPED_TRACE label, so a failing seed shows its notes and their weights or
    // misses.
    std::string describe() const
    {
        std::ostringstream os;
        os << "key " << key << (autoWeighting ? " auto" : " manual") << " notes";
        if (autoWeighting)
            for (int n : active)
                os << ' ' << n << "(" << (misses.count(n) ? misses.at(n) : 0) << " misses)";
        else
            for (const auto& [n, w] : manual)
                os << ' ' << n << ":" << w;
        return os.str();
    }
};

// Derives every choice from the seed alone, so the same seed always gives the same scenario and a
// failing seed from the trace can be replayed.
Scenario makeScenario(std::uint32_t seed)
{
    std::mt19937 gen(seed);
    // Makes a fresh distribution on each call; all draws share gen in call order, so reordering
    // the calls changes every later scenario.
    auto uniformInt = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };

    Scenario s;
    s.key = uniformInt(0, 1) ? "C" : "F";
    // One scenario in three uses auto weighting.
    s.autoWeighting = uniformInt(0, 2) == 0;

    // Few notes are the hard case for the repair; favour them.
    int count = uniformInt(0, 3) == 0 ? uniformInt(2, 28) : uniformInt(2, 6);
    // Shuffling 1..kNoteCount and taking the first count gives count distinct notes; sorting keeps
    // the active list and the trace in note order.
    std::vector<int> all(kNoteCount);
    for (int i = 0; i < kNoteCount; ++i)
        all[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(all.begin(), all.end(), gen);
    std::vector<int> chosen(all.begin(), all.begin() + count);
    std::sort(chosen.begin(), chosen.end());

    const int spread = uniformInt(0, 3); // 0: ones, 1: small, 2: up to 99, 3: beyond
    auto weight = [&] {
        switch (spread) {
        case 0: return 1;
        case 1: return uniformInt(1, 6);
        case 2: return uniformInt(1, 99);
        // Only spread 3 goes above the cap of 99, one time in five, up to the int16 maximum 32767.
        default: return uniformInt(0, 4) == 0 ? uniformInt(100, 32767) : uniformInt(1, 20);
        }
    };
    if (s.autoWeighting) {
        s.active = chosen;
        for (int n : chosen)
            s.misses[n] = weight() - 1;
        // Half the auto scenarios add misses while drawing, at 30 percent per draw, so later
        // builds meet new weights.
        s.missRate = uniformInt(0, 1) ? 0.0 : 0.3;
    } else {
        for (int n : chosen)
            s.manual[n] = weight();
        // Now and then a hand-edited file: some weights 0 or negative, but
        // at least two notes keep a place in the pool.
        if (count >= 3 && uniformInt(0, 4) == 0) {
            // Spoils at most count-2 notes, e.g. exactly one when count is 3, so at least two
            // notes keep a positive weight. Because chosen is sorted, the spoilt ones are the
            // lowest notes.
            const int spoilt = uniformInt(1, count - 2);
            for (int k = 0; k < spoilt; ++k)
                s.manual[chosen[static_cast<std::size_t>(k)]] = uniformInt(0, 1) ? 0 : -uniformInt(1, 32768);
        }
    }
    return s;
}

// Checks one freshly built pool; returns what is wrong, or "".
std::string checkBuild(const NotePool& pool, const NoteTable<bool>& active,
                       const NoteTable<long long>& sourceWeight, NoteIndex noteBefore)
{
    // Collects every broken rule into one message rather than stopping at the first, so a single
    // assertion shows all of them.
    std::ostringstream err;
    const auto& built = pool.builtPool();
    const auto counts = countsOf(built);
    int activeCount = 0;
    int largest = 0;
    for (int i = 1; i <= kNoteCount; ++i) {
        const auto idx = static_cast<std::size_t>(i);
        const bool on = active[idx];
        const int w = pool.noteWeight()[idx];
        // Looks the note up with count first, because at() throws for a note that has no place.
        const int inPool = counts.count(i) ? counts.at(i) : 0;
        if (!on) {
            if (inPool)
                err << "inactive note " << i << " stands " << inPool << " times; ";
            continue;
        }
        ++activeCount;
        // A negative weight counts as 0.
        const long long source = std::max(sourceWeight[idx], 0LL);
        largest = std::max(largest, w);
        if (inPool != w)
            err << "note " << i << " stands " << inPool << " times, weight " << w << "; ";
        // A positive source must keep at least one place, and the weight may fall but never rise
        // or pass the limit. A source of 150 with limit 27 allows 1..27, while a source of 0 or
        // below allows only 0.
        if (w < (source > 0 ? 1 : 0) || w > source || w > pool.maxWeight())
            err << "note " << i << " weight " << w << " from " << sourceWeight[idx] << ", max "
                << pool.maxWeight() << "; ";
        // Only weights over the limit may be lowered: a source of 5 under a limit of 6 must stay
        // 5.
        if (source <= pool.maxWeight() && w != source)
            err << "note " << i << " lowered from " << sourceWeight[idx] << " to " << w
                << " though the limit is " << pool.maxWeight() << "; ";
    }
    if (pool.maxWeight() > 99)
        err << "max weight " << pool.maxWeight() << "; ";
    // Each place is one entry, so the pool's length must equal the total of effective weights.
    if (static_cast<int>(built.size()) != pool.totalWeight())
        err << "pool of " << built.size() << " for total weight " << pool.totalWeight() << "; ";
    if (pool.numberChecked() != activeCount)
        err << "number checked " << pool.numberChecked() << "; ";
    // What the repair needs: no note fills more than every other place.
    if (largest > pool.totalWeight() - largest)
        err << "largest weight " << largest << " of " << pool.totalWeight() << "; ";
    // A result of -1 means no two adjacent places hold the same note.
    if (int k = firstEqualNeighbours(built); k >= 0)
        err << "equal neighbours at " << k << "; ";
    // The first place must differ from the note drawn just before the build, so draws never repeat
    // across a pool boundary; 0 means nothing was drawn yet.
    if (noteBefore != 0 && !built.empty() && built.front() == noteBefore)
        err << "pool starts with the note asked just before (" << noteBefore << "); ";

    const auto r = pool.readouts();
    if (r.finalPool != poolText(built))
        err << "final text '" << r.finalPool << "'; ";
    // The initial text must list the same notes in sorted order.
    std::vector<NoteIndex> sorted = built;
    std::sort(sorted.begin(), sorted.end());
    if (r.initialPool != poolText(sorted))
        err << "initial text '" << r.initialPool << "'; ";
    // Only the length of the random text is checked, since it holds the same numbers in an order
    // these rules do not fix.
    if (r.randomPool.size() != r.finalPool.size())
        err << "random text '" << r.randomPool << "'; ";
    // Right after a build, the read-out counts the whole pool even though its first note has been
    // drawn; DrawsUseUpThePoolInOrder shows the same lag.
    if (r.numAvailable != std::to_string(pool.totalWeight()))
        err << "NumAvailable read-out " << r.numAvailable << " after a build; ";
    if (r.totalWeight != std::to_string(pool.totalWeight()) || r.numberChecked != std::to_string(activeCount))
        err << "figures " << r.totalWeight << '/' << r.numberChecked << "; ";
    return err.str();
}

TEST_F(NotePoolTest, PoolsKeepTheirPromisesOverManySeeds)
{
    // Four builds per seed exercise rebuilds that follow a previous pool.
    constexpr int kPoolsPerSeed = 4;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        const Scenario sc = makeScenario(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + sc.describe());

        // Fresh pool, settings and draw state for each seed, so nothing carries over from the
        // previous scenario.
        m_pool = NotePool{};
        m_settings = PracticeSettings{};
        m_draw = {0, Spelling::Table};
        m_settings.weightC[1] = 3; // tables of the other key must not leak in
        m_settings.weightF[1] = 3;
        if (sc.autoWeighting) {
            useAuto(sc.active, sc.key);
            for (const auto& [n, k] : sc.misses)
                for (int i = 0; i < k; ++i)
                    m_pool.addMiss(static_cast<NoteIndex>(n));
        } else {
            useManual(sc.manual, sc.key);
        }
        // Kept to prove at the end that the stored tables were not changed.
        const PracticeSettings before = m_settings;

        SeededRandom random(seed);
        // Misses come from their own generator, so deciding them does not shift the stream that
        // draws the notes.
        std::mt19937 misses(seed);
        std::bernoulli_distribution missed(sc.missRate);
        NoteIndex previous = 0;
        int builds = 0;
        while (true) {
            // An empty pool means this draw builds a new one; it is read before next() because the
            // draw changes it.
            const bool rebuilding = m_pool.numAvailable() == 0;
            // Stops just before a fifth build, once the fourth pool has been drawn out fully.
            if (rebuilding && builds == kPoolsPerSeed)
                break;
            // The source weights are taken before the draw, because an auto build clears the miss
            // counts it reads, as checked below.
            NoteTable<long long> source{};
            for (int i = 1; i <= kNoteCount; ++i) {
                const auto idx = static_cast<std::size_t>(i);
                // Auto mode weighs a note at its misses plus one; manual mode reads the table of
                // the scenario's key.
                source[idx] = sc.autoWeighting ? m_pool.missCount()[idx] + 1LL
                                               : (isKeyC(sc.key) ? m_settings.weightC : m_settings.weightF)[idx];
            }

            const NoteIndex note = next(random);

            ASSERT_NE(note, 0);
            // No note follows itself, whether inside a pool or across a rebuild.
            ASSERT_NE(note, previous) << "after " << builds << " builds";
            if (rebuilding) {
                ++builds;
                const std::string err = checkBuild(m_pool, m_active, source, previous);
                ASSERT_EQ(err, "") << "build " << builds << ": pool" << poolText(m_pool.builtPool());
                // The note drawn on a rebuild is the new pool's first place.
                ASSERT_EQ(note, m_pool.builtPool().front());
                if (sc.autoWeighting) {
                    for (int i : sc.active)
                        ASSERT_EQ(m_pool.missCount()[static_cast<std::size_t>(i)], 0) << "note " << i;
                }
            }
            // Misses added after a draw feed only the next build.
            if (sc.autoWeighting && missed(misses))
                m_pool.addMiss(note);
            previous = note;
        }
        // The stored tables are the learner's; only the effective weights move.
        ASSERT_EQ(m_settings.weightC, before.weightC);
        ASSERT_EQ(m_settings.weightF, before.weightF);
    }
}

TEST_F(NotePoolTest, DrawsUseUpThePoolInOrder)
{
    // Weights 3+2+1+2 give a pool of 8 places; three rounds cover two rebuilds.
    useManual({{2, 3}, {5, 2}, {9, 1}, {20, 2}});
    SeededRandom random(7);
    for (int round = 0; round < 3; ++round) {
        next(random);
        const std::vector<NoteIndex> built = m_pool.builtPool();
        ASSERT_EQ(m_pool.totalWeight(), 8);
        std::vector<NoteIndex> drawn{m_draw.currentNote};
        // The read-out counts the current note as well, while remaining() holds only the places
        // still to come.
        EXPECT_EQ(m_pool.readouts().numAvailable, "8");
        EXPECT_EQ(m_pool.remaining(), std::vector<NoteIndex>(built.begin() + 1, built.end()));
        for (int k = 1; k < 8; ++k) {
            drawn.push_back(next(random));
            EXPECT_EQ(m_pool.readouts().numAvailable, std::to_string(8 - k));
            EXPECT_EQ(m_pool.readouts().currentNote, std::to_string(m_draw.currentNote));
        }
        EXPECT_EQ(drawn, built);
        EXPECT_EQ(m_pool.readouts().numAvailable, "1"); // the last note of the pool
        // The pool itself is already used up, so the next next() builds a fresh one.
        EXPECT_EQ(m_pool.numAvailable(), 0);
        EXPECT_TRUE(m_pool.remaining().empty());
        EXPECT_EQ(m_pool.lastNote(), built.back());
    }
}

// ---- the cases a learner meets -------------------------------------------------

TEST_F(NotePoolTest, TwoActiveNotesAlternateStrictly)
{
    for (bool autoWeighting : {false, true}) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(autoWeighting ? "auto" : "manual") + " seed " + std::to_string(seed));
            m_pool = NotePool{};
            m_settings = PracticeSettings{};
            if (autoWeighting)
                useAuto({4, 9});
            else
                useManual({{4, 7}, {9, 3}});
            SeededRandom random(seed);
            NoteIndex previous = next(random);
            for (int k = 0; k < 30; ++k) {
                if (autoWeighting)
                    m_pool.addMiss(previous); // heavy misses still leave weight 1
                const NoteIndex note = next(random);
                // With two notes the limit is 1, as in TwoNotesHeldAtOne, so each pool holds one
                // of each and the no-repeat rule forces strict alternation.
                ASSERT_EQ(note, previous == 4 ? 9 : 4) << "draw " << k;
                previous = note;
            }
            EXPECT_EQ(m_pool.maxWeight(), 1);
            EXPECT_EQ(m_pool.totalWeight(), 2);
            // The limit changes only the effective weights, never the stored table.
            if (!autoWeighting) {
                EXPECT_EQ(m_settings.weightC[4], 7);
                EXPECT_EQ(m_settings.weightC[9], 3);
            }
        }
    }
}

TEST_F(NotePoolTest, OneHeavyNoteOfThreeIsLimitedAndNeverAdjacent)
{
    // Weights 5,1,1 give a limit of 2, so each pool has 4 places.
    useManual({{1, 5}, {2, 1}, {3, 1}});
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        SeededRandom random(seed);
        // Throws the pool away, so this seed's next() builds a new one.
        m_pool.empty();
        next(random);
        const auto& built = m_pool.builtPool();
        ASSERT_EQ(m_pool.maxWeight(), 2);
        ASSERT_EQ(built.size(), 4u);
        std::vector<int> places;
        for (std::size_t p = 0; p < built.size(); ++p)
            if (built[p] == 1)
                places.push_back(static_cast<int>(p));
        ASSERT_EQ(places.size(), 2u) << poolText(built);
        // The two places of note 1 lie at least 2 apart, as in 1 2 1 3 or 1 2 3 1.
        EXPECT_GE(places[1] - places[0], 2) << poolText(built);
    }
    EXPECT_EQ(m_settings.weightC[1], 5);
}

TEST_F(NotePoolTest, TwoHeavyNotesOfThreeStayAsTheyAre)
{
    // The limit of 6 is at least 5, so nothing is lowered and the pool has 11 places.
    useManual({{1, 5}, {2, 5}, {3, 1}});
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        SeededRandom random(seed);
        m_pool.empty();
        next(random);
        ASSERT_EQ(m_pool.maxWeight(), 6);
        ASSERT_EQ(m_pool.builtPool().size(), 11u);
        EXPECT_EQ(countsOf(m_pool.builtPool()), (std::map<int, int>{{1, 5}, {2, 5}, {3, 1}}));
        EXPECT_EQ(firstEqualNeighbours(m_pool.builtPool()), -1) << poolText(m_pool.builtPool());
    }
}

TEST_F(NotePoolTest, ManualWeightsComeFromTheTableOfTheKey)
{
    struct Case {
        const char* key;
        bool usesC;
    };
    // Only the key "C" selects weightC; "F" and the lower-case "c" both read weightF.
    for (const Case& c : {Case{"C", true}, Case{"F", false}, Case{"c", false}}) {
        SCOPED_TRACE(c.key);
        m_pool = NotePool{};
        m_settings = PracticeSettings{};
        m_settings.recorderKey = c.key;
        m_settings.autoWeighting = false;
        m_settings.weightC[5] = 2;
        m_settings.weightF[7] = 2;
        m_active = activeSet({5, 6, 7});
        SeededRandom random(1);
        next(random);
        EXPECT_EQ(m_pool.noteWeight()[5], c.usesC ? 2 : 1);
        EXPECT_EQ(m_pool.noteWeight()[7], c.usesC ? 1 : 2);
        // 2 + 1 + 1: the note set only in the other key's table keeps weight 1.
        EXPECT_EQ(m_pool.totalWeight(), 4);
    }
}

TEST_F(NotePoolTest, AutoWeightingCountsPresentationsWithMisses)
{
    useAuto(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Missed in three different presentations; note 12 is not active.
    for (int i = 0; i < 3; ++i)
        m_pool.addMiss(5);
    m_pool.addMiss(12);
    m_pool.noteWeight()[12] = 40;

    SeededRandom random(3);
    next(random);
    // Three misses give weight 4, which is 3 plus 1.
    EXPECT_EQ(m_pool.noteWeight()[5], 4);
    EXPECT_EQ(countsOf(m_pool.builtPool())[5], 4);
    // Nine ones plus 4 make 13; the limit of 9, the sum of the other nine, keeps 4 unchanged.
    EXPECT_EQ(m_pool.totalWeight(), 13);
    EXPECT_EQ(m_pool.maxWeight(), 9);
    // Only note 5 weighs more than 1 here.
    EXPECT_EQ(m_pool.numberWeighted(), 1);
    EXPECT_EQ(m_pool.readouts().numberWeighted, "1");
    EXPECT_EQ(m_pool.missCount()[5], 0);  // used up by the build
    EXPECT_EQ(m_pool.missCount()[12], 1); // kept for when it is active again
    // The build also set the inactive note's effective weight of 40 back to 1.
    EXPECT_EQ(m_pool.noteWeight()[12], 1);

    // The next pool starts from the misses gathered since.
    m_pool.addMiss(2);
    m_pool.empty();
    next(random);
    EXPECT_EQ(m_pool.noteWeight()[5], 1);
    EXPECT_EQ(m_pool.noteWeight()[2], 2);
    // Nine ones plus 2 make 11.
    EXPECT_EQ(m_pool.totalWeight(), 11);
}

TEST_F(NotePoolTest, ManualWeightingLetsMissesGrowForLaterAutoWeighting)
{
    useManual({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    SeededRandom random(5);
    m_pool.addMiss(3);
    next(random);
    m_pool.addMiss(3);
    m_pool.empty();
    next(random);
    // Misses still gather under manual weighting, and manual builds do not clear them.
    EXPECT_EQ(m_pool.missCount()[3], 2);
    EXPECT_EQ(m_pool.noteWeight()[3], 1);

    m_settings.autoWeighting = true;
    m_pool.empty();
    next(random);
    // The two misses gathered while manual give 2 + 1 = 3 on the first auto build, which then
    // clears them.
    EXPECT_EQ(m_pool.noteWeight()[3], 3);
    EXPECT_EQ(m_pool.missCount()[3], 0);
}

TEST_F(NotePoolTest, MissCountSaturatesAndTheWeightIsStillLimited)
{
    useAuto(std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8});
    // 40000 exceeds the int16 maximum of 32767.
    for (int i = 0; i < 40000; ++i)
        m_pool.addMiss(6);
    EXPECT_EQ(m_pool.missCount()[6], 32767);
    m_pool.addMiss(0);  // no note: ignored
    m_pool.addMiss(29); // out of range: ignored

    SeededRandom random(11);
    next(random);
    // The saturated count is still limited to 7, the sum of the seven other ones, making a total
    // of 14.
    EXPECT_EQ(m_pool.noteWeight()[6], 7);
    EXPECT_EQ(m_pool.totalWeight(), 14);
    EXPECT_EQ(m_pool.missCount()[6], 0);
    EXPECT_EQ(firstEqualNeighbours(m_pool.builtPool()), -1) << poolText(m_pool.builtPool());
}

TEST_F(NotePoolTest, ReadoutTexts)
{
    useManual({{1, 2}, {2, 1}, {12, 1}});
    SeededRandom random(2);
    next(random);
    const auto r = m_pool.readouts();
    // The notes appear sorted, each preceded by two spaces.
    EXPECT_EQ(r.initialPool, "  1  1  2  12");
    EXPECT_EQ(r.finalPool, poolText(m_pool.builtPool()));
    EXPECT_EQ(r.totalWeight, "4");
    EXPECT_EQ(r.numberWeighted, "1");
    EXPECT_EQ(r.numberChecked, "3");
    EXPECT_EQ(r.numAvailable, "4");
    EXPECT_EQ(r.currentNote, std::to_string(m_draw.currentNote));
}

TEST_F(NotePoolTest, EmptyThrowsThePoolAway)
{
    useManual({{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    SeededRandom random(9);
    next(random);
    next(random);
    // Two of the four places are drawn, leaving 2.
    ASSERT_EQ(m_pool.numAvailable(), 2);
    m_pool.empty();
    EXPECT_EQ(m_pool.numAvailable(), 0);
    next(random);
    // After the rebuild's first draw, 3 places remain while the read-out still shows the whole
    // pool of 4.
    EXPECT_EQ(m_pool.numAvailable(), 3);
    EXPECT_EQ(m_pool.readouts().numAvailable, "4");
}

// ---- hand-edited weights -------------------------------------------------------

TEST_F(NotePoolTest, NegativeAndZeroWeightsKeepANoteOut)
{
    struct Case {
        Weights weights;
        std::map<int, int> pool;
    };
    // A weight of 0 or below, down to the int16 minimum, keeps a note out of the pool.
    const Case cases[] = {
        {{{1, -3}, {2, 0}, {3, 1}, {4, 1}, {5, -32768}, {6, 1}}, {{3, 1}, {4, 1}, {6, 1}}},
        {{{1, 0}, {2, 2}, {3, 2}, {4, -1}}, {{2, 2}, {3, 2}}},
        // Only notes 3 and 4 take places, so 3 cannot stand twice.
        {{{1, -3}, {2, 0}, {3, 2}, {4, 1}, {5, -32768}}, {{3, 1}, {4, 1}}},
        {{{1, 5}, {2, 0}, {3, 0}, {4, 0}, {5, 1}}, {{1, 1}, {5, 1}}},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(::testing::Message() << "pool of " << c.pool.size() << " notes, seed " << seed);
            m_pool = NotePool{};
            m_settings = PracticeSettings{};
            useManual(c.weights);
            SeededRandom random(seed);
            NoteIndex previous = 0;
            for (int k = 0; k < 12; ++k) {
                const NoteIndex note = next(random);
                ASSERT_NE(note, 0);
                ASSERT_NE(note, previous);
                // Contents are checked after every draw; 12 draws over pools of 2 to 4 places span
                // several rebuilds.
                ASSERT_EQ(countsOf(m_pool.builtPool()), c.pool);
                previous = note;
            }
            for (const auto& [note, weight] : c.weights)
                if (weight <= 0) {
                    // A table weight of 0 or below gives an effective weight of 0.
                    EXPECT_EQ(m_pool.noteWeight()[static_cast<std::size_t>(note)], 0) << note;
                }
            EXPECT_GE(m_pool.numAvailable(), 0);
        }
    }
}

TEST_F(NotePoolTest, NoWeightAtAllGivesNoNote)
{
    // Every active note has weight 0 or below, so no pool can be built and each draw gives 0.
    useManual({{3, 0}, {8, -1}});
    SeededRandom random(1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(next(random), 0);
        EXPECT_EQ(m_pool.currentNote(), 0);
        EXPECT_EQ(m_pool.numAvailable(), 0);
        EXPECT_EQ(m_pool.totalWeight(), 0);
        EXPECT_TRUE(m_pool.builtPool().empty());
    }
    // Once a note carries weight again, drawing resumes.
    m_settings.weightC[8] = 1;
    m_settings.weightC[3] = 1;
    EXPECT_NE(next(random), 0);
}

TEST_F(NotePoolTest, OneNoteWithWeightRepeatsRatherThanStopping)
{
    // Nothing else to ask: the single note comes every time.
    useManual({{2, 4}, {3, 0}, {7, -2}});
    SeededRandom random(4);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(next(random), 2);
    // With a single note the limit is 1, so each pool is one place, and the no-repeat rule gives
    // way rather than leaving nothing to ask.
    EXPECT_EQ(m_pool.totalWeight(), 1);
}

} // namespace
} // namespace fm
