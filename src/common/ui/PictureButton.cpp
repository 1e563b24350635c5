#include "PictureButton.h"

#include <QPainter>

#include "common/ui/FocusFrame.h"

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
    if (hasFocus())
        drawFocusFrame(p, rect().adjusted(4, 0, -4, 0), palette());
}

} // namespace fm
