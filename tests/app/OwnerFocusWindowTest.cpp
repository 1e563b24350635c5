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
        QCOMPARE(fm::ownerToActivate(dialog, activeWindow, {&owner, &other}), handsOn ? &owner : nullptr);
    }

    // A message told before the window was made has no owner: the window
    // still shown takes the keyboard, not a hidden one nor the message.
    void aWindowWithoutOwnerHandsOnToTheWindowStillShown()
    {
        QDialog message;
        QWidget hidden;
        QWidget shown;
        shown.show();
        QCOMPARE(fm::ownerToActivate(message, &message, {&message, &hidden, &shown}), &shown);
        QCOMPARE(fm::ownerToActivate(message, nullptr, {&message, &hidden}), nullptr);
        // A control inside a window is no window of its own.
        QWidget control(&shown);
        QCOMPARE(fm::ownerToActivate(control, nullptr, {&shown}), nullptr);
    }
};

QTEST_MAIN(OwnerFocusWindowTest)
#include "OwnerFocusWindowTest.moc"
