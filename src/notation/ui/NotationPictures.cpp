/*
 * Renders the staff, note, sign, note-name and fingering-chart pictures into pixmaps measured in
 * twips, at 15 twips per pixel, for a given device pixel ratio. Each public function makes a
 * canvas, paints music-font outlines from MusicFont onto it, and draws a plain ellipse instead
 * when the font gives an empty path. Notes and signs go through the shared note and sign helpers,
 * which centre the glyph across the picture and put its origin on a fixed row. The editor variants
 * differ only in the rows they pass, taken from the kEditor constants. The strip and hole pictures
 * share stripSides and circle, so their borders and holes match.
 */
#include "NotationPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include "notation/FingeringChart.h"
#include "notation/FingeringEditor.h"
#include "notation/ui/MusicFont.h"

namespace fm::NotationPictures {

namespace {

constexpr qreal kPx = 15.0; // twips per pixel
// Staff space: 195 twips.
constexpr qreal kSpace = 195.0 / kPx;
// Lines are drawn one pixel thick downwards from their row, so each reference row adds half a
// pixel to sit on that pixel's middle.
constexpr qreal kHalfLine = 0.5;

// 567 / 15 = 37.8 px, plus 0.5, puts the head's centre 38.3 px below the picture's top.
constexpr qreal kHeadCentre = 567.0 / kPx + kHalfLine;
constexpr qreal kSharpCentre = 250.0 / kPx + kHalfLine;
constexpr qreal kFlatBowl = 347.0 / kPx + kHalfLine;
// Signs drawn a little under full size so they fit their 570-twip pictures
// with their centres level with the head.
constexpr qreal kSharpScale = 0.85;
constexpr qreal kFlatScale = 0.95;
constexpr qreal kStemWidth = 1.3;

// The backing pixmap is the logical size times dpr, rounded by toSize; setting the ratio lets
// painters keep working in logical pixels. For example, the staff's 144 x 179 px at dpr 2 gives
// 288 x 358 device pixels.
QPixmap canvas(QSizeF sizePx, qreal dpr, const QColor& fill = Qt::transparent)
{
    QPixmap pm((sizePx * dpr).toSize());
    pm.setDevicePixelRatio(dpr);
    pm.fill(fill);
    return pm;
}

// Converts each side by dividing by 15: 300 x 720 twips is 20 x 48 px.
QSizeF twips(int w, int h)
{
    return {w / kPx, h / kPx};
}

// Leaves the painter with no pen and a black brush, and callers such as note() and hole() draw
// their later rectangles with that state. An empty outline falls back to an ellipse in `fallback`.
void fillGlyph(QPainter& p, char32_t cp, qreal space, QPointF origin, QRectF fallback)
{
    QPainterPath path = MusicFont::instance().glyph(cp, space);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    if (path.isEmpty()) {
        p.drawEllipse(fallback);
        return;
    }
    p.drawPath(path.translated(origin));
}

QRectF headBounds()
{
    QPainterPath head = MusicFont::instance().glyph(MusicFont::kBlackHead, kSpace);
    return head.isEmpty() ? QRectF(0, -kSpace * 0.55, kSpace * 1.3, kSpace * 1.1) : head.boundingRect();
}

// A head centred `headCentre` pixels below the top, its stem rising from
// its right side to the top edge or falling from its left side to the
// bottom edge.
QPixmap note(QSizeF size, qreal headCentre, bool stemUp, qreal dpr)
{
    QPixmap pm = canvas(size, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF head = headBounds();
    // Chooses the origin so that the head's bounds, not its origin, sit centred. With a 20 px
    // picture and a head 17 px wide whose bounds start at 0, the origin lands at x = 1.5.
    const qreal left = (size.width() - head.width()) / 2 - head.left();
    fillGlyph(p, MusicFont::kBlackHead, kSpace, {left, headCentre}, head.translated(left, headCentre));
    const qreal headLeft = left + head.left();
    const qreal headRight = left + head.right();
    // An up stem ends one pixel above the head centre with its right edge flush with the head's
    // right side. A down stem starts one pixel below the centre, flush with the left side.
    if (stemUp)
        p.drawRect(QRectF(headRight - kStemWidth, 0, kStemWidth, headCentre - 1));
    else
        p.drawRect(QRectF(headLeft, headCentre + 1, kStemWidth, size.height() - headCentre - 1));
    return pm;
}

QPixmap sign(char32_t cp, QSizeF size, qreal scale, qreal centre, qreal dpr)
{
    QPixmap pm = canvas(size, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The bounds are measured at the same scaled space fillGlyph draws at, so the centring below
    // matches the drawn sign.
    QPainterPath path = MusicFont::instance().glyph(cp, kSpace * scale);
    const QRectF b = path.boundingRect();
    const qreal left = (size.width() - b.width()) / 2 - b.left();
    // Without the font, a 12 px tall ellipse inset 2 px from each side stands in, centred on the
    // reference row.
    fillGlyph(p, cp, kSpace * scale, {left, centre}, QRectF(2, centre - 6, size.width() - 4, 12));
    return pm;
}

// Two pixels to two device pixels: strip borders and bars are 3 px.
constexpr qreal kBorder = 3.0;
// The chart's size in pixels; every strip and hole picture takes its width from this.
const QSizeF kStrip = twips(kChartWidth, kChartHeight);

// Paints the 3 px side bars over the given height, so a hole picture carries the same side borders
// as the blank strip.
void stripSides(QPainter& p, qreal height)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(0, 0, kBorder, height));
    p.drawRect(QRectF(kStrip.width() - kBorder, 0, kBorder, height));
}

// The radius loses 0.75 px, half the 1.5 px pen, so the stroke stays inside `diameter`. Open holes
// are painted white, not left transparent.
void circle(QPainter& p, QPointF centre, qreal diameter, bool filled)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::white));
    p.drawEllipse(centre, diameter / 2 - 0.75, diameter / 2 - 0.75);
}

} // namespace

