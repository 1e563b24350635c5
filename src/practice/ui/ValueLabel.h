#pragma once

#include <QLabel>

namespace fm {

// A label that shows a figure: the score, the time left, a result. Its
// accessible name says what the figure is and its accessible value is the
// figure, so naming it does not hide what it shows.
class ValueLabel : public QLabel {
    Q_OBJECT
public:
    explicit ValueLabel(const QString& text, QWidget* parent = nullptr);
};

} // namespace fm
