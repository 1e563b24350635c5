// The Progress window with made-up reports: what it loads and when, its
// table's sorting, its heat map, its commands, and the practice window's
// ways to it.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "practice/platform/ProgressPlotLoader.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/ui/ProgressHeatMap.h"
#include "practice/ui/ProgressWindow.h"
#include "support/Find.h"
#include "support/ProgressReports.h"
#include "support/TestServices.h"
#include "support/WaysOut.h"

using namespace fm;

namespace {

// The history as the tests script it: every load asked for, answered with
// the report made by `answer`, on the test's word (run()) or at once.
struct FakeHistory {
    // One entry per load request, in the order asked, so tests can check how many loads happened
    // and with which recorder and period.
    struct Load {
        char recorder;
        ProgressPeriod period;
    };
    std::vector<Load> loads;
    // Jobs the window handed to its background hook, held until run(); while atOnce is true they
    // never stay here past the call that queued them.
    std::vector<std::function<void()>> waiting;
    // True by default, so a window's load ends inside open() or setPeriod(); a test sets it false
    // to keep loads pending and watch the "Loading…" state.
    bool atOnce = true;
    // Builds the default rich report for whatever recorder and period were asked; tests swap it to
    // return an Error or chosen figures.
    std::function<Result<ProgressReport>(char, ProgressPeriod)> answer = [](char r, ProgressPeriod p) {
        return Result<ProgressReport>(test::richReport(r, p));
    };
    std::vector<std::string> exported;
    int forgets = 0;
    // A default Status means the export succeeds; a test assigns an Error to make the next export
    // fail.
    Status exportResult;
    // The window's success message after forgetting must quote this returned path word for word.
    Result<std::string> forgetResult = std::string("/home/ann/.local/share/fipplemate/history-2026-12-14.db");

