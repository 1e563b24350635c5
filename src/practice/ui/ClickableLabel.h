#pragma once

#include <QLabel>

namespace fm {

// An image or text control that takes clicks and double clicks, as the
// mode pictures, the mode labels, the replay picture and Label11 do.
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace fm