QPixmap staff(qreal dpr)
{
    // 144 x 179 px; the five lines fall on rows 85, 98, 111, 124 and 137 px, 13 px apart.
    const QSizeF size = twips(2160, 2685);
    QPixmap pm = canvas(size, dpr, Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(0, (1275 + 195 * i) / kPx, size.width(), 1));
    // Frame, one pixel.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1));
    // Offset half a pixel so the one-pixel pen covers whole pixels at the edges.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    // The clef curls round the G line, the second from the bottom.
    const qreal gLine = (1275 + 195 * 3) / kPx + kHalfLine;
    // The G line's row is 1860 / 15 + 0.5 = 124.5 px; the clef's origin goes 7 px from the left
    // there.
    fillGlyph(p, MusicFont::kTrebleClef, kSpace, {7, gLine}, QRectF(8, gLine - 40, 20, 60));
    return pm;
}

QPixmap noteUp(qreal dpr)
{
    // 20 x 48 px with the head at 38.3 px, so the up stem is about 37 px long.
    return note(twips(300, 720), kHeadCentre, true, dpr);
}

QPixmap noteDown(qreal dpr)
{
    return note(twips(300, 1215), kHeadCentre, false, dpr);
}

QPixmap sharp(qreal dpr)
{
    // 16 x 38 px, centre at 250 / 15 + 0.5 ≈ 17.2 px; the flat's bowl sits at 347 / 15 + 0.5 ≈
    // 23.6 px.
    return sign(MusicFont::kSharp, twips(240, 570), kSharpScale, kSharpCentre, dpr);
}

QPixmap flat(qreal dpr)
{
    return sign(MusicFont::kFlat, twips(195, 570), kFlatScale, kFlatBowl, dpr);
}

QPixmap editorNoteUp(qreal dpr)
{
    // Same pictures as the staff's, but with the editor's reference rows converted the same way:
    // twips over 15 plus half a line.
    return note(twips(300, 720), kEditorHeadUp / kPx + kHalfLine, true, dpr);
}

QPixmap editorNoteDown(qreal dpr)
{
    return note(twips(300, kEditorNoteDownHeight), kEditorHeadDown / kPx + kHalfLine, false, dpr);
}

QPixmap editorSharp(qreal dpr)
{
    return sign(MusicFont::kSharp, twips(240, 570), kSharpScale, kEditorSharpCentre / kPx + kHalfLine, dpr);
}

QPixmap editorFlat(qreal dpr)
{
    return sign(MusicFont::kFlat, twips(195, 570), kFlatScale, kEditorFlatBowl / kPx + kHalfLine, dpr);
}

QPixmap ledgerLine(qreal dpr)
{
    QPixmap pm = canvas(twips(510, 45), dpr);
    QPainter p(&pm);
    // 34 x 3 px with the line on pixel row 1, 15 twips down.
    p.fillRect(QRectF(0, 1, 510 / kPx, 1), Qt::black);
    return pm;
}

