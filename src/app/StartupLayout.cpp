/*
 * Picks the startup window from the stored layout, the screen width and the font size; vertical
 * falls back to horizontal with a warning.
 */
#include "StartupLayout.h"

namespace fm {

LayoutDecision ChooseLayout(WindowLayout layout, int horizontalResolution, bool smallFonts)
{
    const int h = horizontalResolution;
    if (layout != WindowLayout::Vertical) {
        // Exactly 640: narrower screens are let through, as they always were.
        if (!smallFonts && h == 640)
            return {StartupWindow::None, std::string(kLargeFonts640Message), false};
        return {StartupWindow::Horizontal, std::nullopt, false};
    }
    // Large fonts are checked first, so at 640 with large fonts the large-fonts message wins.
    if (!smallFonts && h <= 800)
        return {StartupWindow::Horizontal, std::string(kVerticalLargeFontsMessage), true};
    if (h <= 640)
        return {StartupWindow::Horizontal, std::string(kVertical640Message), true};
    return {StartupWindow::Vertical, std::nullopt, false};
}

} // namespace fm
