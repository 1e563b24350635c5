/*
 * Checks Profile, the in-memory INI text that settings are read from and written to. The tests
 * cover how fromText splits lines into sections and keys, how readText and readNumber turn a value
 * into text or a number, and how lookup answers many requests in order. They also cover how
 * writeText edits the text while text() keeps every other byte as it was. Each table-driven case
 * builds its own Profile from a literal string, compares one answer, and streams its name into any
 * failure message. The last test crosses several awkward files with several writes and checks that
 * only the written key changes.
 */
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/Profile.h"

namespace fm {
namespace {

using namespace std::string_literals;

// Wraps one request in a one-element span, because lookup answers a batch. Lookup gives one
// optional per request in request order, so front() is this request's answer, empty when the key
// is absent.
std::optional<std::string> find(const Profile& p, std::string_view section, std::string_view key)
{
    const Profile::Request r{section, key};
    return p.lookup(std::span<const Profile::Request>(&r, 1)).front();
}

// Compares names ignoring letter case, byte by byte, as the cases below expect Profile to. The
// size check comes first because three-iterator std::equal reads as many bytes of b as a has.
bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// One read case: the file text, the section and key asked for, and the expected value, where
// std::nullopt means not found. text is a std::string so that cases built with the s suffix can
// hold NUL bytes.
struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;
};

TEST(ProfileRead, FormatEdgeCases)
{
    // Together the cases fix the format. CR and the blanks or tabs around keys and values are
    // dropped, and so are blanks inside brackets. A semicolon starts a comment only as a line's
    // first non-blank character, names match in any case, and only the first section and first key
    // of a name are searched. A key line needs an equals sign and something before it, and "[k=v]"
    // is read as key "[k" with value "v]". A value runs from the first equals sign to the line
    // end, keeping later equals signs, semicolons and NUL bytes.
    const std::vector<ReadCase> cases{
        {"LF", "[A]\nk=v\n", "A", "k", "v"},
        {"CRLF leaves no CR in the value", "[A]\r\nk=v\r\nz=w\r\n", "A", "k", "v"},
        {"blanks and tabs around the equals sign", "[A]\n \t k \t= \t v w \t\n", "A", "k", "v w"},
        {"blanks inside the brackets", "[ A ]\nk=v\n", "A", "k", "v"},
        {"text after the closing bracket", "[A] ; note\nk=v\n", "A", "k", "v"},
        {"key before the first section", "k=v\n[A]\nx=1\n", "A", "k", std::nullopt},
        {"key in another section", "[B]\nk=v\n[A]\nx=1\n", "A", "k", std::nullopt},
        {"comment line", "[A]\n;k=v\n", "A", "k", std::nullopt},
        {"indented comment line", "[A]\n  ; k=v\nk=w\n", "A", "k", "w"},
        {"blank lines between", "\n\n[A]\n\n\r\n  \nk=v\n\n", "A", "k", "v"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[A]\nk=v\n", "A", "k", "v"},
        {"last line without a line end", "[A]\nk=v", "A", "k", "v"},
        {"last line cut after its CR", "[A]\r\nk=v\r", "A", "k", "v"},
        {"section and key in any case", "[gEnErAl]\nrECORDER kEY=F\n", "General", "Recorder Key", "F"},
        {"first of two sections of a name", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
        {"a later section of the name is ignored", "[A]\nx=1\n[A]\nk=2\n", "A", "k", std::nullopt},
        {"first of two keys of a name", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"empty value", "[A]\nk=\n", "A", "k", ""},
        {"blank value", "[A]\nk=  \t\n", "A", "k", ""},
        {"equals sign inside the value", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"semicolon inside the value", "[A]\nk=a ; b\n", "A", "k", "a ; b"},
        {"line without equals sign", "[A]\nk\n", "A", "k", std::nullopt},
        {"line with no key name", "[A]\n=v\n", "A", "", std::nullopt},
        {"unclosed bracket is no section", "[A]\n[B\nk=v\n", "A", "k", "v"},
        {"bracketed key with a value", "[A]\n[k=v]\n", "A", "[k", "v]"},
        {"NUL bytes in a value", "[A]\nk=a\0b\n"s, "A", "k", "a\0b"s},
        {"cut in the middle of a section line", "[A]\nk=v\n[Gen", "A", "k", "v"},
        {"cut in the middle of a value", "[A]\nk=val", "A", "k", "val"},
        {"section missing", "[A]\nk=v\n", "B", "k", std::nullopt},
        {"empty file", "", "A", "k", std::nullopt},
    };
    // Each case parses its own text, so no case can affect another; the streamed name shows which
    // row failed.
    for (const ReadCase& c : cases)
        EXPECT_EQ(find(Profile::fromText(c.text), c.section, c.key), c.expected) << c.name;
}

// readText caps at 255 characters both a found value and the default it returns. A present but
// empty value counts as found, so only a missing key or section gives the default.
TEST(ProfileRead, TextValueIsCutTo255AndEmptyIsNotTheDefault)
{
    const std::string longValue(300, 'x');
    const std::string exact(255, 'y');
    const Profile p = Profile::fromText("[A]\nlong=" + longValue + "\nexact=" + exact + "\nempty=\n");
    EXPECT_EQ(p.readText("A", "long", "d"), std::string(255, 'x'));
    EXPECT_EQ(p.readText("A", "exact", "d"), exact);
    EXPECT_EQ(p.readText("A", "empty", "d"), "");
    EXPECT_EQ(p.readText("A", "missing", "d"), "d");
    EXPECT_EQ(p.readText("B", "long", "d"), "d");
    // A 300-character default also comes back cut to 255, so the cap sits on the result and not
    // only on the file's value.
    EXPECT_EQ(p.readText("A", "missing", std::string(300, 'z')), std::string(255, 'z'));
    // The cut counts characters of the value, not of its line's blanks.
    EXPECT_EQ(Profile::fromText("[A]\nk=     " + longValue).readText("A", "k", ""), std::string(255, 'x'));
}

// readNumber reads an optional sign and the leading decimal digits, stops at the first other
// character, and keeps the result modulo 2^32 as a signed 32-bit number; 4294967301 is 2^32 + 5,
// so it gives 5. Text with no digit right after the optional sign, such as "- 3", "abc" or "0x10"
// past its 0, gives 0 rather than the default. Only an empty value or a missing key or file gives
// the default.
TEST(ProfileRead, Number)
{
    struct Case {
        const char* value;
        std::int32_t expected;
    };
    const std::vector<Case> cases{
        {"5", 5},
        {" 1", 1},
        {"-300", -300},
        {"+4", 4},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"-", 0},
        {"- 3", 0},
        {"0x10", 0},
        {"", 7}, // empty gives the default
        {"2147483647", 2147483647},
        {"2147483648", -2147483647 - 1}, // wraps like a 32-bit integer
        {"4294967301", 5},
        {"99999999999999999999999", -159383553}, // 10^23 - 1 modulo 2^32
    };
    for (const Case& c : cases) {
        const Profile p = Profile::fromText("[A]\nk=" + std::string(c.value) + "\n");
        EXPECT_EQ(p.readNumber("A", "k", 7), c.expected) << '"' << c.value << '"';
    }
    EXPECT_EQ(Profile().readNumber("A", "k", -9), -9);
    EXPECT_EQ(Profile::fromText("[A]\nx=1\n").readNumber("A", "k", 42), 42);
}

// Each section name refers to its first occurrence only, so "c" under the later [GENERAL] and "d"
// under the second [other] are not found. A repeated request is answered again, and the key above
// every section belongs to none. An empty request list gives an empty result.
TEST(ProfileLookup, ManyRequestsInOnePass)
{
    const Profile p = Profile::fromText("top=0\n[General]\nA=1\nb=2\n[Other]\na=3\n[GENERAL]\nc=4\n[other]\nd=5\n");
    const std::vector<Profile::Request> requests{
        {"General", "a"}, {"general", "B"}, {"Other", "A"}, {"General", "c"},
        {"other", "d"},   {"General", "a"}, {"General", "top"}, {"Missing", "a"},
    };
    const auto found = p.lookup(requests);
    const std::vector<std::optional<std::string>> expected{"1", "2", "3", std::nullopt, std::nullopt, "1", std::nullopt, std::nullopt};
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(p.lookup({}).empty());
}

// When nothing was written, text() returns exactly the bytes fromText was given. This holds for a
// lone byte-order mark, NUL bytes, stray brackets, bare CRs, and the mark's first two bytes on
// their own.
TEST(ProfileText, BytesComeBackAsTheyWere)
{
    for (const std::string& text : {""s, "\xEF\xBB\xBF"s, "\xEF\xBB\xBF[A]\r\nk=v\r\n"s, "[A]\nk=v"s,
                                    "junk\0\xFF\n[\n]\r\r\n=\n"s, "\xEF\xBB"s})
        EXPECT_EQ(Profile::fromText(text).text(), text);
}

// One write case: the file before, the section, key and value handed to writeText, and the whole
// text expected afterwards.
struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

// An existing key's line is rewritten as key=value, keeping the file's spelling of the key but not
// its blanks. A new key goes after the last non-blank line of the first section of that name, so
// trailing blank lines stay below it, and a missing section is appended at the end. A last line
// without a line end gets one first, and new lines use CRLF when the file does. Each CR or LF in
// the value becomes one blank, so "a\r\nb\nc" is written as "a  b c".
TEST(ProfileWrite, WhereTheLineGoes)
{
    const std::vector<WriteCase> cases{
        {"new file", "", "S", "k", "v", "[S]\nk=v\n"},
        {"existing key keeps its line and its spelling", "[A]\n  KeY = old  \nz=1\n", "A", "key", "new",
         "[A]\nKeY=new\nz=1\n"},
        {"everything else stays verbatim", "; head\n junk line \n[A]\n;c\nk=1\n\n[B]\nx\n", "A", "k", "2",
         "; head\n junk line \n[A]\n;c\nk=2\n\n[B]\nx\n"},
        {"new key at the end of its section, before blank lines", "[A]\nx=1\n;c\n\n\n[B]\ny=2\n", "A", "k", "v",
         "[A]\nx=1\n;c\nk=v\n\n\n[B]\ny=2\n"},
        {"new key in the last section before trailing blank lines", "[A]\nx=1\n\n\n", "A", "k", "v",
         "[A]\nx=1\nk=v\n\n\n"},
        {"new key into an empty section", "[A]\n[B]\n", "A", "k", "v", "[A]\nk=v\n[B]\n"},
        {"new key after a last line without line end", "[A]\nx=1", "A", "k", "v", "[A]\nx=1\nk=v\n"},
        {"new key after a section line without line end", "[A]", "a", "k", "v", "[A]\nk=v\n"},
        {"new section at the end", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"new section after a last line without line end", "[A]\nx=1", "B", "k", "v", "[A]\nx=1\n[B]\nk=v\n"},
        {"CRLF kept", "[A]\r\nx=1\r\n", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n"},
        {"CRLF kept for a new section", "[A]\r\nx=1", "B", "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"CRLF kept when a value changes", "[A]\r\nk=1\r\nz=2\r\n", "A", "k", "22", "[A]\r\nk=22\r\nz=2\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2", "\xEF\xBB\xBF[A]\nk=2\n"},
        {"only the first section of a name", "[A]\nx=1\n[B]\n[a]\nk=old\n", "A", "k", "v",
         "[A]\nx=1\nk=v\n[B]\n[a]\nk=old\n"},
        {"only the first key of a name", "[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\nk=3\nk=2\n"},
        {"a key before the first section is not the section's", "k=top\n[A]\n", "A", "k", "v",
         "k=top\n[A]\nk=v\n"},
        {"line breaks in a value become blanks", "", "S", "k", "a\r\nb\nc", "[S]\nk=a  b c\n"},
        {"empty value", "[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
    };
    for (const WriteCase& c : cases) {
        Profile p = Profile::fromText(c.before);
        p.writeText(c.section, c.key, c.value);
        EXPECT_EQ(p.text(), c.after) << c.name;
    }
}

// Whatever the file looked like, a written key reads back and the keys that
// were there read as before.
TEST(ProfileWrite, WrittenKeyReadsBackAndOthersStay)
{
    const std::vector<std::string> bases{
        "",
        "[A]\nx=1\n[B]\ny=2\n",
        "\xEF\xBB\xBF; c\r\nx=top\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2",
        "[A]\r\nx=1\r",     // a CRLF file cut between CR and LF
        "[A]\r",            // the same, right after the section line
        "[B]\ny=2\n[A]",    // the section last, without a line end
        "[A]\nx=1\n[A]\nk=dup\n[B]\ny=2\n\n\n",
        "\0[A\0]\nx=\0\n"s, // NUL bytes
    };
    struct Write {
        const char* section;
        const char* key;
        std::string value;
    };
    // Writes include a key present only in a later duplicate section, a differently cased existing
    // key, a new section, a value with blanks, an over-long value and an empty one.
    const std::vector<Write> writes{
        {"A", "k", "v"},
        {"a", "X", "changed"},
        {"B", "k", "  blanks around  "},
        {"C", "k", "new section"},
        {"A", "[k", "]"}, // would look like a section line "[k=]"
        {"A", "k", std::string(300, 'w')},
        {"A", "k", ""},
    };
    // These keys are read before and after each write; the one matching the write is skipped
    // below, so every other key must read the same afterwards.
    const std::vector<Profile::Request> others{{"A", "x"}, {"B", "y"}, {"A", "k"}, {"B", "k"}, {"C", "k"}, {"A", "[k"}};
    for (const std::string& base : bases) {
        for (const Write& w : writes) {
            SCOPED_TRACE("base \"" + base + "\", write " + w.section + "/" + w.key);
            Profile p = Profile::fromText(base);
            const auto before = p.lookup(others);
            p.writeText(w.section, w.key, w.value);
            // A value reads back with its leading and trailing blanks dropped and cut to 255
            // characters. The expectation therefore trims and then cuts, so "  blanks around  "
            // must read as "blanks around".
            std::string_view expected = w.value;
            while (!expected.empty() && expected.front() == ' ')
                expected.remove_prefix(1);
            while (!expected.empty() && expected.back() == ' ')
                expected.remove_suffix(1);
            EXPECT_EQ(p.readText(w.section, w.key, "<missing>"), std::string(expected.substr(0, 255)));
            const auto after = p.lookup(others);
            for (std::size_t i = 0; i < others.size(); ++i) {
                // Requests naming the written section and key in any letter case are skipped
                // because they are meant to change, so the write "a"/"X" also skips the request
                // "A"/"x".
                if (!sameName(others[i].section, w.section) || !sameName(others[i].key, w.key)) {
                    EXPECT_EQ(after[i], before[i]) << others[i].section << "/" << others[i].key;
                }
            }
        }
    }
}

} // namespace
} // namespace fm
