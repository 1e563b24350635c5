/*
 * Draws a two-pixel rounded focus line in the palette's highlight colour, restoring the painter's
 * pen, brush and hints afterwards.
 */
#include "FocusFrame.h"

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace fm {

void drawFocusFrame(QPainter& painter, const QRect& box, const QPalette& palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    // Inset by one pixel so the two-pixel pen stays inside box.
    painter.drawRoundedRect(QRectF(box).adjusted(1, 1, -1, -1), 3, 3);
    painter.restore();
}

} // namespace fm
