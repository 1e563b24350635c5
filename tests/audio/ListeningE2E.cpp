// End to end through the real audio stack: the practice window listens on a
// private PulseAudio server (with-pulseaudio.sh), the asked note's recording
// is played into the server's virtual microphone, and the answer is scored.
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <memory>

#include "audio/platform/BuiltInSynth.h"
#include "audio/platform/MicrophoneInput.h"
#include "practice/ui/PracticeWindow.h"
#include "support/TestServices.h"

using namespace fm;

namespace {

// A recorder note as a mono 16-bit WAV: the sound, then some silence.
QByteArray recorderNoteWav(int midiNote)
{
    BuiltInSynth synth;
    synth.handle(0xC1, 74, 0);
    synth.handle(0x91, static_cast<std::uint8_t>(midiNote), 127);
    std::vector<std::int16_t> samples = synth.render(BuiltInSynth::kSampleRate * 12 / 10);
    synth.handle(0x81, static_cast<std::uint8_t>(midiNote), 127);
    const auto tail = synth.render(BuiltInSynth::kSampleRate);
    samples.insert(samples.end(), tail.begin(), tail.end());

    QByteArray wav;
    auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    const quint32 bytes = static_cast<quint32>(samples.size() * 2);
    wav.append("RIFF");
    u32(36 + bytes);
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    wav.append("data");
    u32(bytes);
    wav.append(reinterpret_cast<const char*>(samples.data()), static_cast<int>(bytes));
    return wav;
}

// The practice window with test doubles but for the real microphone.
struct ListeningWindow {
    test::TestServices env;
    SoundServerMicrophone microphone;
    std::unique_ptr<PracticeWindow> window;

    ListeningWindow()
    {
        PracticeServices s = env.services();
        window = std::make_unique<PracticeWindow>(
            WindowLayout::Horizontal,
            PracticeServices{s.random, s.wait, s.midi, s.clock, s.dialogs, microphone, s.beep, s.warn, s.sorry});
        window->Load();
        window->show();
        QTest::mouseClick(window->findChild<QWidget*>("InputButtons"), Qt::LeftButton);
    }
};

} // namespace

class ListeningE2E : public QObject {
    Q_OBJECT

private slots:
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
        wav.write(recorderNoteWav(midiNote("C", asked)));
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

    // Runs last: it stops the server.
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
};

QTEST_MAIN(ListeningE2E)
#include "ListeningE2E.moc"
