// How a settings value is read: weights, long numbers and 16-bit numbers,
// with a decimal point whatever the locale.
#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "settings/Profile.h"
#include "settings/SettingsFile.h"

namespace fm {
namespace {

using namespace std::string_literals;

// textToWeight takes the leading number, including a decimal point and exponent, and rounds halves
// to even: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. It then clamps to the 16-bit range, so
// 32768 and 1e999 give 32767. Text not starting with a number gives 0, and "2e" stops before the
// bare e.
TEST(ReadKinds, TextToWeight)
{
    const std::vector<std::pair<const char*, int>> cases{
        {"3", 3},     {" 3", 3},     {"2.5", 2},     {"3.5", 4},     {"1.5", 2},  {"0.5", 0},
        {"abc", 0},   {"", 0},       {"-2", -2},     {"-2.5", -2},   {"+7", 7},   {"4x", 4},
        {".5", 0},    {".", 0},      {"-", 0},       {"1e2", 100},   {"2e", 2},   {"32767", 32767},
        {"32768", 32767}, {"-99999", -32768}, {"1e999", 32767}, {"00012", 12},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(textToWeight(text), expected) << '"' << text << '"';
}

// textToLong needs the whole text, blanks aside, to be one number, and rounds halves to even
// again. Anything unparsed, trailing or outside the 32-bit range gives the default, here -9, so
// "12abc" and "2147483648" both give -9.
TEST(ReadKinds, TextToLong)
{
    const std::vector<std::pair<const char*, std::int32_t>> cases{
        {"127", 127},   {" 100 ", 100},  {"2.5", 2},     {"3.5", 4},         {"-2.5", -2},
        {"1e3", 1000},  {"+12", 12},     {"abc", -9},    {"", -9},           {"12abc", -9},
        {"1 2", -9},    {".", -9},       {"2147483647", 2147483647},         {"2147483648", -9},
        {"-2147483648", -2147483647 - 1}, {"-2147483649", -9}, {"1e999", -9},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(textToLong(text, -9), expected) << '"' << text << '"';
}

// readInt keeps only the low 16 bits as a signed number: 70000 - 65536 = 4464, 65535 becomes -1
// and -32769 becomes 32767. The default goes through the same cut, so a default of 70000 also
// gives 4464.
TEST(ReadKinds, IntKeepsTheLow16Bits)
{
    const std::vector<std::pair<const char*, int>> cases{
        {"70000", 4464}, {"65535", -1}, {"32768", -32768}, {"-300", -300}, {"-32769", 32767}, {"abc", 0}, {"", 55},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(readInt(Profile::fromText("[A]\nk="s + text), "A", "k", 55), expected) << '"' << text << '"';
    EXPECT_EQ(readInt(Profile{}, "A", "k", 70000), 4464);
}

// A locale with a decimal comma, made on the spot when none is installed.
class DecimalCommaLocale : public ::testing::Test {
protected:
    // Saves the current locale's name as a string, because the pointer setlocale returns can be
    // overwritten by the next call. Installed comma locales are tried first. Otherwise a de_DE
    // locale is built with localedef in a per-process temporary directory and LOCPATH is pointed
    // there, and the test is skipped when neither works.
    void SetUp() override
    {
        m_saved = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name))
                return;
        m_dir = std::filesystem::temp_directory_path() / ("fm-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + (m_dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0 && !std::filesystem::exists(m_dir / "de_DE.UTF-8" / "LC_NUMERIC"))
            GTEST_SKIP() << "no locale with a decimal comma";
        if (const char* old = std::getenv("LOCPATH"))
            m_savedLocPath = old;
        ::setenv("LOCPATH", m_dir.c_str(), 1);
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            GTEST_SKIP() << "no locale with a decimal comma";
    }
    // LOCPATH and the temporary directory are touched only when SetUp created that directory, that
    // is, when no installed locale was found.
    void TearDown() override
    {
        std::setlocale(LC_ALL, m_saved.c_str());
        if (!m_dir.empty()) {
            if (m_savedLocPath)
                ::setenv("LOCPATH", m_savedLocPath->c_str(), 1);
            else
                ::unsetenv("LOCPATH");
            std::filesystem::remove_all(m_dir);
        }
    }

private:
    std::optional<std::string> m_savedLocPath;
    std::string m_saved;
    std::filesystem::path m_dir;
};

TEST_F(DecimalCommaLocale, FractionsStillUseThePoint)
{
    ASSERT_EQ(std::strtod("2.5", nullptr), 2.0); // the locale is in force
    EXPECT_EQ(textToWeight("3.5"), 4);
    EXPECT_EQ(textToWeight("2.75"), 3);
    EXPECT_EQ(textToLong("99.5", 0), 100);
    // A comma is never taken as the decimal separator, so textToLong rejects "1,5" as a whole and
    // returns the default.
    EXPECT_EQ(textToLong("1,5", -9), -9);
    // The same point rule holds through ReadINI: Weight3=3.5 in [Weighting-F] rounds to 4.
    EXPECT_EQ(ReadINI(Profile::fromText("[MIDI]\nVolume=63.5\n[Weighting-F]\nWeight3=3.5\n")).weightF[3], 4);
}

} // namespace
} // namespace fm
