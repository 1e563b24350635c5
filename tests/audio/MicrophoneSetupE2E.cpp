// Microphone Setup through the real audio stack, on a private PulseAudio
// server (with-pulseaudio.sh): a rendered recorder note played into the
// virtual microphone shows in the scope and is named, VolumeSlider sets the
// source's volume on the server, and a second source chosen in DevicesBox is
// the one the practice window then listens to. With noise playing into the
// microphone, Calibrate sets both thresholds above it, and a recorder note
// played over the noise is then judged right.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "audio/NoteDetector.h"
#include "audio/platform/MicrophoneInput.h"
#include "audio/platform/SoundSources.h"
#include "audio/ui/MicrophoneSetupDialog.h"
#include "practice/ui/PracticeWindow.h"
#include "support/RecorderNote.h"
#include "support/Spectrum.h"
#include "support/TestServices.h"

using namespace fm;

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The volume the server reports for a source's first channel; -1 when it
// does not answer.
int sourceVolume(const QString& source)
{
    const QRegularExpressionMatch m =
        QRegularExpression(R"(:\s*(\d+)\s*/)").match(run("pactl", {"get-source-volume", source}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The server's index of a source, or of the sources the program's recording
// streams read from (the virtual sources' own streams have no client).
QString sourceIndex(const QString& name)
{
    for (const QString& line : run("pactl", {"list", "short", "sources"}).split('\n')) {
        const QStringList f = line.split('\t');
        if (f.size() > 1 && f[1] == name)
            return f[0];
    }
    return {};
}
QStringList recordingFrom()
{
    QStringList sources;
    for (const QString& line : run("pactl", {"list", "short", "source-outputs"}).split('\n')) {
        const QStringList f = line.split('\t');
        if (f.size() > 2 && f[2] != "-")
            sources << f[1];
    }
    return sources;
}

// paplay of a file into a sink, stopped when the test is done with it.
struct Player {
    QProcess process;
    bool play(const QString& sink, const QString& file)
    {
        process.start("paplay", {"-d", sink, file});
        return process.waitForStarted();
    }
    ~Player()
    {
        process.kill();
        process.waitForFinished(2000);
    }
};

// The dialog on the real microphone, source list and mixer, handed its
// values as the Setup dialog would; it saves to `settings`, in memory unless
// a test gives its own.
struct RealDialog {
    SoundServerMicrophone microphone;
    ServerCaptureSources sources;
    PulseSourceVolume volume;
    MemorySettingsStore memory;
    QStringList messages;
    std::unique_ptr<MicrophoneSetupDialog> dialog;

    explicit RealDialog(std::int32_t micVolume = 65536, SettingsStore* settings = nullptr)
    {
        MicrophonePrefs prefs;
        prefs.micVolume = micVolume;
        dialog = std::make_unique<MicrophoneSetupDialog>(
            prefs, accidentalPreferences(SetupChoices{}), "F",
            MicrophoneSetupDialog::Services{
                microphone, sources, volume, settings ? *settings : memory,
                [this](QMessageBox::Icon, const QString& caption, const QString& text) { messages << caption + ": " + text; }});
        dialog->show();
    }
    template <typename T = QWidget>
    T* find(const char* name) { return dialog->findChild<T*>(name); }
};

// What the scope showed after a block.
struct Snapshot {
    QString label;
    QImage scope;
};

// Columns in which every pixel is blue: the marker of an ended note.
QList<int> markerColumns(const QImage& scope)
{
    QList<int> columns;
    for (int x = 0; x < scope.width(); ++x) {
        bool all = true;
        for (int y = 0; y < scope.height() && all; ++y)
            all = scope.pixelColor(x, y) == QColor(0, 0, 255);
        if (all)
            columns << x;
    }
    return columns;
}

// The middle of the lowest run of the tallest bars, which must stay below
// the top.
double tallestBar(const QImage& scope)
{
    std::vector<int> height(static_cast<std::size_t>(scope.width()), 0);
    for (int x = 0; x < scope.width(); ++x)
        for (int y = 0; y < scope.height(); ++y)
            height[static_cast<std::size_t>(x)] += scope.pixelColor(x, y) == QColor(Qt::black);
    const int top = *std::max_element(height.begin(), height.end());
    if (top >= scope.height())
        return -1;
    int first = -1, last = -1;
    for (int x = 0; x < scope.width(); ++x) {
        if (height[static_cast<std::size_t>(x)] == top) {
            if (first < 0)
                first = x;
            last = x;
        } else if (first >= 0) {
            break;
        }
    }
    return (first + last) / 2.0;
}

} // namespace

class MicrophoneSetupE2E : public QObject {
    Q_OBJECT

private:
    QStringList m_modules; // loaded by a test, unloaded after it

private slots:
    void initTestCase() { QVERIFY2(qEnvironmentVariableIsSet("PULSE_SERVER"), "run under with-pulseaudio.sh"); }
    void init() { QVERIFY(QProcess::execute("pactl", {"set-source-volume", "virtmic", "65536"}) == 0); }
    void cleanup()
    {
        for (const QString& id : m_modules)
            QProcess::execute("pactl", {"unload-module", id});
        m_modules.clear();
    }

    void playedNoteShowsInTheScopeAndIsNamed()
    {
        test::ScopedWorkingDir dir;
        const std::vector<std::int16_t> note = test::recorderNote(78); // F#5
        const double hz = test::dominantFrequency(test::loudestWindow(note, 16384), 44100);
        QVERIFY2(hz > 719.225 && hz < 761.99, qPrintable(QString::number(hz)));
        QFile wav(dir.file("note.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(test::wavFile(note));
        wav.close();

        // Low enough that the synthesizer's loud note stays within the scope,
        // where the tallest bar shows where it lies.
        RealDialog real(12000);
        QVERIFY2(real.messages.isEmpty(), qPrintable(real.messages.join('\n')));
        QCOMPARE(real.find<QComboBox>("DevicesBox")->itemText(0), "VirtualMic");
        std::vector<Snapshot> snapshots;
        QObject::connect(&real.microphone, &MicrophoneInput::blockReady, [&] {
            snapshots.push_back({real.find<QLabel>("Label1")->text(), real.dialog->scopeImage().copy()});
        });
        QTest::mouseClick(real.find("StartButton"), Qt::LeftButton);
        QVERIFY(real.dialog->testing());
        QTRY_VERIFY_WITH_TIMEOUT(snapshots.size() >= 3, 10000); // the capture has settled
        Player player;
        QVERIFY(player.play("nullsink", wav.fileName()));
        const auto named = [&] {
            return std::find_if(snapshots.begin(), snapshots.end(), [](const Snapshot& s) { return !s.label.isEmpty(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(named() != snapshots.end(), 15000);
        const auto at = named();
        QCOMPARE(at->label, "F5#");

        // Judged while it sounds: the marker at its average position, half a
        // pixel a magnitude index; and two blocks later, past the attack,
        // the note still named and its bars there.
        const double position = hz / kHzPerIndex;
        const QList<int> markers = markerColumns(at->scope);
        QCOMPARE(markers.size(), 1);
        QVERIFY2(std::abs(markers[0] - position / 2) <= 1.0, qPrintable(QString::number(markers[0])));
        const auto judged = static_cast<std::size_t>(at - snapshots.begin());
        QTRY_VERIFY_WITH_TIMEOUT(snapshots.size() > judged + 2, 5000);
        const Snapshot& sounding = snapshots[judged + 2];
        QCOMPARE(sounding.label, "F5#");
        QVERIFY(markerColumns(sounding.scope).isEmpty());
        const double bar = tallestBar(sounding.scope);
        QVERIFY2(std::abs(bar - (position / 2 + 1)) <= 1.5, qPrintable(QString::number(bar)));

        real.dialog->reject();
        QVERIFY(!real.microphone.isOpen());
    }

    // The scope keeps drawing while the slider moves; the server ends up
    // with the slider's last value.
    void volumeSliderSetsTheSourceVolume()
    {
        test::ScopedWorkingDir dir;
        RealDialog real(30000);
        QTRY_COMPARE_WITH_TIMEOUT(sourceVolume("virtmic"), 30000, 5000);
        int blocks = 0;
        QObject::connect(&real.microphone, &MicrophoneInput::blockReady, [&] { ++blocks; });
        QTest::mouseClick(real.find("StartButton"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(blocks >= 1, 10000);
        auto* slider = real.find<QSlider>("VolumeSlider");
        QCOMPARE(slider->maximum(), 65536);
        // Blocks keep coming while the slider moves on and on: nothing
        // waits for the server.
        const int before = blocks;
        int moves = 0;
        const auto moveAndCount = [&] {
            slider->setValue(++moves * 500 % 50000);
            return blocks - before;
        };
        QTRY_VERIFY_WITH_TIMEOUT(moveAndCount() >= 3, 15000);
        slider->setValue(50000);
        QTRY_COMPARE_WITH_TIMEOUT(sourceVolume("virtmic"), 50000, 5000);
        QCOMPARE(real.dialog->editing().micVolume, 50000);
        QVERIFY(real.messages.isEmpty());
    }

    void secondSourceIsWhereThePracticeWindowListens()
    {
        const QString sink = run("pactl", {"load-module", "module-null-sink", "sink_name=secondsink", "rate=44100",
                                           "channels=1", "sink_properties=device.description=SecondSink"});
        QVERIFY(!sink.isEmpty());
        m_modules.prepend(sink);
        const QString mic = run("pactl", {"load-module", "module-virtual-source", "source_name=secondmic",
                                          "master=secondsink.monitor", "source_properties=device.description=SecondMic"});
        QVERIFY(!mic.isEmpty());
        m_modules.prepend(mic);
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                for (const CaptureSource& s : ServerCaptureSources().list())
                    if (s.name == "secondmic")
                        return true;
                return false;
            }(),
            10000);

        test::TestServices env; // the working directory, and the window's doubles
        {
            RealDialog real(65536, &env.settings);
            auto* box = real.find<QComboBox>("DevicesBox");
            QCOMPARE(box->itemText(0), "VirtualMic");
            const int second = box->findText("SecondMic");
            QVERIFY(second > 0);
            box->setFocus();
            while (box->currentIndex() < second)
                QTest::keyClick(box, Qt::Key_Down);
            QTest::mouseClick(real.find("OKButton"), Qt::LeftButton);
            QVERIFY(real.dialog->result());
            QCOMPARE(real.dialog->result()->waveDeviceName, "secondmic");
            QCOMPARE(real.dialog->result()->waveDeviceNumber, second);
            QTRY_COMPARE_WITH_TIMEOUT(sourceVolume("secondmic"), 65536, 5000);
        }
        QFile ini(env.workingDir.file("Fipplemate.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(ini.readAll().contains("WAVE Device Name=secondmic\n"));

        SoundServerMicrophone microphone;
        PracticeWindow window(WindowLayout::Horizontal, env.services(microphone));
        window.Load();
        window.show();
        QTest::mouseClick(window.findChild<QWidget*>("InputButtons"), Qt::LeftButton);
        QVERIFY(microphone.isOpen());
        QTRY_COMPARE_WITH_TIMEOUT(recordingFrom(), QStringList{sourceIndex("secondmic")}, 5000);

        // The asked note into the second source only is heard and scored.
        const NoteIndex asked = window.session().currentNote();
        QFile wav(env.workingDir.file("note.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(test::wavFile(test::recorderNote(midiNote("C", asked))));
        wav.close();
        QTest::qWait(800);
        Player player;
        QVERIFY(player.play("secondsink", wav.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(window.session().total() > 0, 15000);
        QCOMPARE(window.session().numCorrect(), 1);
        QVERIFY(env.sorries.empty() && env.warnings.empty());
        window.InputMicClick();
    }

    // A steady noise plays into the microphone all along. Calibrate puts
    // both lines above it (it is louder than the default squelch), and the
    // practice window, loading what OK saved, hears no note in the noise and
    // judges a softened recorder note played over it right.
    void calibratedAboveTheNoiseANoteOverItIsJudgedRight()
    {
        test::TestServices env; // the working directory, and the window's doubles
        const QString noiseFile = env.workingDir.file("noise.wav");
        QCOMPARE(QProcess::execute("sox", {"-n", "-r", "44100", "-c", "1", "-b", "16", noiseFile, "synth", "20",
                                           "pinknoise", "vol", "0.01"}),
                 0);
        Player noise;
        QVERIFY(noise.play("nullsink", noiseFile));

        {
            RealDialog real(65536, &env.settings);
            // What the practice window's analysis makes of the blocks
            // Calibrate listens to, the first ones after its click.
            NoteDetector practice;
            double loudest = 0;
            int blocks = 0;
            int calibrationBlocks = -1;
            QObject::connect(&real.microphone, &MicrophoneInput::blockReady,
                             [&](const std::vector<std::int16_t>& block) {
                                 ++blocks;
                                 if (calibrationBlocks < 0 || calibrationBlocks == kCalibrationBlocks)
                                     return;
                                 ++calibrationBlocks;
                                 practice.analyze(block, {});
                                 for (int k = kSearchFirstIndex; k <= kSearchLastIndex; ++k)
                                     loudest = std::max(loudest, practice.magnitude()[static_cast<std::size_t>(k)]);
                             });
            // Test runs until the noise comes through; Calibrate then listens
            // to it.
            QTest::mouseClick(real.find("StartButton"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(blocks >= 5, 10000);
            QTest::mouseClick(real.find("CalibrateButton"), Qt::LeftButton);
            calibrationBlocks = 0;
            QVERIFY(real.dialog->calibrating());
            QTRY_VERIFY_WITH_TIMEOUT(!real.dialog->calibrating(), 10000);
            QCOMPARE(calibrationBlocks, kCalibrationBlocks);
            QVERIFY(real.dialog->testing());
            QVERIFY2(loudest > 5000, qPrintable(QString::number(loudest)));
            QCOMPARE(real.dialog->editing().squelchValue, int(std::ceil(kCalibrationMargin * loudest)));
            QCOMPARE(real.dialog->editing().peakHeight, int(std::ceil(loudest)));
            QTest::mouseClick(real.find("OKButton"), Qt::LeftButton);
            QVERIFY(real.messages.isEmpty());
        }

        SoundServerMicrophone microphone;
        PracticeWindow window(WindowLayout::Horizontal, env.services(microphone));
        window.Load();
        window.show();
        QVERIFY(window.session().settings().squelchValue > 5000);
        QCOMPARE(window.session().detectorOptions(), NoteDetector::Options::all());
        QTest::mouseClick(window.findChild<QWidget*>("InputButtons"), Qt::LeftButton);
        QVERIFY(microphone.isOpen());
        // The noise alone is no answer.
        QTest::qWait(1500);
        QCOMPARE(window.session().total(), 0);

        const NoteIndex asked = window.session().currentNote();
        std::vector<std::int16_t> note = test::recorderNote(midiNote("C", asked));
        for (std::int16_t& v : note)
            v = static_cast<std::int16_t>(v * 0.3); // as if played softly, further away
        QFile wav(env.workingDir.file("note.wav"));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        wav.write(test::wavFile(note));
        wav.close();
        Player player;
        QVERIFY(player.play("nullsink", wav.fileName()));
        QTRY_VERIFY_WITH_TIMEOUT(window.session().total() > 0, 10000);
        QCOMPARE(window.session().numCorrect(), 1);
        QCOMPARE(window.session().numInCorrect(), 0);
        QVERIFY(env.sorries.empty() && env.warnings.empty());
        window.InputMicClick();
    }

    // The settings name a source that has gone: the default one listens,
    // and nobody is told.
    void goneSourceFallsBackToTheDefault()
    {
        test::TestServices env;
        QFile ini(env.workingDir.file("Fipplemate.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[WAVE]\nWAVE Device Number= 1\nWAVE Device Name=unplugged\n");
        ini.close();
        SoundServerMicrophone microphone;
        PracticeWindow window(WindowLayout::Horizontal, env.services(microphone));
        window.Load();
        window.show();
        QTest::mouseClick(window.findChild<QWidget*>("InputButtons"), Qt::LeftButton);
        QVERIFY(microphone.isOpen());
        QTRY_COMPARE_WITH_TIMEOUT(recordingFrom(), QStringList{sourceIndex("virtmic")}, 5000);
        QVERIFY(env.sorries.empty() && env.warnings.empty());
        window.InputMicClick();
    }
};

QTEST_MAIN(MicrophoneSetupE2E)
#include "MicrophoneSetupE2E.moc"
