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
        QTest::newRow("room around: centred") << QRect(200, 200, 300, 200) << QSize(100, 100) << QPoint(299, 249);
        QTest::newRow("tall over a short owner at the top") << QRect(0, 0, 300, 100) << QSize(200, 476)
                                                            << QPoint(49, 0);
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
        if (owner.x() < 0) // against the far corner
            owner.moveTo(screen.right() - owner.width() + 1 - screen.left(), screen.bottom() - owner.height() + 1 - screen.top());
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

    void withoutAnOwnerCentredOnTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget d;
        d.resize(120, 80);
        centreOver(&d, nullptr);
        QVERIFY((d.geometry().center() - screen.center()).manhattanLength() <= 2);
    }
};

QTEST_MAIN(DialogPlacementWindowTest)
#include "DialogPlacementWindowTest.moc"
