/*
 * Drives SoundSetupDialog through Qt Test as the Setup dialog drives it, checking its layout,
 * device and instrument lists, volume slider, duration scroll bar, timed test note, ways out,
 * written settings file and accessibility. init gives each test function fresh TestServices whose
 * RecordingMidiOutput logs every open, close and MIDI message as text. make or open builds the
 * dialog from a HandedIn and passes a warning callback that fills m_warnings. Checks compare the
 * tail of the log taken with since. The helpers choose, click and arrow, together with key clicks,
 * reach the controls by object name. cleanup destroys the dialog before the services it uses.
 */
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <memory>

#include "audio/GeneralMidi.h"
#include "audio/ui/SoundSetupDialog.h"
#include "support/Find.h"
#include "support/RecordingMidiOutput.h"
#include "support/TestServices.h"

using namespace fm;

namespace {

using Log = std::vector<std::string>;

// What the Setup dialog hands in.
struct HandedIn {
    std::int32_t volume = 127;
    std::int32_t device = -1;
    // Program 74 is the "75 Recorder " entry, at index 74 in the instrument list.
    std::int32_t instrument = 74;
    std::int16_t duration = 1000;
    // Any key but "C" gives the alto's notes, which start at MIDI 65.
    const char* key = "C";
};

} // namespace

// The Sound Setup dialog as the Setup dialog drives it, on a recording MIDI
// output shaped like the system's: -1 and 0 are the built-in synthesizer,
// 1 and 2 sequencer ports.
class SoundSetupWindowTest : public QObject {
    Q_OBJECT

private:
    // The folder and its settings file, whose failures land in its warnings;
    // the MIDI output.
    std::unique_ptr<test::TestServices> m_env;
    // Points into m_env, which owns the output. It is set in init and cleared in cleanup, so it
    // never outlives the services.
    test::RecordingMidiOutput* m_output = nullptr;
    // Assigning a new dialog destroys the previous one; a dialog still shown closes its device as
    // it goes.
    std::unique_ptr<SoundSetupDialog> m_dialog;
    QStringList m_warnings; // what the dialog says of the devices

