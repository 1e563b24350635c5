/*
 * Builds the non-modal Progress window and drives its loading. load bumps a generation number and
 * runs the source's load on the background runner. The result comes back on the application's
 * thread through a shared Mailbox. loaded ignores any result whose generation is stale, then feeds
 * the heat map, the table model, the summary and the plot. Period changes, showRecorder and
 * forgetting the history all go through load. Status lines go through say, which also tells screen
 * readers. drawPage lays out a printed page from the current report, the plot widget and the
 * model's row order.
 */
#include "ProgressWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QThreadPool>
#include <QVBoxLayout>

#include "common/ui/AccessibleEvents.h"
#include "common/ui/DialogSupport.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/ProgressHeatMap.h"
#include "practice/ui/ProgressTable.h"
#include "practice/ui/ProgressTexts.h"

namespace fm {

// Where a finished load is handed back: the window while it lives. Only the
// window's thread reads or clears it.
struct ProgressWindow::Mailbox {
    // Set to this at construction and cleared by the destructor. The queued result checks it
    // before calling loaded.
    ProgressWindow* window;
};

namespace {

struct PeriodChoice {
    ProgressPeriod period;
    const char* caption;
};
// Combo index i maps to kPeriods[i]. The clamp in the constructor's connection assumes these four
// entries. Index 1 is Days30, which matches the default m_period.
const PeriodChoice kPeriods[] = {
    {ProgressPeriod::Days7, "Last 7 days"},
    {ProgressPeriod::Days30, "Last 30 days"},
    {ProgressPeriod::Days90, "Last 90 days"},
    {ProgressPeriod::Everything, "Everything"},
};

// Fills each part the caller left unset with the system default. The window is captured as the
// parent of its dialogs.
ProgressWindowParts withDefaults(ProgressWindowParts parts, QWidget* window)
{
    if (!parts.background)
        parts.background = [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
    if (!parts.plot)
        parts.plot = modulePlotMaker();
    if (!parts.csvFile)
        parts.csvFile = [window] {
            // Returns an empty string when the learner cancels, and ExportClick treats that as
            // cancelled.
            return QFileDialog::getSaveFileName(window, "Fipplemate - Export History", "Fipplemate history.csv",
                                                "CSV files (*.csv)");
        };
    if (!parts.confirm)
        parts.confirm = [window](const QString& question) {
            // No is the default, so pressing Enter declines.
            return QMessageBox::question(window, "Fipplemate", question, QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::No) == QMessageBox::Yes;
        };
    return parts;
}

// The description doubles as the tooltip. autoDefault lets Enter press the button while it has
// focus.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& accessibleName,
                    const QString& description)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(accessibleName);
    b->setAccessibleDescription(description);
    b->setToolTip(description);
    b->setAutoDefault(true);
    return b;
}

} // namespace

