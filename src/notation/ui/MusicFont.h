#pragma once

#include <QPainterPath>
#include <QRawFont>

namespace fm {

// The engraving font's glyphs as vector outlines. The font comes from the
// system's music font package; without it the pictures fall back to plain
// shapes drawn by the callers.
class MusicFont {
public:
    // Private-use code points of the glyphs we draw.
    static constexpr char32_t kTrebleClef = 0xE085;
    static constexpr char32_t kBlackHead = 0xE0EA;
    static constexpr char32_t kSharp = 0xE013;
    static constexpr char32_t kFlat = 0xE021;

    static const MusicFont& instance();

    bool isValid() const { return m_font.isValid(); }

    // Outline of a glyph for a staff space of `staffSpace` pixels, origin at
    // the glyph's reference point (baseline on its staff position).
    QPainterPath glyph(char32_t codePoint, qreal staffSpace) const;

private:
    MusicFont();
    QRawFont m_font;
};

} // namespace fm
