#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace fm::Pictures {

namespace {

QPixmap canvas(QSize size, qreal dpr)
{
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}

void antialiased(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
}

} // namespace

QPixmap radio(bool selected, qreal dpr)
{
    QPixmap pm = canvas({13, 13}, dpr);
    QPainter p(&pm);
    antialiased(p);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(3.5, 3.5, 6, 6));
    }
    return pm;
}

QPixmap clock(ClockState state, qreal dpr)
{
    QPixmap pm = canvas({32, 32}, dpr);
    QPainter p(&pm);
    antialiased(p);
    const QColor ink = state == ClockState::Grayed ? QColor(0xA0, 0xA0, 0xA0) : QColor(0x20, 0x20, 0x20);
    const QColor face = state == ClockState::Running ? QColor(0xFF, 0xFF, 0xE0) : QColor(0xF0, 0xF0, 0xF0);
    p.setPen(QPen(ink, 2));
    p.setBrush(face);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(21, 19));
    if (state == ClockState::Sleeping) {
        QFont f("Liberation Sans");
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x30, 0x50, 0xA0));
        p.drawText(QRectF(20, -1, 12, 12), Qt::AlignCenter, "z");
    }
    return pm;
}

QPixmap viewMode(ViewIcon icon, qreal dpr)
{
    QPixmap pm = canvas({40, 28}, dpr);
    QPainter p(&pm);
    antialiased(p);
    p.setPen(QPen(Qt::black, 1));
    const bool notes = icon != ViewIcon::Fingering;
    const bool fingering = icon != ViewIcon::Notes;
    if (notes) {
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(2, 6.5 + 4 * i), QPointF(fingering ? 26 : 38, 6.5 + 4 * i));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(11, 13, 6, 4.5));
        p.drawLine(QPointF(16.5, 15), QPointF(16.5, 3));
    }
    if (fingering) {
        const qreal x = notes ? 32 : 17;
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x - 4.5, 1.5, 9, 25));
        for (int i = 0; i < 5; ++i) {
            p.setBrush(i < 3 ? QBrush(Qt::black) : QBrush(Qt::white));
            p.drawEllipse(QRectF(x - 2, 3.5 + 4.5 * i, 4, 4));
        }
    }
    return pm;
}

QPixmap inputButtons(qreal dpr)
{
    QPixmap pm = canvas({40, 28}, dpr);
    QPainter p(&pm);
    antialiased(p);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            p.setBrush(QColor(0xE8, 0xE8, 0xE8));
            p.drawRoundedRect(QRectF(5.5 + 10 * c, 5.5 + 9 * r, 8, 7), 1.5, 1.5);
        }
    return pm;
}

QPixmap inputMic(qreal dpr)
{
    QPixmap pm = canvas({40, 28}, dpr);
    QPainter p(&pm);
    antialiased(p);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawRoundedRect(QRectF(16, 3, 8, 14), 4, 4);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(12, 7, 16, 14), 180 * 16, 180 * 16);
    p.drawLine(QPointF(20, 21), QPointF(20, 25));
    p.drawLine(QPointF(15, 25), QPointF(25, 25));
    return pm;
}

QPixmap replay(bool pressed, qreal dpr)
{
    QPixmap pm = canvas({27, 25}, dpr);
    QPainter p(&pm);
    antialiased(p);
    p.setPen(QPen(pressed ? QColor(0x60, 0x60, 0x60) : QColor(0x20, 0x20, 0x20), 1));
    p.setBrush(pressed ? QColor(0xC0, 0xC0, 0xC0) : QColor(0xF4, 0xF4, 0xF4));
    p.drawRoundedRect(QRectF(0.5, 0.5, 26, 24), 3, 3);
    QPainterPath speaker;
    speaker.moveTo(6, 10);
    speaker.lineTo(9, 10);
    speaker.lineTo(14, 5);
    speaker.lineTo(14, 20);
    speaker.lineTo(9, 15);
    speaker.lineTo(6, 15);
    speaker.closeSubpath();
    p.setBrush(QColor(0x20, 0x20, 0x20));
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(12, 7, 7, 11), -60 * 16, 120 * 16);
    p.drawArc(QRectF(12, 4, 11, 17), -60 * 16, 120 * 16);
    return pm;
}

} // namespace fm::Pictures
