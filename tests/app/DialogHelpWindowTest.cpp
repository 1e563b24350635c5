#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include <memory>

#include "app/ui/DialogHelp.h"
#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/AboutDialog.h"
#include "practice/ui/HelpWindow.h"
#include "practice/ui/NameDialog.h"
#include "practice/ui/ResultsWindow.h"

using namespace fm;

namespace {

class NoPrinter final : public ResultsPrinter {
public:
    Result<Done> print(const ResultsPage&) override { return Done::Cancelled; }
};

// The window a row stands for: the real one where it is cheap to make, else
// a dialog of that name with a text box in focus (a box that takes keys must
// not swallow F1).
std::unique_ptr<QDialog> makeWindow(const QString& name, NoPrinter& printer)
{
    if (name == "Form2")
        return std::make_unique<NameDialog>(nullptr);
    if (name == "Form6")
        return std::make_unique<AboutDialog>(nullptr, [](const QUrl&) {});
    if (name == "Form10")
        return std::make_unique<ResultsWindow>(nullptr, DrillResults{}, printer, [] { return QString(); },
                                               [](const QString&) {});
    auto dialog = std::make_unique<QDialog>();
    dialog->setObjectName(name);
    auto* box = new QLineEdit(dialog.get());
    box->setFocus();
    return dialog;
}

} // namespace

class DialogHelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installDialogHelp(*qApp); }

    void f1OpensTheDialogsPage_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page"); // empty: F1 there is not the filter's
        QTest::newRow("the name on a printout") << "Form2" << "timed-drill.html#printing";
        QTest::newRow("Select Notes") << "Form3" << "notes-and-weights.html#select";
        QTest::newRow("Microphone Setup") << "Form4" << "microphone.html#setup";
        QTest::newRow("Setup") << "Form5" << "setup.html";
        QTest::newRow("About") << "Form6" << "index.html#about";
        QTest::newRow("the fingering editor") << "Form7" << "fingering.html#editor";
        QTest::newRow("the countdown") << "Form9" << "timed-drill.html#countdown";
        QTest::newRow("the results") << "Form10" << "timed-drill.html#results";
        QTest::newRow("Sound Setup") << "Form12" << "sound.html#setup";
        QTest::newRow("Progress") << "ProgressWindow" << "progress.html";
        QTest::newRow("the practice window opens its own") << "Form1" << "";
        QTest::newRow("a window without a page") << "Unnamed" << "";
    }
    void f1OpensTheDialogsPage()
    {
        QFETCH(QString, window);
        QFETCH(QString, page);
        NoPrinter printer;
        std::unique_ptr<QDialog> dialog = makeWindow(window, printer);
        QCOMPARE(dialog->objectName(), window);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::setActiveWindow(dialog.get());
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
        QTest::keyClick(focused, Qt::Key_F1);

        auto* help = dialog->findChild<HelpWindow*>();
        if (page.isEmpty()) {
            QVERIFY(!help);
            return;
        }
        // The dialog's own window, so that a modal dialog lets it be used.
        QVERIFY(help);
        QCOMPARE(help->parentWidget(), dialog.get());
        QVERIFY(help->isVisible());
        QCOMPARE(help->browser()->source(), QUrl("qrc:/help/" + page));
        QVERIFY(dialog->isVisible()); // F1 went no further
        // The anchor is on the page.
        QFile file(":/help/" + page.section('#', 0, 0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (page.contains('#'))
            QVERIFY2(file.readAll().contains("name=\"" + page.section('#', 1).toUtf8() + "\""), qPrintable(page));

        // F1 again: the same window, back at the same page.
        help->browser()->setSource(QUrl("qrc:/help/keys.html"));
        QApplication::setActiveWindow(dialog.get());
        QTest::keyClick(focused, Qt::Key_F1);
        QCOMPARE(dialog->findChildren<HelpWindow*>().size(), 1);
        QCOMPARE(help->browser()->source(), QUrl("qrc:/help/" + page));
    }

    // When the dialog closes, by the learner or by itself, the help stays
    // open with the window below, unless that has a help window already.
    void theHelpOutlivesItsDialog_data()
    {
        QTest::addColumn<bool>("ownerHasHelp");
        QTest::newRow("handed on") << false;
        QTest::newRow("the owner's own help stays the one") << true;
    }
    void theHelpOutlivesItsDialog()
    {
        QFETCH(bool, ownerHasHelp);
        QWidget owner;
        owner.setObjectName("Form1");
        owner.show();
        HelpWindow* ownersHelp = ownerHasHelp ? HelpWindow::open(&owner) : nullptr;
        HelpWindow* help = nullptr;
        {
            QDialog countdown(&owner);
            countdown.setObjectName("Form9");
            countdown.show();
            QVERIFY(QTest::qWaitForWindowExposed(&countdown));
            QTest::keyClick(&countdown, Qt::Key_F1);
            help = countdown.findChild<HelpWindow*>();
            QVERIFY(help);
            countdown.accept();
            QCOMPARE(help->parentWidget() == &owner, !ownerHasHelp);
        }
        const QList<HelpWindow*> left = owner.findChildren<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(left.size(), 1);
        QVERIFY(left.front()->isVisible());
        if (ownerHasHelp)
            QCOMPARE(left.front(), ownersHelp);
        else
            QCOMPARE(left.front()->browser()->source(), QUrl("qrc:/help/timed-drill.html#countdown"));
    }

    // Shift+F1 and the like are left alone.
    void onlyPlainF1Opens()
    {
        NoPrinter printer;
        std::unique_ptr<QDialog> dialog = makeWindow("Form5", printer);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(!dialog->findChild<HelpWindow*>());
    }
};

QTEST_MAIN(DialogHelpWindowTest)
#include "DialogHelpWindowTest.moc"
