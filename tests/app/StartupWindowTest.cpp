/*
 * Runs StartupForm with real PracticeWindows on test services and scripted answers for screen
 * width and font size. ChangeLayout reads the stored settings, then either creates and shows a
 * practice window or emits programEnded. Later tests switch layout through layoutChangeRequested
 * or the Setup button. They check that one practice window stays live, the replaced one stops its
 * timers and microphone, and saves happen the expected number of times. deletePending flushes
 * deferred deletions, so QPointers to replaced windows become null.
 */
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/ui/StartupForm.h"
#include "common/Twips.h"
#include "practice/ui/PracticeWindow.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsStore.h"
#include "support/TestServices.h"

using namespace fm;

namespace {

// A program start with scripted answers for the screen and the font.
struct Start {
    // Declared before form, since members are built in declaration order and the form's factory
    // and settings both use ts.
    test::TestServices ts;
    // The lambdas read width and small at call time. A test can therefore set them after
    // construction, as long as it does so before ChangeLayout.
    int width = 1024;
    bool small = true;
    // Every message the form showed, in order.
    std::vector<QString> messages;
    StartupForm form{[this](WindowLayout layout) { return std::make_unique<PracticeWindow>(layout, ts.services()); },
                     StartupQueries{[this] { return width; }, [this] { return small; },
                                    [this](const QString& m) { messages.push_back(m); }},
                     ts.settings};

    // Truncate replaces any earlier file. A failed QVERIFY here returns only from this helper, not
    // from the test.
    void writeLayout(const char* layout)
    {
        QFile file(ts.workingDir.file(kSettingsFileName));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[General]\r\nLayout=") + layout + "\r\n");
    }
};

// A replaced window still counts as top-level until deletePending deletes it.
QList<PracticeWindow*> livePracticeWindows()
{
    QList<PracticeWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PracticeWindow*>(w))
            found.append(p);
    return found;
}

