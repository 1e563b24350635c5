#include <QDialog>
#include <QTest>
#include <QWidget>

#include "app/ui/OwnerFocus.h"

using namespace fm;

// A closing dialog hands the keyboard back to its owner, and only when it
// had the keyboard: a dialog closing behind another window takes nothing
// from that window.
class OwnerFocusWindowTest : public QObject {
    Q_OBJECT

private slots:
    void ownerToActivate_data()
    {
        QTest::addColumn<QString>("active"); // "dialog", "other", "none"
        QTest::addColumn<bool>("ownerShown");
        QTest::addColumn<bool>("handsOn");
        QTest::newRow("the closing dialog had the keyboard") << "dialog" << true << true;
        QTest::newRow("no window has it any more") << "none" << true << true;
        QTest::newRow("another window has it") << "other" << true << false;
        QTest::newRow("the owner is hidden") << "dialog" << false << false;
    }
    void ownerToActivate()
    {
        QFETCH(QString, active);
        QFETCH(bool, ownerShown);
        QFETCH(bool, handsOn);
        QWidget owner;
        QWidget other;
        auto* child = new QWidget(&owner);
        QDialog dialog(child);
        if (ownerShown)
            owner.show();
        const QWidget* activeWindow = active == "dialog" ? &dialog : active == "other" ? &other : nullptr;
        QCOMPARE(fm::ownerToActivate(dialog, activeWindow), handsOn ? &owner : nullptr);
    }

    void aWindowWithoutOwnerHandsOnNothing()
    {
        QWidget alone;
        QDialog dialog;
        QCOMPARE(fm::ownerToActivate(alone, &alone), nullptr);
        QCOMPARE(fm::ownerToActivate(dialog, &dialog), nullptr);
        // A control inside a window is no window of its own.
        QWidget owner;
        owner.show();
        QWidget control(&owner);
        QCOMPARE(fm::ownerToActivate(control, nullptr), nullptr);
    }
};

QTEST_MAIN(OwnerFocusWindowTest)
#include "OwnerFocusWindowTest.moc"
