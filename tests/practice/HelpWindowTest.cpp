/*
 * Qt Test cases for the help window and its pages. F1 in the practice window, in each of its three
 * modes, opens a single HelpWindow child on the contents page, and a second F1 brings that same
 * window back to the contents. Other cases cover closing keys, focus movement between the page and
 * the buttons, the static placement calculation with worked rectangles, and the accessible role
 * and name. The help pages are bundled as Qt resources under :/help. helpPages lists them for
 * checks that every page is linked from the contents, every href and src resolves, and every page
 * and picture loads in the browser.
 */
#include <QAccessible>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScreen>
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

// Returns sorted resource paths such as ":/help/keys.html", for a stable test order.
QStringList helpPages()
{
    (void)HelpWindow::contentsPage(); // registers the resources
    QStringList pages;
    // QDirIterator filters by name, so only the .html files under :/help are listed, not the
    // pictures.
    for (QDirIterator it(":/help", {"*.html"}); it.hasNext();)
        pages << it.next();
    pages.sort();
    return pages;
}

// A missing resource reads as an empty string, so the later contains() checks fail with the page
// named instead of crashing.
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
        // The mode column selects which Enter… call runs before F1 is pressed.
        QTest::addColumn<int>("mode");
        QTest::newRow("Note Driller") << 0;
        QTest::newRow("Follow Me") << 1;
        QTest::newRow("Pick-a-Note") << 2;
    }

    void f1InThePracticeWindowOpensTheContents()
    {
        QFETCH(int, mode);
        // Load and InitializeWindow run before a mode is entered, as the window needs to be set
        // up.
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
        // There is no help child before the key, so the one found after it was created by F1.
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
        // Still exactly one child after the second F1: the open window is reused, not duplicated.
        QCOMPARE(window.findChildren<HelpWindow*>().size(), 1);
        QCOMPARE(help->browser()->source(), QUrl("qrc:/help/index.html"));
    }

    void escapeAndCtrlWClose_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
    // From the page too, which takes most keys for itself.
    void escapeAndCtrlWClose()
    {
        QFETCH(QKeySequence, key);
        // With no owner, open returns a window nobody else deletes, so the unique_ptr takes
        // ownership for the test.
        HelpWindow* help = HelpWindow::open(nullptr, "keys.html");
        std::unique_ptr<HelpWindow> owned(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // Making the help the active window and focusing the browser means the key goes to the
        // page, the case the comment above is about.
        QApplication::setActiveWindow(help);
        help->browser()->setFocus();
        QVERIFY(help->browser()->hasFocus());
        QTest::keySequence(help->browser(), key);
        // Closing hides the window; it is still deleted by the unique_ptr.
        QVERIFY(!help->isVisible());
    }

    // Tab leaves the page for the buttons, however many links it holds;
    // Ctrl+Tab walks the links and Enter follows the one reached.
    void tabLeavesThePageAndCtrlTabWalksTheLinks()
    {
        std::unique_ptr<HelpWindow> help(HelpWindow::open(nullptr));
        QVERIFY(QTest::qWaitForWindowExposed(help.get()));
        QApplication::setActiveWindow(help.get());
        QTextBrowser* page = help->browser();
        // The Contents button is found by its object name "HelpContents".
        auto* contents = help->findChild<QPushButton*>("HelpContents");
        QVERIFY(page->hasFocus()); // reading starts on the page
        // With Back disabled, the Tab chain has only two stops, page and Contents, so Tab and
        // Backtab alternate between them.
        QTest::keyClick(page, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), contents); // Back is greyed out at first
        QTest::keyClick(contents, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), page);
        QTest::keyClick(page, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), contents);

        page->setFocus();
        // Ctrl+Tab keeps focus in the page and selects the next link's text, and the first link is
        // "Getting started".
        QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(page->hasFocus());
        QCOMPARE(page->textCursor().selectedText(), "Getting started");
        QTest::keyClick(page, Qt::Key_Tab, Qt::ControlModifier);
        // One step forward and one back lands on the first link again.
        QTest::keyClick(page, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(page->textCursor().selectedText(), "Getting started");
        // Return follows the selected link, loading its page.
        QTest::keyClick(page, Qt::Key_Return);
        QCOMPARE(page->source(), QUrl("qrc:/help/getting-started.html"));
    }

    // Whole on the screen's free area, frame and all, shrunk when the
    // screen is small: 640x512 is a 1280x1024 screen at a scale of 2.
    void placementKeepsTheWindowOnTheScreen_data()
    {
        // Each row gives the available screen area, the owner's geometry (empty for none) and the
        // expected client rectangle.
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("expected");
        // A frame of 4 px with a 30 px title bar.
        QTest::newRow("room to spare, centred over the owner")
            << QRect(0, 0, 1280, 1024) << QRect(300, 200, 400, 300) << QRect(159, 49, 680, 600);
        QTest::newRow("owner near the top left") << QRect(0, 0, 1280, 1024) << QRect(0, 0, 200, 100)
                                                 << QRect(4, 30, 680, 600);
        QTest::newRow("owner near the bottom right") << QRect(0, 0, 1280, 1024) << QRect(1100, 900, 180, 124)
                                                     << QRect(596, 420, 680, 600);
        QTest::newRow("scale 2 on 1280x1024") << QRect(0, 0, 640, 512) << QRect(100, 100, 300, 200)
                                              << QRect(4, 30, 632, 478);
        // With no owner, it is centred across the area: (0+799)/2=399, minus 340, gives 59. The
        // height is cut to 560-34=526 and the top is 40+30=70.
        QTest::newRow("a panel at the top, no owner") << QRect(0, 40, 800, 560) << QRect() << QRect(59, 70, 680, 526);
        QTest::newRow("second screen") << QRect(1280, 0, 1024, 768) << QRect(1300, 10, 100, 100)
                                       << QRect(1284, 30, 680, 600);
    }
    void placementKeepsTheWindowOnTheScreen()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, owner);
        QFETCH(QRect, expected);
        // QMargins takes left, top, right and bottom: 4 px sides and bottom, and 30 px at the top.
        const QMargins frame(4, 30, 4, 4);
        const QRect placed = HelpWindow::placement(QSize(680, 600), frame, available, owner);
        QCOMPARE(placed, expected);
        // This holds for every row whatever the expected value: the client plus its frame lies
        // inside the area.
        QVERIFY(available.contains(placed.marginsAdded(frame)));
    }

    // The real window on this screen (the test platform's is 800x600).
    void opensWholeOnTheScreen()
    {
        std::unique_ptr<HelpWindow> help(HelpWindow::open(nullptr));
        QVERIFY(QTest::qWaitForWindowExposed(help.get()));
        // The available geometry leaves out panels, and frameGeometry includes the window
        // decorations, so the whole window must fit.
        const QRect available = help->screen()->availableGeometry();
        QVERIFY2(available.contains(help->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4").arg(help->x()).arg(help->y()).arg(help->width()).arg(help->height())));
    }

    // A screen reader lists the help as a window, named by its page.
    void readsAsAWindowOfItsOwn()
    {
        std::unique_ptr<HelpWindow> help(HelpWindow::open(nullptr));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(help.get());
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Window);
        // The name is a fixed prefix followed by the page, which is how a screen reader tells help
        // windows apart.
        QVERIFY(a->text(QAccessible::Name).startsWith("Fipplemate - "));
    }

    void everyPageIsReachableFromTheContents()
    {
        const QStringList pages = helpPages();
        // At least ten pages, so an empty or unregistered resource set fails here rather than
        // passing every loop below trivially.
        QVERIFY(pages.size() >= 10);
        const QString contents = read(":/help/index.html");
        for (const QString& page : pages)
            if (!page.endsWith("/index.html"))
                QVERIFY2(contents.contains("href=\"" + page.section('/', -1) + "\""), qPrintable(page));
    }

    void everyLinkAndPictureResolves()
    {
        // Captures every double-quoted href or src value; group 2 is the target.
        static const QRegularExpression ref("(href|src)=\"([^\"]*)\"");
        int checked = 0;
        for (const QString& page : helpPages()) {
            const QString html = read(page);
            QVERIFY2(html.contains("<title>"), qPrintable(page));
            for (auto m = ref.globalMatch(html); m.hasNext();) {
                const QString target = m.next().captured(2);
                // "keys.html#tab" splits into the file "keys.html" and the anchor "tab". An empty
                // file part, as in "#tab", points at the page itself.
                const QString file = target.section('#', 0, 0);
                const QString anchor = target.section('#', 1);
                const QString path = file.isEmpty() ? page : ":/help/" + file;
                QVERIFY2(QFile::exists(path), qPrintable(page + " -> " + target));
                if (!anchor.isEmpty())
                    QVERIFY2(read(path).contains("name=\"" + anchor + "\""), qPrintable(page + " -> " + target));
                ++checked;
            }
        }
        // More than twenty references, so a regex that matched nothing cannot pass.
        QVERIFY(checked > 20);
    }

    void linksFollowedInTheWindowShowTheirPage()
    {
        // A window on the stack, never shown; only its browser's loading is exercised.
        HelpWindow help(nullptr);
        for (const QString& page : helpPages()) {
            // Prefixing "qrc" to ":/help/x.html" gives the URL "qrc:/help/x.html".
            const QUrl url("qrc" + page);
            help.browser()->setSource(url);
            QCOMPARE(help.browser()->source(), url);
            QVERIFY2(!help.browser()->documentTitle().isEmpty(), qPrintable(page));
            // Pictures load from the resources, not as broken placeholders.
            for (auto m = QRegularExpression("src=\"([^\"]*)\"").globalMatch(read(page)); m.hasNext();) {
                // The src is resolved against the page's URL, as the browser itself would resolve
                // it.
                const QUrl src = url.resolved(QUrl(m.next().captured(1)));
                const QVariant data = help.browser()->loadResource(QTextDocument::ImageResource, src);
                // QImage::fromData gives a null image when the loaded bytes are missing or not a
                // picture.
                QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(src.toString()));
            }
        }
        // home() must land on contentsPage(), whichever page was shown last.
        help.home();
        QCOMPARE(help.browser()->source(), QUrl(HelpWindow::contentsPage()));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
