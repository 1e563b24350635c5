/*
 * Drives a PracticeWindow built on fake test services with clicks and key presses, then checks
 * what it shows, how it scores and what it sends to the MIDI output. Each test slot gets fresh
 * TestServices from init and builds the window through open(), so state never carries from one
 * test to the next. The output log records each step as an "open", "msg", "wait" or "close"
 * string. The wait probe on the services runs at each wait, so a test can sample which widgets are
 * visible partway through a blink or a sound. cleanup drops the window before the services it was
 * built from.
 */
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "practice/ui/PracticeWindow.h"
#include "support/Answers.h"
#include "support/Find.h"
#include "support/TestServices.h"

using namespace fm;
using Log = std::vector<std::string>;

// Lets QTest data columns hold a Log, as errorSoundOrBeep_data does for its expected output.
Q_DECLARE_METATYPE(Log)

namespace {

// Builds the log expected for one sounded note, in this order: open, message 193 with the program,
// 145 with the note and velocity, a wait for the duration, 129 with the same note and velocity,
// then close. For example, noteSequence(3, 74, 68, 27, 450) gives "open 3", "msg 193 74 0", "msg
// 145 68 27", "wait 450", "msg 129 68 27", "close".
Log noteSequence(int device, int program, int note, int velocity, int ms)
{
    return {"open " + std::to_string(device),
            "msg 193 " + std::to_string(program) + " 0",
            "msg 145 " + std::to_string(note) + " " + std::to_string(velocity),
            "wait " + std::to_string(ms),
            "msg 129 " + std::to_string(note) + " " + std::to_string(velocity),
            "close"};
}

} // namespace

class AnsweringWindowTest : public QObject {
    Q_OBJECT

private:
    // Fake services owned by the test; the window is built from them, so they must outlive it.
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<PracticeWindow> m_window;

    // The device count is set before the window is built, and the key after Load but before
    // InitializeWindow. The log is cleared last, so tests compare only what their own actions
    // produce.
    PracticeWindow& open(const char* key = "C", int devices = 1)
    {
        m_env->output.devices = devices;
        m_window = std::make_unique<PracticeWindow>(WindowLayout::Horizontal, m_env->services());
        m_window->Load();
        m_window->session().settings().recorderKey = key;
        m_window->InitializeWindow();
        m_window->EnterNoteDriller();
        m_window->show();
        m_env->output.log.clear();
        return *m_window;
    }
    QWidget* find(const char* name) { return test::findIn(m_window.get(), name); }
    // Casts without checking, so the name must belong to a QLabel.
    QString text(const char* name) { return static_cast<QLabel*>(find(name))->text(); }
    bool shown(const char* name) { return find(name)->isVisible(); }
    // Clicks whichever button test::answerButton reports as the right or wrong answer for the note
    // now asked.
    void answer(bool right)
    {
        QTest::mouseClick(find(answerButtonObjectName(test::answerButton(*m_window, right))), Qt::LeftButton);
    }
    // Collects the staff names whose pictures are visible; tests expect no names, or one after a
    // reveal.
    QStringList visibleNames()
    {
        QStringList out;
        for (const auto& [name, picture] : m_window->controls().staff.names)
            if (picture->isVisible())
                out << QString::fromStdString(name);
        return out;
    }

private slots:
    // Fresh services for each test, so the log, beeps and warnings start empty.
    void init() { m_env = std::make_unique<test::TestServices>(); }
    void cleanup()
    {
        // The window goes first because it was built from m_env's services.
        m_window.reset();
        m_env.reset();
    }