// m_parts is defaulted in the initializer list, so confirm is set before the body's printer
// questions can call it.
ProgressWindow::ProgressWindow(QWidget* owner, char recorder, ProgressSources sources, ProgressWindowParts parts)
    : QDialog(owner), m_recorder(recorder), m_sources(std::move(sources)),
      m_parts(withDefaults(std::move(parts), this)), m_mailbox(std::make_shared<Mailbox>(Mailbox{this}))
{
    setObjectName("ProgressWindow");
    setWindowTitle("Fipplemate - Progress");
    setModal(false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    // With no printer given, the window owns a system printer whose questions use the confirm part
    // and a save dialog. m_parts.printer then points at it without owning it.
    if (!m_parts.printer) {
        m_ownPrinter = std::make_unique<SystemResultsPrinter>(
            this, SystemResultsPrinter::Questions{
                      [this] {
                          return m_parts.confirm("No printer is installed. Save the progress as a PDF file instead?");
                      },
                      [this] {
                          return QFileDialog::getSaveFileName(this, "Fipplemate - Save Progress",
                                                              "Fipplemate progress.pdf", "PDF files (*.pdf)");
                      }});
        m_parts.printer = m_ownPrinter.get();
    }

    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* periodLabel = new QLabel("&Period:", this);
    m_periodBox = new QComboBox(this);
    m_periodBox->setObjectName("Period");
    m_periodBox->setAccessibleName("Period shown");
    m_periodBox->setAccessibleDescription("Which answers the figures count");
    // The item data holds the period as an int, which setPeriod matches when it syncs the box. The
    // index is set before the change signal is connected, so construction starts no extra load.
    for (const PeriodChoice& c : kPeriods)
        m_periodBox->addItem(c.caption, static_cast<int>(c.period));
    m_periodBox->setCurrentIndex(1);
    // The buddy lets the label's mnemonic focus the box.
    periodLabel->setBuddy(m_periodBox);
    m_summary = new QLabel(this);
    m_summary->setObjectName("Summary");
    m_summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    top->addWidget(periodLabel);
    top->addWidget(m_periodBox);
    top->addSpacing(16);
    top->addWidget(m_summary, 1);
    layout->addLayout(top);

    m_status = new QLabel(this);
    m_status->setObjectName("Status");
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* pictures = new QHBoxLayout;
    m_heatMap = new ProgressHeatMap(this);
    // The map shows the empty staff until the first report arrives.
    m_heatMap->clear(recorder);
    pictures->addWidget(m_heatMap, 0, Qt::AlignTop);
    m_plotArea = new QVBoxLayout;
    // Shares the plot area and stays hidden until a plot cannot be made.
    m_noPlot = new QLabel(this);
    m_noPlot->setObjectName("NoPlot");
    m_noPlot->setWordWrap(true);
    m_noPlot->setAlignment(Qt::AlignCenter);
    m_noPlot->hide();
    m_plotArea->addWidget(m_noPlot);
    pictures->addLayout(m_plotArea, 1);
    layout->addLayout(pictures);

    m_model = new ProgressTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName("NoteTable");
    m_table->setAccessibleName("Figures per note");
    m_table->setAccessibleDescription("Click or press a column's header to sort by it");
    m_table->setModel(m_model);
    m_table->setSortingEnabled(true);
    // The view passes this to the model's sort, which remembers the column and order for later
    // reports.
    m_table->sortByColumn(ProgressTableModel::Note, Qt::AscendingOrder);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The wrong-answer column takes any width left over.
    m_table->horizontalHeader()->setSectionResizeMode(ProgressTableModel::CommonWrong, QHeaderView::Stretch);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    layout->addWidget(m_table, 1);

    auto* buttons = new QHBoxLayout;
    m_export = button(this, "ExportButton", "Export…", "Export the history", "Saves every answer as a CSV file");
    m_print = button(this, "PrintButton", "Print…", "Print the progress", "Prints the staff, the plot and the table");
    m_forget = button(this, "ForgetButton", "Forget history…", "Forget the history",
                      "Starts a new history; the old file is kept under a dated name");
    m_close = button(this, "CloseButton", "Close", "Close", "Closes the Progress window");
    // Enter closes, as OK would; the other buttons take it only when focused.
    m_close->setDefault(true);
    buttons->addWidget(m_export);
    buttons->addWidget(m_print);
    buttons->addWidget(m_forget);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);

    // Keyboard order runs top to bottom. showPlot later inserts the plot between the heat map and
    // the table.
    setTabOrder(m_periodBox, m_heatMap);
    setTabOrder(m_heatMap, m_table);
    setTabOrder(m_table, m_export);
    setTabOrder(m_export, m_print);
    setTabOrder(m_print, m_forget);
    setTabOrder(m_forget, m_close);

    // The clamp keeps an index of -1, or one past the list, inside kPeriods.
    connect(m_periodBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setPeriod(kPeriods[std::clamp(i, 0, 3)].period); });
    connect(m_export, &QPushButton::clicked, this, &ProgressWindow::ExportClick);
    connect(m_print, &QPushButton::clicked, this, &ProgressWindow::PrintClick);
    connect(m_forget, &QPushButton::clicked, this, &ProgressWindow::ForgetClick);
    // Close rejects, as Escape does.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    resize(1040, 760);
    m_periodBox->setFocus();
    // The first load starts only once every widget exists. Without a load source, loaded runs
    // within this call.
    load();
}

ProgressWindow::~ProgressWindow()
{
    // A load still running hands its report to nobody.
    m_mailbox->window = nullptr;
}

void ProgressWindow::showRecorder(char recorder)
{
    // This reloads even when the recorder is unchanged.
    m_recorder = recorder;
    load();
}

void ProgressWindow::setPeriod(ProgressPeriod period)
{
    // setPeriod sets m_period before moving the combo box. The box's change signal then calls
    // setPeriod with the same period, which returns here, so only one load starts.
    if (period == m_period)
        return;
    m_period = period;
    for (int i = 0; i < m_periodBox->count(); ++i)
        if (m_periodBox->itemData(i).toInt() == static_cast<int>(period) && m_periodBox->currentIndex() != i)
            m_periodBox->setCurrentIndex(i);
    load();
}

void ProgressWindow::say(const QString& line)
{
    m_status->setText(line);
    m_status->setAccessibleName(line);
    // An empty line hides the status label.
    m_status->setVisible(!line.isEmpty());
    // Changing the accessible name alone does not make screen readers announce it, so a
    // NameChanged event is sent.
    QAccessibleEvent changed(m_status, QAccessible::NameChanged);
    tellScreenReaders(changed);
}

