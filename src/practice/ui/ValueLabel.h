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

    // The accessible name then carries the figure too, "Wrong answers: 3
    // (25%)": screen readers that read only names, and lists of a window's
    // labels, give the figure with what it counts.
    void setNameReadsFigure(bool on) { m_nameReadsFigure = on; }
    bool nameReadsFigure() const { return m_nameReadsFigure; }

    // Shows a new figure and tells screen readers when it changed.
    void setFigure(const QString& figure);

private:
    bool m_nameReadsFigure = false;
};

} // namespace fm
