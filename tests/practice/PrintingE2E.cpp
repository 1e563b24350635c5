// The results page printed through a real print service (started by
// with-cups.sh) to its default printer, a PDF printer: the job's PDF, drawn
// back to pixels, shows the page the window printed, and its words can be
// read back as text.
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPrinterInfo>
#include <QProcess>
#include <QTest>

#include <chrono>
#include <thread>

#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/ResultsWindow.h"

using namespace fm;

namespace {

// Keeps what the window showed while it printed, and passes the page on to
// the real printer.
class TeePrinter final : public ResultsPrinter {
public:
    explicit TeePrinter(ResultsPrinter& real) : m_real(real) {}
    QWidget* window = nullptr;
    QImage page;
    Result<Done> print(const ResultsPage& p) override
    {
        page = window->grab().toImage();
        return m_real.print(p);
    }

private:
    ResultsPrinter& m_real;
};

QStringList pdfsIn(const QString& dir)
{
    QStringList found;
    QDir root(dir);
    for (const QFileInfo& f : root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            found << pdfsIn(f.filePath());
        else if (f.suffix() == "pdf")
            found << f.filePath();
    }
    return found;
}

// The bounding box of everything that is not white.
QRect inkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class PrintingE2E : public QObject {
    Q_OBJECT

private slots:
    void resultsReachThePrinter()
    {
        const QString outDir = qEnvironmentVariable("FIPPLEMATE_PRINT_DIR");
        QVERIFY2(!outDir.isEmpty(), "run under with-cups.sh");
        QVERIFY(!QPrinterInfo::defaultPrinter().isNull());

        SystemResultsPrinter real(nullptr);
        TeePrinter printer(real);
        QStringList warnings;
        ResultsWindow w(nullptr, {40, 2, 60, 42}, printer, [] { return QString("Ann"); },
                        [&](const QString& m) { warnings << m; });
        printer.window = &w;
        w.show();
        w.PrintDoubleClick();
        QVERIFY(warnings.isEmpty());
        QVERIFY(!printer.page.isNull());

        QStringList pdfs;
        for (int i = 0; i < 300 && pdfs.isEmpty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            pdfs = pdfsIn(outDir);
        }
        QCOMPARE(pdfs.size(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the file is complete

        QProcess render;
        render.start("pdftoppm", {"-r", "50", "-png", "-singlefile", pdfs.front(), outDir + "/page"});
        QVERIFY(render.waitForFinished(30000));
        QImage paper(outDir + "/page.png");
        QVERIFY(!paper.isNull());

        if (qEnvironmentVariableIsSet("FIPPLEMATE_KEEP_PRINT"))
            paper.save(qEnvironmentVariable("FIPPLEMATE_KEEP_PRINT"));
        // The inked part of the paper has the proportions of the inked part
        // of the page, fills most of the paper's width, and shows the same
        // picture.
        const QRect box = inkBox(paper);
        const QRect pageBox = inkBox(printer.page);
        QVERIFY(box.width() > paper.width() / 2);
        const double ratio = double(pageBox.width()) / pageBox.height();
        QVERIFY2(std::abs(double(box.width()) / box.height() - ratio) < 0.05,
                 qPrintable(QString("%1 vs %2").arg(double(box.width()) / box.height()).arg(ratio)));
        const QImage expected = printer.page.copy(pageBox).scaled(box.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage got = paper.copy(box);
        double diff = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                diff += std::abs(qGray(got.pixel(x, y)) - qGray(expected.pixel(x, y)));
        QVERIFY2(diff / (got.width() * got.height()) < 25, qPrintable(QString::number(diff / (got.width() * got.height()))));

        QProcess words;
        words.start("pdftotext", {"-layout", pdfs.front(), "-"});
        QVERIFY(words.waitForFinished(30000));
        const QString text = QString::fromUtf8(words.readAllStandardOutput());
        QVERIFY2(text.contains("Test Results for Ann"), qPrintable(text));
        QVERIFY2(text.contains("Your Average Rate was:"), qPrintable(text));
    }
};

QTEST_MAIN(PrintingE2E)
#include "PrintingE2E.moc"
