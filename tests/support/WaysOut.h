#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QTest>

// The ways a dialog can be left without OK: its Cancel button, Escape and
// the close box. Every dialog must treat them alike, so their tests share
// one table.
namespace fm::test {

enum class WayOut { Cancel, Escape, CloseBox };

// The rows "Cancel", "Escape" and "close box", in a column named "way".
inline void addWaysOut()
{
    QTest::addColumn<WayOut>("way");
    QTest::newRow("Cancel") << WayOut::Cancel;
    QTest::newRow("Escape") << WayOut::Escape;
    QTest::newRow("close box") << WayOut::CloseBox;
}

// Leaves `dialog` that way; `cancel` is the object name of its Cancel button.
inline void leave(QDialog& dialog, WayOut way, const char* cancel)
{
    switch (way) {
    case WayOut::Cancel: {
        auto* button = dialog.findChild<QAbstractButton*>(cancel);
        QVERIFY2(button, cancel);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    case WayOut::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
    case WayOut::CloseBox: dialog.close(); break;
    }
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

} // namespace fm::test

Q_DECLARE_METATYPE(fm::test::WayOut)
