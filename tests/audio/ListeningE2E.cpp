// End to end through the real audio stack: the practice window listens on a
// private PulseAudio server (with-pulseaudio.sh), the asked note's recording
// is played into the server's virtual microphone, and the answer is scored.
// The window's own sounds play into the same server, so it hears them too.
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/MIDIFunctions.h"
#include "audio/NoteDetector.h"
#include "audio/platform/MicrophoneInput.h"
#include "audio/platform/SystemMidiOutput.h"
#include "practice/ui/PracticeWindow.h"
#include "practice/ui/TimerDelay.h"
#include "support/Answers.h"
#include "support/RecorderNote.h"
#include "support/TestServices.h"

using namespace fm;

namespace {

// The program's timers, counted, so a test can wait for the window's
// notes and feedback to end.
struct CountedTimers final : Delay {
    TimerDelay timers;
    int pending = 0;
    void after(int ms, std::function<void()> then) override
    {
        ++pending;
        timers.after(ms, [this, then = std::move(then)] {
            --pending;
            then();
        });
    }
};

// The practice window with test doubles but for the real microphone; with
// Sounds::Played its notes and error note play through the synthesizer on
// the same server, in real time.
struct ListeningWindow {
    enum class Sounds { Recorded, Played };

    test::TestServices env;
    SoundServerMicrophone microphone;
    std::unique_ptr<SystemMidiOutput> synthOutput;
    std::unique_ptr<MIDIFunctions> synthMidi;
    CountedTimers timers;
    std::unique_ptr<PracticeWindow> window;

    enum class Input { Microphone, Buttons };

    explicit ListeningWindow(Sounds sounds = Sounds::Recorded, Input input = Input::Microphone)
    {
        PracticeServices s = env.services();
        const bool played = sounds == Sounds::Played;
        if (played) {
            synthOutput = std::make_unique<SystemMidiOutput>();
            synthMidi = std::make_unique<MIDIFunctions>(*synthOutput);
        }
        window = std::make_unique<PracticeWindow>(
            WindowLayout::Horizontal,
            PracticeServices{s.random, played ? static_cast<Delay&>(timers) : s.wait, played ? *synthMidi : s.midi,
                             s.clock, s.dialogs, microphone, s.settings, s.beep, s.warn, s.sorry});
        window->Load();
        window->show();
        if (input == Input::Microphone)
            QTest::mouseClick(window->findChild<QWidget*>("InputButtons"), Qt::LeftButton);
    }
};

// Stops or starts the private server, as a crash and a restart would.
bool daemon(const char* action)
{
    return QProcess::execute(qEnvironmentVariable("PULSE_TEST_DAEMON"), {action}) == 0;
}

// A second microphone on the same source that nobody tells to discard: what
// reached the microphone, and the notes the analysis finds in it.
struct Eavesdropper {
    SoundServerMicrophone microphone;
    NoteDetector detector;
    int blocks = 0;
    int loudest = 0;
    std::vector<double> notes;

    Eavesdropper()
    {
        QObject::connect(&microphone, &MicrophoneInput::blockReady, [this](const std::vector<std::int16_t>& block) {
            ++blocks;
            for (std::int16_t v : block)
                loudest = std::max(loudest, std::abs(int(v)));
            if (const auto note = detector.analyze(block, {}))
                notes.push_back(*note);
        });
    }
};

} // namespace

class ListeningE2E : public QObject {
    Q_OBJECT

private slots:
    // A test that failed with the server stopped leaves it running for the
    // next one.
    void cleanup()
    {
        QProcess info;
        info.start("pactl", {"info"});
        if (!info.waitForFinished(5000) || info.exitCode() != 0)
            daemon("start");
    }

