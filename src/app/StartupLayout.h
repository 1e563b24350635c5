#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/PracticeSettings.h"

namespace fm {

// Which practice window ChangeLayout shows, or none when the program ends.
enum class StartupWindow { Vertical, Horizontal, None };

inline constexpr std::string_view kLargeFonts640Message =
    "Large Fonts mode requires at least 800 x 600 resolution.";
inline constexpr std::string_view kVerticalLargeFontsMessage =
    "Vertical Layout with Large Fonts selected requires at least 1024 x 768 resolution.";
inline constexpr std::string_view kVertical640Message = "Vertical mode is not supported at 640 x 480 resolution.";

// The fallback window is placed here, in twips, over its saved position.
inline constexpr int kFallbackLeftTwips = 100;
inline constexpr int kFallbackTopTwips = 100;

struct LayoutDecision {
    StartupWindow window = StartupWindow::Horizontal;
    // A warning to show first (warning icon, the program's title, OK).
    std::optional<std::string> message;
    // The vertical layout did not fit: the horizontal one at 100, 100 twips.
    bool fallback = false;

    bool operator==(const LayoutDecision&) const = default;
};

// ChangeLayout's choice from the stored layout, the screen's width in pixels
// and whether the system font is small (16 pixels high or less).
LayoutDecision ChooseLayout(WindowLayout layout, int horizontalResolution, bool smallFonts);

} // namespace fm
