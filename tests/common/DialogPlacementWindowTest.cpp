/*
 * Checks where centreOver and keepOnScreen put a window. The two window tests use the primary
 * screen's available area. They build real widgets, place the owner relative to the screen's
 * top-left corner, call centreOver and compare the dialog's geometry. The keepOnScreen rows are
 * pure arithmetic on a given screen rectangle, so they do not depend on the machine's display. The
 * window tests need an available area large enough to hold each dialog, or the containment check
 * fails.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "common/ui/DialogSupport.h"

using namespace fm;

// Dialogs open centred over their owner, yet whole on the screen.
class DialogPlacementWindowTest : public QObject {
    Q_OBJECT

private slots:
    void staysOnTheScreen_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QPoint>("expected"); // from the screen's top left (QRect::center rounds down); -1: the far corner
        // QRect's right and bottom here are 499 and 399, so its centre is (349, 299); taking off
        // half of the 100 x 100 dialog gives (299, 249).
        QTest::newRow("room around: centred") << QRect(200, 200, 300, 200) << QSize(100, 100) << QPoint(299, 249);
        // Centring alone gives (49, -189); only the overflowing axis moves, so y is pulled to 0
        // while x stays 49.
        QTest::newRow("tall over a short owner at the top") << QRect(0, 0, 300, 100) << QSize(200, 476)
                                                            << QPoint(49, 0);
        // Centring alone gives (-101, 124); only x is clamped, to 0.
        QTest::newRow("wide over an owner at the left edge") << QRect(0, 100, 100, 100) << QSize(300, 50)
                                                             << QPoint(0, 124);
        QTest::newRow("owner at the bottom right") << QRect(-1, -1, 100, 100) << QSize(200, 200) << QPoint(-1, -1);
    }
    void staysOnTheScreen()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, dialog);
        QFETCH(QPoint, expected);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget ownerWindow;
        // The -1 row is rebuilt so the owner's bottom-right pixel meets the screen's; right -
        // width + 1 - left is the screen width minus the owner width, still relative to the
        // screen.
        if (owner.x() < 0) // against the far corner
            owner.moveTo(screen.right() - owner.width() + 1 - screen.left(), screen.bottom() - owner.height() + 1 - screen.top());
        // Rows are written relative to the screen and shifted by its top-left here, so they hold
        // on any monitor layout.
        ownerWindow.setGeometry(owner.translated(screen.topLeft()));
        QWidget d;
        d.resize(dialog);
        centreOver(&d, &ownerWindow);
        QVERIFY(screen.contains(d.geometry()));
        if (expected.x() >= 0)
            QCOMPARE(d.pos() - screen.topLeft(), expected);
        else
            QCOMPARE(d.geometry().bottomRight(), screen.bottomRight());
    }

    // A stored place moved as little as needed to put the whole window on
    // the screen; a window larger than the screen keeps its top-left corner
    // on it. The 640 x 512 screen is 1280 x 1024 at a scale of 2.
    void keepOnScreen_data()
    {
        QTest::addColumn<QRect>("screen"); // available area
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QSize>("window"); // frame included
        QTest::addColumn<QPoint>("expected");
        const QRect small(0, 0, 640, 512);
        const QRect panels(0, 24, 1280, 976); // a panel above and below
        QTest::newRow("fits where it was") << small << QPoint(5, 40) << QSize(631, 431) << QPoint(5, 40);
        // 640 - 631 = 9 and 512 - 431 = 81, so the window moves just far enough to end on the
        // right and bottom edges.
        QTest::newRow("stored on a wider screen") << small << QPoint(600, 300) << QSize(631, 431) << QPoint(9, 81);
        QTest::newRow("left of the screen") << small << QPoint(-300, -50) << QSize(200, 100) << QPoint(0, 0);
        QTest::newRow("under the top panel") << panels << QPoint(100, 0) << QSize(419, 590) << QPoint(100, 24);
        // The usable bottom is 24 + 976 = 1000, so the top moves to 1000 - 590 = 410.
        QTest::newRow("past the bottom panel") << panels << QPoint(100, 700) << QSize(419, 590) << QPoint(100, 410);
        // 590 exceeds 512, so y becomes the screen's top; x = 50 fits because 50 + 419 < 640, and
        // it is kept.
        QTest::newRow("taller than the screen") << small << QPoint(50, 200) << QSize(419, 590) << QPoint(50, 0);
        QTest::newRow("larger both ways") << small << QPoint(100, 100) << QSize(850, 620) << QPoint(0, 0);
        QTest::newRow("exactly the screen") << small << QPoint(3, 3) << QSize(640, 512) << QPoint(0, 0);
        // The right edge is 1280 + 1024 = 2304, so x = 2304 - 631 = 1673 and y = 768 - 431 = 337,
        // which shows the clamp uses the screen's own origin.
        QTest::newRow("second screen to the right") << QRect(1280, 0, 1024, 768) << QPoint(2200, 700)
                                                    << QSize(631, 431) << QPoint(1673, 337);
    }
    void keepOnScreen()
    {
        QFETCH(QRect, screen);
        QFETCH(QPoint, wanted);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        QCOMPARE(fm::keepOnScreen(wanted, window, screen), expected);
    }

    void withoutAnOwnerCentredOnTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget d;
        d.resize(120, 80);
        centreOver(&d, nullptr);
        // The widget's centre and the screen's centre may each round by a pixel, hence the
        // tolerance of 2.
        QVERIFY((d.geometry().center() - screen.center()).manhattanLength() <= 2);
    }
};

QTEST_MAIN(DialogPlacementWindowTest)
#include "DialogPlacementWindowTest.moc"
