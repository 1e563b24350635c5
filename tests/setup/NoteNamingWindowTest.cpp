#include <QAccessible>
#include <QComboBox>
#include <QToolButton>

#include <memory>
#include <string>

#include "audio/MicrophoneSetupFixture.h"
#include "audio/ui/SoundSetupDialog.h"
#include "settings/PracticeSettings.h"
#include "setup/ui/SelectNotesDialog.h"

using namespace fm;
using namespace fm::test;

// One way of naming notes in the three dialogs Setup opens: the written
// name, as the learner reads the staff. The soprano sounds an octave above
// its written notes, the alto as written, so the soprano's lowest note is
// its C4 everywhere, though it sounds C5.
class NoteNamingWindowTest : public QObject, public MicrophoneSetupFixture {
    Q_OBJECT

private:
    // What Microphone Setup names a sounding pitch, for a recorder type.
    QString heardAs(const std::string& key, double hz)
    {
        open({.key = key});
        click("StartButton");
        Tone tone(hz, kAmplitude);
        QString named;
        for (int block = 0; block < 4; ++block) {
            mic().feed(block < 3 ? tone.block() : kSilence);
            if (!label1().isEmpty())
                named = label1();
        }
        return named;
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void theWrittenNameInEveryDialog_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lowest");     // written, NoteIndex 1
        QTest::addColumn<double>("lowestHz");    // as it sounds
        QTest::addColumn<int>("lowestMidi");
        QTest::addColumn<QString>("highest");    // NoteIndex 28, both spellings
        QTest::newRow("soprano") << "C" << "C4" << 523.25 << 72 << "D#/Eb6";
        QTest::newRow("alto") << "F" << "F4" << 349.23 << 65 << "G#/Ab6";
    }
    void theWrittenNameInEveryDialog()
    {
        QFETCH(QString, key);
        QFETCH(QString, lowest);
        QFETCH(double, lowestHz);
        QFETCH(int, lowestMidi);
        QFETCH(QString, highest);
        const std::string k = key.toStdString();

        // Select Notes: the weight box and the staff of the lowest note.
        PracticeSettings s;
        SelectNotesDialog notes(s.notes(), k, m_env->settings, nullptr, FingeringExchange{}, [](const QString&) {});
        auto* weight = notes.findChild<QToolButton*>("WeightReadout_0");
        QVERIFY(QAccessible::queryAccessibleInterface(weight)->text(QAccessible::Name).startsWith("Weight of " + lowest + ":"));
        QVERIFY(notes.findChild<QWidget*>(key + "Staff1")->accessibleName().startsWith("Staff of " + lowest + " to"));

        // Sound Setup: the test note list, and the pitch its first entry sounds.
        SoundSetupDialog sound(SoundPrefs{}, k, {m_env->midi, m_env->settings, [](const QString&) {}});
        auto* list = sound.findChild<QComboBox*>("NoteList");
        QCOMPARE(list->itemText(0), lowest);
        QCOMPARE(list->itemText(list->count() - 1), highest);
        list->setCurrentIndex(0);
        QTest::mouseClick(sound.findChild<QWidget*>("PlayNote"), Qt::LeftButton);
        QCOMPARE(m_env->output.log.back(), "msg 145 " + std::to_string(lowestMidi) + " 127");

        // Microphone Setup: the lowest note as it sounds is named as written.
        QCOMPARE(heardAs(k, lowestHz), lowest);
    }

    // A sounding pitch above both lowest notes: F sharp 5 is the soprano's
    // written F sharp 4 and the alto's F sharp 5.
    void microphoneSetupNamesTheRecordersWrittenNote_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("named");
        QTest::newRow("soprano") << "C" << "F4#";
        QTest::newRow("alto") << "F" << "F5#";
    }
    void microphoneSetupNamesTheRecordersWrittenNote()
    {
        QFETCH(QString, key);
        QFETCH(QString, named);
        QCOMPARE(heardAs(key.toStdString(), kFSharp5), named);
    }
};

QTEST_MAIN(NoteNamingWindowTest)
#include "NoteNamingWindowTest.moc"
