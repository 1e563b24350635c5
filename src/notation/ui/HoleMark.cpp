#include "HoleMark.h"

#include <QPainter>

#include "common/Twips.h"
#include "common/ui/TwipsPlace.h"
#include "notation/FingeringChart.h"
#include "notation/HoleNames.h"

namespace fm {
namespace {

// Room above and below the hole's row for the ring, twips (a whole number
// of pixels, so the ring's centre stays on the picture's).
constexpr int kMargin = 90;
constexpr qreal kPen = 3.0; // pixels
// Clear of the hole's outline by a few pixels, so its state still reads.
constexpr qreal kGap = 4.0;

// The ring's box around the drawn hole, in pixels from the centre of the
// hole's row: the hole pictures draw single holes 23 px wide; a double hole
// as a 17 px and a 10 px circle side by side (mirrored in the Down set); the
// bell as a 10 px circle left of its letter.
QRectF ringAround(int position, bool downSet)
{
    QRectF r;
    if (position == 9)
        r = QRectF(-12, -5, 22, 10);
    else if (position == 7 || position == 8)
        r = downSet ? QRectF(-15.5, -8.5, 30, 17) : QRectF(-14.5, -8.5, 30, 17);
    else
        r = QRectF(-11.5, -11.5, 23, 23);
    return r.adjusted(-kGap - kPen / 2, -kGap - kPen / 2, kGap + kPen / 2, kGap + kPen / 2);
}

} // namespace

HoleMark::HoleMark(QWidget* parent, int stripLeft, int stripTop)
    : QLabel(parent), m_stripLeft(stripLeft), m_stripTop(stripTop)
{
    setObjectName("HoleMark");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void HoleMark::mark(int position, bool downSet)
{
    if (position < 1 || position > 9) {
        clear();
        return;
    }
    m_position = position;
    m_downSet = downSet;
    const int height = holePositions()[static_cast<std::size_t>(position - 1)].height;
    placeInTwips(this, m_stripLeft, m_stripTop + holeOffset(position, downSet) - kMargin, kChartWidth,
                 height + 2 * kMargin);
    setAccessibleName(QString::fromStdString(holeName(position) + " marked"));
    setAccessibleDescription(downSet ? "On the flipped fingering chart" : "On the fingering chart");
    raise();
    show();
    update();
}

void HoleMark::clear()
{
    m_position = 0;
    hide();
    setAccessibleName({});
}

void HoleMark::paintEvent(QPaintEvent*)
{
    if (m_position == 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int rowHeight = holePositions()[static_cast<std::size_t>(m_position - 1)].height;
    const qreal px = kTwipsPerPixel;
    const QPointF centre(kChartWidth / px / 2, (kMargin + rowHeight / 2.0) / px);
    p.setPen(QPen(QColor(220, 0, 0), kPen));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ringAround(m_position, m_downSet).translated(centre));
}

} // namespace fm
