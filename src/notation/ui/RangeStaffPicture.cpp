#include "RangeStaffPicture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "notation/RangeStaves.h"
#include "notation/ui/MusicFont.h"

namespace fm {

namespace {

using namespace RangeStaves;

constexpr qreal kPx = 15.0; // twips per pixel
constexpr qreal kSpace = kStaffSpace / kPx;
constexpr char32_t kWholeHead = 0xE0E8;
// Gaps between a sign and its head, and the least between the two names of
// a black key.
constexpr qreal kSignGap = 0.15 * kSpace;
constexpr qreal kPairGap = 0.4 * kSpace;
constexpr qreal kLedgerOverhang = 0.35 * kSpace;

// A glyph's outline with its drawn extent; plain shapes stand in when the
// music font is missing.
struct Glyph {
    QPainterPath path;
    QRectF bounds;
};

Glyph glyph(char32_t cp)
{
    Glyph g{MusicFont::instance().glyph(cp, kSpace), {}};
    if (g.path.isEmpty()) {
        if (cp == kWholeHead)
            g.path.addEllipse(QRectF(0, -kSpace / 2, kSpace * 1.9, kSpace));
        else if (cp == MusicFont::kSharp || cp == MusicFont::kFlat) {
            QFont f("Liberation Sans");
            f.setPixelSize(static_cast<int>(kSpace * 2));
            g.path.addText(0, kSpace * 0.7, f, cp == MusicFont::kSharp ? "#" : "b");
        }
    }
    g.bounds = g.path.boundingRect();
    return g;
}

// Lines are one pixel thick, drawn downwards from their row; glyphs sit on
// the middle of that pixel.
constexpr qreal kHalfLine = 0.5;

qreal rowOf(int staff, int step)
{
    return stepTop(staff, step) / kPx;
}

} // namespace

QPixmap rangeStaffPicture(std::string_view recorderKey, int staff, qreal dpr)
{
    const std::size_t s = static_cast<std::size_t>(staff - 1);
    const QSizeF size(kWidth / kPx, kHeight[s] / kPx);
    QPixmap pm((size * dpr).toSize());
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);

    const qreal staffLeft = 2;
    const qreal staffRight = kLastBarRight / kPx;
    const qreal top = rowOf(staff, kTopLineStep);
    const qreal bottom = rowOf(staff, kBottomLineStep);
    for (int step = kBottomLineStep; step <= kTopLineStep; step += 2)
        p.drawRect(QRectF(staffLeft, rowOf(staff, step), staffRight - staffLeft, 1));

    // The clef curls round the G line.
    const Glyph clef = glyph(MusicFont::kTrebleClef);
    p.drawPath(clef.path.translated(staffLeft + 1 - clef.bounds.left(), rowOf(staff, 4) + kHalfLine));

    const Glyph head = glyph(kWholeHead);
    const Glyph sharp = glyph(MusicFont::kSharp);
    const Glyph flat = glyph(MusicFont::kFlat);

    const int first = firstNoteOf(staff);
    const int last = lastNoteOf(staff);
    for (int n = first; n <= last; ++n) {
        const Bar b = bar(recorderKey, n);
        const qreal left = b.left / kPx;
        const qreal right = b.right / kPx;
        if (n < last)
            p.drawRect(QRectF(right, top, 1, bottom - top + 1));

        // What the bar holds, left to right: per head its sign, then the head.
        qreal inked = 0;
        for (const Head& h : b.heads) {
            if (h.sign != Accidental::Natural)
                inked += (h.sign == Accidental::Sharp ? sharp : flat).bounds.width() + kSignGap;
            inked += head.bounds.width();
        }
        // A pair shares its bar's room evenly: as much between its two names
        // as between each name and its bar line, so that neither runs into
        // the other or into the bar line.
        const qreal pairGap =
            b.heads.size() > 1 ? std::max(kPairGap, (right - left - 1 - inked) / 3) : 0;
        qreal x = (left + right - inked - pairGap) / 2;
        for (std::size_t i = 0; i < b.heads.size(); ++i) {
            const Head& h = b.heads[i];
            const qreal row = rowOf(staff, h.step);
            if (i > 0)
                x += pairGap;
            if (h.sign != Accidental::Natural) {
                const Glyph& g = h.sign == Accidental::Sharp ? sharp : flat;
                p.drawPath(g.path.translated(x - g.bounds.left(), row + kHalfLine));
                x += g.bounds.width() + kSignGap;
            }
            for (int ledger : ledgerSteps(h.step))
                p.drawRect(QRectF(x - kLedgerOverhang, rowOf(staff, ledger),
                                  head.bounds.width() + 2 * kLedgerOverhang, 1));
            p.drawPath(head.path.translated(x - head.bounds.left(), row + kHalfLine));
            x += head.bounds.width();
        }
    }

    // Closing bar line: thin, then thick.
    p.drawRect(QRectF(staffRight - 5, top, 1, bottom - top + 1));
    p.drawRect(QRectF(staffRight - 3, top, 3, bottom - top + 1));
    return pm;
}

} // namespace fm
