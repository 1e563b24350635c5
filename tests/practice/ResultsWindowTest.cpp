/*
 * Drives the results dialog through its figures, accessible names, buttons and print path, along
 * with the name prompt and the page-to-paper code. A RecordingPrinter stands in for the printer.
 * At each print call it captures the drawn page, a grab of the window, and the state of the title
 * and buttons. Tests can then compare what was printed with what was on screen, and with what is
 * restored afterwards. Other tests write real PDFs through paintPage and read them back with the
 * external pdftotext, pdfimages and pdftoppm tools. The window takes a DrillResults, a printer, a
 * name provider and a warning sink; {} fills the callbacks a test does not exercise.
 */
#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "common/Version.h"
#include "practice/ui/NameDialog.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/ResultsWindow.h"

using namespace fm;

namespace {

// The page drawn on a sheet of a colour no window shows, so that a page that
// leaves its background unpainted is seen.
QImage picture(const ResultsPage& page)
{
    // The magenta fill comes first, so any pixel the page's draw leaves untouched stays magenta
    // and fails the white and pixel-match checks in printing.
    QImage image(page.size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    page.draw(painter);
    return image;
}

// Pixels of `a` with nothing like them at or next to their place in `b`:
// the same picture drawn a fraction of a pixel apart has none, a word or a
// line more or less has many.
int unmatchedPixels(const QImage& a, const QImage& b)
{
    // A size mismatch counts every pixel as unmatched, so a zero result requires the page to be
    // exactly the window's size.
    if (a.size() != b.size())
        return a.width() * a.height();
    int unmatched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // best keeps the smallest grey-level difference over the 3x3 neighbourhood in b,
            // clipped at the edges by valid(); 255 is the largest difference qGray values can
            // have.
            int best = 255;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (b.valid(x + dx, y + dy))
                        best = std::min(best, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x + dx, y + dy))));
            // Only differences above 64 count: a black text pixel (grey 0) with only white (255)
            // around its place counts, while one whose neighbour is within 64 levels does not.
            unmatched += best > 64;
        }
    return unmatched;
}

// A page of one colour.
ResultsPage plainPage(QSize size, QColor colour)
{
    // The lambda captures size and colour by value, so the page stays usable after this function
    // returns; it fills the whole page rectangle from the origin.
    return {size, [size, colour](QPainter& p) { p.fillRect(QRect(QPoint(), size), colour); }};
}

// Keeps what it was asked to print and how the window looked then.
class RecordingPrinter final : public ResultsPrinter {
public:
    // Must be set before any print call, because print dereferences it to grab the window.
    ResultsWindow* window = nullptr;
    // Returned from every print call; tests set it to reach the printed, cancelled and failed
    // paths.
    Result<Done> outcome = Done::Printed;
    QList<QImage> pages;
    QList<QImage> shown; // the window as it looked meanwhile
    QStringList titles;
    // Overwritten on each call, so it reports the most recent print: true only when Print, Exit
    // and Label4 were all hidden at that moment.
    bool buttonsHidden = false;

    Result<Done> print(const ResultsPage& page) override
    {
        // Everything is captured inside print, while the window is in its printing state, so tests
        // can compare it with the window after it is restored.
        pages << picture(page);
        // Converted to RGB32 to match the format picture() produces.
        shown << window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        titles << window->label("Label1")->text();
        buttonsHidden = window->findChild<QWidget*>("PrintButton")->isHidden() &&
                        window->findChild<QWidget*>("Exit")->isHidden() && window->label("Label4")->isHidden();
        return outcome;
    }
};

// Draws the page into a PDF file as the system printer draws onto paper.
class PdfFilePrinter final : public ResultsPrinter {
public:
    explicit PdfFilePrinter(QString file) : m_file(std::move(file)) {}
    Result<Done> print(const ResultsPage& page) override
    {
        // Set up the same way pageFitsThePaper sets up its PDF, so both go through paintPage with
        // a high-resolution device.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(m_file);
        // paintPage reports whether it drew; a false result becomes an Error, so the failure
        // reaches the caller as a printer fault would.
        if (paintPage(pdf, page))
            return Done::Printed;
        return Error{"not written"};
    }

private:
    QString m_file;
};

