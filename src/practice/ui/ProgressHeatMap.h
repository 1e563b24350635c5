#pragma once

#include <QAccessible>
#include <QColor>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

#include "practice/ProgressReport.h"

namespace fm {

// The recorder's range on its three staves, each note's bar coloured by its
// mastery, with a legend: a colour scale from weak to mastered, and grey
// hatching for a note never asked. Screen readers hear each note's figures
// in its description.
class ProgressHeatMap : public QWidget {
    Q_OBJECT
public:
    explicit ProgressHeatMap(QWidget* parent = nullptr);
    ~ProgressHeatMap() override;

    void showReport(const ProgressReport& report);
    // No report: the staves of `recorder` without colours.
    void clear(char recorder);

    QSize sizeHint() const override;
    // The colour of a mastery from 0 to 1; none: never asked.
    static std::optional<QColor> masteryColour(std::optional<double> mastery);
    // The bar of a note in the widget, for tests and pointing.
    static QRectF noteBar(char recorder, int note);
    // Draws the map at its own size onto any painter: the window and the
    // printed page.
    static void paint(QPainter& painter, const ProgressReport& report, qreal dpr);
    static QSize paintedSize();

    // What a screen reader hears of a note, and the note's own item for it
    // (children of the map's accessible list, one per note, 0-based).
    QString noteText(int note) const;
    char recorder() const { return m_report.recorder; }
    QAccessibleInterface* accessibleNote(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    ProgressReport m_report;
    std::vector<QAccessible::Id> m_noteItems;
};

} // namespace fm
