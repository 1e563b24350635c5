#include "PictureButton.h"

#include <QPainter>

namespace fm {

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent)
{
    // A mouse click leaves the focus where it was: the frame only shows for
    // keyboard use.
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

QSize PictureButton::sizeHint() const
{
    return m_picture.isNull() ? QSize(16, 16) : m_picture.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    // Its own frame: styles draw theirs only after a Tab, not when a
    // dialog hands the focus on to the picture that replaced a pressed one.
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(5, 1, -5, -1), 3, 3);
    }
}

} // namespace fm
