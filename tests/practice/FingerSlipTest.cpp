/*
 * Checks diagnoseSlip, which names the one finger that went wrong when the heard note differs from
 * the asked one, against expectedSlip, a model worked out here from the fingering strings alone.
 * The model reads each fingering as nine letters (O, C or H), one per position from the thumb hole
 * to the bell. A single differing position becomes Opened, Closed or Half according to the heard
 * letter. Going twelve indexes up with no change is Overblown, and going twelve up with only the
 * thumb turning from C to H is ThumbPinched. Every ordered note pair of four tables is compared,
 * and hand-picked pairs, the wording for every position and letter, and the helpers
 * differingPositions, isFingering and holeName are pinned as well.
 */
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "notation/HoleNames.h"
#include "practice/FingerSlip.h"
#include "settings/PracticeSettings.h"

namespace fm {

// Failures name the kind, not its bytes.
void PrintTo(SlipKind kind, std::ostream* out)
{
    // The array is indexed by the enum's underlying value, so the names must stay in the same
    // order as SlipKind's enumerators.
    constexpr const char* kKinds[]{"Opened", "Closed", "Half", "ThumbPinched", "Overblown"};
    *out << kKinds[static_cast<int>(kind)];
}

namespace {

// ---- the expectation, worked out apart from the code ------------------------

// What the learner reads for each position, as the help counts the holes.
constexpr const char* kNames[9]{"Thumb hole", "Hole 1", "Hole 2", "Hole 3", "Hole 4",
                                "Hole 5",     "Hole 6", "Hole 7", "Bell"};

// A fingering must be exactly nine characters, each an upper-case O, C or H. The alto edits
// "HCOCOOOO" (eight letters), "CCCCCCCXO" (an X) and "ccccccCoo" (lower case) all fail.
bool wellFormed(const std::string& f)
{
    if (f.size() != 9)
        return false;
    for (char c : f)
        if (c != 'O' && c != 'C' && c != 'H')
            return false;
    return true;
}

// Holds the same three fields that the diagnoseSlip result is checked on: the kind, the 1-based
// position (0 for Overblown), and the words shown to the learner.
struct Expected {
    SlipKind kind;
    int position;
    std::string text;
};

// Any pair the model cannot name returns nullopt, and the test then demands nullopt from
// diagnoseSlip too. This covers the same note, a malformed fingering on either side, identical
// fingerings off the octave, and two or more differing positions.
std::optional<Expected> expectedSlip(int asked, int heard, const NoteTable<std::string>& t)
{
    if (asked == heard)
        return std::nullopt;
    // The table is indexed directly by note number; the caller only passes 1 to kNoteCount here.
    const std::string& a = t[static_cast<std::size_t>(asked)];
    const std::string& h = t[static_cast<std::size_t>(heard)];
    if (!wellFormed(a) || !wellFormed(h))
        return std::nullopt;
    // The loop counts the positions that differ and keeps the 1-based number of the last one. That
    // number is only used when the count is one, so it is then the single differing position.
    int count = 0;
    int last = 0;
    for (int i = 0; i < 9; ++i)
        if (a[static_cast<std::size_t>(i)] != h[static_cast<std::size_t>(i)]) {
            ++count;
            last = i + 1;
        }
    // Only an upward jump counts as the octave. For 5 and 17 this gives true, while 17 to 5 is
    // false and falls through to the plain cases, which is why that hand case expects "Thumb hole
    // closed?".
    const bool octave = heard - asked == 12;
    // The fingerings are identical here. On the octave this is blowing too hard; on any other pair
    // the same fingering gives no finger to name.
    if (count == 0)
        return octave ? std::optional<Expected>(Expected{SlipKind::Overblown, 0, "Overblown: blow more gently"})
                      : std::nullopt;
    // More than one hole changed, so no single slip is named; the hand case 14 to 13 is such a
    // pair.
    if (count > 1)
        return std::nullopt;
    const char was = a[static_cast<std::size_t>(last - 1)];
    const char is = h[static_cast<std::size_t>(last - 1)];
    const std::string name = kNames[last - 1];
    // A pinch only counts on the octave, at the thumb, from covered to half. Built-in 10 to 22
    // gives ThumbPinched, while 14 to 22 changes the same letter off the octave and becomes a
    // plain Half, "Thumb hole pinched?".
    if (octave && last == 1 && was == 'C' && is == 'H')
        return Expected{SlipKind::ThumbPinched, 1, "Thumb hole pinched too far?"};
    if (is == 'O')
        return Expected{SlipKind::Opened, last, name + " open?"};
    if (is == 'C')
        return Expected{SlipKind::Closed, last, name + " closed?"};
    // Only H is left here. The thumb's half-hole is called a pinch, and every other position is
    // "half covered".
    return Expected{SlipKind::Half, last, name + (last == 1 ? " pinched?" : " half covered?")};
}

// ---- the tables ---------------------------------------------------------------

struct Table {
    // Used both as the tally key and in the scoped trace, so each name must be unique among the
    // tables.
    const char* name;
    NoteTable<std::string> fingerings;
};

// The learner's own edits: no pinch on the G two octaves up (17 the same as
// 5, so the octave jump is overblowing), a pinched C# (26, the octave of 14,
// whose thumb is open), and for the alto a shortened, a misspelled and a
// lower-case string.
std::vector<Table> tables()
{
    // The default-constructed settings supply the two built-in tables; the edits below change
    // copies of them.
    const PracticeSettings s;
    Table cEdited{"C edited", s.cFingering};
    cEdited.fingerings[17] = "CCCCCCOOO";
    cEdited.fingerings[26] = "HCCOOOOOO";
    Table fEdited{"F edited", s.fFingering};
    // This string and the next two are malformed, so in "F edited" every pair that touches note
    // 28, 2 or 3 must come back empty.
    fEdited.fingerings[28] = "HCOCOOOO";
    fEdited.fingerings[2] = "CCCCCCCXO";
    fEdited.fingerings[3] = "ccccccCoo";
    fEdited.fingerings[11] = "CCCCOCOOO"; // one hole from 8
    // handCheckedPairs picks these by index: entry 0 is the built-in C table and entry 2 is "C
    // edited". Reordering the list changes what those cases test.
    return {{"C default", s.cFingering}, {"F default", s.fFingering}, cEdited, fEdited};
}

// Builds a trace label such as "C edited: asked 5, heard 17", so a failure names the pair it came
// from.
std::string pairName(const char* table, int asked, int heard)
{
    return std::string(table) + ": asked " + std::to_string(asked) + ", heard " + std::to_string(heard);
}

TEST(FingerSlipTest, bothRecordersStartWithTheSameTable)
{
    const PracticeSettings s;
    // The final tally check in everyPairOfEveryTable, that "F default" matches "C default", relies
    // on this equality.
    EXPECT_EQ(s.cFingering, s.fFingering);
}

// Every pair of notes of every table, against the expectation above.
TEST(FingerSlipTest, everyPairOfEveryTable)
{
    // Counts, for each table name, how many pairs gave each kind; only pairs with a diagnosis are
    // counted.
    std::map<std::string, std::map<SlipKind, int>> tally;
    for (const Table& t : tables()) {
        // The note indexes run from 1 to kNoteCount inclusive; index 0 is only tried in the
        // hand-checked cases.
        for (int asked = 1; asked <= kNoteCount; ++asked) {
            for (int heard = 1; heard <= kNoteCount; ++heard) {
                SCOPED_TRACE(pairName(t.name, asked, heard));
                const auto got = diagnoseSlip(static_cast<NoteIndex>(asked), static_cast<NoteIndex>(heard), t.fingerings);
                const auto want = expectedSlip(asked, heard, t.fingerings);
                // ASSERT ends the whole test at the first mismatch, so the dereferences of got and
                // want below never touch an empty optional.
                ASSERT_EQ(got.has_value(), want.has_value());
                if (!got)
                    continue;
                EXPECT_EQ(got->kind, want->kind);
                EXPECT_EQ(got->position, want->position);
                EXPECT_EQ(got->text, want->text);
                ++tally[t.name][got->kind];
            }
        }
    }
    // Counted by hand from the built-in table: 64 ordered pairs differ at one
    // place; three are a pinch on the octave (5-17, 8-20, 10-22), and no
    // octave keeps its fingering.
    const std::map<SlipKind, int> builtIn = tally["C default"];
    // Summing over every kind gives the number of built-in pairs that differ at exactly one place.
    int total = 0;
    for (const auto& [kind, n] : builtIn)
        total += n;
    EXPECT_EQ(total, 64);
    // map::at would throw on a missing key, so the key's presence is checked first and its absence
    // counts as zero.
    EXPECT_EQ(builtIn.count(SlipKind::ThumbPinched) ? builtIn.at(SlipKind::ThumbPinched) : 0, 3);
    // count() is 0 or 1 on a map, so this asserts that no Overblown key exists at all.
    EXPECT_EQ(builtIn.count(SlipKind::Overblown), 0u);
    EXPECT_EQ(tally["F default"], builtIn);
    // The edit of 17 makes only the pair 5 to 17 an unchanged octave; the reverse, 17 to 5, is not
    // upward.
    EXPECT_EQ(tally["C edited"][SlipKind::Overblown], 1);
}

// Pairs read off the charts by hand, with the exact words.
TEST(FingerSlipTest, handCheckedPairs)
{
    const std::vector<Table> all = tables();
    const NoteTable<std::string>& builtIn = all[0].fingerings;
    const NoteTable<std::string>& edited = all[2].fingerings;
    // A case whose kind is nullopt expects no diagnosis, and its position and text are then not
    // checked.
    struct Case {
        const char* why;
        const NoteTable<std::string>* table;
        int asked, heard;
        std::optional<SlipKind> kind;
        int position;
        const char* text;
    };
    // The cases include indexes outside the notes, 29 and 0; diagnoseSlip must give nothing for
    // them rather than read a fingering.
    const Case cases[]{
        {"lowest C, the lower double hole left open", &builtIn, 1, 3, SlipKind::Opened, 8, "Hole 7 open?"},
        {"lowest C, the lower double hole half", &builtIn, 1, 2, SlipKind::Half, 8, "Hole 7 half covered?"},
        {"C#, the lower double hole fully covered", &builtIn, 2, 1, SlipKind::Closed, 8, "Hole 7 closed?"},
        {"D, the upper double hole half", &builtIn, 3, 4, SlipKind::Half, 7, "Hole 6 half covered?"},
        {"F, the fifth hole lifted", &builtIn, 1, 6, SlipKind::Opened, 6, "Hole 5 open?"},
        {"B flat to C#: the thumb lifted", &builtIn, 10, 14, SlipKind::Opened, 1, "Thumb hole open?"},
        {"C# to B flat: the thumb put down", &builtIn, 14, 10, SlipKind::Closed, 1, "Thumb hole closed?"},
        {"C# to A: the thumb pinched, not an octave", &builtIn, 14, 22, SlipKind::Half, 1, "Thumb hole pinched?"},
        {"E to E an octave up", &builtIn, 5, 17, SlipKind::ThumbPinched, 1, "Thumb hole pinched too far?"},
        {"A to A an octave up", &builtIn, 10, 22, SlipKind::ThumbPinched, 1, "Thumb hole pinched too far?"},
        {"the octave down, the pinch lost", &builtIn, 17, 5, SlipKind::Closed, 1, "Thumb hole closed?"},
        {"C#6 to D6: bell opened", &builtIn, 26, 27, SlipKind::Opened, 9, "Bell open?"},
        {"D6 to C#6: bell closed", &builtIn, 27, 26, SlipKind::Closed, 9, "Bell closed?"},
        {"C# to D: first hole lifted", &builtIn, 14, 15, SlipKind::Opened, 2, "Hole 1 open?"},
        {"two holes apart", &builtIn, 14, 13, std::nullopt, 0, ""},
        {"same note", &builtIn, 7, 7, std::nullopt, 0, ""},
        {"outside the range", &builtIn, 1, 29, std::nullopt, 0, ""},
        {"idle entry is no note", &builtIn, 0, 13, std::nullopt, 0, ""},
        {"edited: the octave with the same fingering", &edited, 5, 17, SlipKind::Overblown, 0,
         "Overblown: blow more gently"},
        {"edited: thumb meant open, pinched on the octave", &edited, 14, 26, SlipKind::Half, 1,
         "Thumb hole pinched?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto got = diagnoseSlip(static_cast<NoteIndex>(c.asked), static_cast<NoteIndex>(c.heard), *c.table);
        // As above, ASSERT stops the test before *c.kind could be read from an empty optional.
        ASSERT_EQ(got.has_value(), c.kind.has_value());
        if (!got)
            continue;
        EXPECT_EQ(got->kind, *c.kind);
        EXPECT_EQ(got->position, c.position);
        EXPECT_EQ(got->text, c.text);
    }
}

// Only the heard fingering's letter decides the words, at every position.
TEST(FingerSlipTest, wordsForEveryPositionAndLetter)
{
    // Only O and C have fixed words, because H's wording depends on whether the position is the
    // thumb.
    const std::map<char, std::string> suffix{{'O', " open?"}, {'C', " closed?"}};
    // Nine positions times the six ordered pairs of different letters give 54 single-hole tables.
    for (int position = 1; position <= 9; ++position) {
        for (char was : {'O', 'C', 'H'}) {
            for (char is : {'O', 'C', 'H'}) {
                if (was == is)
                    continue;
                SCOPED_TRACE(std::to_string(position) + was + is);
                // The table is value-initialised, and only notes 1 and 2 are set, differing at one
                // position. Because 2 minus 1 is not 12, the octave rules never apply, and the
                // words depend on the position and the heard letter alone.
                NoteTable<std::string> t{};
                t[1] = std::string(9, 'C');
                t[1][static_cast<std::size_t>(position - 1)] = was;
                t[2] = t[1];
                t[2][static_cast<std::size_t>(position - 1)] = is;
                const auto got = diagnoseSlip(1, 2, t);
                ASSERT_TRUE(got);
                const std::string half = position == 1 ? " pinched?" : " half covered?";
                EXPECT_EQ(got->text, kNames[position - 1] + (is == 'H' ? half : suffix.at(is)));
                EXPECT_EQ(got->position, position);
                // holeName must give the same label the model uses, and an empty string outside
                // positions 1 to 9.
                EXPECT_EQ(holeName(position), kNames[position - 1]);
            }
        }
    }
    EXPECT_EQ(holeName(0), "");
    EXPECT_EQ(holeName(10), "");
}

// differingPositions returns the 1-based positions where the two strings differ, limited to the
// nine positions.
TEST(FingerSlipTest, differingPositions)
{
    struct Case {
        const char* a;
        const char* b;
        std::vector<int> positions;
    };
    // A missing letter counts as differing from any present letter, so "" against "OOO" gives 1,
    // 2, 3. Letters after the ninth are ignored even when they differ.
    const Case cases[]{
        {"CCCCCCCCO", "CCCCCCCCO", {}},
        {"CCCCCCCCO", "HCCCCCCCC", {1, 9}},
        {"CCCCCCCCO", "CCCOCCCHO", {4, 8}},
        {"CCCCCCCC", "CCCCCCCCO", {9}},       // a short string differs at its end
        {"", "OOO", {1, 2, 3}},
        {"CCCCCCCCCCC", "CCCCCCCCCOO", {}}, // letters past the bell are not positions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(differingPositions(c.a, c.b), c.positions);
        // The comparison must be symmetric, so each case is also checked with its arguments
        // swapped.
        EXPECT_EQ(differingPositions(c.b, c.a), c.positions);
    }
    // isFingering applies the same nine-letter, upper-case O/C/H rule as wellFormed; the bad list
    // covers empty, eight, ten, lower-case and X.
    EXPECT_TRUE(isFingering("HCOCCOCOC"));
    for (const char* bad : {"", "HCOCCOCO", "HCOCCOCOCO", "hcoccococ", "HCOCCOCOX"})
        EXPECT_FALSE(isFingering(bad)) << bad;
}

} // namespace
} // namespace fm