QSize noteNameSize(std::string_view name)
{
    // Any name longer than one character gets the wider picture, to leave room for the small sign
    // after the letter.
    return name.size() > 1 ? QSize(25, 22) : QSize(22, 22);
}

QPixmap noteName(std::string_view name, qreal dpr)
{
    const QSize size = noteNameSize(name);
    QPixmap pm = canvas(size, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont serif("Liberation Serif");
    serif.setPixelSize(21);
    serif.setBold(true);
    p.setFont(serif);
    p.setPen(Qt::black);
    const QString letter = QString::fromLatin1(name.data(), 1);
    const qreal baseline = 18;
    p.drawText(QPointF(1, baseline), letter);
    const bool isSharp = name.find("Sharp") != std::string_view::npos;
    const bool isFlat = name.find("Flat") != std::string_view::npos;
    if (isSharp || isFlat) {
        const qreal space = 4.6;
        // The sign starts half a pixel past the letter's advance and is drawn at a 4.6 px space.
        // The sharp's centre is at 7.5 px and the flat's at 9, against the letter's baseline at
        // 18.
        const qreal x = 1 + p.fontMetrics().horizontalAdvance(letter) + 0.5;
        const char32_t cp = isSharp ? MusicFont::kSharp : MusicFont::kFlat;
        const qreal y = isSharp ? 7.5 : 9;
        fillGlyph(p, cp, space, {x, y}, QRectF(x, y - 4, 4, 8));
    }
    return pm;
}

QPixmap blankStrip(bool flipped, qreal dpr)
{
    QPixmap pm = canvas(kStrip, dpr, Qt::white);
    QPainter p(&pm);
    stripSides(p, kStrip.height());
    p.drawRect(QRectF(0, 0, kStrip.width(), kBorder));
    p.drawRect(QRectF(0, kStrip.height() - kBorder, kStrip.width(), kBorder));
    for (int top : {855, 2595}) {
        // Mirroring keeps each 45-twip bar's thickness. With the header's 5025-twip height, the
        // bar at 855 moves to 5025 − 855 − 45 = 4125 twips, 275 px.
        const int t = flipped ? kChartHeight - top - 45 : top;
        p.drawRect(QRectF(0, t / kPx, kStrip.width(), 45 / kPx));
    }
    return pm;
}

QPixmap hole(int position, std::string_view state, bool downSet, qreal dpr)
{
    // `position` is 1-based and indexes holePositions() directly, so it must lie within that
    // table. The row's height sets this picture's height.
    const HolePosition& hp = holePositions()[static_cast<std::size_t>(position - 1)];
    const qreal height = hp.height / kPx;
    QPixmap pm = canvas({kStrip.width(), height}, dpr, Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    stripSides(p, height);
    const qreal midX = kStrip.width() / 2;
    const qreal midY = height / 2;
    const bool closed = state == "Closed";

    if (position == 9) { // bell: a small circle and a capital B
        circle(p, {midX - 7, midY}, 10, closed);
        QFont f("Liberation Sans");
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRectF(midX + 1, 0, 14, height), Qt::AlignVCenter | Qt::AlignLeft, "B");
        return pm;
    }
    if (position == 7 || position == 8) { // double hole: large and small side by side
        const qreal big = 17;
        const qreal small = 10;
        // The thumb-down set swaps sides: the big hole goes 6 px right of centre and the small one
        // 10.5 px left.
        const qreal bigX = downSet ? midX + 6 : midX - 6;
        const qreal smallX = downSet ? midX - 10.5 : midX + 10.5;
        const bool half = state == "Half";
        // "Half" fills only the big hole; "Closed" fills both.
        circle(p, {bigX, midY}, big, closed || half);
        circle(p, {smallX, midY}, small, closed);
        return pm;
    }
    // 345 / 15 = 23 px across. "Pinched" is not "Closed", so the circle is drawn white and then
    // half filled.
    const qreal d = 345 / kPx;
    circle(p, {midX, midY}, d, closed);
    if (state == "Pinched") { // thumb hole only partly closed: lower half
        QPainterPath lower;
        const QRectF r(midX - d / 2 + 0.75, midY - d / 2 + 0.75, d - 1.5, d - 1.5);
        lower.moveTo(r.left(), midY);
        lower.arcTo(r, 180, 180);
        lower.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(lower);
    }
    return pm;
}

} // namespace fm::NotationPictures
