#include <QAccessible>
#include <QLabel>
#include <QTest>

#include "practice/ui/CountdownWindow.h"
#include "support/AccessibilityEvents.h"

using namespace fm;

class CountdownWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The figure reads with what it is, and each change is announced, so a
    // screen reader hears "Starting in 3", "2", "1" as the learner sees them.
    void theFigureReadsWithItsValueAndAnnouncesEachChange()
    {
        test::AccessibilityEvents events;
        CountdownWindow countdown(nullptr);
        auto* label = countdown.findChild<QLabel*>("Label1");
        QAccessibleInterface* seconds = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(seconds->text(QAccessible::Name), "Starting in 3");

        countdown.begin();
        QStringList read{seconds->text(QAccessible::Name)};
        QStringList shown{label->text()};
        for (int tick = 0; tick < 2; ++tick) {
            events.clear();
            countdown.tick();
            read << seconds->text(QAccessible::Name);
            shown << label->text();
            QVERIFY2(events.contains(label, QAccessible::NameChanged), qPrintable(read.back()));
        }
        QCOMPARE(read, (QStringList{"Starting in 3", "Starting in 2", "Starting in 1"}));
        QCOMPARE(shown, (QStringList{"3", "2", "1"}));
        QCOMPARE(seconds->text(QAccessible::Value), "1");

        // Started again, it reads 3 again, and says so.
        events.clear();
        countdown.begin();
        QCOMPARE(seconds->text(QAccessible::Name), "Starting in 3");
        QVERIFY(events.contains(label, QAccessible::NameChanged));
    }
};

QTEST_MAIN(CountdownWindowTest)
#include "CountdownWindowTest.moc"