    void playedNoteIsScoredRight()
    {
        QVERIFY2(qEnvironmentVariableIsSet("PULSE_SERVER"), "run under with-pulseaudio.sh");
        ListeningWindow listening;
        auto& env = listening.env;
        auto& microphone = listening.microphone;
        auto& window = *listening.window;
        QCOMPARE(window.session().practiceMode(), PracticeMode::NoteDriller);
        QVERIFY2(env.sorries.empty(), "the virtual microphone was not found");
        QVERIFY(microphone.isOpen());

        const NoteIndex asked = window.session().currentNote();
        QFile wav(env.workingDir.file("note.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(test::wavFile(test::recorderNote(midiNote("C", asked))));
        wav.close();

        // Let the capture settle before the note comes.
        QTest::qWait(800);
        QProcess player;
        player.start("paplay", {"-d", "nullsink", wav.fileName()});
        QVERIFY(player.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(window.session().total() > 0, 15000);
        player.waitForFinished(10000);
        QCOMPARE(window.session().numCorrect(), 1);
        QCOMPARE(window.session().numInCorrect(), 0);
        QCOMPARE(window.findChild<QLabel*>("Label4")->text(), " 1 ( 100%)");
        QVERIFY(window.session().currentNote() != asked);
        QVERIFY(env.warnings.empty());
    }

    // The error note after a wrong answer reaches the microphone while the
    // window blocks, and would be judged as the next answer: it is not.
    void ownErrorNoteIsNoAnswer()
    {
        ListeningWindow listening(ListeningWindow::Sounds::Played);
        auto& window = *listening.window;
        QVERIFY(listening.microphone.isOpen());
        QVERIFY(window.session().midiDeviceCount() > 0);
        window.session().settings().soundOnError = true;
        Eavesdropper eavesdropper;
        QVERIFY(eavesdropper.microphone.open({}));

        // Capture runs; silence answers nothing.
        QTRY_VERIFY_WITH_TIMEOUT(eavesdropper.blocks >= 3, 10000);
        QCOMPARE(window.session().total(), 0);
        window.AnswerClick(test::answerButton(window, false));
        QCOMPARE(window.session().numInCorrect(), 1);
        // Counted in blocks of the stream, not in time: the note's 600 ms,
        // its release and some silence after it.
        const int answeredAt = eavesdropper.blocks;
        QTRY_VERIFY_WITH_TIMEOUT(eavesdropper.blocks >= answeredAt + 12, 15000);
        QVERIFY2(eavesdropper.loudest > 3000, "the error note did not reach the microphone");
        QVERIFY2(!eavesdropper.notes.empty(), "the error note is not heard as a note");
        QCOMPARE(window.session().numInCorrect(), 1);
        QCOMPARE(window.session().total(), 1);
        QVERIFY(listening.env.warnings.empty());
    }

    // The server stops for good while the window listens.
    void serverGoingAwayEndsCaptureCleanly()
    {
        ListeningWindow listening;
        auto& env = listening.env;
        auto& microphone = listening.microphone;
        auto& window = *listening.window;
        QVERIFY(microphone.isOpen());
        QTest::qWait(500);
        QVERIFY(QProcess::execute("pactl", {"exit"}) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(window.session().inputSource() == fm::InputSource::Buttons, 10000);
        QVERIFY(!microphone.isOpen());
        QCOMPARE(int(env.warnings.size()), 1);
        QVERIFY(window.findChild<QWidget*>("InputButtons")->isVisible());
        QVERIFY(window.findChild<QWidget*>("Command1")->isEnabled());
    }
    // With the server down every note fails to open the synthesizer; the
    // learner hears of it once, and again only after a note has played.
    // Runs last: the sound system's own reconnection to a restarted server
    // takes seconds, and a microphone opened before it would fail.
    void portFailureIsReportedOncePerFailure()
    {
        ListeningWindow listening(ListeningWindow::Sounds::Played, ListeningWindow::Input::Buttons);
        auto& env = listening.env;
        auto& window = *listening.window;
        window.session().settings().noteDuration = 300;
        window.EnterPickaNote();
        // Each note sounds to its end before the next key.
        const auto press = [&window, &listening](int times) {
            for (int i = 0; i < times; ++i) {
                QTest::keyClick(&window, Qt::Key_C);
                QTRY_COMPARE_WITH_TIMEOUT(listening.timers.pending, 0, 5000);
            }
        };
        press(1);
        QVERIFY(env.warnings.empty());

        QVERIFY(daemon("stop"));
        press(3);
        QCOMPARE(int(env.warnings.size()), 1);
        QCOMPARE(env.warnings[0], "No sound server is running: start PulseAudio or PipeWire, then press Replay.");

        QVERIFY(daemon("start"));
        press(2);
        QCOMPARE(int(env.warnings.size()), 1);

        QVERIFY(daemon("stop"));
        press(2);
        QCOMPARE(int(env.warnings.size()), 2);
        QVERIFY(daemon("start"));
    }

};

QTEST_MAIN(ListeningE2E)
#include "ListeningE2E.moc"
