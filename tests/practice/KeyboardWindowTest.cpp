// The practice window from the keyboard alone: Tab and Shift+Tab reach
// every control, Space and Enter press the focused one, each command has
// its key (named in the control's tool tip), and the note keys answer
// wherever the focus is. The close box and Alt+F4 save as Exit does, and
// Setup closed with nothing changed leaves the practice as it was.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

#include "practice/ui/ClickableLabel.h"
#include "practice/ui/FocusRing.h"
#include "practice/ui/PracticeWindow.h"
#include "support/Answers.h"
#include "support/Find.h"
#include "support/TestServices.h"

using namespace fm;

using Check = std::function<bool(PracticeWindow&)>;
using Step = std::function<void(PracticeWindow&)>;
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Step)

namespace {

QString focusName(const QWidget* window)
{
    const QWidget* f = window->focusWidget();
    return f && f->hasFocus() ? f->objectName() : QString("<none>");
}

// The controls Tab reaches from the window, in order, once round.
QStringList tabRound(QWidget* window)
{
    QStringList seen;
    window->setFocus();
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = focusName(window);
        if (seen.contains(name))
            break;
        seen << name;
    }
    return seen;
}

} // namespace

class KeyboardWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<PracticeWindow> m_window;

    PracticeWindow& open(WindowLayout layout = WindowLayout::Horizontal)
    {
        m_env = std::make_unique<test::TestServices>();
        m_window = std::make_unique<PracticeWindow>(layout, m_env->services());
        m_window->Load();
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qFatal("the practice window did not become active");
        return *m_window;
    }
    // A key pressed wherever the focus is now.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QTest::keyClick(target, static_cast<Qt::Key>(k), mods);
    }

