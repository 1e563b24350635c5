#pragma once

#include <QComboBox>

namespace fm {

// A list box that shortens a long entry with an ellipsis where it shows it,
// instead of cutting it off, and gives the whole entry as its tool tip and
// accessible description. Its items, and so what a screen reader reads as
// its value, keep the whole text.
class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ElidingComboBox(QWidget* parent = nullptr);

    // The current entry as the box draws it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describeCurrent();
};

} // namespace fm