// What a command prints, or an empty string when it cannot run.
QString outputOf(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Waits up to 30 seconds; a timeout, a program that cannot start or a non-zero exit all give
    // an empty string, which makes the later contains checks fail rather than pass.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "printed", "cancelled" or the error's message.
QString describe(const Result<ResultsPrinter::Done>& outcome)
{
    // A Result that converts to false holds an error; its message is returned unchanged so the
    // no-printer test can compare exact wording.
    if (!outcome)
        return QString::fromStdString(outcome.error().message);
    return *outcome == ResultsPrinter::Done::Printed ? "printed" : "cancelled";
}

// A double click as the mouse makes it: press, release, then a second
// press that arrives as a double click, and its release.
void doubleClick(QWidget* w)
{
    // Used on Print in printing and in buttonsActOnceHoweverPressed; a button that acted on both
    // the click and the double click would print twice there.
    QTest::mouseClick(w, Qt::LeftButton);
    QTest::mouseDClick(w, Qt::LeftButton);
    QTest::mouseRelease(w, Qt::LeftButton);
}

} // namespace

// Each private slot is a test; a slot named X_data supplies the rows for X, which reads one row
// per run through QFETCH.
class ResultsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void figures_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("medianMs"); // -1: none
        QTest::addColumn<QStringList>("texts"); // Label5, Label14, Right, Wrong, TotalNotes, AverageResponse, AverageNPS, AccuracyRate, ErrorRate, MedianResponse
        // Worked row: average response is seconds over right answers, 60/40 = 1.50; notes per
        // second is right over seconds, 40/60 = .67; accuracy is 40/42, shown as 95%; a median of
        // 1240 ms shows as 1.2 sec.
        QTest::newRow("60 s, 40 right, 2 wrong")
            << 40 << 2 << 60 << 1240
            << QStringList{" 1", "minute,  you answered", " 40", " 2", " 42", "1.50 sec", ".67 notes per second", " 95%", " 5%", "1.2 sec"};
        // With no answers, the ratio figures show "-" instead of dividing by zero, while the rate
        // still shows .00 from 0/300.
        QTest::newRow("no answers") << 0 << 0 << 300 << -1
                                    << QStringList{" 5", "minutes,  you answered", " 0", " 0", " 0", "-",
                                                   ".00 notes per second", "-", "-", "-"};
        // 90 s shows as 1 minute, so the minutes figure is truncated, not rounded; 90/3 gives
        // 30.00 sec and 29960 ms gives 30.0 sec.
        QTest::newRow("90 s") << 3 << 0 << 90 << 29960
                              << QStringList{" 1", "minute,  you answered", " 3", " 0", " 3", "30.00 sec",
                                             ".03 notes per second", " 100%", " 0%", "30.0 sec"};
        // 150 s shows as 2 minutes; 150/382 gives .39 sec and 382/408 = 93.6% shows as 94%, with
        // leading zeros dropped.
        QTest::newRow("150 s") << 382 << 26 << 150 << 350
                               << QStringList{" 2", "minutes,  you answered", " 382", " 26", " 408", ".39 sec",
                                              "2.55 notes per second", " 94%", " 6%", ".4 sec"};
    }
    void figures()
    {
        QFETCH(int, right);
        QFETCH(int, wrong);
        QFETCH(int, seconds);
        QFETCH(int, medianMs);
        QFETCH(QStringList, texts);
        RecordingPrinter printer;
        // Values are narrowed to int16 for DrillResults; the fourth is the total answered, right
        // plus wrong, and a negative medianMs becomes no median.
        const DrillResults drill{static_cast<std::int16_t>(right), static_cast<std::int16_t>(wrong),
                                 static_cast<std::int16_t>(seconds), static_cast<std::int16_t>(right + wrong),
                                 medianMs < 0 ? std::nullopt : std::optional<int>(medianMs)};
        // No name provider or warning sink is given, because this test never prints.
        ResultsWindow w(nullptr, drill, printer, {}, {});
        w.show();
        QStringList shown;
        for (const char* n : {"Label5", "Label14", "Right", "Wrong", "TotalNotes", "AverageResponse", "AverageNPS",
                              "AccuracyRate", "ErrorRate", "MedianResponse"})
            shown << w.label(n)->text();
        QCOMPARE(shown, texts);
        // Label7 shows today's date in the system locale's short format, so the expectation is
        // computed at run time rather than fixed.
        QCOMPARE(w.label("Label7")->text(), QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
        QCOMPARE(w.objectName(), "Form10");
        // Two rows below the original figures for the played notes' pitch.
        QCOMPARE(w.size(), QSize(574, 356));
        // The DrillResults here carries no played pitches, so both pitch rows show "-".
        QCOMPARE(w.label("MedianPitch")->text(), "-");
        QCOMPARE(w.label("FurthestFromPitch")->text(), "-");
    }

    // The played notes' pitch: the median, and the notes furthest from it
    // with their signs, both read whole by screen readers.
    void pitchFigures()
    {
        RecordingPrinter printer;
        // The two F#5 readings (31 and 27 cents) are expected to merge into one entry at +29,
        // their mean; the four cents values sort to -16, 2, 27, 31, and the median row expects +15
        // from the middle pair.
        const std::vector<PlayedPitch> played = {{14, "F#5", 31}, {14, "F#5", 27}, {3, "Bb4", -16}, {8, "C5", 2}};
        DrillResults drill{3, 1, 60, 4, 900, summarizePitches(played)};
        ResultsWindow w(nullptr, drill, printer, {}, {});
        w.show();
        QCOMPARE(w.label("MedianPitch")->text(), "+15 cents (sharp)");
        // The expected text uses the Unicode sharp and flat signs, not "#" and "b".
        QCOMPARE(w.label("FurthestFromPitch")->text(), QString::fromUtf8("F\u266F5 +29, B\u266D4 -16"));
        // The accessible name puts the figure's meaning before its value, so a screen reader never
        // announces a bare number.
        QCOMPARE(w.label("MedianPitch")->accessibleName(), "Median pitch of played notes: +15 cents (sharp)");
        QCOMPARE(w.label("FurthestFromPitch")->accessibleName(),
                 QString::fromUtf8("Notes furthest from pitch: F\u266F5 +29, B\u266D4 -16"));
    }

    void printing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("titles");
        // The title carries the name given. "99" is what the name dialog returns for an empty OK
        // and gives the plain title. An empty string, from Cancel, means no page is printed.
        QTest::newRow("a name") << "Ann" << QStringList{"Test Results for Ann"};
        QTest::newRow("99") << "99" << QStringList{"Timed Test Results"};
        QTest::newRow("cancelled") << "" << QStringList{};
    }
    void printing()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, titles);
        RecordingPrinter printer;
        QStringList warnings;
        // Both lambdas capture locals by reference; these live on this stack frame, so they
        // outlive the window.
        ResultsWindow w(nullptr, {5, 0, 60, 5}, printer, [&] { return name; },
                        [&](const QString& m) { warnings << m; });
        // Set after construction, because RecordingPrinter grabs this window during print.
        printer.window = &w;
        w.show();
        // printer.titles gets one entry per print call, so the expected single-entry list also
        // shows the double click printed only once.
        doubleClick(w.findChild<QWidget*>("PrintButton"));
        QCOMPARE(printer.titles, titles);
        if (!titles.isEmpty()) {
            QVERIFY(printer.buttonsHidden);
            // The page must match the window's size for unmatchedPixels to compare them at all.
            QCOMPARE(printer.pages.front().size(), w.size());
            QCOMPARE(unmatchedPixels(printer.pages.front(), printer.shown.front()), 0); // just what the window shows
            QCOMPARE(printer.pages.front().pixelColor(5, 5), QColor(Qt::white)); // printed on white
        }
        // Restored afterwards.
        QCOMPARE(w.label("Label1")->text(), "Timed Test Results");
        QVERIFY(w.findChild<QWidget*>("PrintButton")->isVisible() && w.label("Label4")->isVisible());
        // The page is printed on white, while the window's own background is this pale yellow; the
        // check shows the palette was put back after printing.
        QCOMPARE(w.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
        QVERIFY(w.isVisible());
        // Both the printed row and the cancelled row must stay silent.
        QVERIFY(warnings.isEmpty());
    }

    // Only a failure is worth a message; a learner who cancelled knows.
    void onlyAFailedPrintIsReported_data()
    {
        QTest::addColumn<int>("outcome"); // 0 printed, 1 cancelled, 2 failed
        QTest::addColumn<QStringList>("warnings");
        QTest::newRow("printed") << 0 << QStringList{};
        QTest::newRow("cancelled") << 1 << QStringList{};
        QTest::newRow("failed") << 2 << QStringList{"The results could not be sent to the printer."};
    }
    void onlyAFailedPrintIsReported()
    {
        QFETCH(int, outcome);
        QFETCH(QStringList, warnings);
        RecordingPrinter printer;
        // Indexed by the row's outcome column: 0, 1 and 2 select printed, cancelled, and the error
        // whose message the failed row expects.
        const Result<ResultsPrinter::Done> outcomes[] = {ResultsPrinter::Done::Printed,
                                                         ResultsPrinter::Done::Cancelled,
                                                         Error{"The results could not be sent to the printer."}};
        printer.outcome = outcomes[outcome];
        QStringList shown;
        // A name of "99" means no name was given, so the print goes ahead with the plain title, as
        // in the printing test.
        ResultsWindow w(nullptr, DrillResults{}, printer, [] { return QString("99"); }, [&](const QString& m) { shown << m; });
        printer.window = &w;
        w.show();
        // Calls the slot directly, without mouse events, so exactly one print is expected.
        w.PrintDoubleClick();
        // One page is recorded whatever the outcome, because RecordingPrinter captures the page
        // before returning the outcome.
        QCOMPARE(printer.pages.size(), 1);
        QCOMPARE(shown, warnings);
    }

    // Print and Exit are ordinary buttons: each way of pressing them acts
    // exactly once. A double click, from learners used to double-click
    // buttons, must not print two pages.
    void buttonsActOnceHoweverPressed_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("how");
        // Ten rows: each of the two buttons crossed with five ways of pressing it, named like
        // "Exit, Space".
        for (const char* button : {"PrintButton", "Exit"})
            for (const char* how : {"click", "double click", "Enter", "Space", "accessible press"})
                QTest::addRow("%s, %s", button, how) << button << how;
    }
    void buttonsActOnceHoweverPressed()
    {
        QFETCH(QString, button);
        QFETCH(QString, how);
        RecordingPrinter printer;
        int asked = 0;
        // asked counts calls to the name provider, so a second prompt caused by a double click
        // would show as 2.
        ResultsWindow w(nullptr, {5, 0, 60, 5}, printer, [&] { ++asked; return QString("Ann"); }, {});
        printer.window = &w;
        // QDialog::finished is emitted when the dialog closes with a result; Exit must emit it
        // once and Print never.
        QSignalSpy finished(&w, &QDialog::finished);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Key events reach the focused widget only in the active window, so the window is
        // activated before Enter and Space are sent.
        QApplication::setActiveWindow(&w);
        auto* b = w.findChild<QPushButton*>(button);
        QVERIFY(b);
        if (how == "click")
            QTest::mouseClick(b, Qt::LeftButton);
        else if (how == "double click")
            doubleClick(b);
        else if (how == "accessible press")
            QAccessible::queryAccessibleInterface(b)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        else {
            // The button must hold the focus for Enter and Space to press it.
            b->setFocus();
            QTest::keyClick(b, how == "Enter" ? Qt::Key_Return : Qt::Key_Space);
        }
        const bool print = button == "PrintButton";
        // Exit never asks for a name; Print asks exactly once however it was pressed.
        QCOMPARE(asked, print ? 1 : 0);
        QCOMPARE(printer.pages.size(), print ? 1 : 0);
        QCOMPARE(finished.size(), print ? 0 : 1);
        // Print leaves the window open; Exit hides it.
        QCOMPARE(w.isVisible(), print);
        // Hidden while the page printed, Print has the focus back.
        if (print && (how == "Enter" || how == "Space"))
            QVERIFY(b->hasFocus());
    }

    // Exit is the default: Enter closes at once, and Tab reaches Print; both
    // keep their captions for screen readers' and learners' eyes alike.
    void keyboardReachesBothButtons()
    {
        RecordingPrinter printer;
        // An empty name cancels a print, as the cancelled row of printing shows, so no page can be
        // produced during the key checks.
        ResultsWindow w(nullptr, {5, 0, 60, 5}, printer, [] { return QString(); }, {});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        auto* print = w.findChild<QPushButton*>("PrintButton");
        auto* exit = w.findChild<QPushButton*>("Exit");
        QCOMPARE(print->text(), "Print");
        QCOMPARE(exit->text(), "Exit");
        // Exit starts with the focus and is the default button, so Enter closes the window at
        // once.
        QVERIFY(exit->hasFocus() && exit->isDefault());
        // Tab cycles through the two buttons and Backtab goes back the other way, so no other
        // widget takes the focus.
        QTest::keyClick(&w, Qt::Key_Tab);
        QVERIFY(print->hasFocus());
        QTest::keyClick(&w, Qt::Key_Tab);
        QVERIFY(exit->hasFocus());
        QTest::keyClick(&w, Qt::Key_Backtab);
        QVERIFY(print->hasFocus());
    }

    // Escape and the window's close act as Exit.
    void escapeAndCloseActAsExit_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close") << false;
    }
    void escapeAndCloseActAsExit()
    {
        QFETCH(bool, escape);
        RecordingPrinter printer;
        // An empty DrillResults is enough; only the closing is checked.
        ResultsWindow w(nullptr, DrillResults{}, printer, {}, {});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (escape)
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            w.close();
        QVERIFY(!w.isVisible());
        // Escape and close both leave the result Accepted, the same as Exit, rather than the
        // Rejected a plain QDialog gives on Escape.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(printer.pages.isEmpty());
    }

    // A screen reader reads a label's name: each figure's name carries it.
    void figuresReadWithWhatTheyAre_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QStringList>("names"); // Label5, Right, Wrong, TotalNotes, AverageResponse, AverageNPS, AccuracyRate, ErrorRate
        // Here the figures are read with their meaning. 60/9 gives 6.67 seconds and 9/60 gives
        // 0.15 notes per second. Unlike the on-screen labels, leading zeros are kept. 9 of 12
        // right gives 75%.
        QTest::newRow("9 right, 3 wrong") << 9 << 3 << 60
                                          << QStringList{"Drill length: 1 minute", "Right answers: 9 (75%)",
                                                         "Wrong answers: 3 (25%)", "Notes answered: 12",
                                                         "Average response: 6.67 seconds",
                                                         "Average rate: 0.15 notes per second", "Accuracy: 75%",
                                                         "Error rate: 25%"};
        // With no answers, the counts carry no percentage and the ratios read "none" instead of
        // "-".
        QTest::newRow("no answers") << 0 << 0 << 300
                                    << QStringList{"Drill length: 5 minutes", "Right answers: 0", "Wrong answers: 0",
                                                   "Notes answered: 0", "Average response: none",
                                                   "Average rate: 0.00 notes per second", "Accuracy: none",
                                                   "Error rate: none"};
        QTest::newRow("150 s") << 382 << 26 << 150
                               << QStringList{"Drill length: 2 minutes", "Right answers: 382 (94%)",
                                              "Wrong answers: 26 (6%)", "Notes answered: 408",
                                              "Average response: 0.39 seconds", "Average rate: 2.55 notes per second",
                                              "Accuracy: 94%", "Error rate: 6%"};
    }
    void figuresReadWithWhatTheyAre()
    {
        QFETCH(int, right);
        QFETCH(int, wrong);
        QFETCH(int, seconds);
        QFETCH(QStringList, names);
        RecordingPrinter printer;
        const DrillResults drill{static_cast<std::int16_t>(right), static_cast<std::int16_t>(wrong),
                                 static_cast<std::int16_t>(seconds), static_cast<std::int16_t>(right + wrong)};
        ResultsWindow w(nullptr, drill, printer, {}, {});
        w.show();
        QStringList read;
        for (const char* n : {"Label5", "Right", "Wrong", "TotalNotes", "AverageResponse", "AverageNPS",
                              "AccuracyRate", "ErrorRate"})
            read << QAccessible::queryAccessibleInterface(w.label(n))->text(QAccessible::Name);
        QCOMPARE(read, names);
        // This DrillResults carries no median, so that figure reads "none".
        QCOMPARE(QAccessible::queryAccessibleInterface(w.label("MedianResponse"))->text(QAccessible::Name),
                 "Median time per answer: none");
        // The date's name is built from the label's own text, because the date depends on the day
        // and the locale.
        QCOMPARE(QAccessible::queryAccessibleInterface(w.label("Label7"))->text(QAccessible::Name),
                 "Date: " + w.label("Label7")->text());
    }

    // The page names the program and its release as the build's version
    // says: major.minor only.
    void showsTheProgramTitleOfThisBuild()
    {
        RecordingPrinter printer;
        ResultsWindow w(nullptr, DrillResults{}, printer, {}, {});
        w.show();
        QCOMPARE(w.label("Label9")->text(), QString::fromLatin1(kProgramTitle));
        // kProgramVersion must have exactly three dotted parts, and the title must name only the
        // first two.
        const QStringList version = QString::fromLatin1(kProgramVersion).split('.');
        QCOMPARE(version.size(), 3);
        QCOMPARE(QString::fromLatin1(kProgramTitle), "Fipplemate " + version[0] + '.' + version[1]);
        // The literal check runs only for that one version; other builds are checked by the
        // derived comparison above.
        if (QString::fromLatin1(kProgramVersion) == "1.0.0")
            QCOMPARE(w.label("Label9")->text(), "Fipplemate 1.0");
    }

    void nameDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("result");
        QTest::newRow("a name") << "Ann" << "OK" << "Ann";
        // An empty name with OK gives "99", the value printing treats as no name; Cancel gives an
        // empty string whatever was typed.
        QTest::newRow("empty OK") << "" << "OK" << "99";
        QTest::newRow("cancel") << "Ann" << "Cancel" << "";
        // Typing 21 characters leaves 20, so the field refuses input beyond 20 characters.
        QTest::newRow("21st character refused") << "abcdefghijklmnopqrstu" << "OK" << "abcdefghijklmnopqrst";
    }
    void nameDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, result);
        NameDialog d(nullptr);
        QCOMPARE(d.windowTitle(), "Fipplemate - Name");
        d.show();
        // keyClicks types one character at a time, so the length limit applies as it would to a
        // learner typing.
        QTest::keyClicks(d.findChild<QLineEdit*>("Text1"), typed);
        QTest::mouseClick(d.findChild<QPushButton*>(button), Qt::LeftButton);
        QCOMPARE(d.GetResultsName(), result);
        QVERIFY(!d.isVisible());
    }

    void withoutPrinterOffersAPdf_data()
    {
        // The data and the test build the path the same way, so the test can check whether the
        // saved file exists afterwards.
        const QString file = QDir::temp().filePath("fipplemate-no-printer-test.pdf");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("chosen"); // what the file dialog returns
        QTest::addColumn<QString>("outcome");
        QTest::newRow("saved") << true << file << "printed";
        QTest::newRow("declined") << false << file << "cancelled";
        QTest::newRow("no file chosen") << true << QString() << "cancelled";
        // A path that cannot be written yields an error whose message names the path in quotes.
        QTest::newRow("a file that cannot be written")
            << true << "/nonexistent/results.pdf" << "The results could not be saved to \"/nonexistent/results.pdf\".";
    }
    void withoutPrinterOffersAPdf()
    {
        QFETCH(bool, save);
        QFETCH(QString, chosen);
        QFETCH(QString, outcome);
        // Runs only where no default printer is found, the case this test is about; elsewhere it
        // is skipped.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed here");
        const QString file = QDir::temp().filePath("fipplemate-no-printer-test.pdf");
        // The file is removed before and after, so a file left by another run cannot make the
        // existence check pass.
        QFile::remove(file);
        // The two callbacks answer in place of dialogs: whether to save a PDF, and which file was
        // chosen; an empty choice counts as cancelled.
        SystemResultsPrinter printer(nullptr, {[&] { return save; }, [&] { return chosen; }});
        QCOMPARE(describe(printer.print(plainPage(QSize(574, 272), Qt::white))), outcome);
        QCOMPARE(QFileInfo::exists(file), outcome == "printed");
        QFile::remove(file);
    }

    // The page reaches the PDF as text and lines, not as a picture of them:
    // its words can be read back and it holds no picture at all.
    void printedPageKeepsItsText()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath("results.pdf");
        PdfFilePrinter printer(file);
        QStringList warnings;
        // These are the figures of the first figures row, so the PDF should hold 95%, 1.50 sec and
        // 1.2 sec.
        ResultsWindow w(nullptr, {40, 2, 60, 42, 1240}, printer, [] { return QString("Ann"); },
                        [&](const QString& m) { warnings << m; });
        w.show();
        w.PrintDoubleClick();
        QVERIFY(warnings.isEmpty());
        QVERIFY(QFileInfo::exists(file));

        // "-layout" keeps the page's arrangement, and "-" sends the text to standard output for
        // outputOf to collect.
        const QString text = outputOf("pdftotext", {"-layout", file, "-"});
        for (const QString& words : {QStringLiteral("Test Results for Ann"), QStringLiteral("Your Accuracy was:"),
                                     QStringLiteral("95%"), QStringLiteral("1.50 sec"), QString::fromLatin1(kProgramTitle),
                                     QStringLiteral("Median time per answer:"), QStringLiteral("1.2 sec")})
            QVERIFY2(text.contains(words), qPrintable(words + " not in: " + text));
        QVERIFY(!text.contains("Double-click")); // hidden on the page, as the buttons are
        // Two header lines, then one line per picture.
        const QStringList images = outputOf("pdfimages", {"-list", file}).split('\n', Qt::SkipEmptyParts);
        // Exactly two lines is the header alone, so the page holds no embedded image: its text and
        // lines were drawn as vectors.
        QCOMPARE(images.size(), 2);
    }

    // Scaled to fit the printable area, centred across it, at its top.
    void pageFitsThePaper_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("the results window") << QSize(574, 272);
        // A page taller than it is wide is limited by the paper's height, so it comes out narrower
        // than the printable area and its centring can be seen.
        QTest::newRow("taller than the paper") << QSize(100, 400);
    }
    void pageFitsThePaper()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath("page.pdf"));
        QVERIFY(paintPage(pdf, plainPage(size, Qt::red)));
        // A default ResultsPage has nothing to draw, and paintPage returns false for it.
        QVERIFY(!paintPage(pdf, ResultsPage{})); // nothing to draw

        // At 72 dpi one pixel is one point.
        outputOf("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf.outputFileName(), dir.filePath("page")});
        const QImage paper(dir.filePath("page.png"));
        QVERIFY(!paper.isNull());
        QRect red;
        for (int y = 0; y < paper.height(); ++y)
            for (int x = 0; x < paper.width(); ++x)
                if (QColor(paper.pixel(x, y)).red() > 200 && QColor(paper.pixel(x, y)).green() < 60)
                    red |= QRect(x, y, 1, 1);
        // The printable area in points, so it compares directly with the 72 dpi raster.
        const QRectF area = pdf.pageLayout().paintRect(QPageLayout::Point);
        QSizeF fitted = size;
        // The page is scaled as large as fits while keeping its ratio; 574x272 (about 2.11:1) and
        // 100x400 each stop at whichever side of the area they meet first.
        fitted.scale(area.size(), Qt::KeepAspectRatio);
        // Centred horizontally by splitting the leftover width in half, and anchored vertically to
        // the area's top.
        const QRectF expected(area.left() + (area.width() - fitted.width()) / 2, area.top(), fitted.width(),
                              fitted.height());
        // Two points of slack absorb rounding in the rasterisation.
        const auto near = [](double a, double b) { return std::abs(a - b) <= 2; };
        // right()+1 and bottom()+1 because QRect's right and bottom are the last pixel inside the
        // rectangle, not one past it.
        QVERIFY2(near(red.left(), expected.left()) && near(red.top(), expected.top()) &&
                     near(red.right() + 1, expected.right()) && near(red.bottom() + 1, expected.bottom()),
                 qPrintable(QString("%1,%2 %3x%4 expected %5,%6 %7x%8")
                                .arg(red.left()).arg(red.top()).arg(red.width()).arg(red.height())
                                .arg(expected.left()).arg(expected.top()).arg(expected.width()).arg(expected.height())));
    }
};

QTEST_MAIN(ResultsWindowTest)
#include "ResultsWindowTest.moc"