private slots:
    void cleanup()
    {
        m_window.reset();
        m_env.reset();
    }

    // Every control a learner can use now is on the Tab chain, in an order
    // that follows the window's groups; Shift+Tab walks it back.
    void tabReachesEveryControlInOrder_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("Form1") << static_cast<int>(WindowLayout::Vertical);
        QTest::newRow("Form8") << static_cast<int>(WindowLayout::Horizontal);
    }
    void tabReachesEveryControlInOrder()
    {
        QFETCH(int, layout);
        PracticeWindow& w = open(static_cast<WindowLayout>(layout));
        const QStringList round = tabRound(&w);
        // Sharps and flats hidden by the preferences are not on it.
        QStringList expected{"Label10", "Label16", "Label8"};
        const char* const byPitch[] = {"Command1",  "Command30", "Command32", "Command2",  "Command3",  "Command28",
                                       "Command29", "Command4",  "Command26", "Command27", "Command5",  "Command6",
                                       "Command23", "Command24", "Command7",  "Command33", "Command31"};
        for (const char* n : byPitch)
            if (test::findIn(&w, n)->isVisible())
                expected << n;
        expected << "Start" << "Reset" << "InputButtons" << "ViewModeBoth" << "ProgressButton" << "Setup"
                 << "ExitProgram" << "Label11";
        QCOMPARE(round.mid(round.indexOf("Label10"), expected.size()), expected);
        for (const QString& n : round)
            QVERIFY2(n == "Form1" || n == "Form8" || expected.contains(n), qPrintable(n));

        // Back again.
        test::findIn(&w, "Setup")->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(&w), "ProgressButton");
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(&w), "ViewModeBoth");
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusName(&w), "InputButtons");
    }

    // The note keys answer whatever control has the focus, Space and Enter
    // included nowhere: only the letters count.
    void noteKeysAnswerWhereverTheFocusIs_data()
    {
        QTest::addColumn<QString>("focus");
        for (const char* n : {"Label10", "Command1", "Command7", "Start", "Reset", "InputButtons", "ViewModeBoth",
                              "Setup", "ExitProgram", "Label11"})
            QTest::newRow(n) << n;
    }
    void noteKeysAnswerWhereverTheFocusIs()
    {
        QFETCH(QString, focus);
        PracticeWindow& w = open();
        QWidget* focused = test::findIn(&w, focus);
        focused->setFocus(Qt::TabFocusReason);
        QVERIFY(focused->hasFocus());
        for (int i = 0; i < 4; ++i) {
            const AnswerButton right = test::answerButton(w, true);
            const std::string written = answerButtonObjectName(right);
            // The right button's letter, with its accidental's modifier.
            const QString tip = test::findIn(&w, written.c_str())->toolTip();
            const QKeySequence keys = QKeySequence::fromString(tip.mid(tip.lastIndexOf('(') + 1).chopped(1),
                                                               QKeySequence::NativeText);
            QVERIFY2(keys.count() == 1, qPrintable(tip));
            const QKeyCombination k = keys[0];
            key(k.key(), k.keyboardModifiers());
            QVERIFY2(focused->hasFocus(), "the focus stays where it was");
        }
        QCOMPARE(int(w.session().numCorrect()), 4);
        QCOMPARE(int(w.session().numInCorrect()), 0);
    }

    // Space and Enter press the focused control, button or clickable label.
    void spaceAndEnterPressTheFocusedControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<Check>("pressed");
        const Check pickaNote = [](PracticeWindow& w) { return w.session().practiceMode() == PracticeMode::PickaNote; };
        const Check drill = [](PracticeWindow& w) { return w.session().drillRunning(); };
        const Check listening = [](PracticeWindow& w) { return w.session().inputSource() == InputSource::Microphone; };
        const Check diagnostics = [](PracticeWindow& w) { return w.outerHeightTwips() != kForm8Height; };
        const Check answered = [](PracticeWindow& w) { return w.session().total() == 1; };
        for (const auto& [k, keyName] : {std::pair{int(Qt::Key_Space), "Space"}, {int(Qt::Key_Return), "Enter"}}) {
            QTest::addRow("mode label, %s", keyName) << "Label8" << k << pickaNote;
            QTest::addRow("Start, %s", keyName) << "Start" << k << drill;
            QTest::addRow("input picture, %s", keyName) << "InputButtons" << k << listening;
            QTest::addRow("Label11, %s", keyName) << "Label11" << k << diagnostics;
            QTest::addRow("answer, %s", keyName) << "Command1" << k << answered;
        }
    }
    void spaceAndEnterPressTheFocusedControl()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(Check, pressed);
        PracticeWindow& w = open();
        QWidget* c = test::findIn(&w, control);
        c->setFocus(Qt::TabFocusReason);
        QVERIFY(!pressed(w));
        QTest::keyClick(c, static_cast<Qt::Key>(key));
        QVERIFY(pressed(w));
    }

    // A picture button that gives way to the next one from the keyboard
    // hands it the focus, so Space can go on round the views.
    void theViewButtonKeepsTheFocusRoundTheViews()
    {
        PracticeWindow& w = open();
        test::findIn(&w, "ViewModeBoth")->setFocus(Qt::TabFocusReason);
        QStringList views;
        for (int i = 0; i < 3; ++i) {
            key(Qt::Key_Space);
            views << focusName(&w);
        }
        QCOMPARE(views, (QStringList{"ViewModeFingering", "ViewModeNotes", "ViewModeBoth"}));
    }

    // The focused button wears a ring that follows the focus; a clickable
    // label draws its own frame, so no ring shows for it.
    void aRingMarksTheFocusedButton()
    {
        PracticeWindow& w = open();
        auto* ring = static_cast<FocusRing*>(test::findIn(&w, "FocusRing"));
        QVERIFY(!ring->isVisible());
        test::findIn(&w, "ViewModeBoth")->setFocus(Qt::TabFocusReason);
        QVERIFY(ring->isVisible());
        QVERIFY(ring->geometry().contains(test::findIn(&w, "ViewModeBoth")->geometry()));
        key(Qt::Key_Space);
        QCOMPARE(ring->ringed(), test::findIn(&w, "ViewModeFingering"));
        QVERIFY(ring->geometry().contains(test::findIn(&w, "ViewModeFingering")->geometry()));
        key(Qt::Key_Tab);
        QCOMPARE(ring->ringed(), test::findIn(&w, "ProgressButton"));
        QVERIFY(ring->geometry().contains(test::findIn(&w, "ProgressButton")->geometry()));
        test::findIn(&w, "Label8")->setFocus(Qt::TabFocusReason);
        QVERIFY(!ring->isVisible());
    }

    // Each command's key does what its control does, only while the control
    // shows and is enabled, and the control's tool tip names the key.
    void eachCommandHasItsKey_data()
    {
        QTest::addColumn<Step>("before");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<Check>("done");
        const Step nothing = [](PracticeWindow&) {};
        const Step pickaNote = [](PracticeWindow& w) { test::clickIn(&w, "PickaNote_False"); };
        const Step drill = [](PracticeWindow& w) { test::clickIn(&w, "Start"); };
        const Step picked = [](PracticeWindow& w) {
            test::clickIn(&w, "PickaNote_False");
            test::clickIn(&w, "Command1");
        };
        const Step listening = [](PracticeWindow& w) { test::clickIn(&w, "InputButtons"); };
        const Step scored = [](PracticeWindow& w) {
            w.AnswerClick(test::answerButton(w, false));
        };
        auto mode = [](PracticeMode m) { return Check([m](PracticeWindow& w) { return w.session().practiceMode() == m; }); };
        QTest::newRow("Ctrl+1") << pickaNote << "Label10" << QKeySequence(Qt::CTRL | Qt::Key_1) << mode(PracticeMode::NoteDriller);
        QTest::newRow("Ctrl+2") << nothing << "Label16" << QKeySequence(Qt::CTRL | Qt::Key_2) << mode(PracticeMode::FollowMe);
        QTest::newRow("Ctrl+3") << nothing << "Label8" << QKeySequence(Qt::CTRL | Qt::Key_3) << mode(PracticeMode::PickaNote);
        QTest::newRow("F3") << nothing << "ViewModeBoth" << QKeySequence(Qt::Key_F3)
                            << Check([](PracticeWindow& w) { return w.session().settings().viewMode == ViewMode::Fingering; });
        QTest::newRow("F5") << nothing << "Start" << QKeySequence(Qt::Key_F5)
                            << Check([](PracticeWindow& w) { return w.session().drillRunning(); });
        QTest::newRow("F6") << drill << "Pause" << QKeySequence(Qt::Key_F6)
                            << Check([](PracticeWindow& w) { return w.session().paused(); });
        QTest::newRow("F7") << drill << "Stop" << QKeySequence(Qt::Key_F7)
                            << Check([](PracticeWindow& w) { return !w.session().drillRunning(); });
        QTest::newRow("Ctrl+R") << picked << "ReplayUp" << QKeySequence(Qt::CTRL | Qt::Key_R)
                                << Check([this](PracticeWindow&) { return m_env->output.log.size() > 0; });
        QTest::newRow("Ctrl+Shift+R") << scored << "Reset" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)
                                      << Check([](PracticeWindow& w) { return w.session().total() == 0; });
        QTest::newRow("Ctrl+M") << nothing << "InputButtons" << QKeySequence(Qt::CTRL | Qt::Key_M)
                                << Check([this](PracticeWindow&) { return m_env->microphone.isOpen(); });
        QTest::newRow("Ctrl+K") << listening << "InputMic" << QKeySequence(Qt::CTRL | Qt::Key_K)
                                << Check([this](PracticeWindow&) { return !m_env->microphone.isOpen(); });
        QTest::newRow("Ctrl+,") << nothing << "Setup" << QKeySequence(Qt::CTRL | Qt::Key_Comma)
                                << Check([this](PracticeWindow&) { return m_env->dialogs.setups == 1; });
        QTest::newRow("Ctrl+Q") << nothing << "ExitProgram" << QKeySequence(Qt::CTRL | Qt::Key_Q)
                                << Check([this](PracticeWindow&) { return m_env->settings.load().windowLeft == 120 * 15; });
    }
    void eachCommandHasItsKey()
    {
        QFETCH(Step, before);
        QFETCH(QString, control);
        QFETCH(QKeySequence, keys);
        QFETCH(Check, done);
        PracticeWindow& w = open();
        w.move(120, 80);
        before(w);
        m_env->output.log.clear();
        QVERIFY2(test::findIn(&w, control)->toolTip().endsWith(" (" + keys.toString(QKeySequence::NativeText) + ")"),
                 qPrintable(test::findIn(&w, control)->toolTip()));
        QVERIFY(!done(w));
        QTest::keySequence(&w, keys);
        QVERIFY(done(w));
    }

    // A key whose control is hidden or disabled does nothing: no Replay
    // before a note is picked, no Pause before the drill, no Setup during it.
    void aKeyDoesNothingWhileItsControlCannot()
    {
        PracticeWindow& w = open();
        QTest::keySequence(&w, QKeySequence(Qt::Key_F6));
        QVERIFY(!w.session().paused() && !w.session().drillRunning());
        test::clickIn(&w, "PickaNote_False");
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_R));
        QVERIFY(m_env->output.log.empty());
        test::clickIn(&w, "Label10");
        QTest::keySequence(&w, QKeySequence(Qt::Key_F5));
        QVERIFY(w.session().drillRunning());
        QVERIFY(!test::findIn(&w, "Setup")->isEnabled());
        QTest::keySequence(&w, QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QCOMPARE(m_env->dialogs.setups, 0);
    }

    // The close box and Alt+F4 end the program as Exit does: the settings
    // and the window's place are saved, once, and the program ends once.
    void closingSavesAsExitDoes_data()
    {
        QTest::addColumn<Step>("close");
        QTest::newRow("Exit") << Step([](PracticeWindow& w) { test::clickIn(&w, "ExitProgram"); });
        QTest::newRow("close box") << Step([](PracticeWindow& w) { w.close(); });
        QTest::newRow("Alt+F4") << Step([](PracticeWindow& w) { QTest::keySequence(&w, QKeySequence(Qt::ALT | Qt::Key_F4)); });
    }
    void closingSavesAsExitDoes()
    {
        QFETCH(Step, close);
        PracticeWindow& w = open();
        test::clickIn(&w, "ViewModeBoth"); // the learner's view, unsaved until the end
        QCOMPARE(m_env->settings.load().viewMode, ViewMode::Both);
        w.move(210, 90);
        QSignalSpy ended(&w, &PracticeWindow::programEnded);
        close(w);
        QCOMPARE(ended.count(), 1);
        const PracticeSettings saved = m_env->settings.load();
        QCOMPARE(saved.viewMode, ViewMode::Fingering);
        QCOMPARE(saved.windowLeft, 210 * 15);
        QCOMPARE(saved.windowTop, 90 * 15);

        // The program ending closes the window again: nothing more.
        w.move(400, 300);
        w.close();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(m_env->settings.load().windowLeft, 210 * 15);
    }

    // Setup closed with nothing changed leaves the practice as it was:
    // the score, the note, the mode, the drill, and listening.
    void setupCancelledLeavesThePracticeAsItWas_data()
    {
        QTest::addColumn<Step>("before");
        QTest::newRow("Note Driller") << Step([](PracticeWindow&) {});
        QTest::newRow("Pick-a-Note") << Step([](PracticeWindow& w) {
            test::clickIn(&w, "PickaNote_False");
            test::clickIn(&w, "Command3");
        });
        QTest::newRow("listening") << Step([](PracticeWindow& w) { test::clickIn(&w, "InputButtons"); });
        QTest::newRow("paused drill") << Step([](PracticeWindow& w) {
            test::clickIn(&w, "Start");
            test::clickIn(&w, "Pause");
        });
    }
    void setupCancelledLeavesThePracticeAsItWas()
    {
        QFETCH(Step, before);
        PracticeWindow& w = open();
        w.AnswerClick(test::answerButton(w, true));
        w.AnswerClick(test::answerButton(w, false));
        before(w);
        const PracticeSession& s = w.session();
        const auto state = [&s] {
            return std::tuple{s.practiceMode(), s.currentNote(), s.spelling(), s.numCorrect(), s.numInCorrect(),
                              s.total(), s.inputSource(), s.drillRunning(), s.paused(), s.elapsedTime()};
        };
        const auto was = state();
        const bool wasOpen = m_env->microphone.isOpen();
        const int opens = m_env->microphone.openCalls;
        const QString right = static_cast<QLabel*>(test::findIn(&w, "Label4"))->text();
        w.SetupClick();
        QCOMPARE(m_env->dialogs.setups, 1);
        QVERIFY(state() == was);
        QCOMPARE(m_env->microphone.isOpen(), wasOpen);
        QCOMPARE(m_env->microphone.openCalls, opens + (wasOpen ? 1 : 0));
        QCOMPARE(static_cast<QLabel*>(test::findIn(&w, "Label4"))->text(), right);
    }

    // A changed record, even one changed by a sub-dialog's OK inside a
    // cancelled Setup, is applied as always: a fresh start.
    void setupWithAChangeStartsAfresh()
    {
        PracticeWindow& w = open();
        w.AnswerClick(test::answerButton(w, true));
        m_env->dialogs.duringSetup = [](PracticeSettings& s) { s.soundOnError = !s.soundOnError; };
        w.SetupClick();
        QCOMPARE(int(w.session().total()), 0);
    }
};

QTEST_MAIN(KeyboardWindowTest)
#include "KeyboardWindowTest.moc"
