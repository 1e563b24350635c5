#pragma once

#include <QScrollBar>

namespace fm {

// A scroll bar that holds the negative of what it stands for, so that a
// vertical bar has its largest value at the top (a scroll bar's minimum is
// always there). Through accessibility it gives the value it stands for:
// 1000, not -1000, with the range and steps to match.
class NegatedScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit NegatedScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // What the bar stands for: -value().
    int shownValue() const { return -value(); }
};

} // namespace fm
