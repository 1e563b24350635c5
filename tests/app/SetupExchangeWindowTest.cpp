/*
 * Drives the practice window's Setup button through the real Setup dialog and every dialog it
 * opens. It does so by building a ModalDialogs whose runner does not block: it records the
 * dialog's object name, shows it, hands it to m_script, then rejects it if it is still open.
 * init() makes fresh test services, one scripted microphone source and a recording volume; each
 * test then calls open(). The checks compare the dialogs reached, the window's caption and session
 * settings, and the settings file on disk.
 */
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

#include <memory>

#include "audio/ui/SoundSetupDialog.h"
#include "practice/ui/HelpWindow.h"
#include "app/ui/ModalDialogs.h"
#include "practice/ui/PracticeWindow.h"
#include "setup/ui/SelectNotesDialog.h"
#include "support/ScriptedSources.h"
#include "support/TestServices.h"

using namespace fm;

// The practice window's Setup button through the real Setup dialog and the
// dialogs it opens, on scripted devices; a script plays the learner in each
// modal dialog.
class SetupExchangeWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<test::ScriptedSources> m_sources;
    std::unique_ptr<test::RecordingVolume> m_volume;
    std::unique_ptr<ModalDialogs> m_dialogs;
    std::unique_ptr<PracticeWindow> m_window;
    // Runs in each modal dialog by its object name; a dialog left open is
    // cancelled.
    std::function<void(QDialog&)> m_script;
    // Object names of the modal dialogs in the order they were opened. Nested ones are included,
    // because the runner is called for each of them, Setup's children too.
    QStringList m_reached;

    // The window gets every test service except the dialogs, which go through m_dialogs. That way
    // Setup, and anything it opens, passes through the recording runner. Load() runs before
    // show().
    PracticeWindow& open()
    {
        m_dialogs = std::make_unique<ModalDialogs>(
            ModalDialogs::Devices{m_env->midi, m_env->microphone, *m_sources, *m_volume, m_env->settings}, [this](QDialog& d) {
                m_reached << d.objectName();
                d.show();
                if (m_script)
                    m_script(d);
                // Rejecting a dialog the script left open ends it as Cancel would. A script that
                // only presses inner buttons therefore still returns control to the caller.
                if (d.isVisible())
                    d.reject();
            });
        PracticeServices services = m_env->services();
        m_window = std::make_unique<PracticeWindow>(
            WindowLayout::Horizontal,
            PracticeServices{services.random, services.wait, services.midi, services.clock, *m_dialogs,
                             services.microphone, services.settings, services.beep, services.warn, services.sorry});
        m_window->Load();
        m_window->show();
        return *m_window;
    }
    // qFatal stops the whole run instead of failing one check. A renamed button then shows up at
    // once rather than as a null dereference.
    static void click(QWidget& in, const char* name)
    {
        auto* b = in.findChild<QAbstractButton*>(name);
        if (!b)
            qFatal("no button %s", name);
        b->click();
    }
    QByteArray settingsFile() const { return m_env->workingDir.readSettings(); }

private slots:
    void init()
    {
        m_env = std::make_unique<test::TestServices>();
        m_sources = std::make_unique<test::ScriptedSources>();
        // Microphone Setup would stop on a message box with no source.
        m_sources->sources = {{"mic.one", "Microphone One"}};
        m_volume = std::make_unique<test::RecordingVolume>();
        m_script = {};
        m_reached.clear();
    }
    void cleanup()
    {
        // Torn down in reverse order of building: the window holds *m_dialogs, and the dialogs
        // hold devices taken from m_env.
        m_window.reset();
        m_dialogs.reset();
        m_env.reset();
    }

    void okAndCancelOfTheRecorderType_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("saved");
        // OK keeps KeyofF_True: the key becomes F, the caption names alto/treble, and "Recorder
        // Key=F" reaches the file. Cancel leaves key C, the soprano caption and the file
        // unchanged.
        QTest::newRow("OK") << "Okay" << "Fipplemate (Alto/Treble Recorders)" << true;
        QTest::newRow("Cancel") << "Cancel" << "Fipplemate (Soprano/Descant Recorders)" << false;
    }
    void okAndCancelOfTheRecorderType()
    {
        QFETCH(QString, closeWith);
        QFETCH(QString, caption);
        QFETCH(bool, saved);
        PracticeWindow& w = open();
        // Captures closeWith by reference. This works because the script only runs inside click(w,
        // "Setup") below, while the fetched value is still in scope.
        m_script = [&](QDialog& d) {
            click(d, "KeyofF_True");
            click(d, closeWith.toLatin1().constData());
        };
        click(w, "Setup");
        // Only Setup itself is reached, so choosing the key opens no dialog of its own.
        QCOMPARE(m_reached, QStringList{"Form5"});
        QCOMPARE(w.windowTitle(), caption);
        QCOMPARE(w.session().settings().recorderKey, std::string(saved ? "F" : "C"));
        QCOMPARE(settingsFile().contains("Recorder Key=F"), saved);
    }

    // Each button of Setup reaches its dialog, and what Select Notes and
    // Sound Setup change comes back to the practice window with Setup's OK.
    void setupReachesEachOfItsDialogs()
    {
        PracticeWindow& w = open();
        const std::int16_t duration = w.session().settings().noteDuration;
        m_script = [&](QDialog& d) {
            if (d.objectName() == "Form5") {
                // Each click opens its dialog, which the runner plays through before the next
                // click. So m_reached lists Form3, Form4, Form12 and Form6 in the order of these
                // buttons.
                for (const char* button : {"SelectNotes", "Command9", "SetupMIDI", "Command7"})
                    click(d, button);
                click(d, "Okay");
            } else if (auto* form3 = qobject_cast<SelectNotesDialog*>(&d)) {
                // None, then three raises, leaves exactly three notes checked. The practice
                // window's readout must then show "3" and the current note must fall within 3 to
                // 5.
                form3->NoneClick();
                for (const char* raise : {"RightButton_2", "RightButton_3", "RightButton_4"})
                    click(*form3, raise);
                form3->OKClick();
            } else if (auto* form12 = qobject_cast<SoundSetupDialog*>(&d)) {
                // The scroll bar runs negated: down its range is longer.
                auto* scroll = form12->findChild<QScrollBar*>("DurationScroll");
                // Taking 200 off the value makes the duration longer, which the check after
                // Setup's OK expects as noteDuration greater than before.
                scroll->setValue(scroll->value() - 200);
                click(*form12, "Okay");
            }
        };
        click(w, "Setup");
        QCOMPARE(m_reached, (QStringList{"Form5", "Form3", "Form4", "Form12", "Form6"}));
        QCOMPARE(w.findChild<QLabel*>("NumberCheckedReadout")->text(), QString("3"));
        QVERIFY(w.session().currentNote() >= 3 && w.session().currentNote() <= 5);
        QVERIFY(w.session().settings().noteDuration > duration);
    }

    // Help opened from Setup stays open after Setup closes.
    void helpFromSetupOutlivesIt()
    {
        PracticeWindow& w = open();
        m_script = [&](QDialog& d) {
            // Command8 opens the help as a child of Setup. Once Setup closes, the check below
            // expects that help to be a direct child of the practice window, visible, at the
            // contents page.
            click(d, "Command8");
            auto* help = d.findChild<HelpWindow*>();
            QVERIFY(help && help->isVisible());
            click(d, "Okay");
        };
        click(w, "Setup");
        auto* help = w.findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->browser()->source(), QUrl(HelpWindow::contentsPage()));
    }
};

QTEST_MAIN(SetupExchangeWindowTest)
#include "SetupExchangeWindowTest.moc"