void ProgressWindow::load()
{
    // Each load gets a new generation, and results of earlier loads are ignored when they arrive.
    const int generation = ++m_generation;
    m_loading = true;
    say("Loading…");
    // Printing stays off until a report has arrived.
    m_print->setEnabled(false);
    // A missing load source is reported through the same path as a failed load.
    if (!m_sources.load) {
        loaded(generation, Error{"the history is not available"});
        return;
    }
    // The job captures copies of the load function, recorder and period, so later changes on the
    // window do not affect it. The shared mailbox stays alive as long as the job or its callback
    // holds it.
    m_parts.background([load = m_sources.load, recorder = m_recorder, period = m_period,
                        mailbox = m_mailbox, generation] {
        Result<ProgressReport> report = load(recorder, period);
        // Posted queued to qApp, so the callback runs on the application's thread even after the
        // window is gone.
        QMetaObject::invokeMethod(
            qApp,
            [mailbox, generation, report = std::move(report)] {
                // Read on the application's thread, where the destructor clears it, so a closed
                // window is never called.
                if (mailbox->window)
                    mailbox->window->loaded(generation, report);
            },
            Qt::QueuedConnection);
    });
}

void ProgressWindow::loaded(int generation, const Result<ProgressReport>& report)
{
    // Only the last load asked for counts: the period may have changed since.
    if (generation != m_generation)
        return;
    m_loading = false;
    // A failure empties the report, the map, the table and the summary. The table gets an empty
    // report that keeps the recorder.
    if (!report) {
        m_report.reset();
        m_heatMap->clear(m_recorder);
        ProgressReport none;
        none.recorder = m_recorder;
        m_model->showReport(none);
        m_summary->clear();
        // A pending line, such as the one about a new history, comes before the error message.
        say((m_afterLoad.isEmpty() ? QString() : m_afterLoad + " ") + "The progress could not be shown: " +
            QString::fromStdString(report.error().message) + ".");
        m_afterLoad.clear();
        return;
    }
    m_report = *report;
    m_heatMap->showReport(*report);
    m_model->showReport(*report);
    // Zero answers gets its own sentence, which avoids dividing by zero. For example, 40 answers
    // with 30 right reads "40 answers on the soprano recorder in the last 30 days, 75% right."
    const QString summary =
        report->totalAnswers == 0
            ? QString("No answers on the %1 in %2.").arg(recorderText(report->recorder), periodText(report->period))
            : QString("%1 answers on the %2 in %3, %4 right.")
                  .arg(report->totalAnswers)
                  .arg(recorderText(report->recorder), periodText(report->period),
                       percentText(double(report->totalRight) / report->totalAnswers));
    m_summary->setText(summary);
    m_summary->setAccessibleName(summary);
    // Says the pending line, or an empty line, which replaces "Loading…" and hides the status.
    say(m_afterLoad);
    m_afterLoad.clear();
    showPlot(*report);
    m_print->setEnabled(true);
}

void ProgressWindow::showPlot(const ProgressReport& report)
{
    // The old plot widget is deleted before a new one is made. The QPointer is null if the plot is
    // already gone.
    if (m_plot)
        delete m_plot.data();
    Result<QWidget*> plot = m_parts.plot(this, report);
    if (!plot) {
        // On failure the message takes the plot's place, and m_plot stays null, so drawPage leaves
        // the room empty.
        m_noPlot->setText("The plot per day is not available: " + QString::fromStdString(plot.error().message) + ".");
        m_noPlot->setAccessibleName(m_noPlot->text());
        m_noPlot->show();
        return;
    }
    m_noPlot->hide();
    m_plot = *plot;
    m_plotArea->addWidget(m_plot);
    // Puts the new plot between the heat map and the table in the Tab order.
    setTabOrder(m_heatMap, m_plot);
    setTabOrder(m_plot, m_table);
}

void ProgressWindow::ExportClick()
{
    // An empty name means the learner cancelled.
    QString file = m_parts.csvFile();
    if (file.isEmpty())
        return;
    // For example, "notes" becomes "notes.csv", while "A.CSV" is kept as it is.
    if (!file.endsWith(".csv", Qt::CaseInsensitive))
        file += ".csv";
    if (!m_sources.exportCsv) {
        say("The history could not be exported: it is not available.");
        return;
    }
    const Status done = m_sources.exportCsv(file.toStdString());
    say(done ? QString("The history was saved to %1.").arg(file)
             : "The history could not be exported: " + QString::fromStdString(done.error().message) + ".");
}