    // The labels show a count and a percentage rounded half to even: 1 of 8 is 12.5%, shown as 12,
    // with 87.5% wrong shown as 88; 3 of 8 is 37.5%, shown as 38, with 62.5% shown as 62.
    void scoreLabels_data()
    {
        QTest::addColumn<QString>("answers"); // R right, W wrong, in order
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("total");
        QTest::newRow("first right") << "R" << " 1 ( 100%)" << " 0 ( 0%)" << " 1";
        QTest::newRow("first wrong") << "W" << " 0 ( 0%)" << " 1 ( 100%)" << " 1";
        QTest::newRow("1 of 8: 12.5 to even") << "RWWWWWWW" << " 1 ( 12%)" << " 7 ( 88%)" << " 8";
        QTest::newRow("3 of 8: 37.5 to even") << "RRRWWWWW" << " 3 ( 38%)" << " 5 ( 62%)" << " 8";
        QTest::newRow("3 of 4") << "WRRR" << " 3 ( 75%)" << " 1 ( 25%)" << " 4";
    }
    void scoreLabels()
    {
        QFETCH(QString, answers);
        QFETCH(QString, right);
        QFETCH(QString, wrong);
        QFETCH(QString, total);
        open();
        for (QChar a : answers)
            answer(a == 'R');
        // Label4 holds the right answers, Label5 the wrong ones and Label6 the total.
        QCOMPARE(text("Label4"), right);
        QCOMPARE(text("Label5"), wrong);
        QCOMPARE(text("Label6"), total);
    }

    // The name appears only on the third wrong try and stays for later ones. The miss count for
    // the asked note rises once per presentation, however many wrong tries there are. A right
    // answer clears the tries and the name, and moves to a new note.
    void thirdWrongTryShowsTheName()
    {
        auto& w = open();
        const NoteIndex asked = w.session().currentNote();
        const auto misses = w.session().pool().missCount()[static_cast<std::size_t>(asked)];
        answer(false);
        answer(false);
        QVERIFY(visibleNames().isEmpty());
        answer(false);
        QCOMPARE(visibleNames().size(), 1);
        answer(false);
        QCOMPARE(visibleNames().size(), 1);
        QCOMPARE(w.session().currentNote(), asked); // the note stays
        QCOMPARE(w.session().pool().missCount()[static_cast<std::size_t>(asked)], misses + 1); // once per presentation
        QCOMPARE(w.session().wrongTries(), 4);
        answer(true);
        QVERIFY(visibleNames().isEmpty());
        QCOMPARE(w.session().wrongTries(), 0);
        QVERIFY(w.session().currentNote() != asked); // the pool never repeats a note at once
    }

