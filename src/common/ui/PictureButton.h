#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace fm {

// A picture that acts as a button: a click, or Space while it has the
// keyboard focus, presses it, and screen readers see a button with the
// accessible name it is given. It draws nothing but its picture, and a focus
// frame when reached with Tab, so it can lie exactly over a picture strip.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace fm
