// Screen readers and scripted checks find the controls by accessible name:
// every control a learner can use has one, no two visible ones share one,
// and the name says what the control does.
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "practice/platform/ResultsPrinter.h"
#include "practice/ui/AccessibleTree.h"
#include "practice/ui/ClickableLabel.h"
#include "practice/ui/CountdownWindow.h"
#include "practice/ui/NameDialog.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/ui/ResultsWindow.h"
#include "support/Answers.h"
#include "support/Find.h"
#include "support/TestServices.h"

using namespace fm;

using Step = std::function<void(PracticeWindow&)>;
// Lets the std::function step type travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Step)

namespace {

// qFatal stops the whole test run, not just the current test, when a control has no accessible
// interface.
QAccessibleInterface* accessible(QWidget* window, const char* name)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(test::findIn(window, name));
    if (!i)
        qFatal("no accessible interface for %s", name);
    return i;
}

// A failed QVERIFY here returns from this helper only; the calling test is marked failed and
// carries on.
void press(QAccessibleInterface* i)
{
    QVERIFY(i->actionInterface());
    QVERIFY(i->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    i->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// What a learner can use now: the buttons and clickable labels that show and
// are enabled.
QList<QWidget*> usableControls(QWidget* window)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<ClickableLabel*>(w)) && w->isVisible() && w->isEnabled())
            out << w;
    return out;
}

// The usable controls without a name; empty when all have one.
QStringList unnamed(QWidget* window)
{
    QStringList out;
    for (QWidget* w : usableControls(window))
        if (w->accessibleName().trimmed().isEmpty())
            out << w->objectName();
    return out;
}

// Names that two visible widgets share, with their owners; a picture left
// out of the accessible tree beside the control it repeats shares none.
QStringList sharedNames(QWidget* window)
{
    // QMap keeps names sorted, so the failure text lists them in a stable order.
    QMap<QString, QStringList> owners;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && !w->accessibleName().isEmpty() && !hiddenFromAccessibility(w))
            owners[w->accessibleName()] << w->objectName();
    QStringList out;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            out << it.key() + " (" + it.value().join(", ") + ")";
    return out;
}

// Counts each print call and reports every one as printed, so tests can see a press reached the
// printer.
class CountingPrinter final : public ResultsPrinter {
public:
    int pages = 0;
    Result<Done> print(const ResultsPage&) override
    {
        ++pages;
        return Done::Printed;
    }
};

struct ExactName {
    const char* objectName;
    const char* accessibleName;
};

// Each view-mode button and input button is named for what a click leads to, not for its own
// object name. Label8 shares its name with PickaNote_False, so sharedNames passes only when one of
// them is hidden from accessibility or not visible.
const ExactName kPracticeNames[] = {
    {"Start", "Start the timed drill"},
    {"Pause", "Pause the timed drill"},
    {"Stop", "Stop the timed drill"},
    {"Reset", "Reset the score"},
    {"Command1", "Answer A"},
    {"Command30", "Answer A sharp"},
    {"Command32", "Answer B flat"},
    {"ViewModeNotes", "Show notes and fingering"},
    {"ViewModeBoth", "Show fingering only"},
    {"ViewModeFingering", "Show notes only"},
    {"InputButtons", "Answer with the microphone"},
    {"InputMic", "Answer with the buttons"},
    {"NoteDriller_False", "Note Driller"},
    {"FollowMe_True", "Follow Me"},
    {"PickaNote_False", "Pick-a-Note"},
    {"Label8", "Pick-a-Note"},
    {"ReplayUp", "Replay the note"},
    {"Setup", "Setup"},
    {"ExitProgram", "Exit"},
    {"Label11", "Show or hide the diagnostic read-outs"},
    {"Label4", "Right answers"},
    {"Label14", "Drill clock"},
    {"Label15", "Average response"},
    {"StaffPicture", "Staff"},
    {"BlankUp", "Fingering chart"},
    {"FSharp", "Note name F sharp"},
};

} // namespace

class AccessibilityWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    // Built from m_env's services; cleanup drops the window before the services it uses.
    std::unique_ptr<PracticeWindow> m_window;

    // Replaces any window from an earlier call. Load runs before show, so the names checked are
    // those after loading.
    PracticeWindow& open(WindowLayout layout)
    {
        m_env = std::make_unique<test::TestServices>();
        m_window = std::make_unique<PracticeWindow>(layout, m_env->services());
        m_window->Load();
        m_window->show();
        return *m_window;
    }

    // Layouts travel as int columns; the rows Form1 and Form8 stand for the vertical and
    // horizontal layouts.
    static void addLayouts()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("Form1") << static_cast<int>(WindowLayout::Vertical);
        QTest::newRow("Form8") << static_cast<int>(WindowLayout::Horizontal);
    }

private slots:
    // QtTest calls this after each test function, so every test starts with new services and a new
    // window.
    void cleanup()
    {
        m_window.reset();
        m_env.reset();
    }

    void everyUsableControlHasItsOwnName_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<Step>("step");
        struct State {
            const char* name;
            Step step;
        };
        // Each state is reached by clicks from a newly opened window. Twelve rows result: six
        // states in each of two layouts.
        const State states[] = {
            {"Note Driller", [](PracticeWindow&) {}},
            {"Pick-a-Note", [](PracticeWindow& w) { test::clickIn(&w, "PickaNote_False"); }},
            {"Pick-a-Note, a note picked",
             [](PracticeWindow& w) {
                 test::clickIn(&w, "PickaNote_False");
                 test::clickIn(&w, "Command1");
             }},
            {"timed drill", [](PracticeWindow& w) { test::clickIn(&w, "Start"); }},
            {"timed drill paused",
             [](PracticeWindow& w) {
                 test::clickIn(&w, "Start");
                 test::clickIn(&w, "Pause");
             }},
            {"microphone", [](PracticeWindow& w) { test::clickIn(&w, "InputButtons"); }},
        };
        for (WindowLayout layout : {WindowLayout::Vertical, WindowLayout::Horizontal})
            for (const State& s : states)
                QTest::addRow("%s, %s", layout == WindowLayout::Vertical ? "Form1" : "Form8", s.name)
                    << static_cast<int>(layout) << s.step;
    }
    // The Pause button's name follows its next action, toggling on each click while the drill
    // runs.
    void pauseNamesWhatItWillDo()
    {
        auto& w = open(WindowLayout::Horizontal);
        test::clickIn(&w, "Start");
        QCOMPARE(test::findIn(&w, "Pause")->accessibleName(), "Pause the timed drill");
        test::clickIn(&w, "Pause");
        QCOMPARE(test::findIn(&w, "Pause")->accessibleName(), "Resume the timed drill");
        test::clickIn(&w, "Pause");
        QCOMPARE(test::findIn(&w, "Pause")->accessibleName(), "Pause the timed drill");
    }

    void everyUsableControlHasItsOwnName()
    {
        QFETCH(int, layout);
        QFETCH(Step, step);
        PracticeWindow& w = open(static_cast<WindowLayout>(layout));
        step(w);
        // Requires more than ten usable controls, so an empty or mostly hidden window cannot pass
        // the name checks with nothing to check.
        QVERIFY(usableControls(&w).size() > 10);
        const QStringList missing = unnamed(&w);
        QVERIFY2(missing.isEmpty(), qPrintable("no accessible name: " + missing.join(", ")));
        const QStringList shared = sharedNames(&w);
        QVERIFY2(shared.isEmpty(), qPrintable("names shown twice: " + shared.join("; ")));
    }

    void namesOfThePracticeWindow_data() { addLayouts(); }
    void namesOfThePracticeWindow()
    {
        QFETCH(int, layout);
        PracticeWindow& w = open(static_cast<WindowLayout>(layout));
        for (const ExactName& n : kPracticeNames)
            QVERIFY2(test::findIn(&w, n.objectName)->accessibleName() == QString::fromLatin1(n.accessibleName), n.objectName);
    }

    // Each view button shows the view in use and is named for the view a
    // click leads to.
    void viewButtonsNameTheViewTheyLeadTo_data() { addLayouts(); }
    void viewButtonsNameTheViewTheyLeadTo()
    {
        QFETCH(int, layout);
        PracticeWindow& w = open(static_cast<WindowLayout>(layout));
        const QMap<QString, ViewMode> leadsTo = {{"Show notes only", ViewMode::Notes},
                                                 {"Show notes and fingering", ViewMode::Both},
                                                 {"Show fingering only", ViewMode::Fingering}};
        QStringList clicked;
        // Exactly one view button is expected to be visible at a time. Each pass finds it, clicks
        // it, and checks that the session's view mode matches the view its name promised.
        for (int i = 0; i < 3; ++i) {
            QWidget* shown = nullptr;
            for (const char* n : {"ViewModeNotes", "ViewModeFingering", "ViewModeBoth"})
                if (test::findIn(&w, n)->isVisible())
                    shown = test::findIn(&w, n);
            QVERIFY(shown);
            const QString name = shown->accessibleName();
            QVERIFY2(leadsTo.contains(name), qPrintable(name));
            QTest::mouseClick(shown, Qt::LeftButton);
            QCOMPARE(w.session().settings().viewMode, leadsTo[name]);
            clicked << shown->objectName();
        }
        // Three different buttons across three clicks means the views cycle through all three
        // before repeating.
        clicked.removeDuplicates();
        QCOMPARE(clicked.size(), 3);
    }

    void inputButtonsNameTheInputTheyLeadTo()
    {
        PracticeWindow& w = open(WindowLayout::Horizontal);
        QCOMPARE(test::findIn(&w, "InputButtons")->accessibleName(), "Answer with the microphone");
        test::clickIn(&w, "InputButtons");
        // The check uses the test microphone from the services, so it needs no real device.
        QVERIFY(m_env->microphone.isOpen());
        QCOMPARE(test::findIn(&w, "InputMic")->accessibleName(), "Answer with the buttons");
        test::clickIn(&w, "InputMic");
        QVERIFY(!m_env->microphone.isOpen());
        QCOMPARE(w.session().inputSource(), InputSource::Buttons);
    }

    // What a screen reader reads goes through the accessibility interface:
    // a picture-only button by its name, a figure by its name and its value.
    void screenReadersHearNamesAndFigures()
    {
        PracticeWindow& w = open(WindowLayout::Horizontal);
        QAccessibleInterface* view = accessible(&w, "ViewModeBoth");
        // The button has no text, so the screen reader's name can come only from its accessible
        // name.
        QVERIFY(static_cast<QPushButton*>(test::findIn(&w, "ViewModeBoth"))->text().isEmpty());
        QCOMPARE(view->text(QAccessible::Name), "Show fingering only");
        QCOMPARE(view->role(), QAccessible::Button);

        QAccessibleInterface* right = accessible(&w, "Label4");
        QCOMPARE(right->text(QAccessible::Name), "Right answers: 0 (0%)");
        QCOMPARE(right->text(QAccessible::Value), "0 (0%)");
        // The figure must move from 0 to 1, so the clicked answer button has to be a right answer
        // for the note shown.
        QTest::mouseClick(w.controls().answerButtons[static_cast<std::size_t>(test::answerButton(w, true))],
                          Qt::LeftButton);
        // The accessible value must track the label's trimmed text after it changes, not just at
        // startup.
        QCOMPARE(right->text(QAccessible::Value), test::findIn(&w, "Label4")->property("text").toString().trimmed());
        QVERIFY(right->text(QAccessible::Value).startsWith("1 "));
    }

    // A clickable label is a button to a screen reader, one it can press; the
    // mode captions are radio buttons.
    void clickableLabelsCanBePressed()
    {
        PracticeWindow& w = open(WindowLayout::Horizontal);
        QAccessibleInterface* pick = accessible(&w, "Label8");
        QCOMPARE(pick->role(), QAccessible::RadioButton);
        QCOMPARE(pick->text(QAccessible::Name), "Pick-a-Note");
        QVERIFY(pick->state().checkable && !pick->state().checked);
        // Label10 starts checked, so the Note Driller mode caption is the selected radio button
        // when the window opens.
        QVERIFY(accessible(&w, "Label10")->state().checked);
        press(pick);
        QCOMPARE(w.session().practiceMode(), PracticeMode::PickaNote);

        QCOMPARE(accessible(&w, "ReplayUp")->role(), QAccessible::Button);
        QCOMPARE(accessible(&w, "Label10")->role(), QAccessible::RadioButton);
        press(accessible(&w, "Label10"));
        QCOMPARE(w.session().practiceMode(), PracticeMode::NoteDriller);

        // Label11 acts on a double click, so its press is one.
        const int height = w.height();
        press(accessible(&w, "Label11"));
        // The accessible press counts as Label11's double click; the window grows when the
        // read-outs are shown.
        QVERIFY(w.height() > height);
    }

    // The countdown window is checked on its own, with no parent and no practice window.
    void countdownWindow()
    {
        CountdownWindow c(nullptr);
        c.show();
        QCOMPARE(c.accessibleName(), "Countdown");
        QAccessibleInterface* seconds = accessible(&c, "Label1");
        QCOMPARE(seconds->text(QAccessible::Name), "Starting in 3");
        QCOMPARE(seconds->text(QAccessible::Value), "3");
    }

    void resultsWindow()
    {
        CountingPrinter printer;
        ResultsWindow r(nullptr, {40, 2, 60, 42}, printer, [] { return QString("Ann"); }, {});
        r.show();
        // Only PrintButton and Exit count as usable in the results window.
        QVERIFY(usableControls(&r).size() == 2);
        QVERIFY2(unnamed(&r).isEmpty(), qPrintable(unnamed(&r).join(", ")));
        QVERIFY2(sharedNames(&r).isEmpty(), qPrintable(sharedNames(&r).join("; ")));
        QCOMPARE(r.accessibleName(), "Timed test results");
        QCOMPARE(accessible(&r, "PrintButton")->text(QAccessible::Name), "Print the results");
        QCOMPARE(accessible(&r, "Exit")->text(QAccessible::Name), "Close the results");
        QCOMPARE(accessible(&r, "Right")->text(QAccessible::Name), "Right answers: 40 (95%)");
        QCOMPARE(accessible(&r, "Right")->text(QAccessible::Value), "40");

        // Both are buttons a screen reader presses.
        press(accessible(&r, "PrintButton"));
        QCOMPARE(printer.pages, 1);
        press(accessible(&r, "Exit"));
        QVERIFY(!r.isVisible());
        // Pressing Exit closes the results window and reports it as accepted.
        QCOMPARE(r.result(), int(QDialog::Accepted));
    }

    void nameDialog()
    {
        NameDialog d(nullptr);
        d.show();
        // The name field is not a button or a clickable label, so only OK and Cancel count as
        // usable; the field's name is checked separately below.
        QCOMPARE(usableControls(&d).size(), 2);
        QVERIFY2(unnamed(&d).isEmpty(), qPrintable(unnamed(&d).join(", ")));
        QVERIFY2(sharedNames(&d).isEmpty(), qPrintable(sharedNames(&d).join("; ")));
        const ExactName names[] = {
            {"Text1", "Your name"}, {"OK", "Print under this name"}, {"Cancel", "Do not print"}};
        for (const ExactName& n : names)
            QCOMPARE(accessible(&d, n.objectName)->text(QAccessible::Name), QString::fromLatin1(n.accessibleName));
    }
};

QTEST_MAIN(AccessibilityWindowTest)
#include "AccessibilityWindowTest.moc"