    // Each callback captures `this`, so the FakeHistory must outlive any window made from these
    // sources; init() assigns into the same member, so its address stays the same across tests.
    ProgressSources sources()
    {
        // The request is logged before answering, so failed loads are counted too.
        return {[this](char r, ProgressPeriod p) {
                    loads.push_back({r, p});
                    return answer(r, p);
                },
                [this](const std::string& path) {
                    exported.push_back(path);
                    return exportResult;
                },
                [this] {
                    ++forgets;
                    return forgetResult;
                }};
    }
    // Runs the jobs held so far, and hands their reports back to the window;
    // `lastFirst`: the last asked for ends first.
    void run(bool lastFirst = false)
    {
        // The jobs are moved out before any runs, so a job that queues another load leaves it for
        // the next run() instead of growing the list being walked; with atOnce set, background()
        // calls run() from inside a job, and the moved-out list keeps that nested call from
        // running any job twice.
        auto jobs = std::move(waiting);
        // A moved-from vector is valid but its contents are unspecified, so it is cleared to start
        // the next batch empty.
        waiting.clear();
        // With two loads held, reversing makes the later request finish first and the earlier one
        // last, so the window must keep the later period even though a stale answer arrives after
        // it.
        if (lastFirst)
            std::reverse(jobs.begin(), jobs.end());
        for (auto& job : jobs)
            job();
        // Whatever the jobs post to the window through the event loop is delivered here, so the
        // test sees the new report as soon as run() returns, without waiting for the loop.
        QCoreApplication::sendPostedEvents();
    }
};

// Scripted answers to the window's dialog hooks and a log of what was printed, shared by the fake
// printer and the window's parts.
struct Script {
    // Returned as the chosen CSV file; an empty string stands for a cancelled file dialog.
    QString csvFile = "/tmp/answers";
    // The answer given to each confirmation; questions and lastQuestion let tests check that one
    // was asked and what it said.
    bool confirm = true;
    int questions = 0;
    QString lastQuestion;
    std::vector<QSize> printed;
};

// Renders each page into an image the size of the page instead of a device, and keeps the last one
// so tests can inspect its pixels.
class PagePrinter final : public ResultsPrinter {
public:
    explicit PagePrinter(Script& script) : m_script(script) {}
    Result<Done> print(const ResultsPage& page) override
    {
        QImage image(page.size, QImage::Format_RGB32);
        QPainter p(&image);
        page.draw(p);
        // The page size is logged before the image is kept, so the log's length counts one entry
        // per print call.
        m_script.printed.push_back(page.size);
        last = image;
        return Done::Printed;
    }
    QImage last;

private:
    Script& m_script;
};

// Wires the window's hooks to the fake history and script by reference, so both must outlive the
// returned parts and any window built from them.
ProgressWindowParts partsFor(FakeHistory& history, Script& script, ResultsPrinter* printer,
                             ProgressPlotMaker plot = {})
{
    ProgressWindowParts parts;
    // Every job is queued first; when atOnce is set it runs right away, so the load finishes
    // synchronously inside the caller.
    parts.background = [&history](std::function<void()> job) {
        history.waiting.push_back(std::move(job));
        if (history.atOnce)
            history.run();
    };
    // No module unless a test asks for it: a plain widget stands in.
    parts.plot = plot ? plot : [](QWidget* parent, const ProgressReport&) -> Result<QWidget*> {
        auto* w = new QWidget(parent);
        w->setObjectName("FakePlot");
        return w;
    };
    parts.printer = printer;
    // The window asks for the file each time Export is pressed, so a test can change csvFile
    // between presses.
    parts.csvFile = [&script] { return script.csvFile; };
    parts.confirm = [&script](const QString& q) {
        ++script.questions;
        script.lastQuestion = q;
        return script.confirm;
    };
    return parts;
}

QString statusLine(const ProgressWindow& w)
{
    // A hidden label counts as no message, so QString() means nothing is shown, whatever stale
    // text the label still holds.
    auto* status = test::findIn<QLabel>(&w, "Status");
    return status->isVisibleTo(&w) ? status->text() : QString();
}

QStringList column(const ProgressWindow& w, int c)
{
    // Rows are read through the view's model in row order, so the list follows the current sort,
    // not the report's order.
    auto* table = test::findIn<QTableView>(&w, "NoteTable");
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        out << table->model()->index(r, c).data().toString();
    return out;
}

void clickHeader(const ProgressWindow& w, int c)
{
    auto* header = test::findIn<QTableView>(&w, "NoteTable")->horizontalHeader();
    // The click lands at the middle of section c, in viewport coordinates; for example, a section
    // starting at 80 that is 100 wide, in a 24-pixel-high header, is clicked at (130, 12). Each
    // click on the same section flips the sort direction.
    const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

class ProgressWindowTest : public QObject {
    Q_OBJECT

private:
    FakeHistory m_history;
    Script m_script;
    std::unique_ptr<PagePrinter> m_printer;

    std::unique_ptr<ProgressWindow> open(char recorder = 'C', ProgressPlotMaker plot = {})
    {
        auto w = std::make_unique<ProgressWindow>(nullptr, recorder, m_history.sources(),
                                                  partsFor(m_history, m_script, m_printer.get(), std::move(plot)));
        w->show();
        return w;
    }

private slots:
    // QtTest calls this before each test function, so every test starts with no loads, the default
    // answers and a fresh printer bound to the new script.
    void init()
    {
        m_history = FakeHistory{};
        m_script = Script{};
        m_printer = std::make_unique<PagePrinter>(m_script);
    }

    void captionNamesAndFirstLoad()
    {
        auto w = open('F');
        QCOMPARE(w->windowTitle(), "Fipplemate - Progress");
        QCOMPARE(w->objectName(), "ProgressWindow");
        QVERIFY(!w->isModal());
        // Opening alone triggers exactly one load, for the recorder passed in and the 30-day
        // period.
        QCOMPARE(m_history.loads.size(), 1u);
        QCOMPARE(m_history.loads[0].recorder, 'F');
        QVERIFY(m_history.loads[0].period == ProgressPeriod::Days30);
        // QVERIFY2 prints the object name, so a failure shows which control lacks an accessible
        // name.
        for (const char* name : {"Period", "HeatMap", "NoteTable", "ExportButton", "PrintButton", "ForgetButton",
                                 "CloseButton"})
            QVERIFY2(!test::findIn(w.get(), name)->accessibleName().isEmpty(), name);
        QCOMPARE(test::findIn<QPushButton>(w.get(), "ExportButton")->text(), "Export…");
        QCOMPARE(test::findIn<QPushButton>(w.get(), "PrintButton")->text(), "Print…");
        QCOMPARE(test::findIn<QPushButton>(w.get(), "ForgetButton")->text(), "Forget history…");
        QCOMPARE(test::findIn<QPushButton>(w.get(), "CloseButton")->text(), "Close");
        // The alto's range: its lowest note is F4, and a screen reader hears
        // the column with each figure.
        auto* table = test::findIn<QTableView>(w.get(), "NoteTable");
        QCOMPARE(table->model()->rowCount(), kNoteCount);
        QCOMPARE(column(*w, 0).first(), "F4");
        QCOMPARE(table->model()->headerData(2, Qt::Horizontal).toString(), "Accuracy");
        // The accessible text carries the column name ahead of the value, so a screen reader hears
        // "Accuracy: …" rather than a bare figure.
        QVERIFY(table->model()->index(0, 2).data(Qt::AccessibleTextRole).toString().startsWith("Accuracy: "));
        QVERIFY(test::findIn<QLabel>(w.get(), "Summary")->text().contains("alto recorder"));
    }

    // Indices 0, 2 and 3 are tried; the test expects a second load, which needs the combo's index
    // to change from the one the window opened with.
    void eachPeriodLoadsItsAnswers_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("period");
        QTest::newRow("7 days") << 0 << int(ProgressPeriod::Days7);
        QTest::newRow("90 days") << 2 << int(ProgressPeriod::Days90);
        QTest::newRow("everything") << 3 << int(ProgressPeriod::Everything);
    }
    void eachPeriodLoadsItsAnswers()
    {
        QFETCH(int, index);
        QFETCH(int, period);
        auto w = open('C');
        test::findIn<QComboBox>(w.get(), "Period")->setCurrentIndex(index);
        // The period change adds exactly one load, for the same recorder the window was opened
        // with.
        QCOMPARE(m_history.loads.size(), 2u);
        QCOMPARE(m_history.loads[1].recorder, 'C');
        QCOMPARE(int(m_history.loads[1].period), period);
        QCOMPARE(int(w->report()->period), period);
    }

    // The report comes from another thread: "Loading…" shows meanwhile, and
    // only the last period asked for is shown, whichever load ends last.
    void loadingShowsAndOnlyTheLastLoadCounts()
    {
        // Loads stay pending until run(), so the window is caught mid-load.
        m_history.atOnce = false;
        auto w = open();
        QVERIFY(w->loading());
        QCOMPARE(statusLine(*w), "Loading…");
        QVERIFY(!w->report());
        // A second load is queued while the first is still pending: two jobs now wait.
        test::findIn<QComboBox>(w.get(), "Period")->setCurrentIndex(3);
        // The Everything load ends first and the 30-day load last; the window must still show
        // Everything.
        m_history.run(true);
        QVERIFY(!w->loading());
        QCOMPARE(statusLine(*w), QString());
        QVERIFY(w->report()->period == ProgressPeriod::Everything);
        // Print is enabled only once a report is shown, as the failed-load test checks from the
        // other side.
        QVERIFY(test::findIn<QPushButton>(w.get(), "PrintButton")->isEnabled());
    }

    void aFailedLoadSaysWhyInOneLine()
    {
        m_history.answer = [](char, ProgressPeriod) { return Result<ProgressReport>(Error{"the history file is locked"}); };
        auto w = open();
        // The error text is placed after "could not be shown: " and closed with a full stop,
        // keeping the message on one line.
        QCOMPARE(statusLine(*w), "The progress could not be shown: the history file is locked.");
        QVERIFY(!w->report());
        // Without a report the table still lists every note, each with zero answers.
        QCOMPARE(column(*w, 1), QStringList(kNoteCount, "0"));
        QVERIFY(!test::findIn<QPushButton>(w.get(), "PrintButton")->isEnabled());
    }

    // Figures sort as numbers, not as text (9 before 10 before 100), and a
    // note without the figure comes last in either direction.
    void headersSortByFigureUnknownLast()
    {
        m_history.answer = [](char r, ProgressPeriod p) {
            ProgressReport report = test::richReport(r, p);
            report.notes = {};
            // Only notes 3, 5, 7 and 9 have answers; their accuracies are 9/9 = 100%, 50/100 =
            // 50%, 2/10 = 20% and 20/25 = 80%.
            for (auto [note, answers, right] : {std::tuple{3, 9, 9}, {5, 100, 50}, {7, 10, 2}, {9, 25, 20}}) {
                report.notes[note].answers = answers;
                report.notes[note].right = right;
            }
            return Result<ProgressReport>(report);
        };
        auto w = open('C');
        clickHeader(*w, 1); // Answers
        // The first click sorts ascending: the 24 unanswered notes come first and the last four
        // are 9, 10, 25, 100; a text sort would give 10, 100, 25, 9.
        QCOMPARE(column(*w, 1).mid(24), (QStringList{"9", "10", "25", "100"}));
        clickHeader(*w, 1);
        QCOMPARE(column(*w, 1).first(), "100");
        clickHeader(*w, 2); // Accuracy: 20%, 50%, 80%, 100%, then 24 unknown
        QStringList accuracy = column(*w, 2);
        QCOMPARE(accuracy.mid(0, 4), (QStringList{"20%", "50%", "80%", "100%"}));
        // The 24 notes without answers have no accuracy, shown as a dash, after the four known
        // figures.
        QCOMPARE(accuracy.mid(4), QStringList(24, "—"));
        clickHeader(*w, 2);
        accuracy = column(*w, 2);
        QCOMPARE(accuracy.mid(0, 4), (QStringList{"100%", "80%", "50%", "20%"}));
        // In descending order the unknown figures still come after the known ones.
        QCOMPARE(accuracy.last(), "—");
        // The notes move with their figures.
        QCOMPARE(column(*w, 0).first(), "D4"); // 9 of 9 right
    }

    void theHeatMapShowsNeverAskedNotesApart()
    {
        auto w = open('C');
        const ProgressReport& report = *w->report();
        auto* map = test::findIn<ProgressHeatMap>(w.get(), "HeatMap");
        // The widget is rendered into an off-screen image, so pixels can be read without relying
        // on the screen.
        QImage image(map->size(), QImage::Format_RGB32);
        map->render(&image);
        // A note asked shows its colour between the staff's ink; one never
        // asked (25 and up) shows none of the scale's colours.
        const auto colourAt = [&](int note) {
            // The sample runs down a column 3 pixels inside the bar's left edge, skipping 2 pixels
            // at the top and bottom, and the most frequent colour wins; for a 10-pixel-high bar
            // that is 6 samples, so a thin line of ink cannot outvote the fill.
            const QRectF bar = ProgressHeatMap::noteBar('C', note);
            QMap<QRgb, int> counts;
            for (int y = int(bar.top()) + 2; y < int(bar.bottom()) - 2; ++y)
                counts[image.pixel(int(bar.left()) + 3, y)]++;
            // A colour missing from the map counts 0, so starting at 0 is harmless; on a tie the
            // first key in QMap order wins.
            QRgb most = 0;
            for (auto it = counts.begin(); it != counts.end(); ++it)
                if (it.value() > counts.value(most))
                    most = it.key();
            return QColor(most);
        };
        // Note 2 has answers, so its bar must be filled with exactly the scale's colour for its
        // mastery.
        const QColor asked = *ProgressHeatMap::masteryColour(report.notes[2].mastery);
        QCOMPARE(colourAt(2).rgb(), asked.rgb());
        const QColor never = colourAt(26);
        QCOMPARE(never, QColor(Qt::white)); // hatching on white
        // A missing mastery maps to no colour at all, which is why the never-asked bar shows only
        // white and hatching.
        QVERIFY(!ProgressHeatMap::masteryColour(std::nullopt));
        // The ends of the scale differ from each other and from white.
        QVERIFY(*ProgressHeatMap::masteryColour(0.0) != *ProgressHeatMap::masteryColour(1.0));
        QVERIFY(*ProgressHeatMap::masteryColour(1.0) != QColor(Qt::white));

        // A screen reader meets the notes one by one, each at its bar.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(map);
        QVERIFY(list);
        QCOMPARE(list->childCount(), kNoteCount);
        QCOMPARE(list->child(25)->text(QAccessible::Name), "C#6/Db6: never asked");
        QVERIFY(list->child(1)->text(QAccessible::Name).startsWith("C#4/Db4: "));
        QCOMPARE(list->indexOfChild(list->child(1)), 1);
        QCOMPARE(list->child(1)->parent(), list);
        // The child's rectangle is in global coordinates: hit-testing its centre must return the
        // same child, and it must lie within the map's on-screen area.
        const QRect bar = list->child(1)->rect();
        QCOMPARE(list->childAt(bar.center().x(), bar.center().y()), list->child(1));
        QVERIFY(QRect(map->mapToGlobal(QPoint(0, 0)), map->size()).contains(bar));

        // The description repeats the notes as text, including which are never asked, for readers
        // that do not walk the children.
        const QString description = map->accessibleDescription();
        QVERIFY2(description.contains("C6: never asked"), qPrintable(description));
        QVERIFY2(description.contains("C4: "), qPrintable(description));
        QVERIFY(description.contains("right of"));
    }

    void exportTakesTheChosenFile()
    {
        auto w = open();
        test::clickIn(w.get(), "ExportButton");
        // A chosen name without an extension gets ".csv" added.
        QVERIFY(m_history.exported == std::vector<std::string>{"/tmp/answers.csv"});
        QCOMPARE(statusLine(*w), "The history was saved to /tmp/answers.csv.");

        m_history.exportResult = Error{"the disk is full"};
        // A name already ending in ".CSV", in any letter case, is passed on unchanged.
        m_script.csvFile = "/tmp/Answers.CSV";
        test::clickIn(w.get(), "ExportButton");
        QCOMPARE(QString::fromStdString(m_history.exported.back()), "/tmp/Answers.CSV");
        QCOMPARE(statusLine(*w), "The history could not be exported: the disk is full.");

        m_script.csvFile.clear(); // cancelled
        test::clickIn(w.get(), "ExportButton");
        // An empty file name cancels: the exporter is not called again.
        QCOMPARE(m_history.exported.size(), 2u);
    }

    void forgettingAsksFirstAndTellsWhereTheHistoryWent()
    {
        auto w = open();
        // Refusing the question leaves the history alone: nothing is forgotten and nothing is
        // reloaded.
        m_script.confirm = false;
        test::clickIn(w.get(), "ForgetButton");
        QCOMPARE(m_script.questions, 1);
        QVERIFY(m_script.lastQuestion.contains("kept under a new name with today's date"));
        QCOMPARE(m_history.forgets, 0);
        QCOMPARE(m_history.loads.size(), 1u);

        m_script.confirm = true;
        test::clickIn(w.get(), "ForgetButton");
        QCOMPARE(m_history.forgets, 1);
        // After a successful forget the window loads again, for the new history.
        QCOMPARE(m_history.loads.size(), 2u); // the new, empty history
        QCOMPARE(statusLine(*w), "A new history has begun. The old one is kept in "
                                 "/home/ann/.local/share/fipplemate/history-2026-12-14.db.");

        m_history.forgetResult = Error{"the folder is read-only"};
        test::clickIn(w.get(), "ForgetButton");
        QCOMPARE(statusLine(*w), "The history could not be put aside: the folder is read-only.");
        // A failed forget shows the error and does not reload.
        QCOMPARE(m_history.loads.size(), 2u);
    }

    void printDrawsThePage()
    {
        auto w = open();
        test::clickIn(w.get(), "PrintButton");
        QCOMPARE(m_script.printed.size(), 1u);
        // Ink in the table's part of the page, below the pictures.
        const QImage& page = m_printer->last;
        // Dark pixels are counted in the lower half of the page, every second column; more than
        // 500 shows the table was drawn there.
        int dark = 0;
        for (int y = page.height() / 2; y < page.height(); ++y)
            for (int x = 0; x < page.width(); x += 2)
                dark += qGray(page.pixel(x, y)) < 100;
        QVERIFY(dark > 500);
        QCOMPARE(statusLine(*w), "The progress was printed.");
    }

    void waysOutCloseIt_data()
    {
        // Each row is one way of leaving; test::leave checks that it closes the window, with
        // CloseButton as the button way.
        test::addWaysOut();
    }
    void waysOutCloseIt()
    {
        QFETCH(test::WayOut, way);
        auto w = open();
        test::leave(*w, way, "CloseButton");
    }

    // Enter closes from anywhere but another button, which it presses.
    void enterClosesIt()
    {
        auto w = open();
        // Return in the combo box closes the window.
        QTest::keyClick(test::findIn(w.get(), "Period"), Qt::Key_Return);
        QVERIFY(!w->isVisible());
        w->show();
        // Return on another button presses that button: one export happens, and the window stays
        // open.
        QTest::keyClick(test::findIn(w.get(), "ExportButton"), Qt::Key_Return);
        QVERIFY(w->isVisible());
        QCOMPARE(m_history.exported.size(), 1u);
    }

    void withoutThePlotModuleTheTableStillShows()
    {
        // The plot maker gets only a path that does not exist, so making the plot fails and the
        // window must fall back to a note.
        auto w = open('C', modulePlotMaker({"/nonexistent/fipplemate_progress_plot.so"}));
        auto* note = test::findIn<QLabel>(w.get(), "NoPlot");
        QVERIFY(note->isVisibleTo(w.get()));
        QVERIFY2(note->text().startsWith("The plot per day is not available: no plot module"), qPrintable(note->text()));
        // The reason stays on one line.
        QVERIFY(!note->text().contains('\n'));
        QVERIFY(w->report());
        QCOMPARE(column(*w, 0).first(), "C4");
        QVERIFY(!w->findChild<QWidget*>("ProgressPlot"));
    }

    // The module the build made: the plot comes from it, named for screen
    // readers, and a new report makes a new plot in its place.
    void theBuiltPlotModuleMakesThePlot()
    {
        auto w = open('C', modulePlotMaker());
        auto* plot = w->findChild<QWidget*>("ProgressPlot");
        QVERIFY(plot);
        QVERIFY(!test::findIn<QLabel>(w.get(), "NoPlot")->isVisibleTo(w.get()));
        QVERIFY(!plot->accessibleName().isEmpty());
        QVERIFY2(plot->accessibleDescription().contains("12 days with answers"), qPrintable(plot->accessibleDescription()));
        // A new report replaces the plot: exactly one ProgressPlot child remains, not one per
        // load.
        w->setPeriod(ProgressPeriod::Everything);
        QCOMPARE(w->findChildren<QWidget*>("ProgressPlot").size(), 1);
    }

    // The button and F2 open it in both designs, for the recorder in use;
    // until the program hands over its history, it says so.
    void thePracticeWindowOpensIt_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Form1, button") << int(WindowLayout::Vertical) << false;
        QTest::newRow("Form1, F2") << int(WindowLayout::Vertical) << true;
        QTest::newRow("Form8, button") << int(WindowLayout::Horizontal) << false;
        QTest::newRow("Form8, F2") << int(WindowLayout::Horizontal) << true;
    }
    void thePracticeWindowOpensIt()
    {
        QFETCH(int, layout);
        QFETCH(bool, byKey);
        test::TestServices env;
        PracticeWindow practice(static_cast<WindowLayout>(layout), env.services());
        practice.Load();
        practice.show();
        // F2 goes to the active window, so the practice window is activated and waited for before
        // each press.
        QApplication::setActiveWindow(&practice);
        QVERIFY(QTest::qWaitForWindowActive(&practice));
        auto* button = test::findIn<QPushButton>(&practice, "ProgressButton");
        QCOMPARE(button->text(), "Progress");
        QVERIFY(!button->accessibleName().isEmpty());
        QVERIFY(button->toolTip().contains("F2"));
        QVERIFY(button->isVisible() && button->isEnabled());
        // Whole inside the window, over no other control.
        QVERIFY(practice.rect().contains(button->geometry()));
        // Direct children that are visible, other than the background and frames, must not overlap
        // the button.
        for (QWidget* other : practice.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (other != button && other->isVisible() && other->objectName() != "Background" &&
                !other->objectName().endsWith("Frame"))
                QVERIFY2(!other->geometry().intersects(button->geometry()), qPrintable(other->objectName()));

        const auto press = [&] {
            if (byKey)
                QTest::keySequence(&practice, QKeySequence(Qt::Key_F2));
            else
                QTest::mouseClick(button, Qt::LeftButton);
        };
        // The sources it has before the program hands over the history's.
        practice.setProgressSources(unavailableProgressSources(), partsFor(m_history, m_script, m_printer.get()));
        press();
        ProgressWindow* progress = practice.progressWindow();
        QVERIFY(progress);
        QCOMPARE(progress->parentWidget(), &practice);
        QVERIFY(progress->isVisible());
        QCOMPARE(statusLine(*progress), "The progress could not be shown: not available.");

        // Only now does m_history serve loads, so the next press is its first load.
        practice.setProgressSources(m_history.sources(), partsFor(m_history, m_script, m_printer.get()));
        QApplication::setActiveWindow(&practice);
        press();
        progress = practice.progressWindow();
        QVERIFY(progress && progress->isVisible());
        QCOMPARE(m_history.loads.size(), 1u);
        // The recorder comes from the session's settings: 'C' for a C key, 'F' otherwise.
        QCOMPARE(m_history.loads[0].recorder, isKeyC(practice.session().settings().recorderKey) ? 'C' : 'F');
        // Open again: the same window, loaded anew.
        progress->close();
        QApplication::setActiveWindow(&practice);
        press();
        // Reopening after close reuses the same window object and loads again.
        QCOMPARE(practice.progressWindow(), progress);
        QCOMPARE(m_history.loads.size(), 2u);
        QVERIFY(progress->isVisible());

        // Setup changes the recorder: the open window follows it.
        const bool wasC = isKeyC(practice.session().settings().recorderKey);
        // The setup dialog flips the recorder key; after SetupClick the open window reloads once,
        // for the new recorder.
        env.dialogs.duringSetup = [wasC](PracticeSettings& s) { s.recorderKey = wasC ? "F" : "C"; };
        practice.SetupClick();
        QCOMPARE(m_history.loads.size(), 3u);
        QCOMPARE(m_history.loads[2].recorder, wasC ? 'F' : 'C');
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test.
QTEST_MAIN(ProgressWindowTest)
#include "ProgressWindowTest.moc"