    // The blink hides the background picture; with none, the staff box and
    // the chart blink instead, so a wrong answer is seen either way.
    void blinkWithoutSound_data()
    {
        QTest::addColumn<bool>("backgroundPicture");
        QTest::newRow("no Background.jpg") << false;
        QTest::newRow("with Background.jpg") << true;
    }
    // A wrong answer with the error sound off blinks over three 200 ms waits. The Background
    // widget is hidden at the first and third wait and shown at the second. Without a picture
    // file, the staff and chart covers show at the first and third wait instead. The final state
    // is restored and nothing beeps.
    void blinkWithoutSound()
    {
        QFETCH(bool, backgroundPicture);
        // The picture is written into the working directory before open(), so the window sees it
        // when it loads.
        if (backgroundPicture) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            QVERIFY(picture.save(m_env->workingDir.file("Background.jpg")));
        }
        open();
        QList<bool> background, staffCovered, chartCovered;
        m_env->wait.probe = [&] {
            background << shown("Background");
            staffCovered << shown("StaffCover");
            chartCovered << shown("ChartCover");
        };
        answer(false);
        QCOMPARE(m_env->output.log, (Log{"wait 200", "wait 200", "wait 200"}));
        QCOMPARE(background, (QList<bool>{false, true, false}));
        // With a picture, the covers never appear; the hidden background alone shows the blink.
        const QList<bool> covered = backgroundPicture ? QList<bool>{false, false, false} : QList<bool>{true, false, true};
        QCOMPARE(staffCovered, covered);
        QCOMPARE(chartCovered, covered);
        QVERIFY(shown("Background") && !shown("StaffCover") && !shown("ChartCover"));
        QCOMPARE(m_env->beeps, 0);
    }

    // Soprano and alto keys give the same error sound: device -1, program 20, note 22, velocity
    // 127, 600 ms. With no device, nothing is logged and one beep replaces the sound.
    void errorSoundOrBeep_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Log>("log");
        QTest::addColumn<int>("beeps");
        QTest::newRow("soprano") << 1 << "C" << noteSequence(-1, 20, 22, 127, 600) << 0;
        QTest::newRow("alto") << 1 << "F" << noteSequence(-1, 20, 22, 127, 600) << 0;
        QTest::newRow("no MIDI device") << 0 << "C" << Log{} << 1;
    }
    void errorSoundOrBeep()
    {
        QFETCH(int, devices);
        QFETCH(QString, key);
        QFETCH(Log, log);
        QFETCH(int, beeps);
        auto& w = open(key.toLatin1().constData(), devices);
        w.session().settings().soundOnError = true;
        // Set to a value other than the program 20 expected in the log.
        w.session().settings().instrumentNumber = 5; // not used by the error sound
        QList<bool> background;
        m_env->wait.probe = [&] { background << shown("Background"); };
        answer(false);
        QCOMPARE(m_env->output.log, log);
        QCOMPARE(m_env->beeps, beeps);
        // The note's single wait gives a single sample.
        if (!log.empty())
            QCOMPARE(background, QList<bool>{false}); // hidden while it sounds
        QVERIFY(shown("Background"));
    }

    // Each key names one button; in Pick-a-Note that button picks its first
    // index with its own spelling, so the pick shows which button it was.
    void keys_data()
    {
        // Shift wins over Ctrl, and Alt lowers like Ctrl, so Alt+B and Alt+D give Bb and Db.
        // Shift+B and Shift+E pick nothing. Ctrl+C and Ctrl+F stay on C and F, with the spelling
        // unset.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("note"); // 0: the key does nothing
        QTest::addColumn<QString>("flag"); // "Yes" other spelling, "No" table spelling, "" a letter
        const int shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier, none = 0;
        QTest::newRow("A") << int(Qt::Key_A) << none << 10 << "";
        QTest::newRow("Shift+A: A#") << int(Qt::Key_A) << shift << 11 << "Yes";
        QTest::newRow("Ctrl+A: Ab") << int(Qt::Key_A) << ctrl << 9 << "No";
        QTest::newRow("Shift+Ctrl+A: shift wins") << int(Qt::Key_A) << (shift | ctrl) << 11 << "Yes";
        QTest::newRow("B") << int(Qt::Key_B) << none << 12 << "";
        QTest::newRow("Shift+B: nothing") << int(Qt::Key_B) << shift << 0 << "";
        QTest::newRow("Alt+B: Bb") << int(Qt::Key_B) << alt << 11 << "No";
        QTest::newRow("Shift+Alt+B: Bb") << int(Qt::Key_B) << (shift | alt) << 11 << "No";
        QTest::newRow("C") << int(Qt::Key_C) << none << 1 << "";
        QTest::newRow("Shift+C: C#") << int(Qt::Key_C) << shift << 2 << "No";
        QTest::newRow("Ctrl+C: C") << int(Qt::Key_C) << ctrl << 1 << "";
        QTest::newRow("Shift+D: D#") << int(Qt::Key_D) << shift << 4 << "Yes";
        QTest::newRow("Alt+D: Db") << int(Qt::Key_D) << alt << 2 << "Yes";
        QTest::newRow("E") << int(Qt::Key_E) << none << 5 << "";
        QTest::newRow("Shift+E: nothing") << int(Qt::Key_E) << shift << 0 << "";
        QTest::newRow("Ctrl+E: Eb") << int(Qt::Key_E) << ctrl << 4 << "No";
        QTest::newRow("Shift+F: F#") << int(Qt::Key_F) << shift << 7 << "No";
        QTest::newRow("Ctrl+F: F") << int(Qt::Key_F) << ctrl << 6 << "";
        QTest::newRow("Shift+G: G#") << int(Qt::Key_G) << shift << 9 << "Yes";
        QTest::newRow("Ctrl+G: Gb") << int(Qt::Key_G) << ctrl << 7 << "Yes";
        QTest::newRow("H: nothing") << int(Qt::Key_H) << none << 0 << "";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, note);
        QFETCH(QString, flag);
        auto& w = open();
        w.EnterPickaNote();
        QTest::keyClick(&w, static_cast<Qt::Key>(key), static_cast<Qt::KeyboardModifiers>(modifiers));
        QCOMPARE(int(w.session().currentNote()), note);
        if (note)
            QCOMPARE(w.session().spelling(), flag == "Yes" ? Spelling::Other : flag == "No" ? Spelling::Table : Spelling::Unset);
    }

    // With abAccidental "B-Flat", the A# button (Command30) is hidden. Only indices 1, 11 and 23
    // are active, so once a Bb is asked, Shift+A must still score it as right.
    void hiddenButtonStillAnswersFromTheKeyboard()
    {
        auto& w = open();
        w.session().settings().abAccidental = "B-Flat"; // A# hidden
        w.session().settings().cActiveNotes.fill(false);
        w.session().settings().cActiveNotes[11] = true; // Bb4
        w.session().settings().cActiveNotes[23] = true; // Bb5
        w.session().settings().cActiveNotes[1] = true;
        w.InitializeWindow();
        w.EnterNoteDriller();
        QVERIFY(!shown("Command30"));
        // C answers note 1 correctly and moves on, so the loop ends when index 11 or 23 is asked.
        while (w.session().currentNote() == 1)
            QTest::keyClick(&w, Qt::Key_C); // right: move on
        QTest::keyClick(&w, Qt::Key_A, Qt::ShiftModifier);
        QCOMPARE(w.session().numCorrect() >= 1, true);
        QCOMPARE(w.session().numInCorrect(), 0);
    }

    // In the F key, each press of a letter moves to that button's next index and wraps: F gives 1,
    // 13, 25, then 1 again, and C gives 8, then 20. Picks show the name and the replay button but
    // are never scored.
    void pickaNoteCyclesThroughTheButtonsIndices()
    {
        auto& w = open("F");
        w.EnterPickaNote();
        QList<int> picked;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&w, Qt::Key_F);
            picked << w.session().currentNote();
        }
        QCOMPARE(picked, (QList<int>{1, 13, 25, 1}));
        picked.clear();
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(&w, Qt::Key_C);
            picked << w.session().currentNote();
        }
        QCOMPARE(picked, (QList<int>{8, 20}));
        QVERIFY(shown("ReplayUp"));
        QCOMPARE(visibleNames(), QStringList{"C"});
        QCOMPARE(w.session().numCorrect() + w.session().numInCorrect(), 0); // nothing scored
    }

    void pickaNoteSoundAndReplay()
    {
        auto& w = open("F");
        w.session().settings().volume = 27;
        w.session().settings().midiDeviceNumber = 3;
        w.session().settings().noteDuration = 450;
        w.EnterPickaNote();
        QTest::keyClick(&w, Qt::Key_G, Qt::ShiftModifier); // G#4 alto = index 4, note 68
        // The program is 74 here, not taken from instrumentNumber; volume, device and duration
        // come from the settings.
        QCOMPARE(m_env->output.log, noteSequence(3, 74, 68, 27, 450));

        m_env->output.log.clear();
        w.session().settings().pickaNoteSound = false;
        // Index 10 sounds as note 74 on replay, the same offset of 64 as index 4 to note 68.
        QTest::keyClick(&w, Qt::Key_D); // index 10, silent
        QVERIFY(m_env->output.log.empty());
        bool pressedWhilePlaying = false;
        // Records whether ReplayDown shows in place of ReplayUp while the replay note waits.
        m_env->wait.probe = [&] { pressedWhilePlaying = shown("ReplayDown") && !shown("ReplayUp"); };
        QTest::mouseClick(find("ReplayUp"), Qt::LeftButton);
        // With pickaNoteSound off, picking is silent, but the replay button still sounds the note.
        QCOMPARE(m_env->output.log, noteSequence(3, 74, 74, 27, 450)); // replay plays anyway
        QVERIFY(pressedWhilePlaying);
        QVERIFY(shown("ReplayUp") && !shown("ReplayDown"));
    }

    // With no device, picking still works, since A gives index 10, but both replay buttons stay
    // hidden and nothing is logged.
    void noMidiDeviceKeepsReplayHidden()
    {
        auto& w = open("C", 0);
        w.EnterPickaNote();
        QTest::keyClick(&w, Qt::Key_A);
        QCOMPARE(w.session().currentNote(), 10);
        QVERIFY(!shown("ReplayUp") && !shown("ReplayDown"));
        QVERIFY(m_env->output.log.empty());
    }

    // One message per failure, not per note: again only after an open has
    // worked and a later one fails. The procedure still waits either way.
    void failedOpenIsReportedOnceAndStillWaits()
    {
        auto& w = open();
        m_env->output.openError = "MIDI device -1: busy";
        w.EnterPickaNote();
        QTest::keyClick(&w, Qt::Key_C);
        QTest::keyClick(&w, Qt::Key_C);
        // A failed open logs "open -1 failed" and still waits the 1000 ms, so the pacing does not
        // change.
        QCOMPARE(m_env->output.log, (Log{"open -1 failed", "wait 1000", "open -1 failed", "wait 1000"}));
        const QString message = "Could not open MIDI port\nMIDI device -1: busy";
        QCOMPARE(m_env->warnings, std::vector<QString>{message});
        m_env->output.openError.clear();
        // This open succeeds, so no warning is added; it is what lets the next failure warn again.
        QTest::keyClick(&w, Qt::Key_C);
        QCOMPARE(int(m_env->warnings.size()), 1);
        m_env->output.openError = "MIDI device -1: busy";
        QTest::keyClick(&w, Qt::Key_C);
        QTest::keyClick(&w, Qt::Key_C);
        QCOMPARE(m_env->warnings, (std::vector<QString>{message, message}));
    }

    void followMeTick_data()
    {
        QTest::addColumn<QString>("answerType");
        QTest::addColumn<bool>("chartDuringAnswer");
        QTest::addColumn<bool>("plays");
        QTest::newRow("Fingering") << "Fingering" << true << false;
        QTest::newRow("Play") << "Play" << false << true;
        QTest::newRow("Both") << "Both" << true << true;
    }
    // The answer type decides two things: whether the chart shows with the name (Fingering, Both)
    // and whether the note sounds (Play, Both).
    void followMeTick()
    {
        QFETCH(QString, answerType);
        QFETCH(bool, chartDuringAnswer);
        QFETCH(bool, plays);
        auto& w = open();
        w.session().settings().answerType = answerType == "Fingering" ? AnswerType::Fingering : answerType == "Play" ? AnswerType::Play : AnswerType::Both;
        w.EnterFollowMe();
        const NoteIndex asked = w.session().currentNote();
        QVERIFY(asked > 0);
        QVERIFY(visibleNames().isEmpty());
        QVERIFY(!shown("BlankUp")); // the chart waits for the answer
        m_env->output.log.clear();
        bool nameShown = false, chartShown = false;
        m_env->wait.probe = [&] {
            nameShown = visibleNames().size() == 1;
            chartShown = shown("BlankUp");
        };
        // A key press must change nothing, since only FollowMeTick answers in Follow Me.
        QTest::keyClick(&w, Qt::Key_C); // keys are ignored in Follow Me
        QCOMPARE(w.session().currentNote(), asked);
        w.FollowMeTick();
        QVERIFY(nameShown);
        QCOMPARE(chartShown, chartDuringAnswer);
        // In the C key, the MIDI note is the index plus 71, so index 1 sounds as 72.
        const int midi = asked + 71;
        // The answer then stands for the answer duration, 10 tenths.
        Log expected = plays ? noteSequence(-1, 74, midi, 127, 1000) : Log{"wait 1000"};
        expected.push_back("wait 1000");
        QCOMPARE(m_env->output.log, expected);
        QVERIFY(w.session().currentNote() != asked);
        QVERIFY(visibleNames().isEmpty());
        QVERIFY(!shown("BlankUp"));
        // The next note is shown on the staff, either stem up or stem down.
        QVERIFY(shown("NoteUp") || shown("NoteDown"));
    }


    // However long the answer took, the next note stands alone for a whole
    // period: each tick starts the period again.
    void followMeTickStartsTheNextPeriod()
    {
        // answerDelay and answerDuration are in tenths of a second: 25 gives a 2500 ms timer
        // interval and 40 gives "wait 4000".
        auto& w = open();
        w.session().settings().answerDelay = 25;
        w.session().settings().answerDuration = 40;
        w.EnterFollowMe();
        auto* timer1 = w.findChild<QTimer*>("Timer1");
        // The timer is stopped first, so its being active afterwards shows that the tick restarted
        // it.
        timer1->stop();
        w.FollowMeTick();
        QVERIFY(timer1->isActive());
        QCOMPARE(timer1->interval(), 2500);
        QVERIFY(std::find(m_env->output.log.begin(), m_env->output.log.end(), "wait 4000") != m_env->output.log.end());
        w.EnterNoteDriller();
        w.FollowMeTick(); // a late tick after leaving Follow Me does not start it again
        QVERIFY(!timer1->isActive());
    }
};

QTEST_MAIN(AnsweringWindowTest)
#include "AnsweringWindowTest.moc"
