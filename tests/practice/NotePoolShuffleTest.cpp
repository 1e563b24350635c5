#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "practice/NotePool.h"
#include "practice/NotePoolFixture.h"
#include "practice/ScriptedRandom.h"

// The pool drawn note by note: the shuffle, its repair and the boundary
// between two pools.
namespace fm {
namespace {

using namespace pooltest;


struct ShuffleCase {
    const char* name;
    std::vector<double> draws;
    const char* randomText;
    const char* finalText;
};

void PrintTo(const ShuffleCase& c, std::ostream* os) { *os << c.name; }

class ShuffleTest : public NotePoolTest, public ::testing::WithParamInterface<ShuffleCase> {};

TEST_P(ShuffleTest, ExactOrder)
{
    // Notes 1 (twice), 3 and 5: naturals in key "C", so only the shuffle draws.
    useManual({{1, 2}, {3, 1}, {5, 1}});
    ScriptedRandom random{};
    for (double r : GetParam().draws)
        random.append({r});
    next(random);
    EXPECT_EQ(random.remaining(), 0u);
    const auto r = m_pool.readouts();
    EXPECT_EQ(r.initialPool, "  1  1  3  5");
    EXPECT_EQ(r.randomPool, GetParam().randomText);
    EXPECT_EQ(r.finalPool, GetParam().finalText);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShuffleTest,
    ::testing::Values(
        // The back of the initial pool moves into the slot drawn from.
        ShuffleCase{"SwapsFromTheBack", {0.0, 0.0, 0.5, 0.0}, "  3  1  5  1", "  3  1  5  1"},
        // r just below 1 picks the last slot of the shrinking pool.
        ShuffleCase{"TopOfRange", {0.8, 0.9, 0.6, 0.1}, "  1  1  3  5", "  1  3  1  5"},
        ShuffleCase{"NearlyOne", {0.9999999, 0.9999999, 0.9999999, 0.9999999}, "  1  1  3  5", "  1  3  1  5"},
        // The removed 1 goes after the first place with no 1 beside it, not to the end.
        ShuffleCase{"RepairPutsBackEarly", {0.0, 0.5, 0.0, 0.0}, "  3  5  1  1", "  3  1  5  1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotePoolTest, NewPoolDoesNotStartWithTheLastNote)
{
    useManual({{1, 2}, {3, 1}, {5, 1}});
    // First pool 3 1 5 1, so the last note asked is 1. The second pool
    // shuffles to 1 3 5 1: its front moves away from the start, and since
    // the end would put it beside the other 1, it goes after the 3.
    ScriptedRandom random{0.0, 0.0, 0.5, 0.0};
    std::vector<NoteIndex> drawn;
    for (int k = 0; k < 4; ++k)
        drawn.push_back(next(random));
    EXPECT_EQ(m_pool.lastNote(), 1);
    random.append({0.0, 0.0, 0.0, 0.0});
    for (int k = 0; k < 4; ++k)
        drawn.push_back(next(random));
    EXPECT_EQ(m_pool.readouts().randomPool, "  1  3  5  1");
    EXPECT_EQ(m_pool.readouts().finalPool, "  3  1  5  1");
    EXPECT_EQ(drawn, (std::vector<NoteIndex>{3, 1, 5, 1, 3, 1, 5, 1}));
}

TEST_F(NotePoolTest, NewPoolFrontMovesToTheEndWhenThatIsSafe)
{
    useManual({{1, 2}, {3, 1}, {5, 1}});
    // First pool 1 3 1 5 (last note 5); second shuffles to 5 1 3 1.
    ScriptedRandom random{0.8, 0.9, 0.6, 0.1};
    for (int k = 0; k < 4; ++k)
        next(random);
    ASSERT_EQ(m_pool.lastNote(), 5);
    // m=4 takes 1, m=3 takes 3, m=2 takes 1, m=1 takes 5.
    random.append({0.0, 0.9, 0.5, 0.0});
    next(random);
    EXPECT_EQ(m_pool.readouts().randomPool, "  5  1  3  1");
    EXPECT_EQ(m_pool.readouts().finalPool, "  1  3  1  5");
    EXPECT_EQ(m_draw.currentNote, 1);
}

TEST_F(NotePoolTest, ThrownAwayPoolMayRepeatTheNoteJustAsked)
{
    // After empty() the boundary rule looks at the last note of the old
    // pool, not the note asked, so a repeat is allowed here.
    useManual({{1, 2}, {3, 1}, {5, 1}});
    ScriptedRandom random{0.0, 0.0, 0.5, 0.0}; // 3 1 5 1
    EXPECT_EQ(next(random), 3);
    m_pool.empty();
    random.append({0.0, 0.0, 0.5, 0.0});
    EXPECT_EQ(next(random), 3);
}

// ---- spelling ---------------------------------------------------------------------

struct SpellingCase {
    const char* name;
    const char* key;
    int note;
    std::string PracticeSettings::*preference; // nullptr for a natural note
    const char* preferenceValue;
    Spelling before;
    std::vector<double> spellingDraws;
    Spelling expected;
};

void PrintTo(const SpellingCase& c, std::ostream* os) { *os << c.name; }

class SpellingTest : public NotePoolTest, public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(SpellingTest, SpellingOfTheDrawnNote)
{
    const SpellingCase& c = GetParam();
    // Partner note 1 is a natural in both keys; the shuffle draws 0, 0
    // put the tested note first.
    useManual({{1, 1}, {c.note, 1}}, c.key);
    if (c.preference)
        m_settings.*c.preference = c.preferenceValue;
    m_draw.spelling = c.before;
    ScriptedRandom random{0.0, 0.0};
    for (double r : c.spellingDraws)
        random.append({r});

    ASSERT_EQ(next(random), c.note);
    EXPECT_EQ(m_draw.spelling, c.expected);
    EXPECT_EQ(random.remaining(), 0u);
}

using PS = PracticeSettings;

INSTANTIATE_TEST_SUITE_P(Cases, SpellingTest,
    ::testing::Values(
        SpellingCase{"CSharpPreferred", "C", 2, &PS::cdAccidental, "C-Sharp", Spelling::Other, {}, Spelling::Table},
        SpellingCase{"DFlatPreferred", "C", 2, &PS::cdAccidental, "D-Flat", Spelling::Unset, {}, Spelling::Other},
        SpellingCase{"DSharpPreferred", "C", 16, &PS::deAccidental, "D-Sharp", Spelling::Table, {}, Spelling::Other},
        SpellingCase{"EFlatPreferred", "C", 28, &PS::deAccidental, "E-Flat", Spelling::Other, {}, Spelling::Table},
        SpellingCase{"GFlatPreferred", "C", 7, &PS::fgAccidental, "G-Flat", Spelling::Table, {}, Spelling::Other},
        SpellingCase{"FSharpPreferredAlto", "F", 2, &PS::fgAccidental, "F-Sharp", Spelling::Other, {}, Spelling::Table},
        SpellingCase{"GSharpPreferredAlto", "F", 4, &PS::gaAccidental, "G-Sharp", Spelling::Table, {}, Spelling::Other},
        SpellingCase{"AFlatPreferred", "C", 9, &PS::gaAccidental, "A-Flat", Spelling::Other, {}, Spelling::Table},
        SpellingCase{"ASharpPreferredAlto", "F", 6, &PS::abAccidental, "A-Sharp", Spelling::Table, {}, Spelling::Other},
        SpellingCase{"BFlatPreferredAlto", "F", 6, &PS::abAccidental, "B-Flat", Spelling::Other, {}, Spelling::Table},
        SpellingCase{"OtherPairDoesNotCount", "C", 11, &PS::cdAccidental, "D-Flat", Spelling::Other, {}, Spelling::Table},
        // A fresh choice: t = integer part of r * 100, plus 1; above 50 is the other spelling.
        SpellingCase{"EitherUpperHalf", "C", 11, &PS::abAccidental, "Either", Spelling::Table, {0.5}, Spelling::Other},
        SpellingCase{"EitherLowerHalf", "C", 11, &PS::abAccidental, "Either", Spelling::Other, {0.49999}, Spelling::Table},
        SpellingCase{"EitherLowest", "F", 9, &PS::cdAccidental, "Either", Spelling::Other, {0.0}, Spelling::Table},
        SpellingCase{"EitherHighest", "F", 9, &PS::cdAccidental, "Either", Spelling::Table, {0.99999}, Spelling::Other},
        SpellingCase{"UnknownPreferenceActsAsEither", "C", 4, &PS::deAccidental, "Sharp", Spelling::Table, {0.75}, Spelling::Other},
        SpellingCase{"NaturalKeepsYes", "C", 3, nullptr, "", Spelling::Other, {}, Spelling::Other},
        SpellingCase{"NaturalKeepsNo", "F", 7, nullptr, "", Spelling::Table, {}, Spelling::Table},
        SpellingCase{"NaturalWithoutFlagDrawsYes", "C", 5, nullptr, "", Spelling::Unset, {0.51}, Spelling::Other},
        SpellingCase{"NaturalWithoutFlagDrawsNo", "C", 5, nullptr, "", Spelling::Unset, {0.3}, Spelling::Table}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotePoolTest, EitherGivesBothSpellingsAboutEqually)
{
    useManual({{2, 1}, {3, 1}, {5, 1}});
    m_settings.cdAccidental = "Either";
    SeededRandom random(20240601);
    int yes = 0;
    int total = 0;
    for (int k = 0; k < 9000; ++k) {
        if (next(random) != 2)
            continue;
        ++total;
        yes += m_draw.spelling == Spelling::Other;
        ASSERT_NE(m_draw.spelling, Spelling::Unset);
    }
    ASSERT_EQ(total, 3000);
    // 3000 fair coin flips: 4.5 standard deviations either side.
    EXPECT_GT(yes, 1377);
    EXPECT_LT(yes, 1623);
}

} // namespace
} // namespace fm
