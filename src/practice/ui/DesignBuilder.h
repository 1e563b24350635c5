#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

namespace fm {

class ClickableLabel;
class ValueLabel;

// A place in twips: left, top, width, height.
struct Rect {
    int left, top, width, height;
};

// How far a group of controls moves from the horizontal design, the
// reference, to the vertical one (twips).
struct Offset {
    int dx, dy;
};

// The window's grey, which frame captions and the blink's covers share.
inline constexpr QColor kWindowGrey(0xE0, 0xE0, 0xE0);

// A picture in one flat colour, its shape and soft edges kept: the disabled
// look of a picture button, in the colour disabled captions get.
QPixmap greyedPicture(const QPixmap& picture, const QColor& colour);

// What screen readers and scripted checks call a control: what it does, or
// for a picture or a figure, what it shows.
template <typename W>
W* named(W* w, const QString& name, const QString& description = {})
{
    w->setAccessibleName(name);
    if (!description.isEmpty())
        w->setAccessibleDescription(description);
    return w;
}

// Makes the controls of a window design on `form`, each with its design
// name at its place in twips, for the vertical or the horizontal design.
class DesignBuilder {
public:
    DesignBuilder(QWidget* form, bool vertical);

    qreal dpr() const { return m_dpr; }
    bool vertical() const { return m_vertical; }

    // A place given in horizontal-design twips, moved for the vertical design.
    Rect inGroup(Rect r, Offset toVertical) const;
    Rect pick(Rect vertical, Rect horizontal) const { return m_vertical ? vertical : horizontal; }

    QLabel* label(const char* name, const QString& caption, Rect r, bool bold = false);
    // A label showing a figure, named for what the figure is.
    ValueLabel* valueLabel(const char* name, const QString& caption, Rect r, const QString& accessibleName);
    ClickableLabel* clickLabel(const char* name, const QString& caption, Rect r);
    QLabel* picture(const char* name, Rect r, const QPixmap& pm = {});
    ClickableLabel* clickPicture(const char* name, Rect r, const QPixmap& pm);
    QPushButton* button(const char* name, const QString& caption, Rect r);
    QPushButton* pictureButton(const char* name, Rect r, const QPixmap& pm, const QString& tip);
    QFrame* frame(const char* name, Rect r);
    // A frame caption straddling the frame's top edge, on the window colour.
    QLabel* frameTitle(const char* name, const QString& caption, Rect r);
    // A plain patch of the window's colour over a box given in pixels.
    QLabel* cover(const char* name, const QRect& box);
    QFrame* line(const char* name, Rect r);

private:
    template <typename W>
    W* place(W* w, const char* name, Rect r);

    QWidget* m_form;
    bool m_vertical;
    qreal m_dpr;
};

} // namespace fm
