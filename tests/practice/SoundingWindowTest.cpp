// The window while its own steps take their time: a sounding note, a wrong
// answer's feedback, Follow Me's reveal. The delays here pass only when the
// test lets them (RecordingDelay::holding), as the event loop would later.
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "audio/AudioFFT.h"
#include "audio/MIDIFunctions.h"
#include "audio/MidiTuning.h"
#include "practice/ui/PracticeWindow.h"
#include "support/Answers.h"
#include "support/Find.h"
#include "support/TestServices.h"
#include "support/Tone.h"

using namespace fm;
using Log = std::vector<std::string>;

class SoundingWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<PracticeWindow> m_window;

    PracticeWindow& open(bool soundOnError = true)
    {
        m_window = std::make_unique<PracticeWindow>(WindowLayout::Horizontal, m_env->services());
        m_window->Load();
        PracticeSettings& s = m_window->session().settings();
        s.soundOnError = soundOnError;
        s.autoNoiseFloor = s.toneCheck = s.judgeWhilePlaying = s.followFastPlaying = false;
        m_window->InitializeWindow();
        m_window->EnterNoteDriller();
        m_window->show();
        m_env->output.log.clear();
        m_env->wait.holding = true;
        return *m_window;
    }
    QWidget* find(const char* name) { return test::findIn(m_window.get(), name); }
    bool shown(const char* name) { return find(name)->isVisible(); }
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    void answer(bool right)
    {
        QTest::mouseClick(find(answerButtonObjectName(test::answerButton(*m_window, right))), Qt::LeftButton);
    }
    int logged(const std::string& entry)
    {
        return int(std::count(m_env->output.log.begin(), m_env->output.log.end(), entry));
    }
    // The asked note's tone, a few pieces of it and a silent one: one note heard.
    void capturePlayed(NoteIndex note)
    {
        test::Tone tone(440.0 * std::pow(2.0, (note + 71 - 69) / 12.0), 10000);
        for (int i = 0; i < 3; ++i)
            m_env->microphone.capture(tone.block());
        m_env->microphone.capture(std::vector<std::int16_t>(kBlockSamples, 0));
    }

