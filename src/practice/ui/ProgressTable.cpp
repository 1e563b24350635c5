/*
 * Presents a progress report as a flat Qt table, one row per note. m_rows maps each shown row to a
 * note number, so sorting reorders rows without touching the report. figure gives the number a
 * column sorts by, and also serves the user role; text gives the wording the view and printout
 * show. showReport swaps in a new report and then re-applies the remembered sort. sort also moves
 * the view's persistent indexes so they keep following their notes.
 */
#include "ProgressTable.h"

#include <algorithm>
#include <numeric>

#include "practice/ui/ProgressTexts.h"

namespace fm {

namespace {

// Indexed by Column, so the order must match the enum. It supplies the header captions and the
// prefix of each cell's accessible text.
const char* const kHeaders[ProgressTableModel::ColumnCount] = {
    "Note", "Answers", "Accuracy", "Median response", "Trend", "Most frequent wrong answer", "Cents median",
    "Cents spread"};

} // namespace

ProgressTableModel::ProgressTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    // Rows start as notes 1 through kNoteCount in ascending order, so row 0 shows note 1. Note
    // numbers index m_report.notes directly.
    m_rows.resize(kNoteCount);
    std::iota(m_rows.begin(), m_rows.end(), 1);
}

void ProgressTableModel::showReport(const ProgressReport& report)
{
    // The reset must finish before sorting, because sort reads the new report's figures and emits
    // its own layout change. Re-sorting keeps the learner's chosen column across reloads.
    beginResetModel();
    m_report = report;
    endResetModel();
    sort(m_sortColumn, m_sortOrder);
}

int ProgressTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ProgressTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

std::optional<double> ProgressTableModel::figure(int note, int column) const
{
    const NoteProgress& p = m_report.notes[static_cast<std::size_t>(note)];
    switch (column) {
    // Sorting by the Note column orders rows by note number, which is the recorder's order.
    case Note: return note;
    case Answers: return p.answers;
    case Accuracy: return p.accuracy();
    // A missing median becomes nullopt, so it sorts last.
    case MedianResponse: return p.medianResponseMs ? std::optional<double>(*p.medianResponseMs) : std::nullopt;
    case Trend: return p.trendPoints;
    // This column sorts by how often the wrong answer was given, not by which note it was.
    case CommonWrong: return p.commonWrong ? std::optional<double>(p.commonWrongCount) : std::nullopt;
    case CentsMedian: return p.centsMedian;
    case CentsSpread: return p.centsSpread;
    }
    return std::nullopt;
}

QString ProgressTableModel::text(int note, int column) const
{
    const NoteProgress& p = m_report.notes[static_cast<std::size_t>(note)];
    switch (column) {
    case Note: return progressNoteName(m_report.recorder, note);
    case Answers: return QString::number(p.answers);
    case Accuracy: return percentText(p.accuracy());
    case MedianResponse: return secondsText(p.medianResponseMs);
    case Trend: return trendText(p.trendPoints);
    case CommonWrong:
        // For example "F#5/Gb5 (3×)": the wrong note's name, then its count.
        return p.commonWrong ? QString("%1 (%2×)").arg(progressNoteName(m_report.recorder, *p.commonWrong))
                                   .arg(p.commonWrongCount)
                             : kNoFigure;
    case CentsMedian: return centsText(p.centsMedian, true);
    case CentsSpread: return centsText(p.centsSpread, false);
    }
    return {};
}

QVariant ProgressTableModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range rows and columns give an empty variant.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const int note = noteAt(index.row());
    switch (role) {
    case Qt::DisplayRole: return text(note, index.column());
    case Qt::AccessibleTextRole: {
        // A screen reader hears what the column is along with the figure.
        const QString t = text(note, index.column());
        // For example "Accuracy: 80%", or "Accuracy: none" when the cell shows the no-figure dash.
        // The Note cell is read as just its name.
        return index.column() == Note ? t : QString("%1: %2").arg(kHeaders[index.column()], t == kNoFigure ? "none" : t);
    }
    case Qt::TextAlignmentRole:
        // Note names and wrong answers align left, and numbers align right, as in the printout.
        return index.column() == Note || index.column() == CommonWrong ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                                                         : int(Qt::AlignRight | Qt::AlignVCenter);
    // Gives the raw sort figure, or an empty variant when it is unknown.
    case Qt::UserRole: {
        const auto f = figure(note, index.column());
        return f ? QVariant(*f) : QVariant();
    }
    }
    return {};
}

QVariant ProgressTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections go to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString(kHeaders[section]);
    return {};
}

void ProgressTableModel::sort(int column, Qt::SortOrder order)
{
    // An invalid column is ignored, and the remembered sort stays as it was.
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index's note is recorded before the reorder, so it can be found again
    // afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> notesBefore;
    for (const QModelIndex& i : before)
        notesBefore.push_back(noteAt(i.row()));
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](int a, int b) {
        const auto fa = figure(a, column);
        const auto fb = figure(b, column);
        // A known figure sorts before an unknown one whatever the order: 0.8 against none gives
        // true, so the 0.8 row comes first. Two unknowns compare as equal, and stable_sort then
        // keeps their current order.
        if (!fa || !fb)
            return fa.has_value() && !fb.has_value();
        if (*fa != *fb)
            return order == Qt::AscendingOrder ? *fa < *fb : *fa > *fb;
        // Ties fall back to ascending note number, even in descending order.
        return a < b; // ties keep the notes' order
    });
    QModelIndexList after;
    // Finds each recorded note's new row and keeps the index's column.
    for (std::size_t i = 0; i < notesBefore.size(); ++i) {
        const auto at = std::find(m_rows.begin(), m_rows.end(), notesBefore[i]);
        after << index(static_cast<int>(at - m_rows.begin()), before[static_cast<int>(i)].column());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace fm