    SoundSetupDialog& make(const HandedIn& in = {})
    {
        SoundPrefs prefs;
        prefs.volume = in.volume;
        prefs.midiDeviceNumber = in.device;
        prefs.instrumentNumber = in.instrument;
        prefs.noteDuration = in.duration;
        // The warning callback appends each message, so tests can count how often the dialog
        // speaks.
        m_dialog = std::make_unique<SoundSetupDialog>(
            prefs, in.key,
            SoundSetupDialog::Services{m_env->midi, m_env->settings, [this](const QString& m) { m_warnings << m; }});
        return *m_dialog;
    }
    SoundSetupDialog& open(const HandedIn& in = {})
    {
        auto& d = make(in);
        // The device is opened as the dialog is shown (setUp checks the log right after open), so
        // tests that need MIDI use open rather than make.
        d.show();
        return d;
    }
    template <typename T = QWidget>
    T* find(const QString& name)
    {
        return test::findIn<T>(m_dialog.get(), name);
    }
    QComboBox* list(const QString& name) { return find<QComboBox>(name); }
    QString durationText() { return find<QLabel>("Duration")->text(); }
    // A choice from the list's popup: the entry becomes current and is
    // activated, even when it already was current.
    void choose(const QString& listName, const QString& text)
    {
        QComboBox* box = list(listName);
        const int entry = box->findText(text);
        QVERIFY2(entry >= 0, qPrintable(text));
        box->setCurrentIndex(entry);
        // setCurrentIndex alone does not emit activated, which QComboBox sends only for a user's
        // choice. Emitting it by hand is what makes the dialog react, and it fires even when the
        // index did not change, as choosing the same entry in the popup does.
        emit box->activated(entry);
    }
    void click(const QString& name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // The log from entry `from` on.
    Log since(std::size_t from) const
    {
        // from must not exceed the log's size; tests take it from log.size() just before they act.
        return Log(m_output->log.begin() + static_cast<long>(from), m_output->log.end());
    }
    QByteArray readFile() { return m_env->workingDir.readSettings(); }
    void writeFile(const QByteArray& text) { m_env->workingDir.writeSettings(text); }
    QLabel* captionReading(const QString& text)
    {
        for (QLabel* l : m_dialog->findChildren<QLabel*>())
            if (l->text() == text)
                return l;
        // qFatal ends the run; the return is only there to satisfy the compiler.
        qFatal("no caption %s", qPrintable(text));
        return nullptr;
    }
    // The middle of a scroll bar's arrow: its upper one, or its lower one.
    QPoint arrow(QScrollBar* bar, bool upper)
    {
        // The option mirrors the bar's own state, so the current style computes the arrow
        // rectangles exactly where the bar draws them.
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        opt.subControls = QStyle::SC_All;
        // On a vertical bar, SubLine is the top arrow and steps the value down; AddLine is the
        // bottom arrow and steps it up.
        const QRect r = bar->style()->subControlRect(
            QStyle::CC_ScrollBar, &opt, upper ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine, bar);
        return r.center();
    }
    static QRect twips(int left, int top, int width, int height)
    {
        // There are 15 twips to a pixel at 96 dpi, and each field is rounded on its own:
        // twips(120, 360, 3615, 420) is (8, 24, 241, 28).
        return {qRound(left / 15.0), qRound(top / 15.0), qRound(width / 15.0), qRound(height / 15.0)};
    }

private slots:
    void init()
    {
        m_env = std::make_unique<test::TestServices>();
        m_output = &m_env->output;
        // Devices 0 to 2 plus the default -1. alsoDefault marks 0 as the default's other number
        // and it shares the default's name, so the list shows three entries.
        m_output->devices = 3;
        m_output->alsoDefault = 0;
        m_output->names = {{-1, "Built-in synthesizer"}, {0, "Built-in synthesizer"}, {1, "Port A"}, {2, "Port B"}};
        m_warnings.clear();
    }
    void cleanup()
    {
        // The dialog goes first: destroying it closes the device on m_output, which must still
        // exist then.
        m_dialog.reset();
        m_output = nullptr;
        m_env.reset();
    }

    void designPlaces()
    {
        auto& d = make();
        QCOMPARE(d.objectName(), "Form12");
        QCOMPARE(d.windowTitle(), "Fipplemate - Setup MIDI");
        QCOMPARE(d.size(), QSize(351, 166)); // 5265 x 2490 twips
        // Equal minimum and maximum sizes keep the dialog from being resized.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(d.palette().color(QPalette::Window), QColor(224, 224, 224));
        const struct {
            const char* name;
            QRect place;
        } places[]{
            {"OutDeviceList", twips(120, 360, 3615, 420)}, {"VolumeSlider", twips(3930, 390, 1155, 255)},
            {"Duration", twips(120, 1200, 1155, 375)},     {"DurationScroll", twips(1260, 1200, 375, 375)},
            {"InstrumentList", twips(1800, 1200, 3315, 420)}, {"NoteList", twips(120, 1920, 1455, 420)},
            {"PlayNote", twips(1980, 1860, 975, 495)},     {"Okay", twips(3060, 1860, 975, 495)},
            {"Cancel", twips(4140, 1860, 975, 495)},
        };
        for (const auto& p : places)
            QCOMPARE(find(p.name)->geometry(), p.place);

        // Captions stand just above their controls, "Min" and "Max" under the
        // slider's ends.
        const struct {
            const char* text;
            const char* control;
        } captions[]{{"Output Device", "OutDeviceList"}, {"Volume", "VolumeSlider"}, {"Duration", "Duration"},
                     {"Instrument", "InstrumentList"},   {"Test Note", "NoteList"}};
        for (const auto& c : captions) {
            const QRect caption = captionReading(c.text)->geometry();
            const QRect control = find(c.control)->geometry();
            // The caption's bottom lies within 4 pixels above the control's top, and the next
            // check requires the two to overlap horizontally.
            QVERIFY2(caption.bottom() < control.top() && caption.bottom() >= control.top() - 4, c.text);
            QVERIFY2(caption.left() < control.right() && caption.right() > control.left(), c.text);
        }
        const QRect slider = find("VolumeSlider")->geometry();
        const QRect min = captionReading("Min")->geometry();
        const QRect max = captionReading("Max")->geometry();
        QVERIFY(min.top() > slider.bottom() && max.top() > slider.bottom());
        QCOMPARE(min.left(), slider.left());
        QCOMPARE(max.right(), slider.right());
        QVERIFY(captionReading("Max")->alignment() & Qt::AlignRight);

        auto* duration = find<QLabel>("Duration");
        QCOMPARE(duration->text(), " 1000 ms");
        // The dialog's own type size, not a larger one.
        QCOMPARE(duration->font().pointSizeF(), find("NoteList")->font().pointSizeF());
        // The duration reads as a framed white box, unlike the grey dialog around it.
        QCOMPARE(duration->palette().color(QPalette::Window), QColor(Qt::white));
        QVERIFY(duration->frameShape() != QFrame::NoFrame);

        QCOMPARE(find<QPushButton>("PlayNote")->text(), "Test");
        QCOMPARE(find<QPushButton>("Okay")->text(), "OK");
        QCOMPARE(find<QPushButton>("Cancel")->text(), "Cancel");
        QVERIFY(find<QPushButton>("Okay")->isDefault());
        auto* volume = find<QSlider>("VolumeSlider");
        QCOMPARE(volume->minimum(), 0);
        QCOMPARE(volume->maximum(), 10);

        // Program p at position p, with item data p + 1.
        QComboBox* instruments = list("InstrumentList");
        QCOMPARE(instruments->count(), 128);
        for (int p = 0; p < 128; ++p) {
            QCOMPARE(instruments->itemText(p),
                     QString::fromStdString(std::string(generalMidiInstruments()[static_cast<std::size_t>(p)])));
            // Item data is the one-based program number, while the index is zero-based.
            QCOMPARE(instruments->itemData(p).toInt(), p + 1);
        }
        // The stored program's entry; with none the box would read "Instrument".
        QCOMPARE(instruments->currentIndex(), 74);
        QCOMPARE(instruments->placeholderText(), "Instrument");
    }

    // Setting up opens the device twice, each time with the stored
    // instrument's program change, and fill the lists of the key.
    void setUp_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("firstNote");
        QTest::newRow("soprano") << "C" << "C4" << "D#/Eb6" << 72; // written names, sounding an octave up
        QTest::newRow("alto") << "F" << "F4" << "G#/Ab6" << 65;
    }
    void setUp()
    {
        QFETCH(QString, key);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, firstNote);
        const std::string k = key.toStdString();
        auto& d = open({.volume = 100, .key = k.c_str()});
        // The log shows two open and program-change pairs. The first comes from the stored
        // instrument on the stored device, the second from the device list after its lookup. 193
        // is a program change on the second MIDI channel (0xC0 + 1), carrying program 74.
        QCOMPARE(m_output->log, (Log{"open -1", "msg 193 74 0", "close", "open -1", "msg 193 74 0"}));
        QVERIFY(m_warnings.isEmpty());

