/*
 * Loads the Emmentaler music font once, trying the version folders under /usr/share/lilypond in
 * reverse name order, and hands out single glyphs as painter paths scaled to a given staff space.
 * Without the font file every glyph comes back empty.
 */
#include "MusicFont.h"

#include <QDir>
#include <QFileInfo>
#include <QTransform>

namespace fm {

namespace {

// A staff space is a quarter of the em in this font.
constexpr qreal kStaffSpacesPerEm = 4.0;
constexpr qreal kEm = 1000.0;

QString findFontFile()
{
    const QDir root("/usr/share/lilypond");
    for (const QString& version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed)) {
        const QString path = root.filePath(version + "/fonts/otf/emmentaler-20.otf");
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace

MusicFont::MusicFont()
{
    const QString path = findFontFile();
    if (!path.isEmpty())
        m_font = QRawFont(path, kEm);
}

const MusicFont& MusicFont::instance()
{
    static const MusicFont font;
    return font;
}

QPainterPath MusicFont::glyph(char32_t codePoint, qreal staffSpace) const
{
    if (!m_font.isValid())
        return {};
    const QList<quint32> indexes = m_font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    // Glyph index 0 is the font's missing glyph, so it counts as absent.
    if (indexes.isEmpty() || indexes.front() == 0)
        return {};
    // With staffSpace 10 px, the scale is 10 * 4 / 1000 = 0.04, so the 1000-unit em becomes 40 px,
    // four staff spaces.
    const qreal scale = staffSpace * kStaffSpacesPerEm / kEm;
    return QTransform::fromScale(scale, scale).map(m_font.pathForGlyph(indexes.front()));
}

} // namespace fm
