#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "common/Result.h"
#include "practice/ProgressReport.h"
#include "practice/platform/ProgressPlotLoader.h"

class QComboBox;
class QLabel;
class QPainter;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace fm {

class ProgressHeatMap;
class ProgressTableModel;
class ResultsPrinter;

// Where the Progress window's figures come from and where its commands go:
// the report of a recorder over a period, the history as a CSV file, and
// forgetting the history (its file kept under a new name, which comes back).
struct ProgressSources {
    std::function<Result<ProgressReport>(char recorder, ProgressPeriod period)> load;
    std::function<Status(const std::string& csvPath)> exportCsv;
    std::function<Result<std::string>()> forget;
};

// What the window asks the learner and where its work runs; the defaults
// are the system's dialogs, a worker thread and the plot module. Tests
// script them.
struct ProgressWindowParts {
    // Runs a job away from the window's thread.
    std::function<void(std::function<void()> job)> background;
    ProgressPlotMaker plot;
    // Null: the system's printer, with its offer of a PDF file.
    ResultsPrinter* printer = nullptr;
    // The file to export to; empty: cancelled.
    std::function<QString()> csvFile;
    // A yes-or-no question; true: yes.
    std::function<bool(const QString& question)> confirm;
};

// The Progress window: for one recorder and a period the learner picks, the
// notes on the staff coloured by mastery, a table per note and a plot per
// day. Non-modal; Escape and the close box close it, F1 opens its help.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    ProgressWindow(QWidget* owner, char recorder, ProgressSources sources, ProgressWindowParts parts = {});
    ~ProgressWindow() override;

    // Shows `recorder`'s figures, loading them anew.
    void showRecorder(char recorder);
    void setPeriod(ProgressPeriod period);
    ProgressPeriod period() const { return m_period; }
    char recorder() const { return m_recorder; }
    bool loading() const { return m_loading; }
    // The report shown; none before the first load or after a failed one.
    const std::optional<ProgressReport>& report() const { return m_report; }

    void ExportClick();
    void PrintClick();
    void ForgetClick();

    // The window as a printed page: title, heat map, plot and table.
    void drawPage(QPainter& painter, QSize size);
    QSize pageSize() const;

private:
    struct Mailbox;
    void load();
    void loaded(int generation, const Result<ProgressReport>& report);
    void showPlot(const ProgressReport& report);
    void say(const QString& line);

    char m_recorder;
    ProgressPeriod m_period = ProgressPeriod::Days30;
    ProgressSources m_sources;
    ProgressWindowParts m_parts;
    std::unique_ptr<ResultsPrinter> m_ownPrinter;
    std::shared_ptr<Mailbox> m_mailbox;
    int m_generation = 0;
    bool m_loading = false;
    // Said when the load under way ends, instead of nothing.
    QString m_afterLoad;
    std::optional<ProgressReport> m_report;

    QComboBox* m_periodBox;
    QLabel* m_summary;
    QLabel* m_status;
    ProgressHeatMap* m_heatMap;
    QVBoxLayout* m_plotArea;
    QPointer<QWidget> m_plot;
    QLabel* m_noPlot;
    ProgressTableModel* m_model;
    QTableView* m_table;
    QPushButton* m_export;
    QPushButton* m_print;
    QPushButton* m_forget;
    QPushButton* m_close;
};

} // namespace fm
