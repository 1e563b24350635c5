/*
 * Table-driven check of ChooseLayout. Each row puts a Layout value into settings text and parses
 * it with ReadINI. It then compares the window, message and fallback flag chosen for one screen
 * width and font size. The five named decisions are the only outcomes: vertical, horizontal,
 * ending with a message, and two horizontal fallbacks that each carry their own message.
 */
#include <gtest/gtest.h>

#include "app/StartupLayout.h"
#include "settings/SettingsFile.h"

namespace fm {
namespace {

struct Case {
    const char* layout; // as the settings file holds it
    int width;
    bool smallFonts;
    LayoutDecision expected;
};

const LayoutDecision kForm1{StartupWindow::Vertical, std::nullopt, false};
const LayoutDecision kForm8{StartupWindow::Horizontal, std::nullopt, false};
const LayoutDecision kEnds{StartupWindow::None, std::string(kLargeFonts640Message), false};
const LayoutDecision kNeeds1024{StartupWindow::Horizontal, std::string(kVerticalLargeFontsMessage), true};
const LayoutDecision kNot640{StartupWindow::Horizontal, std::string(kVertical640Message), true};

// Vertical needs more than 640 px with small fonts and more than 800 px with large ones, e.g. 801
// large gives kForm1 but 800 large gives kNeeds1024. Horizontal ends only at exactly 640 with
// large fonts: 600 large still gives kForm8.
const Case kCases[] = {
    // The vertical layout.
    {"Vertical", 1024, true, kForm1},
    {"Vertical", 1024, false, kForm1},
    {"Vertical", 801, false, kForm1},
    {"Vertical", 800, true, kForm1},
    {"Vertical", 800, false, kNeeds1024},
    {"Vertical", 641, true, kForm1},
    {"Vertical", 640, true, kNot640},
    {"Vertical", 640, false, kNeeds1024},
    {"Vertical", 600, true, kNot640},
    {"Vertical", 600, false, kNeeds1024},
    // The horizontal layout, and every text that is not exactly "Vertical".
    {"Horizontal", 1024, true, kForm8},
    {"Horizontal", 1024, false, kForm8},
    {"Horizontal", 800, false, kForm8},
    {"Horizontal", 640, true, kForm8},
    {"Horizontal", 640, false, kEnds},
    {"Horizontal", 600, false, kForm8},
    {"Horizontal", 600, true, kForm8},
    {"vertical", 1024, true, kForm8},
    {"VERTICAL", 1024, true, kForm8},
    {"vertical", 640, false, kEnds},
    {"Vertical ", 1024, true, kForm1}, // the file's blanks are not the value's
    {"", 1024, true, kForm8},
};

TEST(ChooseLayout, FollowsTheScreenChecks)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.layout << "\" at " << c.width << " px, "
                                        << (c.smallFonts ? "small" : "large") << " fonts");
        // The layout text goes through the same parsing as a real settings file, so case and
        // blanks are handled exactly as on disk.
        const WindowLayout layout = ReadINI(Profile::fromText(std::string("[General]\nLayout=") + c.layout)).layout;
        const LayoutDecision d = ChooseLayout(layout, c.width, c.smallFonts);
        EXPECT_EQ(d.window, c.expected.window);
        EXPECT_EQ(d.message, c.expected.message);
        EXPECT_EQ(d.fallback, c.expected.fallback);
    }
}

} // namespace
} // namespace fm
