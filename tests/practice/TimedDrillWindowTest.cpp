/*
 * Drives the practice window's timed drill under Qt Test on a fake clock. Each test gets fresh
 * TestServices in init, then opens a PracticeWindow in the Note Driller with a chosen drill
 * length. The after() helper moves the clock's seconds and calls Timer2Tick by hand, so no test
 * waits for a real timer. Widgets are looked up by object name and checked for text, visibility
 * and enabled state. The services' dialogs count countdowns, record each results row and can run a
 * callback while results show. The last test drives CountdownWindow alone through begin and tick.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

#include "practice/ui/CountdownWindow.h"
#include "practice/ui/PracticeWindow.h"
#include "support/Answers.h"
#include "support/TestServices.h"

using namespace fm;

// The timed drill on a clock the test moves: no test waits for real time.
class TimedDrillWindowTest : public QObject {
    Q_OBJECT

private:
    // Recreated in init for each test, so the clock and the dialog records start from nothing
    // every time.
    std::unique_ptr<test::TestServices> m_env;
    // Null until open() runs; each test calls open once.
    std::unique_ptr<PracticeWindow> m_window;

    // Builds a window on the test's services, loads it, sets the drill length and enters the Note
    // Driller, the mode from which Start begins a timed drill. drillTimer is a 16-bit field, so
    // drillSeconds must fit in it; 60 and 300 do.
    PracticeWindow& open(int drillSeconds = 60)
    {
        m_window = std::make_unique<PracticeWindow>(WindowLayout::Horizontal, m_env->services());
        m_window->Load();
        m_window->session().settings().drillTimer = static_cast<std::int16_t>(drillSeconds);
        m_window->EnterNoteDriller();
        m_window->show();
        return *m_window;
    }
    QWidget* find(const char* name) { return m_window->findChild<QWidget*>(name); }
    QString text(const char* name) { return static_cast<QLabel*>(find(name))->text(); }
    bool shown(const char* name) { return find(name)->isVisible(); }
    bool enabled(const char* name) { return find(name)->isEnabled(); }
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Moves the fake clock, then runs one Timer2 tick by hand, so the window reads the new time at
    // once.
    void after(double seconds)
    {
        m_env->clock.seconds += seconds;
        m_window->Timer2Tick();
    }
    // test::answerButton picks a right or wrong button for the current note, and AnswerClick is
    // called directly with no mouse event.
    void answer(bool right) { m_window->AnswerClick(test::answerButton(*m_window, right)); }
    void answerRight() { answer(true); }

private slots:
    void init() { m_env = std::make_unique<test::TestServices>(); }
    // The window goes first, while the services it was built from still exist.
    void cleanup()
    {
        m_window.reset();
        m_env.reset();
    }

    void startCountsDownThenRunsTheClock()
    {
        auto& w = open(60);
        click("Start");
        // Start opens exactly one countdown through the dialog services before the drill runs.
        QCOMPARE(m_env->dialogs.countdowns, 1);
        QCOMPARE(w.session().practiceMode(), PracticeMode::TimedDrill);
        QVERIFY(shown("Clock") && !shown("ClockGrayed") && !shown("ClockSleep"));
        for (const char* n : {"Pause", "Stop", "ExitProgram", "Command1", "InputButtons"})
            QVERIFY2(enabled(n), n);
        for (const char* n : {"Start", "Reset", "Setup", "ViewModeBoth"})
            QVERIFY2(!enabled(n), n);
        QVERIFY(w.findChild<QTimer*>("Timer2")->isActive());
        QVERIFY(w.session().currentNote() > 0);
        QCOMPARE(text("Label14"), "1 min 0 sec");
        QCOMPARE(text("NumAvailableReadout"), "28"); // a fresh pool
        // 60 − 1 leaves 59 seconds; the next 30 bring it to 60 − 31 = 29.
        after(1);
        QCOMPARE(text("Label14"), "0 min 59 sec");
        after(30);
        QCOMPARE(text("Label14"), "0 min 29 sec");
    }

    void pausedTimeDoesNotCount()
    {
        auto& w = open(60);
        click("Start");
        answerRight();
        answerRight();
        after(10);
        click("Pause");
        QCOMPARE(find<QPushButton>("Pause")->text(), "Resume");
        QVERIFY(shown("ClockSleep") && !shown("Clock"));
        QVERIFY(!enabled("Command3"));
        QCOMPARE(w.session().currentNote(), 0);
        QVERIFY(shown("BlankUp")); // the idle chart
        QVERIFY(!w.findChild<QTimer*>("Timer2")->isActive());

        // Twenty seconds pass while paused with no tick; resuming must not count them.
        m_env->clock.seconds += 20;
        click("Pause"); // resume
        QCOMPARE(find<QPushButton>("Pause")->text(), "Pause");
        QVERIFY(shown("Clock"));
        QVERIFY(enabled("Command3"));
        QVERIFY(w.session().currentNote() > 0);
        // The 10 s run before the pause leave 60 − 10 = 50.
        QCOMPARE(text("Label14"), "0 min 50 sec"); // one tick at once

        // Active time is now 10 + 49.5 = 59.5 s, still under the 60 s limit.
        after(49.5);
        QVERIFY(m_env->dialogs.shownResults.empty()); // 20 s later than without the pause
        QString averageWhileShown;
        // Reads Label15 while the results dialog is up, before the window returns to the Note
        // Driller and changes it.
        m_env->dialogs.whileResultsShow = [&] { averageWhileShown = text("Label15"); };
        // 59.5 + 1.5 = 61 s passes the limit; the average is 61 s / 2 right = 30.5, shown with a
        // leading space.
        after(1.5);
        QCOMPARE(int(m_env->dialogs.shownResults.size()), 1);
        QCOMPARE(m_env->dialogs.shownResults.front(), (std::array<int, 4>{2, 0, 60, 2}));
        QCOMPARE(w.session().elapsedTime(), 61.0); // the pause left out
        QCOMPARE(averageWhileShown, " 30.5 sec");
        QCOMPARE(w.session().practiceMode(), PracticeMode::NoteDriller); // back after the results
        QVERIFY(enabled("Start"));
    }

    // Each row gives the right answers, the seconds before Stop and the average Label15 must show:
    // 25.3 / 10 = 2.53 shows as " 2.5 sec", 3 / 4 = 0.75 as " .8 sec" with one decimal and no
    // leading zero, and no right answer as "*****".
    void stopFigures_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("average");
        QTest::newRow("no right answer") << 0 << 12.0 << "*****";
        QTest::newRow("10 right in 25.3 s") << 10 << 25.3 << " 2.5 sec";
        QTest::newRow("4 right in 3 s") << 4 << 3.0 << " .8 sec";
    }
    void stopFigures()
    {
        QFETCH(int, right);
        QFETCH(double, seconds);
        QFETCH(QString, average);
        auto& w = open(300);
        click("Start");
        for (int i = 0; i < right; ++i)
            answerRight();
        // The clock moves without a tick, so Stop alone must read the elapsed time.
        m_env->clock.seconds += seconds;
        click("Stop");
        QCOMPARE(text("Label15"), average);
        QCOMPARE(w.session().practiceMode(), PracticeMode::TimedDrill); // until Reset
        QVERIFY(!enabled("Start") && !enabled("Pause") && !enabled("Stop") && enabled("Reset"));
        QVERIFY(!enabled("Command1"));
        QVERIFY(shown("ClockGrayed"));
        QCOMPARE(w.session().currentNote(), 0);
        QCOMPARE(text("Label6"), right ? QString(" %1").arg(right) : "0"); // the score stays on show
        QTest::keyClick(&w, Qt::Key_C); // a key after Stop counts nothing
        QCOMPARE(int(w.session().total()), right);
        click("Reset");
        QVERIFY(enabled("Start"));
        QCOMPARE(text("Label6"), "0");
    }

    void timeUpWithoutRightAnswers()
    {
        open(60);
        click("Start");
        answer(false);
        QString averageWhileShown;
        m_env->dialogs.whileResultsShow = [&] { averageWhileShown = text("Label15"); };
        after(61);
        // With one wrong answer and no right one, the average reads "-" while the results show.
        QCOMPARE(averageWhileShown, "-");
        QCOMPARE(m_env->dialogs.shownResults, (std::vector<std::array<int, 4>>{{0, 1, 60, 1}}));
        QCOMPARE(text("Label15"), "0 sec"); // Note Driller again
    }

    void modeClickLeavesTheDrill()
    {
        auto& w = open(60);
        click("Start");
        // Clicking Label8 switches the mode; leaving the drill must also stop Timer2.
        click("Label8");
        QCOMPARE(w.session().practiceMode(), PracticeMode::PickaNote);
        QVERIFY(!w.findChild<QTimer*>("Timer2")->isActive());
    }

    void countdownShowsThreeTwoOne()
    {
        // With a null parent, the countdown is built alone and tick is called by hand instead of
        // waiting for Timer1.
        CountdownWindow countdown(nullptr);
        auto* label = countdown.findChild<QLabel*>("Label1");
        countdown.begin();
        QStringList seen{label->text()};
        countdown.tick();
        seen << label->text();
        countdown.tick();
        seen << label->text();
        QCOMPARE(seen, (QStringList{"3", "2", "1"}));
        QVERIFY(countdown.findChild<QTimer*>("Timer1")->isActive());
        // The fourth call, after 3, 2 and 1, stops Timer1 and accepts the dialog.
        countdown.tick();
        QVERIFY(!countdown.findChild<QTimer*>("Timer1")->isActive());
        QCOMPARE(countdown.result(), int(QDialog::Accepted));
        QCOMPARE(countdown.size(), QSize(156, 211));
    }

private:
    // Typed lookup, used here for the Pause button's text; gives null when no child of that type
    // has the name.
    template <typename T>
    T* find(const char* name)
    {
        return m_window->findChild<T*>(name);
    }
};

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TimedDrillWindowTest)
#include "TimedDrillWindowTest.moc"
