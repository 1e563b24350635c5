#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

#include "practice/ui/HelpWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "support/TestServices.h"

using namespace fm;

namespace {

QStringList helpPages()
{
    (void)HelpWindow::contentsPage(); // registers the resources
    QStringList pages;
    for (QDirIterator it(":/help", {"*.html"}); it.hasNext();)
        pages << it.next();
    pages.sort();
    return pages;
}

QString read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void f1InThePracticeWindowOpensTheContents_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Note Driller") << 0;
        QTest::newRow("Follow Me") << 1;
        QTest::newRow("Pick-a-Note") << 2;
    }

    void f1InThePracticeWindowOpensTheContents()
    {
        QFETCH(int, mode);
        test::TestServices env;
        PracticeWindow window(WindowLayout::Horizontal, env.services());
        window.Load();
        window.InitializeWindow();
        if (mode == 0)
            window.EnterNoteDriller();
        else if (mode == 1)
            window.EnterFollowMe();
        else
            window.EnterPickaNote();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.findChild<HelpWindow*>());

        QTest::keyClick(&window, Qt::Key_F1);
        auto* help = window.findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->browser()->source(), QUrl("qrc:/help/index.html"));
        QVERIFY(help->browser()->toPlainText().contains("Contents"));

        // A second F1 brings the same window back to the contents page.
        help->browser()->setSource(QUrl("qrc:/help/keys.html"));
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(window.findChildren<HelpWindow*>().size(), 1);
        QCOMPARE(help->browser()->source(), QUrl("qrc:/help/index.html"));
    }

    void everyPageIsReachableFromTheContents()
    {
        const QStringList pages = helpPages();
        QVERIFY(pages.size() >= 10);
        const QString contents = read(":/help/index.html");
        for (const QString& page : pages)
            if (!page.endsWith("/index.html"))
                QVERIFY2(contents.contains("href=\"" + page.section('/', -1) + "\""), qPrintable(page));
    }

    void everyLinkAndPictureResolves()
    {
        static const QRegularExpression ref("(href|src)=\"([^\"]*)\"");
        int checked = 0;
        for (const QString& page : helpPages()) {
            const QString html = read(page);
            QVERIFY2(html.contains("<title>"), qPrintable(page));
            for (auto m = ref.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(2);
                const QString file = target.section('#', 0, 0);
                const QString anchor = target.section('#', 1);
                const QString path = file.isEmpty() ? page : ":/help/" + file;
                QVERIFY2(QFile::exists(path), qPrintable(page + " -> " + target));
                if (!anchor.isEmpty())
                    QVERIFY2(read(path).contains("name=\"" + anchor + "\""), qPrintable(page + " -> " + target));
                ++checked;
            }
        }
        QVERIFY(checked > 20);
    }

    void linksFollowedInTheWindowShowTheirPage()
    {
        HelpWindow help(nullptr);
        for (const QString& page : helpPages()) {
            const QUrl url("qrc" + page);
            help.browser()->setSource(url);
            QCOMPARE(help.browser()->source(), url);
            QVERIFY2(!help.browser()->documentTitle().isEmpty(), qPrintable(page));
            // Pictures load from the resources, not as broken placeholders.
            for (auto m = QRegularExpression("src=\"([^\"]*)\"").globalMatch(read(page)); m.hasNext();) {
                const QUrl src = url.resolved(QUrl(m.next().captured(1)));
                const QVariant data = help.browser()->loadResource(QTextDocument::ImageResource, src);
                QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(src.toString()));
            }
        }
        help.home();
        QCOMPARE(help.browser()->source(), QUrl(HelpWindow::contentsPage()));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