private slots:
    void init() { m_env = std::make_unique<test::TestServices>(); }
    void cleanup()
    {
        m_window.reset();
        m_env.reset();
    }

    // Pick-a-Note: keys and buttons pressed while the picked note sounds are
    // taken after it, in order, each with its own note.
    void answersDuringANoteWaitForItsEnd()
    {
        auto& w = open();
        w.EnterPickaNote();
        m_env->output.log.clear();
        QTest::keyClick(&w, Qt::Key_C); // picks C4 and sounds it
        QCOMPARE(int(w.session().currentNote()), 1);
        QCOMPARE(m_env->wait.pending(), std::size_t(1));
        QTest::keyClick(&w, Qt::Key_A);
        click("Command4"); // the D button
        QTest::keyClick(&w, Qt::Key_F);
        QCOMPARE(int(w.session().currentNote()), 1); // nothing taken yet
        QCOMPARE(logged("close"), 0);

        QList<int> picked;
        while (m_env->wait.runNext())
            picked << w.session().currentNote();
        // Each note ends before the next answer picks and sounds its own.
        QCOMPARE(picked, (QList<int>{10, 3, 6, 6}));
        QCOMPARE(logged("close"), 4);
        QCOMPARE(m_env->output.log.back(), "close");
        QVERIFY(shown("ReplayUp"));
    }

    // Note Driller: a right answer given during the wrong one's feedback
    // counts after it, against the same note.
    void answerDuringFeedbackCountsAfterIt_data()
    {
        QTest::addColumn<bool>("soundOnError");
        QTest::addColumn<int>("delays"); // the feedback's
        QTest::newRow("error note") << true << 1;
        QTest::newRow("blinks") << false << 3;
    }
    void answerDuringFeedbackCountsAfterIt()
    {
        QFETCH(bool, soundOnError);
        QFETCH(int, delays);
        auto& w = open(soundOnError);
        const NoteIndex asked = w.session().currentNote();
        answer(false);
        const auto right = test::answerButton(w, true);
        w.AnswerClick(right);
        QCOMPARE(w.session().numInCorrect(), 1);
        QCOMPARE(w.session().numCorrect(), 0);
        for (int i = 0; i < delays; ++i) {
            QCOMPARE(w.session().numCorrect(), 0);
            QVERIFY(m_env->wait.runNext());
        }
        QCOMPARE(w.session().numCorrect(), 1);
        QVERIFY(w.session().currentNote() != asked);
        QVERIFY(shown("Background") && !shown("StaffCover") && !shown("ChartCover"));
        QCOMPARE(m_env->wait.pending(), std::size_t(0));
    }

    // A wrong answer held behind another's blinks blinks in its turn; the
    // right one held behind both counts last.
    void heldAnswersKeepTheirOrder()
    {
        auto& w = open(false);
        answer(false);
        answer(false);
        w.AnswerClick(test::answerButton(w, true));
        QCOMPARE(w.session().numInCorrect(), 1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_env->wait.runNext());
        QCOMPARE(w.session().numInCorrect(), 2);
        QCOMPARE(w.session().numCorrect(), 0);
        m_env->wait.runAll();
        QCOMPARE(w.session().numCorrect(), 1);
        QCOMPARE(logged("wait 200"), 6);
    }

    // What the microphone takes in during the error note is the program's
    // own sound and is dropped at its end; during the blinks only the
    // learner can have played, and it is heard after them.
    void heardDuringFeedback_data()
    {
        QTest::addColumn<bool>("soundOnError");
        QTest::addColumn<int>("counted");
        QTest::newRow("error note") << true << 0;
        QTest::newRow("blinks") << false << 1;
    }
    void heardDuringFeedback()
    {
        QFETCH(bool, soundOnError);
        QFETCH(int, counted);
        auto& w = open(soundOnError);
        click("InputButtons");
        QVERIFY(m_env->microphone.isOpen());
        const NoteIndex asked = w.session().currentNote();
        capturePlayed(asked < 28 ? asked + 1 : asked - 1);
        m_env->microphone.deliver();
        QCOMPARE(w.session().numInCorrect(), 1);
        capturePlayed(asked);
        m_env->microphone.deliver(); // reaches the window while the feedback runs
        QCOMPARE(w.session().numCorrect(), 0);
        m_env->wait.runAll();
        QCOMPARE(int(w.session().numCorrect()), counted);
        QCOMPARE(w.session().numInCorrect(), 1);
    }

    // Leaving the current state ends the running sequence first: the note
    // stops and the port closes at once, the hidden pictures come back, and
    // the answers held for it are dropped; its pending steps never run.
    void leavingCutsTheSequenceShort_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("drill");
        QTest::newRow("Stop") << "Stop" << true;
        QTest::newRow("Pause") << "Pause" << true;
        QTest::newRow("Exit") << "ExitProgram" << true;
        QTest::newRow("Reset") << "Reset" << false;
        QTest::newRow("Pick-a-Note") << "Label8" << false;
        QTest::newRow("Follow Me") << "Label16" << false;
        QTest::newRow("Setup") << "Setup" << false;
        QTest::newRow("close box") << "close" << false;
        QTest::newRow("Unload") << "Unload" << false;
    }
    void leavingCutsTheSequenceShort()
    {
        QFETCH(QString, action);
        QFETCH(bool, drill);
        auto& w = open();
        if (drill)
            click("Start");
        const int correct = w.session().numCorrect();
        answer(false); // the error note sounds
        w.AnswerClick(test::answerButton(w, true)); // held
        QVERIFY(!shown("Background"));
        if (drill)
            QVERIFY(w.findChild<QTimer*>("Timer2")->isActive()); // the drill clock runs on
        m_env->output.log.clear();

        if (action == "close")
            w.close();
        else if (action == "Unload")
            w.Unload();
        else
            click(action.toLatin1().constData());
        QCOMPARE(m_env->output.log.size() >= 2, true);
        QCOMPARE(m_env->output.log[0], "msg 129 22 127");
        QCOMPARE(m_env->output.log[1], "close");
        QVERIFY(find("Background")->isVisibleTo(&w));
        const Log afterCut = m_env->output.log;

        m_env->wait.holding = false; // whatever comes next passes at once
        m_env->wait.runAll();
        QCOMPARE(m_env->output.log, afterCut);
        QCOMPARE(int(w.session().numCorrect()), correct);
    }

    // A replay cut short shows its button up again.
    void replayCutShort()
    {
        auto& w = open();
        w.EnterPickaNote();
        QTest::keyClick(&w, Qt::Key_C);
        m_env->wait.runAll();
        click("ReplayUp");
        QVERIFY(shown("ReplayDown") && !shown("ReplayUp"));
        click("ExitProgram");
        QVERIFY(shown("ReplayUp") && !shown("ReplayDown"));
        m_env->wait.runAll();
        QCOMPARE(logged("close"), 2);
    }

    // Follow Me, step by step: the reveal, the chart alone, the note, the
    // answer standing, then the next note and a whole new period. The timer
    // does not tick meanwhile.
    void followMeStepByStep()
    {
        auto& w = open();
        w.session().settings().answerType = AnswerType::Both;
        w.EnterFollowMe();
        auto* timer1 = w.findChild<QTimer*>("Timer1");
        const NoteIndex asked = w.session().currentNote();
        const std::string midi = std::to_string(asked + 71);
        m_env->output.log.clear();
        w.FollowMeTick();
        QVERIFY(!timer1->isActive());
        QVERIFY(shown("BlankUp"));
        QCOMPARE(m_env->output.log, (Log{"open -1", "msg 193 74 0", "msg 145 " + midi + " 127", "wait 1000"}));
        QTest::keyClick(&w, Qt::Key_C); // keys are ignored in Follow Me
        QVERIFY(m_env->wait.runNext());
        QCOMPARE(m_env->output.log.back(), "wait 1000"); // the answer stands
        QCOMPARE(w.session().currentNote(), asked);
        QVERIFY(m_env->wait.runNext());
        QVERIFY(w.session().currentNote() != asked);
        QVERIFY(!shown("BlankUp"));
        QVERIFY(timer1->isActive());
        QCOMPARE(m_env->output.log, (Log{"open -1", "msg 193 74 0", "msg 145 " + midi + " 127", "wait 1000",
                                         "msg 129 " + midi + " 127", "close", "wait 1000"}));
        QCOMPARE(m_env->wait.pending(), std::size_t(0));
    }

    // The window's steps outlive neither an unloaded nor a deleted window.
    // Notes sound at the pitch standard of the settings, and at the one
    // Setup gives back from its OK.
    void notesSoundAtThePitchStandard()
    {
        const auto tuning = [](int a4) {
            Log out;
            for (const std::uint32_t m : tuningMessages(MIDIFunctions::kChannel, centsFrom440(a4)))
                out.push_back("msg " + std::to_string(m & 0xFF) + " " + std::to_string((m >> 8) & 0xFF) + " " +
                              std::to_string((m >> 16) & 0xFF));
            return out;
        };
        const auto opening = [](const Log& log) { // from the open to the note on
            const auto open = std::find(log.begin(), log.end(), "open -1");
            const auto on = std::find_if(open, log.end(), [](const std::string& m) { return m.starts_with("msg 145"); });
            return Log(open == log.end() ? log.end() : open + 2, on);
        };
        m_env->workingDir.writeSettings("[General]\nPitch Standard=415\n");
        auto& w = open();
        w.EnterPickaNote();
        m_env->output.log.clear();
        QTest::keyClick(&w, Qt::Key_C);
        QCOMPARE(opening(m_env->output.log), tuning(415));
        m_env->wait.runAll();

        m_env->dialogs.duringSetup = [](PracticeSettings& s) { s.pitchStandard = 442; };
        click("Setup");
        m_env->output.log.clear();
        QTest::keyClick(&w, Qt::Key_C);
        QCOMPARE(opening(m_env->output.log), tuning(442));
    }

    void nothingRunsAfterTheWindowIsGone_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("unloaded") << false;
        QTest::newRow("deleted") << true;
    }
    void nothingRunsAfterTheWindowIsGone()
    {
        QFETCH(bool, deleted);
        auto& w = open(false);
        answer(false); // blinks
        w.AnswerClick(test::answerButton(w, true));
        QCOMPARE(m_env->wait.pending(), std::size_t(1));
        if (deleted)
            m_window.reset();
        else
            w.Unload();
        m_env->wait.runAll();
        QCOMPARE(logged("wait 200"), 1);
        if (!deleted)
            QCOMPARE(w.session().numCorrect(), 0);
    }
};

QTEST_MAIN(SoundingWindowTest)
#include "SoundingWindowTest.moc"
