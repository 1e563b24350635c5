#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

#include "practice/ui/PracticeWindow.h"
#include "support/TestServices.h"
#include "support/Tone.h"

using namespace fm;
using fm::test::Tone;

namespace {


constexpr double kLoud = 10000; // a tone well above the default squelch

std::vector<std::int16_t> silence()
{
    return std::vector<std::int16_t>(kBlockSamples, 0);
}

double hzOfMidi(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace

class ListeningWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::TestServices> m_env;
    std::unique_ptr<PracticeWindow> m_window;

    // Most cases follow the plain detector, which judges a note once it ends.
    PracticeWindow& open(const char* key = "C", bool plain = true)
    {
        m_window = std::make_unique<PracticeWindow>(WindowLayout::Horizontal, m_env->services());
        m_window->Load();
        m_window->session().settings().recorderKey = key;
        if (plain) {
            PracticeSettings& s = m_window->session().settings();
            s.autoNoiseFloor = s.toneCheck = s.judgeWhilePlaying = s.followFastPlaying = false;
        }
        m_window->InitializeWindow();
        m_window->EnterNoteDriller();
        m_window->show();
        return *m_window;
    }
    QWidget* find(const char* name) { return m_window->findChild<QWidget*>(name); }
    QString text(const char* name) { return static_cast<QLabel*>(find(name))->text(); }
    bool shown(const char* name) { return find(name)->isVisible(); }
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Plays a note into the microphone: a few blocks of it, then a silent one.
    void play(double hz, int blocks = 3)
    {
        Tone tone(hz, kLoud);
        for (int i = 0; i < blocks; ++i)
            m_env->microphone.feed(tone.block());
        m_env->microphone.feed(silence());
    }
    bool answerButtonsEnabled()
    {
        bool all = true, none = true;
        for (QPushButton* b : m_window->controls().answerButtons) {
            all = all && b->isEnabled();
            none = none && !b->isEnabled();
        }
        if (!all && !none)
            qFatal("answer buttons half enabled");
        return all;
    }

private slots:
    void init() { m_env = std::make_unique<test::TestServices>(); }
    void cleanup()
    {
        m_window.reset();
        m_env.reset();
    }

    // No server and a server without sources are told apart, each with the
    // step that brings the microphone back.
    void noInputDevice_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("said");
        QTest::newRow("server without sources")
            << "no audio input device"
            << "No audio input devices detected! Plug in a microphone or switch it on, then press the microphone "
               "button again.";
        QTest::newRow("no server") << "no sound server (nothing answers to record from)"
                                   << "No sound server is running: start PulseAudio or PipeWire, then press the "
                                      "microphone button again.";
    }
    void noInputDevice()
    {
        QFETCH(QString, reason);
        QFETCH(QString, said);
        auto& w = open();
        m_env->microphone.opens = false;
        m_env->microphone.failure = reason.toStdString();
        click("InputButtons");
        QCOMPARE(m_env->sorries, std::vector<QString>{said});
        // Back to the buttons, as when the microphone is lost.
        QVERIFY(!shown("InputMic") && shown("InputButtons"));
        QVERIFY(answerButtonsEnabled());
        QCOMPARE(w.session().inputSource(), InputSource::Buttons);
        // A later try opens again.
        m_env->microphone.opens = true;
        click("InputButtons");
        QVERIFY(m_env->microphone.isOpen());
        QVERIFY(shown("InputMic") && !answerButtonsEnabled());
    }

