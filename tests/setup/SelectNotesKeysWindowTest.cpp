#include <QAccessible>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "settings/PracticeSettings.h"
#include "setup/ui/SelectNotesDialog.h"
#include "support/Find.h"
#include "support/TestServices.h"

using namespace fm;

// Form3 from the keyboard: each note's weight box is a stop for Tab, and
// its keys change the weight as the arrows do, which a screen reader hears
// in the box's name.
class SelectNotesKeysWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<SelectNotesDialog> m_dialog;
    PracticeSettings m_in;

    SelectNotesDialog& open(const std::string& key)
    {
        m_dialog = std::make_unique<SelectNotesDialog>(m_in.notes(), key, m_env->settings, nullptr,
                                                       FingeringExchange{}, [](const QString&) {});
        m_dialog->show();
        return *m_dialog;
    }
    QToolButton* weight(int index) { return test::findIn<QToolButton>(m_dialog.get(), QString("WeightReadout_%1").arg(index)); }
    // What a screen reader reads: through the accessibility interface.
    static QString spoken(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

private slots:
    void init()
    {
        m_env = std::make_unique<test::TestServices>();
        m_in = PracticeSettings{};
        m_in.autoWeighting = false;
        // Five soprano notes of weight 1 (the maximum is then 4), the rest out.
        m_in.cActiveNotes.fill(false);
        for (int note = 1; note <= 5; ++note) {
            m_in.cActiveNotes[static_cast<std::size_t>(note)] = true;
            m_in.weightC[static_cast<std::size_t>(note)] = 1;
        }
    }
    void cleanup()
    {
        m_dialog.reset();
        m_env.reset();
    }

    // Tab goes from weight box to weight box, with the Edit buttons between;
    // the arrows are no stops of their own.
    void tabReachesEveryWeight()
    {
        open("C");
        weight(0)->setFocus();
        QList<QString> weights;
        QWidget* at = m_dialog->focusWidget();
        QCOMPARE(at, weight(0));
        for (int i = 0; i < 200 && weights.size() < kNoteCount; ++i) {
            if (at->objectName().startsWith("WeightReadout_"))
                weights << at->objectName();
            QVERIFY2(!at->objectName().startsWith("LeftButton_") && !at->objectName().startsWith("RightButton_"),
                     qPrintable(at->objectName()));
            QTest::keyClick(at, Qt::Key_Tab);
            at = m_dialog->focusWidget();
        }
        QCOMPARE(weights.size(), kNoteCount);
        for (int i = 0; i < kNoteCount; ++i)
            QCOMPARE(weights[i], QString("WeightReadout_%1").arg(i));
    }

    // Plus and minus (the keypad's too), Up and Down step the weight as the
    // arrows do; the name follows at once.
    void keysStepTheWeight_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::newRow("+") << int(Qt::Key_Plus) << int(Qt::NoModifier) << "2";
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "2";
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier) << "2";
        // Down from 1 goes round to the maximum, as the left arrow does.
        QTest::newRow("-") << int(Qt::Key_Minus) << int(Qt::NoModifier) << "4";
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << "4";
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << "4";
    }
    void keysStepTheWeight()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        open("C");
        QToolButton* box = weight(1);
        box->setFocus();
        QCOMPARE(spoken(box), QString("Weight of C\u266F4: 1"));
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(box->text(), after);
        QCOMPARE(spoken(box), QString("Weight of C\u266F4: ") + after);
        QCOMPARE(m_dialog->focusWidget(), box);
        // The same as the arrow of that side.
        open("C");
        const QString arrow = (after == "2" ? "RightButton_1" : "LeftButton_1");
        QTest::mouseClick(test::findIn<QToolButton>(m_dialog.get(), arrow), Qt::LeftButton);
        QCOMPARE(weight(1)->text(), after);
    }

    // A note left out comes in from the keys as from the arrows; Space still
    // leaves it out.
    void keysBringANoteInAndSpaceLeavesItOut()
    {
        open("F");
        m_in.fActiveNotes[8] = false;
        open("F");
        QToolButton* box = weight(7); // the alto's C5, left out
        QCOMPARE(spoken(box), QString("Weight of C5: left out"));
        QTest::keyClick(box, Qt::Key_Plus);
        QCOMPARE(box->text(), "1");
        QCOMPARE(spoken(box), QString("Weight of C5: 1"));
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(box->text(), "");
        QCOMPARE(spoken(box), QString("Weight of C5: left out"));
    }

    // With automatic weighting the arrows are hidden and the keys change
    // nothing; Left and Right go on moving the focus.
    void automaticWeightingIgnoresTheKeys()
    {
        m_in.autoWeighting = true;
        open("C");
        QToolButton* box = weight(0);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Plus);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->text(), "1");
        QTest::keyClick(box, Qt::Key_Right);
        QVERIFY(m_dialog->focusWidget() != box);
    }
};

QTEST_MAIN(SelectNotesKeysWindowTest)
#include "SelectNotesKeysWindowTest.moc"