void ProgressWindow::ForgetClick()
{
    const QString question =
        "Forget the answers given so far, on both recorders, and start a new history?\n\n"
        "Nothing is deleted: the history file is kept under a new name with today's date.";
    if (!m_parts.confirm(question))
        return;
    if (!m_sources.forget) {
        say("The history could not be put aside: it is not available.");
        return;
    }
    // On success, this holds the name the old history file was kept under.
    const Result<std::string> kept = m_sources.forget();
    if (!kept) {
        say("The history could not be put aside: " + QString::fromStdString(kept.error().message) + ".");
        return;
    }
    // Held until the reload ends, so "Loading…" does not overwrite it and it is said together with
    // the new figures.
    m_afterLoad = QString("A new history has begun. The old one is kept in %1.").arg(QString::fromStdString(*kept));
    load();
}

namespace {
// The height of one table row on the page, and the table's top: 60 for the title and summary plus
// a 24 gap.
constexpr int kPageRow = 18;
constexpr int kPageTableTop = 60 + 24;
} // namespace

QSize ProgressWindow::pageSize() const
{
    // Height = 84 + the map's height + (kNoteCount + 2) × 18. That covers the heading row, one row
    // per note and one spare row.
    return {900, kPageTableTop + ProgressHeatMap::paintedSize().height() + (kNoteCount + 2) * kPageRow};
}

void ProgressWindow::drawPage(QPainter& painter, QSize size)
{
    // The page is painted white whatever the window's palette.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setPen(Qt::black);
    QFont title("Liberation Sans");
    title.setPixelSize(20);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 0, size.width(), 30), Qt::AlignLeft | Qt::AlignVCenter,
                     "Progress on the " + recorderText(m_recorder));
    QFont text("Liberation Sans");
    text.setPixelSize(12);
    painter.setFont(text);
    painter.drawText(QRect(0, 32, size.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, m_summary->text());

    int y = 60;
    // The heat map is drawn only when a report is shown. After a failed load its room stays blank.
    if (m_report) {
        painter.save();
        painter.translate(0, y);
        ProgressHeatMap::paint(painter, *m_report, 4);
        painter.restore();
    }
    const QSize map = ProgressHeatMap::paintedSize();
    if (m_plot) {
        // The plot as it shows, scaled into the room right of the map.
        const QRect room(map.width() + 12, y, size.width() - map.width() - 12, map.height());
        const QSize shown = m_plot->size();
        const qreal scale = std::min(qreal(room.width()) / shown.width(), qreal(room.height()) / shown.height());
        painter.save();
        painter.translate(room.topLeft());
        painter.scale(scale, scale);
        m_plot->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
    }
    y += map.height() + 24;

    // The table, all its rows in the order shown.
    const int columns = ProgressTableModel::ColumnCount;
    // The widths total 800, which fits the 900-pixel page.
    const int widths[columns] = {90, 70, 75, 110, 80, 190, 95, 90};
    const int rowHeight = kPageRow;
    QFont bold = text;
    bold.setBold(true);
    painter.setFont(bold);
    int x = 0;
    for (int c = 0; c < columns; ++c) {
        // The alignment matches the model's: left for names, right for numbers.
        const int align = c == 0 || c == ProgressTableModel::CommonWrong ? Qt::AlignLeft : Qt::AlignRight;
        painter.drawText(QRect(x + 4, y, widths[c] - 8, rowHeight), align | Qt::AlignVCenter,
                         m_model->headerData(c, Qt::Horizontal).toString());
        x += widths[c];
    }
    painter.drawLine(0, y + rowHeight, x, y + rowHeight);
    painter.setFont(text);
    // Rows follow the table's current sort through noteAt.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        y += rowHeight;
        x = 0;
        for (int c = 0; c < columns; ++c) {
            const int align = c == 0 || c == ProgressTableModel::CommonWrong ? Qt::AlignLeft : Qt::AlignRight;
            painter.drawText(QRect(x + 4, y, widths[c] - 8, rowHeight), align | Qt::AlignVCenter,
                             m_model->text(m_model->noteAt(r), c));
            x += widths[c];
        }
    }
}

void ProgressWindow::PrintClick()
{
    // The printer gets the page size and a callback that draws the page.
    const QSize size = pageSize();
    const Result<ResultsPrinter::Done> done =
        m_parts.printer->print({size, [this, size](QPainter& painter) { drawPage(painter, size); }});
    // An error is said. A successful print is confirmed, and any other outcome says nothing.
    if (!done)
        say(QString::fromStdString(done.error().message));
    else if (*done == ResultsPrinter::Done::Printed)
        say("The progress was printed.");
}

} // namespace fm
