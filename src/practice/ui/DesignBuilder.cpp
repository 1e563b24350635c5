/*
 * Creates the controls of one design on a form. Each maker builds a widget parented to the form,
 * and place gives it its object name and its twip rectangle through placeInTwips. The maker then
 * adds the look of its kind. pick and inGroup choose or shift places for the vertical or
 * horizontal design. greyedPicture recolours a pixmap for disabled icons.
 */
#include "DesignBuilder.h"

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "common/ui/TwipsPlace.h"
#include "practice/ui/ClickableLabel.h"
#include "practice/ui/ValueLabel.h"

namespace fm {

QPixmap greyedPicture(const QPixmap& picture, const QColor& colour)
{
    // Premultiplied ARGB keeps each pixel's alpha, so the fill below follows the shape and its
    // soft edges.
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal dpr = image.devicePixelRatio();
    image.setDevicePixelRatio(1); // paint in device pixels
    {
        QPainter p(&image);
        // SourceIn paints the colour only where the picture has alpha, weighted by that alpha, so
        // transparent pixels stay transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), colour);
    }
    // Restoring the ratio keeps the pixmap's logical size on high-density screens.
    image.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(image);
}

// The ratio is read once, so pictures made later use the form's ratio as it was at construction.
DesignBuilder::DesignBuilder(QWidget* form, bool vertical)
    : m_form(form), m_vertical(vertical), m_dpr(form->devicePixelRatioF())
{
}

Rect DesignBuilder::inGroup(Rect r, Offset toVertical) const
{
    // Only the vertical design moves: left 100, top 200 with the offset {50, -20} becomes left
    // 150, top 180.
    if (m_vertical) {
        r.left += toVertical.dx;
        r.top += toVertical.dy;
    }
    return r;
}

template <typename W>
W* DesignBuilder::place(W* w, const char* name, Rect r)
{
    w->setObjectName(QString::fromLatin1(name));
    placeInTwips(w, r.left, r.top, r.width, r.height);
    return w;
}

QLabel* DesignBuilder::label(const char* name, const QString& caption, Rect r, bool bold)
{
    auto* l = place(new QLabel(caption, m_form), name, r);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

ValueLabel* DesignBuilder::valueLabel(const char* name, const QString& caption, Rect r, const QString& accessibleName)
{
    return named(place(new ValueLabel(caption, m_form), name, r), accessibleName);
}

ClickableLabel* DesignBuilder::clickLabel(const char* name, const QString& caption, Rect r)
{
    auto* l = place(new ClickableLabel(caption, m_form), name, r);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

QLabel* DesignBuilder::picture(const char* name, Rect r, const QPixmap& pm)
{
    auto* l = place(new QLabel(m_form), name, r);
    // A null pixmap leaves the label empty until a picture is set.
    if (!pm.isNull())
        l->setPixmap(pm);
    return l;
}

ClickableLabel* DesignBuilder::clickPicture(const char* name, Rect r, const QPixmap& pm)
{
    auto* l = place(new ClickableLabel(m_form), name, r);
    l->setPixmap(pm);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton* DesignBuilder::button(const char* name, const QString& caption, Rect r)
{
    auto* b = place(new QPushButton(caption, m_form), name, r);
    // Tab reaches it and a click leaves the focus where it was. The note
    // keys pass on to the window, which answers them wherever the focus is.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QPushButton* DesignBuilder::pictureButton(const char* name, Rect r, const QPixmap& pm, const QString& tip)
{
    // Built on button, so picture buttons share its Tab-only focus.
    auto* b = button(name, QString(), r);
    b->setIcon(QIcon(pm));
    b->setIconSize(pm.deviceIndependentSize().toSize());
    b->setToolTip(tip);
    return b;
}

QFrame* DesignBuilder::frame(const char* name, Rect r)
{
    auto* f = place(new QFrame(m_form), name, r);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QLabel* DesignBuilder::frameTitle(const char* name, const QString& caption, Rect r)
{
    auto* l = label(name, caption, r, true);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, kWindowGrey);
    l->setPalette(p);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QLabel* DesignBuilder::cover(const char* name, const QRect& box)
{
    // The box is already in pixels, so this maker skips place and its twip conversion.
    auto* l = new QLabel(m_form);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(box);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, kWindowGrey);
    l->setPalette(p);
    return l;
}

QFrame* DesignBuilder::line(const char* name, Rect r)
{
    auto* f = place(new QFrame(m_form), name, r);
    f->setFrameShape(QFrame::NoFrame);
    // With no frame, the filled black background is the whole line; a 15-twip side makes a thin
    // solid bar.
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, Qt::black);
    f->setPalette(p);
    return f;
}

} // namespace fm
