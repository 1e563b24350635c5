#pragma once

#include <QAbstractTableModel>

#include <optional>
#include <vector>

#include "practice/ProgressReport.h"

namespace fm {

// The report's notes as table rows, one per note of the recorder: note,
// answers, accuracy, median response, trend, the wrong answer most often
// given, and the cents of played answers. Sorting is by each column's
// figure; a figure that is not known ("—") sorts last either way.
class ProgressTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Note, Answers, Accuracy, MedianResponse, Trend, CommonWrong, CentsMedian, CentsSpread, ColumnCount };

    explicit ProgressTableModel(QObject* parent = nullptr);

    void showReport(const ProgressReport& report);
    const ProgressReport& report() const { return m_report; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The note a row shows now.
    int noteAt(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // The figure a column sorts by; none sorts last.
    std::optional<double> figure(int note, int column) const;
    QString text(int note, int column) const;

private:
    ProgressReport m_report;
    std::vector<int> m_rows;
    int m_sortColumn = Note;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace fm