        QComboBox* devices = list("OutDeviceList");
        QCOMPARE(devices->count(), 3);
        const struct {
            const char* text;
            int number;
        } entries[]{{"Built-in synthesizer", -1}, {"Port A", 1}, {"Port B", 2}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(devices->itemText(i), entries[i].text);
            QCOMPARE(devices->itemData(i).toInt(), entries[i].number);
        }
        QCOMPARE(devices->currentIndex(), 0);
        QCOMPARE(list("InstrumentList")->currentText(), "75 Recorder ");
        // 100 maps to slider position 7 ((100 - 27) / 10 = 7.3), whose velocity is 97.
        QCOMPARE(find<QSlider>("VolumeSlider")->value(), 7);
        QCOMPARE(d.editing().volume, 97);
        QCOMPARE(durationText(), " 1000 ms");

        QComboBox* notes = list("NoteList");
        QCOMPARE(notes->count(), 28);
        QCOMPARE(notes->currentIndex(), 0);
        QCOMPARE(notes->itemText(0), first);
        QCOMPARE(notes->itemText(27), last);

        click("PlayNote");
        // 145 is a note-on on the same channel (0x90 + 1), with the key's first note and velocity
        // 97.
        QCOMPARE(m_output->log.back(), "msg 145 " + std::to_string(firstNote) + " 97");
        notes->setCurrentIndex(27);
        const std::size_t before = m_output->log.size();
        click("PlayNote");
        // The first note still sounds, since its 1000 ms have not run out. It therefore gets a
        // note-off, 129, before the note 27 semitones up starts.
        QCOMPARE(since(before), (Log{"msg 129 " + std::to_string(firstNote) + " 97",
                                     "msg 145 " + std::to_string(firstNote + 27) + " 97"}));
    }

    // The stored device is found by the number its entry carries, not by its
    // place in the list; a device not listed falls back to the built-in one.
    void deviceByItemData_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("portAUnreadable");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("chosen");
        QTest::newRow("-1, the built-in synthesizer") << -1 << false << 0 << "Built-in synthesizer" << -1;
        QTest::newRow("a port") << 2 << false << 2 << "Port B" << 2;
        // With Port A left out, Port B moves to index 1 yet is still found by its number, 2.
        QTest::newRow("a port after one left out") << 2 << true << 1 << "Port B" << 2;
        // 0 has no entry of its own, since it was left out as the default's other number, so the
        // default entry is shown and -1 is chosen.
        QTest::newRow("0, the synthesizer's other number") << 0 << false << 0 << "Built-in synthesizer" << -1;
        QTest::newRow("a port that is gone") << 7 << false << 0 << "Built-in synthesizer" << -1;
        // 1 has no entry once Port A's name is empty, so it falls back just like a missing device.
        QTest::newRow("a port that cannot be named") << 1 << true << 0 << "Built-in synthesizer" << -1;
    }
    void deviceByItemData()
    {
        QFETCH(int, stored);
        QFETCH(bool, portAUnreadable);
        QFETCH(int, entry);
        QFETCH(QString, shown);
        QFETCH(int, chosen);
        if (portAUnreadable)
            m_output->names[1] = "";
        auto& d = open({.device = stored});
        QComboBox* devices = list("OutDeviceList");
        QCOMPARE(devices->count(), portAUnreadable ? 2 : 3);
        QCOMPARE(devices->currentIndex(), entry);
        QCOMPARE(devices->currentText(), shown);
        QCOMPARE(d.editing().midiDeviceNumber, chosen);
        // The instrument opens the stored number, the device list the chosen one.
        QCOMPARE(m_output->log, (Log{"open " + std::to_string(stored), "msg 193 74 0", "close",
                                     "open " + std::to_string(chosen), "msg 193 74 0"}));
        // Cancel gives nothing back: the stored number stays where it was.
        click("Cancel");
        QVERIFY(!d.result());
        // Cancel hands back the number that came in, 7 or 0 included, although the dialog opened
        // -1.
        QCOMPARE(d.editing().midiDeviceNumber, stored);
    }

    // Each choice closes the device and opens the chosen one with the
    // instrument's program change; Test plays on what is open.
    void choicesReopenTheDevice()
    {
        auto& d = open();
        std::size_t before = m_output->log.size();
        choose("OutDeviceList", "Port A");
        QCOMPARE(since(before), (Log{"close", "open 1", "msg 193 74 0"}));
        QCOMPARE(d.editing().midiDeviceNumber, 1);

        before = m_output->log.size();
        choose("InstrumentList", "1 Acoustic Grand Piano ");
        // Choosing an instrument also reopens the current device, here 1, and sends the new
        // program, 0.
        QCOMPARE(since(before), (Log{"close", "open 1", "msg 193 0 0"}));
        QCOMPARE(d.editing().instrumentNumber, 0);

        // The same entry again opens again.
        before = m_output->log.size();
        choose("InstrumentList", "1 Acoustic Grand Piano ");
        QCOMPARE(since(before), (Log{"close", "open 1", "msg 193 0 0"}));

        before = m_output->log.size();
        click("PlayNote");
        // Full volume, 127, is position 10 with velocity 127, and key "C" starts at note 72.
        QCOMPARE(since(before), (Log{"msg 145 72 127"}));

        // The keyboard chooses too: Down moves to the next device. The test
        // note ends before the device closes.
        before = m_output->log.size();
        QTest::keyClick(list("OutDeviceList"), Qt::Key_Down);
        QCOMPARE(list("OutDeviceList")->currentText(), "Port B");
        QCOMPARE(since(before), (Log{"msg 129 72 127", "close", "open 2", "msg 193 0 0"}));
        QCOMPARE(d.editing().midiDeviceNumber, 2);
        // The note-off was sent early, so the timer that would have sent it must already be
        // stopped.
        QVERIFY(!find<QTimer>("NoteOffTimer")->isActive());
        QVERIFY(m_warnings.isEmpty());
    }

    // The slider's steps: velocity = position x 10 + 27.
    void volume_data()
    {
        QTest::addColumn<int>("handedIn");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("volume");
        QTest::newRow("100") << 100 << 7 << 97;
        QTest::newRow("127") << 127 << 10 << 127;
        // 32 is 0.5 steps above 27 and rounds to the even 0; 42 is 1.5 steps and rounds to 2,
        // velocity 47.
        QTest::newRow("32, half to even") << 32 << 0 << 27;
        QTest::newRow("42, half to even") << 42 << 2 << 47;
        // 0 lies below the slider's range and is held at position 0.
        QTest::newRow("below the slider") << 0 << 0 << 27;
    }
    void volume()
    {
        QFETCH(int, handedIn);
        QFETCH(int, position);
        QFETCH(int, volume);
        auto& d = open({.volume = handedIn});
        QCOMPARE(find<QSlider>("VolumeSlider")->value(), position);
        QCOMPARE(d.editing().volume, volume);
        click("PlayNote");
        QCOMPARE(m_output->log.back(), "msg 145 72 " + std::to_string(volume));
        click("Okay");
        QVERIFY(d.result());
        QCOMPARE(d.result()->volume, volume);
        // OK writes the velocity of the slider's step, not the number handed in.
        QVERIFY(readFile().contains("Volume= " + QByteArray::number(volume) + "\n"));

        // open replaces the accepted dialog with a fresh one built from the same values.
        auto& again = open({.volume = handedIn});
        // End and Home reach the slider's ends, positions 10 and 0, which are velocities 127 and
        // 27.
        QTest::keyClick(find("VolumeSlider"), Qt::Key_End);
        QCOMPARE(again.editing().volume, 127);
        QTest::keyClick(find("VolumeSlider"), Qt::Key_Home);
        QCOMPARE(again.editing().volume, 27);
        click("Cancel");
        QVERIFY(!again.result());
        // Cancel restores the number handed in even where it is no slider step, such as 32 or 0.
        QCOMPARE(again.editing().volume, handedIn);
    }

    // Longest at the top: the upper arrow lengthens the note by 100 ms.
    void durationScroll()
    {
        auto& d = open({.duration = 1000});
        auto* bar = find<QScrollBar>("DurationScroll");
        // The bar holds the negated duration, -1000. The upper arrow lowers it by the single step
        // of 100 to -1100, which reads as 1100 ms.
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow(bar, true));
        QCOMPARE(durationText(), " 1100 ms");
        QCOMPARE(d.editing().noteDuration, 1100);
        QCOMPARE(bar->accessibleName(), "Note duration: 1100 ms");
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow(bar, false));
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow(bar, false));
        QCOMPARE(durationText(), " 900 ms");
        // Up lowers the value as well, from -900 to -1000.
        QTest::keyClick(bar, Qt::Key_Up);
        QCOMPARE(d.editing().noteDuration, 1000);
        // Home goes to the minimum, -2000, the longest note, and a further click on the upper
        // arrow stays there.
        QTest::keyClick(bar, Qt::Key_Home);
        QCOMPARE(durationText(), " 2000 ms");
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow(bar, true));
        QCOMPARE(d.editing().noteDuration, 2000);
        // End goes to the maximum, -300, and a further click on the lower arrow stays there.
        QTest::keyClick(bar, Qt::Key_End);
        QCOMPARE(durationText(), " 300 ms");
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrow(bar, false));
        QCOMPARE(d.editing().noteDuration, 300);
    }

    // A stored duration the scroll bar cannot show is held to its ends;
    // Cancel still gives back what came in.
    void durationOutOfRange_data()
    {
        QTest::addColumn<int>("handedIn");
        QTest::addColumn<int>("held");
        QTest::newRow("too long") << 5000 << 2000;
        QTest::newRow("too short") << 100 << 300;
    }
    void durationOutOfRange()
    {
        QFETCH(int, handedIn);
        QFETCH(int, held);
        auto& d = open({.duration = static_cast<std::int16_t>(handedIn)});
        QCOMPARE(d.editing().noteDuration, held);
        QCOMPARE(durationText(), " " + QString::number(held) + " ms");
        // The bar shows the held duration negated.
        QCOMPARE(find<QScrollBar>("DurationScroll")->value(), -held);
        click("Cancel");
        QVERIFY(!d.result());
        // The duration is given back unheld, as 5000 or 100.
        QCOMPARE(d.editing().noteDuration, handedIn);
    }

    // Test sounds the note for NoteDuration without blocking: the note-off
    // comes from a timer, with the velocity of its note-on.
    void testNoteEndsAfterItsDuration()
    {
        auto& d = open({.duration = 300, .key = "F"});
        click("PlayNote");
        QCOMPARE(m_output->log.back(), "msg 145 65 127");
        auto* noteOff = find<QTimer>("NoteOffTimer");
        QVERIFY(noteOff->isActive());
        // The timer runs for exactly the note's duration.
        QCOMPARE(noteOff->interval(), 300);
        // While it sounds the dialog goes on working.
        QTest::keyClick(find("VolumeSlider"), Qt::Key_Home);
        QCOMPARE(d.editing().volume, 27);
        // Changing the volume sends nothing and leaves the note sounding.
        QCOMPARE(m_output->log.back(), "msg 145 65 127");
        // QTRY_COMPARE keeps the event loop running until the timer's note-off arrives. It carries
        // 127, the velocity of its note-on, even though the volume is now 27.
        QTRY_COMPARE(m_output->log.back(), "msg 129 65 127");
        QVERIFY(!noteOff->isActive());
        click("PlayNote");
        // The next note takes the new velocity, 27.
        QCOMPARE(m_output->log.back(), "msg 145 65 27");
    }

    // A device that cannot be opened is said once as the dialog opens,
    // although it opens it twice, and not again at the next opening; the
    // dialog goes on. Test tries again and says why nothing sounds, at every
    // click; a choice of device is answered too.
    void deviceThatCannotOpen_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("said");
        // The no-sound-server reason gets advice of its own; any other reason is shown after
        // "Could not open MIDI port".
        QTest::newRow("no sound server")
            << "MIDI device -1 (Built-in synthesizer): no sound server (Connection refused)"
            << "No sound server is running: start PulseAudio or PipeWire, then press Test.";
        QTest::newRow("no soundfont") << "MIDI device -1 (Built-in synthesizer): no soundfont"
                                      << "Could not open MIDI port\nMIDI device -1 (Built-in synthesizer): no soundfont";
    }
    void deviceThatCannotOpen()
    {
        QFETCH(QString, reason);
        QFETCH(QString, said);
        // While openError is set, every open fails with this reason and is logged as "open -1
        // failed".
        m_output->openError = reason.toStdString();
        open();
        QCOMPARE(m_warnings, QStringList{said});
        // Both of the dialog's opens failed, yet the warning came only once.
        QCOMPARE(m_output->log, (Log{"open -1 failed", "open -1 failed"}));
        // Opened again, the dialog has nothing new to say.
        auto& d = open();
        QCOMPARE(m_warnings, QStringList{said});
        QVERIFY(d.isVisible());
        click("PlayNote");
        // Test retries the open and warns again at each click; no note-on is sent and the timer
        // does not start.
        QCOMPARE(m_warnings, (QStringList{said, said}));
        QCOMPARE(m_output->log.back(), "open -1 failed");
        QVERIFY(!find<QTimer>("NoteOffTimer")->isActive());
        m_warnings.clear();

        m_output->openError = "MIDI device 2 (Port B): unplugged";
        choose("OutDeviceList", "Port B");
        QCOMPARE(m_warnings.size(), 1);
        // A chosen device that fails to open is warned about, and the choice still stands.
        QCOMPARE(m_warnings.back(), "Could not open MIDI port\nMIDI device 2 (Port B): unplugged");
        QCOMPARE(d.editing().midiDeviceNumber, 2);

        m_output->openError.clear();
        choose("OutDeviceList", "Port A");
        QCOMPARE(m_warnings.size(), 1);
        // With the error cleared, Port A opens with its program change and no new warning, and
        // Test then sounds 72 at full volume.
        QCOMPARE(m_output->log.back(), "msg 193 74 0");
        click("PlayNote");
        QCOMPARE(m_output->log.back(), "msg 145 72 127");
    }

    // OK writes the four [MIDI] keys in style B, also when nothing changed,
    // and leaves the rest of the file as it was.
    void okWritesTheFourKeys_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QByteArray>("written");
        // Non-negative numbers get a leading blank where -1 carries its minus sign. The four keys
        // are written even when nothing changed.
        QTest::newRow("unchanged") << false
                                   << QByteArray("Volume= 97\r\nMidi Device Number=-1\r\nInstrument Number= 74\r\n"
                                                 "Note Duration= 1000\r\n");
        // Home gives velocity 27, Port B is device 2, the first instrument is program 0, and End
        // on the bar gives 300 ms.
        QTest::newRow("changed") << true
                                 << QByteArray("Volume= 27\r\nMidi Device Number= 2\r\nInstrument Number= 0\r\n"
                                               "Note Duration= 300\r\n");
    }
    void okWritesTheFourKeys()
    {
        QFETCH(bool, change);
        QFETCH(QByteArray, written);
        const QByteArray before = "; kept by hand\r\n[Foreign]\r\nKey=Value\r\n";
        writeFile(before);
        auto& d = open({.volume = 100});
        if (change) {
            QTest::keyClick(find("VolumeSlider"), Qt::Key_Home);
            choose("OutDeviceList", "Port B");
            choose("InstrumentList", "1 Acoustic Grand Piano ");
            QTest::keyClick(find("DurationScroll"), Qt::Key_End);
        }
        click("Okay");
        QVERIFY(!d.isVisible());
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(d.result());
        // The [MIDI] section follows the file's earlier text, which is kept exactly as it was.
        QCOMPARE(readFile(), before + "[MIDI]\r\n" + written);
        QCOMPARE(m_output->log.back(), "close");
        QVERIFY(m_warnings.isEmpty());
        // Neither the dialog nor the store reported anything.
        QVERIFY(m_env->warnings.empty());
    }

    // Every way out closes the device once, after the sounding test note
    // ends; all but OK give back the values handed in and write nothing.
    void waysOut_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "OK";
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close";
        QTest::newRow("released while shown") << "delete";
    }
    void waysOut()
    {
        QFETCH(QString, how);
        auto& d = open({.volume = 100, .device = 2, .instrument = 74, .duration = 1000});
        QTest::keyClick(find("VolumeSlider"), Qt::Key_Home);
        choose("InstrumentList", "1 Acoustic Grand Piano ");
        choose("OutDeviceList", "Port A");
        QTest::keyClick(find("DurationScroll"), Qt::Key_Home);
        list("NoteList")->setCurrentIndex(3);
        // After these steps the slice is 27, device 1, program 0 and 2000 ms. Note index 3 sounds
        // MIDI 75 (72 + 3) at velocity 27, with its off-timer still running.
        click("PlayNote");
        const std::size_t before = m_output->log.size();
        // Each way out must end the note (129, 75, 27) before it closes the device; releasing the
        // dialog while shown does the same.
        if (how == "OK")
            click("Okay");
        else if (how == "Cancel")
            click("Cancel");
        else if (how == "Escape")
            QTest::keyClick(&d, Qt::Key_Escape);
        else if (how == "close")
            QVERIFY(d.close());
        else
            m_dialog.reset();
        QCOMPARE(since(before), (Log{"msg 129 75 27", "close"}));
        // After the reset d no longer exists, so this row stops here.
        if (how == "delete")
            return;
        QVERIFY(!d.isVisible());
        QVERIFY(!find<QTimer>("NoteOffTimer")->isActive());
        if (how == "OK") {
            QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
            QVERIFY(d.result());
            QCOMPARE((std::array{d.result()->volume, d.result()->midiDeviceNumber, d.result()->instrumentNumber}),
                     (std::array{27, 1, 0}));
            QCOMPARE(d.result()->noteDuration, 2000);
            QVERIFY(readFile().startsWith("[MIDI]\n"));
        } else {
            QCOMPARE(d.QDialog::result(), int(QDialog::Rejected));
            QVERIFY(!d.result());
            QCOMPARE((std::array{d.editing().volume, d.editing().midiDeviceNumber, d.editing().instrumentNumber}),
                     (std::array{100, 2, 74}));
            QCOMPARE(d.editing().noteDuration, 1000);
            QCOMPARE(readFile(), "<none>");
        }
        m_dialog.reset();
        QCOMPARE(m_output->log.back(), "close"); // not closed twice
        // There are four closes: one between the two opens while setting up, one for each of the
        // two choices, and one for the way out. Releasing the dialog afterwards adds none.
        QCOMPARE(std::count(m_output->log.begin(), m_output->log.end(), "close"), 4);
    }

    void enterConfirms()
    {
        auto& d = open({.volume = 100});
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        for (const char* control : {"OutDeviceList", "InstrumentList", "NoteList", "VolumeSlider", "DurationScroll"}) {
            // Each input control takes tab focus, and Return on any of them accepts the dialog, OK
            // being its default button.
            QVERIFY2(find(control)->focusPolicy() & Qt::TabFocus, control);
            find(control)->setFocus(Qt::TabFocusReason);
            QVERIFY2(find(control)->hasFocus(), control);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        // The accepted dialog wrote the slider's velocity, 97.
        QVERIFY(readFile().contains("Volume= 97\n"));
    }

    // Enter confirms whichever button has the focus, not that button.
    void enterOnAFocusedButtonConfirms_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Test") << "PlayNote";
        QTest::newRow("Cancel") << "Cancel";
    }
    void enterOnAFocusedButtonConfirms()
    {
        QFETCH(QString, button);
        auto& d = open({.volume = 100});
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        find(button)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Return on the focused Test or Cancel button still accepts the dialog, rather than
        // playing a note or cancelling.
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
    }

    // A file that can't be written is told once, by the store; the values
    // still go back.
    void failedWriteIsReported()
    {
        // A folder under the settings file's name makes the write fail.
        QVERIFY(QDir(m_env->workingDir.path()).mkdir("Fipplemate.ini"));
        auto& d = open();
        choose("OutDeviceList", "Port B");
        // The store also reports through Qt's warning output. ignoreMessage expects that message,
        // so the test fails if it is not emitted and it does not count against the test when it
        // is.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("The sound settings could not be saved to .*Fipplemate.ini"));
        click("Okay");
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        // m_env->warnings holds the store's report while the dialog's own m_warnings stays empty,
        // so the failure is told exactly once.
        QCOMPARE(m_env->warnings.size(), 1u);
        QVERIFY2(m_env->warnings.front().startsWith("The sound settings could not be saved to \""),
                 qPrintable(m_env->warnings.front()));
        QVERIFY(m_env->warnings.front().contains("Fipplemate.ini"));
        QVERIFY(m_warnings.isEmpty());
        // The chosen values still come back, and the device is closed.
        QVERIFY(d.result());
        QCOMPARE(d.result()->midiDeviceNumber, 2);
        QCOMPARE(m_output->log.back(), "close");
    }

    void accessibleNames()
    {
        open({.volume = 100});
        const struct {
            const char* name;
            const char* accessible;
        } rows[]{{"OutDeviceList", "Output device"},   {"InstrumentList", "Instrument"},
                 {"VolumeSlider", "Volume"},           {"DurationScroll", "Note duration: 1000 ms"},
                 {"NoteList", "Test note"},            {"PlayNote", "Play the test note"},
                 {"Okay", "OK"},                       {"Cancel", "Cancel"}};
        for (const auto& r : rows)
            QCOMPARE(find(r.name)->accessibleName(), r.accessible);
        // The description follows the slider's step: 100 handed in reads as velocity 97.
        QCOMPARE(find("VolumeSlider")->accessibleDescription(), "Velocity 97 of 127");
        // The caption label carries the same name as the bar.
        QCOMPARE(find("Duration")->accessibleName(), "Note duration: 1000 ms");
        // In the dialog's own type size, like every other text of it.
        QCOMPARE(find("Duration")->font().pointSizeF(), find("NoteList")->font().pointSizeF());
    }

    // The bar holds -1000 so that the longest note is at the top; a screen
    // reader must hear 1000, and set it the same way.
    void durationValueReadsAsShown()
    {
        open({.duration = 1000});
        auto* bar = find<QScrollBar>("DurationScroll");
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(a && a->valueInterface());
        QAccessibleValueInterface* v = a->valueInterface();
        // The interface reports the duration itself rather than the bar's -1000, and the range 300
        // to 2000 rather than -2000 to -300.
        QCOMPARE(v->currentValue().toInt(), 1000);
        QCOMPARE(v->minimumValue().toInt(), 300);
        QCOMPARE(v->maximumValue().toInt(), 2000);
        QCOMPARE(a->text(QAccessible::Value), "1000");
        // Up lengthens the note by 100 here too.
        QTest::keyClick(bar, Qt::Key_Up);
        QCOMPARE(v->currentValue().toInt(), 1100);
        // Setting 500 through the interface puts the bar at -500, and the caption and accessible
        // name follow it.
        v->setCurrentValue(500);
        QCOMPARE(durationText(), " 500 ms");
        QCOMPARE(a->text(QAccessible::Name), "Note duration: 500 ms");
    }
};

// QTEST_MAIN creates the application and runs the private slots in order, with init and cleanup
// around each one. The .moc include supplies the meta-object code for the Q_OBJECT class declared
// in this .cpp.
QTEST_MAIN(SoundSetupWindowTest)
#include "SoundSetupWindowTest.moc"