void deletePending()
{
    // Objects scheduled with deleteLater go only when DeferredDelete events are delivered, and
    // this delivers them now without an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class StartupWindowTest : public QObject {
    Q_OBJECT
private slots:
    void start_data()
    {
        QTest::addColumn<QString>("layout"); // empty: no settings file
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("window"); // empty: the program ends
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fallback");

        // The expected texts are built from the same string constants the layout choice uses, so a
        // wording change cannot break the comparison.
        const QString n1024 = QString::fromUtf8(kVerticalLargeFontsMessage.data(), kVerticalLargeFontsMessage.size());
        const QString n640 = QString::fromUtf8(kVertical640Message.data(), kVertical640Message.size());
        const QString n800 = QString::fromUtf8(kLargeFonts640Message.data(), kLargeFonts640Message.size());
        // With no file the stored layout reads as horizontal, giving Form8 with no message.
        QTest::newRow("no file") << "" << 1024 << true << "Form8" << "" << false;
        QTest::newRow("vertical 1024 small") << "Vertical" << 1024 << true << "Form1" << "" << false;
        QTest::newRow("vertical 800 small") << "Vertical" << 800 << true << "Form1" << "" << false;
        QTest::newRow("vertical 800 large") << "Vertical" << 800 << false << "Form8" << n1024 << true;
        QTest::newRow("vertical 640 small") << "Vertical" << 640 << true << "Form8" << n640 << true;
        QTest::newRow("vertical 640 large") << "Vertical" << 640 << false << "Form8" << n1024 << true;
        QTest::newRow("horizontal 640 large") << "Horizontal" << 640 << false << "" << n800 << false;
        QTest::newRow("horizontal 600 large") << "Horizontal" << 600 << false << "Form8" << "" << false;
        QTest::newRow("lower-case vertical") << "vertical" << 1024 << true << "Form8" << "" << false;
    }

    void start()
    {
        QFETCH(QString, layout);
        QFETCH(int, width);
        QFETCH(bool, small);
        QFETCH(QString, window);
        QFETCH(QString, message);
        QFETCH(bool, fallback);

        Start s;
        if (!layout.isEmpty())
            s.writeLayout(layout.toLatin1().constData());
        s.width = width;
        s.small = small;
        QSignalSpy ended(&s.form, &StartupForm::programEnded);

        // ChangeLayout returns true exactly when a window was made. Ending the program is expected
        // to emit programEnded once.
        QCOMPARE(s.form.ChangeLayout(), !window.isEmpty());
        QCOMPARE(s.messages, message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{message});
        QCOMPARE(ended.count(), window.isEmpty() ? 1 : 0);
        // The form itself never shows, in either outcome.
        QVERIFY(!s.form.isVisible());
        if (window.isEmpty()) {
            QVERIFY(!s.form.practiceWindow());
            QVERIFY(livePracticeWindows().isEmpty());
            return;
        }
        PracticeWindow* w = s.form.practiceWindow();
        QVERIFY(w);
        QCOMPARE(livePracticeWindows(), QList<PracticeWindow*>{w});
        QCOMPARE(w->objectName(), window);
        QVERIFY(w->isVisible());
        const bool vertical = window == "Form1";
        QCOMPARE(w->outerWidthTwips(), vertical ? kForm1Width : kForm8Width);
        QCOMPARE(w->outerHeightTwips(), vertical ? kForm1Height : kForm8Height);
        // The saved place (1000, 1000 by default), or the fallback's 100, 100.
        const int place = twipsToPixels(fallback ? 100 : 1000);
        QCOMPARE(w->pos(), QPoint(place, place));
        // The stored layout stays as it was, so the message comes again.
        QCOMPARE(s.ts.settings.load().layout, layout == "Vertical" ? WindowLayout::Vertical : WindowLayout::Horizontal);
    }

    // Setup changed the layout: the saved settings load into a window of
    // the other layout, and the old one stops everything it had running.
    void layoutSwitchLeavesOneQuietWindow()
    {
        Start s;
        s.writeLayout("Vertical");
        QVERIFY(s.form.ChangeLayout());
        QPointer<PracticeWindow> old = s.form.practiceWindow();
        QCOMPARE(old->objectName(), "Form1");

        // Input buttons and Start open the microphone and run Timer2, so the switch has running
        // work to stop.
        old->InputButtonsClick();
        old->StartClick();
        QVERIFY(s.ts.microphone.isOpen());
        QVERIFY(old->controls().Timer2->isActive());

        // What Setup does after OK with the other layout.
        old->session().settings().layout = WindowLayout::Horizontal;
        old->WriteINI();
        emit old->layoutChangeRequested(old->session().settings());

        // The old window still exists, since deletion is deferred, but it is unloaded, hidden, and
        // has both timers stopped.
        QVERIFY(old);
        QVERIFY(old->isUnloaded());
        QVERIFY(!old->isVisible());
        QVERIFY(!old->controls().Timer1->isActive());
        QVERIFY(!old->controls().Timer2->isActive());
        PracticeWindow* now = s.form.practiceWindow();
        QVERIFY(now && now != old);
        QCOMPARE(now->objectName(), "Form8");
        QVERIFY(now->isVisible());
        QCOMPARE(now->session().settings().layout, WindowLayout::Horizontal);
        QVERIFY(!s.ts.microphone.isOpen());

        // After the flush the old window is gone and only the new one is live.
        deletePending();
        QVERIFY(!old);
        QCOMPARE(livePracticeWindows(), QList<PracticeWindow*>{now});

        // And back from Follow Me, whose tick is running.
        now->EnterFollowMe();
        QVERIFY(now->controls().Timer1->isActive());
        QPointer<PracticeWindow> second = now;
        now->session().settings().layout = WindowLayout::Vertical;
        now->WriteINI();
        emit now->layoutChangeRequested(now->session().settings());
        QVERIFY(second && !second->controls().Timer1->isActive());
        deletePending();
        QVERIFY(!second);
        QCOMPARE(livePracticeWindows(), QList<PracticeWindow*>{s.form.practiceWindow()});
        QCOMPARE(s.form.practiceWindow()->objectName(), "Form1");
    }

    // The learner's way: Vertical and OK in Setup, from a first start.
    void setupButtonSwitchesAndTheNextStartKeepsIt()
    {
        {
            Start s;
            QVERIFY(s.form.ChangeLayout());
            QPointer<PracticeWindow> old = s.form.practiceWindow();
            QCOMPARE(old->objectName(), "Form8");
            // The test dialogs call this while Setup is open, standing in for the learner picking
            // Vertical.
            s.ts.dialogs.duringSetup = [](PracticeSettings& settings) { settings.layout = WindowLayout::Vertical; };
            old->findChild<QPushButton*>("Setup")->click();
            deletePending();
            QVERIFY(!old);
            PracticeWindow* now = s.form.practiceWindow();
            QCOMPARE(livePracticeWindows(), QList<PracticeWindow*>{now});
            QCOMPARE(now->objectName(), "Form1");
            QCOMPARE(now->outerWidthTwips(), kForm1Width);
            QCOMPARE(now->outerHeightTwips(), kForm1Height);
            // The new window starts in the note driller.
            QCOMPARE(now->session().practiceMode(), PracticeMode::NoteDriller);
            // The store reading Vertical is what a later start would load.
            QCOMPARE(s.ts.settings.load().layout, WindowLayout::Vertical);
            now->ExitClick();
            // Exit plus the flush removes the last window, so none is left after the scope.
            deletePending();
        }
        QCOMPARE(livePracticeWindows(), QList<PracticeWindow*>{});
    }

    // The new window takes the settings as Setup left them, not as the file
    // holds them: here Setup's own keys never reached the file.
    void theNewWindowHoldsTheSettingsHandedOver()
    {
        Start s;
        QVERIFY(s.form.ChangeLayout());
        s.ts.dialogs.duringSetup = [](PracticeSettings& settings) {
            settings.layout = WindowLayout::Vertical;
            settings.recorderKey = "F";
            settings.drillTimer = 90;
        };
        s.form.practiceWindow()->findChild<QPushButton*>("Setup")->click();
        PracticeWindow* now = s.form.practiceWindow();
        QCOMPARE(now->objectName(), "Form1");
        QCOMPARE(now->session().settings().recorderKey, std::string("F"));
        QCOMPARE(now->windowTitle(), "Fipplemate (Alto/Treble Recorders)");
        QCOMPARE(now->session().view().timeText, std::string("1 min 30 sec"));
        // Setup's key and timer changes stay in the handed-over settings only: the drill timer of
        // 90 shows as "1 min 30 sec", and the file keeps key C.
        const PracticeSettings stored = s.ts.settings.load();
        QCOMPARE(stored.layout, WindowLayout::Vertical); // saved before the switch
        QCOMPARE(stored.recorderKey, std::string("C"));
        deletePending();
    }

    // Blocks the microphone delivers after the switch reach only the new window.
    void heardBlocksSkipTheReplacedWindow()
    {
        Start s;
        s.writeLayout("Vertical");
        QVERIFY(s.form.ChangeLayout());
        QPointer<PracticeWindow> old = s.form.practiceWindow();
        old->session().settings().layout = WindowLayout::Horizontal;
        old->WriteINI();
        emit old->layoutChangeRequested(old->session().settings());
        QVERIFY(old);
        // Nothing left to undo: the old window no longer listens.
        QVERIFY(!QObject::disconnect(&s.ts.microphone, &MicrophoneInput::blockReady, old.data(),
                                     &PracticeWindow::AnalyseBlock));
        QVERIFY(QObject::disconnect(&s.ts.microphone, &MicrophoneInput::blockReady, s.form.practiceWindow(),
                                    &PracticeWindow::AnalyseBlock));
    }

    // A window's own Exit or close box ends the program through the form.
    void practiceWindowEndsTheProgram()
    {
        Start s;
        QVERIFY(s.form.ChangeLayout());
        QSignalSpy ended(&s.form, &StartupForm::programEnded);
        // Exit goes through the form, which emits programEnded once.
        s.form.practiceWindow()->ExitClick();
        QCOMPARE(ended.count(), 1);
    }

    // The close box saves once, as Exit does, and ends the program once,
    // however often the ending closes the window again; a window discarded
    // for the other layout saves nothing when it goes.
    void theCloseBoxSavesOnce()
    {
        // A store of its own counts saves; the last three services are left empty.
        test::TestServices ts;
        MemorySettingsStore store;
        const PracticeServices services{ts.random, ts.wait, ts.midi, ts.clock, ts.dialogs, ts.microphone, store,
                                        {}, {}, {}};
        StartupForm form([&](WindowLayout layout) { return std::make_unique<PracticeWindow>(layout, services); },
                         StartupQueries{[] { return 1024; }, [] { return true; }, {}}, store);
        QVERIFY(form.ChangeLayout());
        QSignalSpy ended(&form, &StartupForm::programEnded);

        ts.dialogs.duringSetup = [](PracticeSettings& settings) { settings.layout = WindowLayout::Vertical; };
        QPointer<PracticeWindow> first = form.practiceWindow();
        first->SetupClick();
        // Switching layout saves once, before the new window is made.
        QCOMPARE(store.saveCount(), 1); // the layout change
        QVERIFY(first && form.practiceWindow() != first);
        // Closing the replaced window saves nothing and ends nothing.
        first->close();
        QCOMPARE(store.saveCount(), 1);
        QCOMPARE(ended.count(), 0);

        PracticeWindow* second = form.practiceWindow();
        // Two closes still give one more save and one programEnded. The left edge is stored in
        // twips: 150 × 15 = 2250.
        second->move(150, 60);
        second->close();
        second->close();
        QCOMPARE(store.saveCount(), 2);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(store.load().windowLeft, 150 * 15);
        QCOMPARE(store.load().layout, WindowLayout::Vertical);
    }
};

QTEST_MAIN(StartupWindowTest)
#include "StartupWindowTest.moc"