    // The source chosen in Microphone Setup; its number alone (without a
    // name) or -1 with a stale name leave the default.
    void listensToTheChosenSource_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        QTest::newRow("chosen") << 2 << "usb-mic" << "usb-mic";
        QTest::newRow("default") << -1 << "" << "";
        QTest::newRow("default, stale name") << -1 << "usb-mic" << "";
        QTest::newRow("number without a name") << 1 << "" << "";
    }
    void listensToTheChosenSource()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(QString, opened);
        QFile ini(m_env->workingDir.file("Fipplemate.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QString("[WAVE]\nWAVE Device Number=%1\nWAVE Device Name=%2\n").arg(number).arg(name).toUtf8());
        ini.close();
        open();
        click("InputButtons");
        click("InputMic");
        click("InputButtons");
        QCOMPARE(m_env->microphone.openedSources, (std::vector<std::string>(2, opened.toStdString())));
    }

    void heardNotesAreJudged()
    {
        auto& w = open("C");
        click("InputButtons");
        QVERIFY(m_env->microphone.isOpen());
        QVERIFY(m_env->sorries.empty());
        const NoteIndex asked = w.session().currentNote();
        play(hzOfMidi(asked + 71)); // the soprano sounds an octave up
        QCOMPARE(text("Label4"), " 1 ( 100%)");
        QVERIFY(w.session().currentNote() != asked);

        const NoteIndex next = w.session().currentNote();
        play(hzOfMidi(next + 71 + (next < 28 ? 1 : -1))); // a semitone off
        QCOMPARE(text("Label5"), " 1 ( 50%)");
        QCOMPARE(w.session().currentNote(), next);
        play(hzOfMidi(40)); // far below both recorders: nothing scored
        QCOMPARE(text("Label6"), " 2");
    }

    void heldNoteCountsOnceAfterItEnds()
    {
        auto& w = open("C");
        click("InputButtons");
        Tone tone(hzOfMidi(w.session().currentNote() + 71), kLoud);
        for (int i = 0; i < 6; ++i)
            m_env->microphone.feed(tone.block());
        QCOMPARE(text("Label6"), "0"); // still sounding
        m_env->microphone.feed(silence());
        QCOMPARE(text("Label6"), " 1");
        m_env->microphone.feed(silence());
        QCOMPARE(text("Label6"), " 1");
    }

    // Judged while it sounds: by the block detector in its second block, by
    // the note follower within its first (93 ms).
    void heldNoteCountsOnceWhileItSounds_data()
    {
        QTest::addColumn<QString>("follow");
        QTest::addColumn<int>("judgedInBlock");
        QTest::newRow("block detector") << "No" << 2;
        QTest::newRow("note follower") << "Yes" << 1;
    }
    void heldNoteCountsOnceWhileItSounds()
    {
        QFETCH(QString, follow);
        QFETCH(int, judgedInBlock);
        auto& w = open("C", false);
        w.session().settings().followFastPlaying = follow == "Yes";
        click("InputButtons");
        Tone tone(hzOfMidi(w.session().currentNote() + 71), kLoud);
        for (int block = 1; block < judgedInBlock; ++block) {
            m_env->microphone.feed(tone.block());
            QCOMPARE(text("Label6"), "0");
        }
        m_env->microphone.feed(tone.block());
        QCOMPARE(text("Label6"), " 1");
        m_env->microphone.feed(tone.block());
        QCOMPARE(text("Label4"), " 1 ( 100%)");
        for (int i = 0; i < 4; ++i)
            m_env->microphone.feed(tone.block());
        m_env->microphone.feed(silence());
        m_env->microphone.feed(silence());
        QCOMPARE(text("Label6"), " 1");
    }

    void pickaNoteShowsTheHeardNote_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("shown");
        QTest::newRow("alto hears A4") << "F" << 5;
        QTest::newRow("soprano: A4 is below its range") << "C" << 0;
    }
    void pickaNoteShowsTheHeardNote()
    {
        QFETCH(QString, key);
        QFETCH(int, shown);
        auto& w = open(key.toLatin1().constData());
        click("Label8");
        click("InputButtons");
        play(440.0);
        QCOMPARE(int(w.session().currentNote()), shown);
        if (shown) {
            QVERIFY(this->shown("A"));
            QVERIFY(this->shown("BlankUp"));
            QVERIFY(this->shown("NoteUp"));
        }
        QVERIFY(m_env->output.log.empty()); // no sound for a heard note
        QCOMPARE(w.session().numCorrect() + w.session().numInCorrect(), 0);
    }

    // Capture runs on while the window blocks: what the microphone took in
    // during a feedback wait comes in after it. The error note is the
    // program's own and is dropped; during the blinks only the learner can
    // have played. What is played afterwards is judged either way.
    void wrongAnswerFeedbackHearsOnlyTheLearner_data()
    {
        QTest::addColumn<QString>("soundOnError");
        QTest::addColumn<bool>("heardDuringFeedback");
        QTest::newRow("error note") << "Yes" << false;
        QTest::newRow("blinks") << "No" << true;
    }
    void wrongAnswerFeedbackHearsOnlyTheLearner()
    {
        QFETCH(QString, soundOnError);
        QFETCH(bool, heardDuringFeedback);
        auto& w = open("C");
        w.session().settings().soundOnError = soundOnError == "Yes";
        click("InputButtons");
        const NoteIndex asked = w.session().currentNote();
        // Heard during the feedback: the asked note, a right answer if judged.
        Tone during(hzOfMidi(asked + 71), kLoud);
        m_env->wait.probe = [&] { m_env->microphone.capture(during.block()); };
        play(hzOfMidi(asked + 71 + (asked < 28 ? 1 : -1)));
        m_env->wait.probe = nullptr;
        QCOMPARE(w.session().numInCorrect(), 1);
        m_env->microphone.feed(silence());
        QCOMPARE(int(w.session().numCorrect()), heardDuringFeedback ? 1 : 0);

        play(hzOfMidi(w.session().currentNote() + 71));
        QCOMPARE(int(w.session().numCorrect()), heardDuringFeedback ? 2 : 1);
        QCOMPARE(w.session().numInCorrect(), 1);
    }

    // Pick-a-Note plays the picked note; the microphone hears it as the
    // window returns, yet the picked note stays. A note the learner had
    // begun before it sounded does not run on into the next one.
    void playedNoteIsNotTakenForTheLearners()
    {
        auto& w = open("C");
        click("Label8");
        click("InputButtons");
        Tone begun(hzOfMidi(5 + 71), kLoud);
        m_env->microphone.feed(begun.block());
        m_env->microphone.feed(begun.block());
        Tone own(hzOfMidi(3 + 71), kLoud);
        m_env->wait.probe = [&] {
            for (int i = 0; i < 3; ++i)
                m_env->microphone.capture(own.block());
            m_env->microphone.capture(silence());
        };
        QTest::keyClick(&w, Qt::Key_A); // picks A4, index 10, and plays it
        m_env->wait.probe = nullptr;
        QVERIFY(!m_env->output.log.empty()); // it did sound
        m_env->microphone.deliver();
        QCOMPARE(int(w.session().currentNote()), 10);

        play(hzOfMidi(7 + 71));
        QCOMPARE(int(w.session().currentNote()), 7);
    }

    void modeEntryStopsCaptureAndALaterClickOpensAgain()
    {
        open();
        click("InputButtons");
        QVERIFY(m_env->microphone.isOpen());
        click("Label10");
        QVERIFY(!m_env->microphone.isOpen());
        QVERIFY(shown("InputButtons") && answerButtonsEnabled());
        click("InputButtons");
        QCOMPARE(m_env->microphone.openCalls, 2);
        QVERIFY(m_env->microphone.isOpen());
    }

    void followMeTakesTheMicrophoneOff()
    {
        auto& w = open();
        click("InputButtons");
        QVERIFY(m_env->microphone.isOpen());
        w.EnterFollowMe();
        QVERIFY(!m_env->microphone.isOpen());
        QVERIFY(shown("InputButtons") && !shown("InputMic"));
        QCOMPARE(w.session().inputSource(), InputSource::Buttons);
        click("Label10");
        QVERIFY(shown("InputButtons") && answerButtonsEnabled());
    }

    void deviceLostGoesBackToTheButtons()
    {
        auto& w = open();
        click("InputButtons");
        m_env->microphone.fail("The microphone stopped delivering sound.");
        QVERIFY(shown("InputButtons") && !shown("InputMic"));
        QVERIFY(answerButtonsEnabled());
        QCOMPARE(w.session().inputSource(), InputSource::Buttons);
        QCOMPARE(int(m_env->warnings.size()), 1);
        QVERIFY(m_env->warnings.front().startsWith("The microphone stopped delivering sound."));
    }

    void closeBoxAndExitStopCapture()
    {
        auto& w = open();
        click("InputButtons");
        w.close();
        QVERIFY(!m_env->microphone.isOpen());
        open();
        click("InputButtons");
        click("ExitProgram");
        QVERIFY(!m_env->microphone.isOpen());
    }
};

QTEST_MAIN(ListeningWindowTest)
#include "ListeningWindowTest.moc"
