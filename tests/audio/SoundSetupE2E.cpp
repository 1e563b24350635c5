// End to end through the real MIDI output: the Sound Setup dialog on the
// built-in synthesizer, playing into a private PulseAudio server
// (with-pulseaudio.sh). Test is heard at the chosen note's pitch, and the
// note ends when its duration is up.
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <cstdlib>

#include "audio/MIDIFunctions.h"
#include "audio/platform/SystemMidiOutput.h"
#include "audio/ui/SoundSetupDialog.h"
#include "settings/SettingsStore.h"
#include "support/SinkRecorder.h"
#include "support/Spectrum.h"

using namespace fm;

class SoundSetupE2E : public QObject {
    Q_OBJECT

private slots:
    void testIsHeardAndEnds()
    {
        QVERIFY2(std::getenv("PULSE_SERVER"), "run under with-pulseaudio.sh");
        SystemMidiOutput output; // plays through the server named by PULSE_SERVER
        MIDIFunctions midi(output);
        QStringList warnings;
        MemorySettingsStore settings;
        SoundPrefs prefs;
        prefs.volume = 127;
        prefs.midiDeviceNumber = -1;
        prefs.instrumentNumber = 74;
        prefs.noteDuration = 1200;
        SoundSetupDialog dialog(prefs, "F", {midi, settings, [&](const QString& m) { warnings << m; }});
        dialog.show();
        QCOMPARE(warnings, QStringList{});
        auto* devices = dialog.findChild<QComboBox*>("OutDeviceList");
        QCOMPARE(devices->itemText(0), "Built-in General MIDI synthesizer");
        QCOMPARE(devices->itemData(0).toInt(), -1);

        test::SinkRecorder recorder;
        QVERIFY(recorder.waitForData(std::chrono::seconds(4)));
        auto* notes = dialog.findChild<QComboBox*>("NoteList");
        notes->setCurrentIndex(7);
        QCOMPARE(notes->currentText(), "C5"); // MIDI 72
        QTest::mouseClick(dialog.findChild<QPushButton*>("PlayNote"), Qt::LeftButton);
        // The dialog's event loop runs while the note sounds.
        auto* noteOff = dialog.findChild<QTimer*>("NoteOffTimer");
        QVERIFY(noteOff->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!noteOff->isActive(), 5000);
        // The release, then what follows it.
        QTest::qWait(1000);
        const auto sound = recorder.finish();
        QVERIFY(sound.size() > 44100u);

        const auto loudest = test::loudestWindow(sound, 16384);
        QVERIFY2(test::peak(loudest) > 3000, "nothing heard");
        const double measured = test::dominantFrequency(loudest, 44100);
        const double cents = 1200.0 * std::log2(measured / (440.0 * std::pow(2.0, 3.0 / 12.0)));
        QVERIFY2(std::abs(cents) < 30.0, qPrintable(QString("%1 Hz").arg(measured)));
        // The last 0.2 s come after the note-off: a note left hanging would
        // still sound there.
        const std::vector<std::int16_t> after(sound.end() - 8820, sound.end());
        const QString levels =
            QString("%1 after the note, %2 during it").arg(test::peak(after)).arg(test::peak(loudest));
        QVERIFY2(test::peak(after) < test::peak(loudest) / 20, qPrintable(levels));

        QTest::mouseClick(dialog.findChild<QPushButton*>("Cancel"), Qt::LeftButton);
        QVERIFY(!midi.isOpen());
        QVERIFY(!dialog.result());
        QCOMPARE(settings.saveCount(), 0);
    }
};

QTEST_MAIN(SoundSetupE2E)
#include "SoundSetupE2E.moc"
