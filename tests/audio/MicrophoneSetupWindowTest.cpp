#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <memory>

#include "audio/MicrophoneSetupFixture.h"
#include "audio/ui/ElidingComboBox.h"
#include "support/WaysOut.h"

using namespace fm;
using namespace fm::test;

namespace {

constexpr int H = kScopeHeight;

} // namespace

// What the dialog says when there is no source to record from.
static const QString kNoDevice =
    "No audio input devices detected! Plug in a microphone or switch it on, then open Microphone Setup again.";

// The dialog's design, its scope and what the mouse sets in it, Test, the
// sources and their volume, and every way out. Calibrate and the listening
// switches are in MicrophoneSetupRoomWindowTest.
class MicrophoneSetupWindowTest : public QObject, public MicrophoneSetupFixture {
    Q_OBJECT

private:
    void writeSettingsFile(const QByteArray& text) { m_env->workingDir.writeSettings(text); }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void designPlaces()
    {
        auto& d = open();
        QCOMPARE(d.objectName(), "Form4");
        QCOMPARE(d.windowTitle(), "Fipplemate - Microphone Setup");
        QCOMPARE(d.size(), QSize(576, 520));
        struct Place {
            const char* name;
            QRect rect;
        };
        // Twips of the design at 15 to a pixel; the labels in Scope relative to it.
        const Place places[] = {
            {"Scope", {6, 64, 540, 286}},          {"Label1", {190, 4, 161, 39}},
            {"Label13", {2, 2, 143, 17}},          {"Label14", {368, 2, 165, 17}},
            {"ScaleSlider", {552, 80, 17, 259}},   {"VolumeSlider", {260, 484, 77, 17}},
            {"DevicesBox", {6, 480, 243, 28}},     {"StartButton", {362, 476, 65, 33}},
            {"OKButton", {434, 476, 65, 33}},      {"CancelButton", {506, 476, 65, 33}},
            // Four rows under the scope: Calibrate with what it says, then
            // the listening switches two by two and Show Intonation, in
            // columns with the device list and the volume; the row of
            // buttons below them.
            {"CalibrateButton", {6, 357, 90, 29}}, {"CalibrateStatus", {104, 355, 440, 33}},
            {"CheckNoiseFloor", {6, 391, 254, 22}}, {"CheckToneCheck", {260, 391, 311, 22}},
            {"CheckJudgeWhilePlaying", {6, 413, 254, 22}}, {"CheckFastPlaying", {260, 413, 311, 22}},
            {"CheckShowIntonation", {6, 435, 254, 22}},
        };
        for (const Place& p : places)
            QVERIFY2(find(p.name)->geometry() == p.rect, p.name);
        // Under the scope nothing overlaps, and every caption fits its box.
        const char* below[] = {"CalibrateButton", "CalibrateStatus", "CheckNoiseFloor", "CheckToneCheck",
                               "CheckJudgeWhilePlaying", "CheckFastPlaying", "CheckShowIntonation",
                               "DeviceCaption", "DevicesBox",
                               "VolumeCaption", "VolumeSlider", "MinCaption", "MaxCaption",
                               "StartButton", "OKButton", "CancelButton"};
        for (const char* a : below) {
            QVERIFY2(d.rect().contains(find(a)->geometry()), a);
            for (const char* b : below)
                QVERIFY2(a == b || !find(a)->geometry().intersects(find(b)->geometry()),
                         qPrintable(QString("%1 and %2").arg(a, b)));
        }
        for (const char* name :
             {"CheckNoiseFloor", "CheckToneCheck", "CheckJudgeWhilePlaying", "CheckFastPlaying", "CheckShowIntonation"})
            QVERIFY2(find(name)->sizeHint().width() <= find(name)->width(), name);
        for (const char* name : {"Label1", "Label13", "Label14", "Label7", "Label4"})
            QCOMPARE(find(name)->parentWidget(), scope());
        QCOMPARE(m_dialog->scopeImage().size(), QSize(540, 286));
        QCOMPARE(label1(), "");
        QCOMPARE(find<QLabel>("Label1")->font().pointSize(), 24);
        QVERIFY(find<QLabel>("Label1")->font().bold());
        QCOMPARE(find<QSlider>("ScaleSlider")->minimum(), 1);
        QCOMPARE(find<QSlider>("ScaleSlider")->maximum(), 19);
        QCOMPARE(find<QAbstractButton>("StartButton")->text(), "Test");
        QVERIFY(m_messages.empty());
        QVERIFY(!mic().isOpen());
    }

    void scopeLinesAtTheDefaults()
    {
        open();
        // Squelch 5000 and peak height 2500 at f = 100: 50 and 25 pixels up.
        QCOMPARE(rowsOf(kRed, 507), QList<int>{H - 50});
        QCOMPARE(rowsOf(kBlue), QList<int>{H - 25});
        // The mark between the lines, the band limits, the grid.
        for (int y = H - 50; y <= H - 25; ++y)
            QCOMPARE(at(507, y), kBlue);
        QCOMPARE(at(507, H - 52), QColor(Qt::white));
        for (int x : {61, 476})
            QCOMPARE(at(x, 100), kGrey);
        QCOMPARE(at(19, 100), kLightGrey); // 100 Hz
        QCOMPARE(at(300, H - 75), kLightGrey); // 7500
        QCOMPARE(at(300, 100), QColor(Qt::white));
        // The labels that go with the lines.
        QCOMPARE(find("Label7")->pos(), QPoint(8, H - 50 - 31 + 1));
        QCOMPARE(find("Label4")->pos(), QPoint(485, 234));
        QCOMPARE(scope()->accessibleName(),
                 "Spectrum: squelch 5000, peak height 2500; left click sets the squelch, right click the peak height");
    }

    void mouseSetsTheThresholds()
    {
        auto& d = open();
        clickScope(Qt::LeftButton, H - 100);
        QCOMPARE(d.editing().squelchValue, 10000);
        QCOMPARE(d.editing().peakHeight, 2500);
        QCOMPARE(rowsOf(kRed, 507), QList<int>{H - 100});
        QCOMPARE(find("Label7")->y(), H - 100 - 30);
        // Above the squelch line: the peak height stops 250 below it.
        clickScope(Qt::RightButton, 5);
        QCOMPARE(d.editing().peakHeight, 9750);
        QCOMPARE(rowsOf(kBlue), QList<int>{189}); // 286 - 97.5, rounded
        QVERIFY(scope()->accessibleName().startsWith("Spectrum: squelch 10000, peak height 9750;"));
        // At the bottom: both least values.
        clickScope(Qt::LeftButton, H - 1);
        QCOMPARE(d.editing().squelchValue, 500);
        QCOMPARE(d.editing().peakHeight, 250);
        // The labels on the scope let the click through.
        QTest::mouseClick(find("Label13"), Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(d.editing().squelchValue, 100 * (H - 10));
        QTest::mouseClick(scope(), Qt::MiddleButton, {}, QPoint(300, 200));
        QCOMPARE(d.editing().squelchValue, 100 * (H - 10));
    }

    void zoom()
    {
        auto& d = open({.viewScale = 25});
        auto* slider = find<QSlider>("ScaleSlider");
        QCOMPARE(slider->value(), 19);
        QCOMPARE(d.editing().viewScale, 19);
        // f = 10: the squelch line is off the top, the peak height 250 up.
        QCOMPARE(rowsOf(kRed, 507), QList<int>{});
        QCOMPARE(rowsOf(kBlue), QList<int>{H - 250});
        slider->setValue(1); // f = 190
        QCOMPARE(d.editing().viewScale, 1);
        QCOMPARE(rowsOf(kRed, 507), QList<int>{H - 26}); // 5000 / 190 = 26.3
        clickScope(Qt::LeftButton, H - 100);
        QCOMPARE(d.editing().squelchValue, 19000);
        d.reject();
        // Nothing comes back; the controls go back to the scale that came.
        QVERIFY(!d.result());
        QCOMPARE(d.editing().viewScale, 25);
    }

    void heardNoteIsNamed_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("name");
        QTest::newRow("G-Flat") << "G-Flat" << "G5b";
        QTest::newRow("Either") << "Either" << "F5#/G5b";
        QTest::newRow("F-Sharp") << "F-Sharp" << "F5#";
    }
    void heardNoteIsNamed()
    {
        QFETCH(QString, preference);
        QFETCH(QString, name);
        // The plain detector names a note once it has ended.
        open({.fg = preference.toStdString(), .autoNoiseFloor = false, .toneCheck = false, .judgeWhilePlaying = false,
              .followFastPlaying = false});
        click("StartButton");
        QVERIFY(mic().isOpen());
        Tone tone(kFSharp5, kAmplitude);
        mic().feed(tone.block());
        // The bar of index 275 (739.99 Hz) at x = 275 / 2 + 1, 200 px tall.
        const int bar = 275 / 2 + 1;
        QCOMPARE(at(bar, H - 140), QColor(Qt::black));
        QCOMPARE(at(bar + 1, H - 140), QColor(Qt::black));
        QCOMPARE(at(bar + 10, H - 140), QColor(Qt::white));
        QCOMPARE(label1(), "");
        mic().feed(tone.block());
        mic().feed(kSilence);
        QCOMPARE(label1(), name);
        QCOMPARE(find("Label1")->accessibleName(), "Note heard: " + name);
        // The ended note's average position is marked over the full height:
        // its two blocks peak at 275 and 276, so 275.5 at x = 137.75.
        const int marker = 138;
        for (int y : {0, 100, H - 1})
            QCOMPARE(at(marker, y), kBlue);
        QCOMPARE(at(bar + 1, H - 140), QColor(Qt::white)); // silence: no bar beside the marker
        // The next block without a peak empties the name and the marker.
        mic().feed(kSilence);
        QCOMPARE(label1(), "");
        QCOMPARE(at(marker, 100), QColor(Qt::white));
    }

    // A recorder built for another standard: its notes are named against
    // it, and the grey band limits stand at its lowest and highest bands.
    void heardNoteIsNamedAgainstThePitchStandard_data()
    {
        QTest::addColumn<int>("a4");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lowLimit");
        QTest::addColumn<int>("highLimit");
        QTest::newRow("A=440") << 440 << "F5" << 61 << 476;
        QTest::newRow("A=415") << 415 << "F5#" << 58 << 449;
        QTest::newRow("A=470") << 470 << "E5" << 65 << 508;
    }
    void heardNoteIsNamedAgainstThePitchStandard()
    {
        QFETCH(int, a4);
        QFETCH(QString, name);
        QFETCH(int, lowLimit);
        QFETCH(int, highLimit);
        open({.autoNoiseFloor = false, .toneCheck = false, .judgeWhilePlaying = false, .followFastPlaying = false,
              .a4 = a4});
        for (int x : {lowLimit, highLimit})
            QCOMPARE(at(x, 100), kGrey);
        for (int x : {61, 476})
            if (x != lowLimit && x != highLimit)
                QCOMPARE(at(x, 100), QColor(Qt::white));
        click("StartButton");
        // F#5 on a recorder built for A=415: 698 Hz, F5 at A=440.
        Tone tone(415 * std::pow(2.0, 9 / 12.0), kAmplitude);
        mic().feed(tone.block());
        mic().feed(tone.block());
        mic().feed(kSilence);
        QCOMPARE(label1(), name);
    }

    // Judged while it sounds, a held note is named after two blocks by the
    // block detector, within its first by the note follower, and stays
    // named until it ends; the marker stands where the note was named.
    void heldNoteIsNamedWhileItSounds_data()
    {
        QTest::addColumn<QString>("follow");
        QTest::addColumn<int>("namedInBlock");
        QTest::newRow("block detector") << "No" << 2;
        QTest::newRow("note follower") << "Yes" << 1;
    }
    void heldNoteIsNamedWhileItSounds()
    {
        QFETCH(QString, follow);
        QFETCH(int, namedInBlock);
        open({.followFastPlaying = follow == "Yes"});
        click("StartButton");
        Tone tone(kFSharp5, kAmplitude);
        for (int block = 1; block < namedInBlock; ++block) {
            mic().feed(tone.block());
            QCOMPARE(label1(), "");
        }
        mic().feed(tone.block());
        QCOMPARE(label1(), "F5#");
        // The block detector's peaks at 275 and 276; the follower's period,
        // 739.99 Hz, at position 274.9, half a pixel each.
        const int marker = follow == "Yes" ? static_cast<int>(std::lround(kFSharp5 / kHzPerIndex / 2)) : 138;
        for (int y : {0, 100, H - 1})
            QCOMPARE(at(marker, y), kBlue);
        mic().feed(tone.block());
        QCOMPARE(label1(), "F5#");
        mic().feed(tone.block());
        QCOMPARE(label1(), "F5#");
        mic().feed(kSilence);
        QCOMPARE(label1(), "");
        QCOMPARE(at(marker, 100), QColor(Qt::white));
    }

    void testStartsAndStopsListening()
    {
        open();
        auto* start = find<QAbstractButton>("StartButton");
        QCOMPARE(start->accessibleName(), "Test: start listening");
        QVERIFY(start->accessibleName().startsWith(start->text()));
        QVERIFY(start->isEnabled());
        click("StartButton");
        QVERIFY(m_dialog->testing());
        QCOMPARE(mic().openedSources, std::vector<std::string>{""});
        QVERIFY(!find("DevicesBox")->isEnabled());
        QCOMPARE(start->accessibleName(), "Stop listening");
        QCOMPARE(start->text(), "Stop");
        QVERIFY(start->accessibleName().startsWith(start->text()));
        click("StartButton");
        QVERIFY(!m_dialog->testing());
        QVERIFY(!mic().isOpen());
        QVERIFY(find("DevicesBox")->isEnabled());
        QCOMPARE(start->accessibleName(), "Test: start listening");
        // Blocks that come while not listening draw nothing.
        const QImage before = m_dialog->scopeImage();
        mic().feed(Tone(kFSharp5, kAmplitude).block());
        QCOMPARE(m_dialog->scopeImage(), before);
    }

    // A long source name is shortened where the box shows it, and given
    // whole as its tool tip and description; what it holds stays whole.
    void longSourceNameIsElided()
    {
        const QString whole = "Built-in Audio Analog Stereo, the Laptop's Front Microphone";
        m_sources->sources = {{"front", whole.toStdString()}};
        open();
        auto* box = find<ElidingComboBox>("DevicesBox");
        QCOMPARE(box->currentText(), whole);
        QVERIFY(box->shownText().endsWith(QChar(0x2026)));
        QVERIFY(box->fontMetrics().horizontalAdvance(box->shownText()) < box->width());
        QCOMPARE(box->toolTip(), whole);
        QCOMPARE(box->accessibleDescription(), whole);
        QCOMPARE(box->itemData(0, Qt::ToolTipRole).toString(), whole);
    }

    void testCannotOpen()
    {
        open();
        mic().opens = false;
        click("StartButton");
        QCOMPARE(m_messages, (std::vector<Message>{{QMessageBox::Warning, "Fipplemate", kNoDevice}}));
        QVERIFY(!m_dialog->testing());
        QVERIFY(find("StartButton")->isEnabled());
        QVERIFY(find("DevicesBox")->isEnabled());
    }

    void microphoneLostWhileListening()
    {
        open();
        click("StartButton");
        mic().fail("The microphone stopped delivering sound.");
        QVERIFY(!m_dialog->testing());
        QCOMPARE(find<QAbstractButton>("StartButton")->text(), "Test");
        QCOMPARE(m_messages.size(), 1u);
        QCOMPARE(m_messages[0].text, "The microphone stopped delivering sound. Check the microphone, then press Test.");
    }

    // The thresholds and the zoom can be set without a microphone. A server
    // without sources and no server at all are told apart, each in one
    // message: without a server the mixer fails too, for the same cause.
    void noInputDevices_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("said");
        QTest::newRow("server without sources") << true << kNoDevice;
        QTest::newRow("no server") << false
                                   << "No sound server is running: start PulseAudio or PipeWire, then open Microphone "
                                      "Setup again.";
    }
    void noInputDevices()
    {
        QFETCH(bool, server);
        QFETCH(QString, said);
        m_sources->sources.clear();
        m_sources->whyEmpty = server ? SoundCause::NoInputDevice : SoundCause::NoServer;
        m_volume->opens = server;
        auto& d = open({.deviceNumber = 2, .deviceName = "usb-mic"});
        QCOMPARE(m_messages, (std::vector<Message>{{QMessageBox::Warning, "Fipplemate", said}}));
        QVERIFY(d.isVisible());
        QVERIFY(!find("StartButton")->isEnabled());
        QVERIFY(!find("DevicesBox")->isEnabled());
        click("StartButton");
        QCOMPARE(mic().openCalls, 0);
        clickScope(Qt::LeftButton, H - 60);
        click("OKButton");
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(d.result());
        QCOMPARE(d.result()->waveDeviceNumber, 2);
        QCOMPARE(d.result()->waveDeviceName, "usb-mic");
        QCOMPARE(d.result()->squelchValue, 6000);
        QVERIFY(settingsFile().contains("Squelch Value= 6000\n"));
        QCOMPARE(m_messages.size(), 1u);
    }

    void devicesBoxListsTheSourcesDefaultFirst()
    {
        auto& d = open({.deviceNumber = 2, .deviceName = "third"});
        auto* box = find<QComboBox>("DevicesBox");
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), "VirtualMic");
        QCOMPARE(box->itemText(2), "Third Mic");
        QCOMPARE(box->itemData(0).toInt(), -1);
        QCOMPARE(box->itemData(1).toInt(), 1);
        QCOMPARE(box->itemData(2).toInt(), 2);
        QCOMPARE(box->currentIndex(), 2);

        // Up to the second source: Test listens to it.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(d.editing().waveDeviceNumber, 1);
        QCOMPARE(d.editing().waveDeviceName, "second");
        click("StartButton");
        QCOMPARE(mic().openedSources, std::vector<std::string>{"second"});
        click("StartButton");
        // The default entry stands for whichever source is the default.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(d.editing().waveDeviceNumber, -1);
        QCOMPARE(d.editing().waveDeviceName, "");
        click("StartButton");
        QCOMPARE(mic().openedSources.back(), "");
    }

    void goneSourceShowsTheDefaultSilently()
    {
        auto& d = open({.deviceNumber = 1, .deviceName = "unplugged"});
        QCOMPARE(find<QComboBox>("DevicesBox")->currentIndex(), 0);
        QVERIFY(m_messages.empty());
        // Carried through unless another is chosen.
        click("OKButton");
        QVERIFY(d.result());
        QCOMPARE(d.result()->waveDeviceNumber, 1);
        QCOMPARE(d.result()->waveDeviceName, "unplugged");
    }

    void okWritesTheWaveKeys()
    {
        writeSettingsFile("[General]\nLayout=Vertical\n[WAVE]\nScale Value= 3\n");
        auto& d = open();
        clickScope(Qt::LeftButton, H - 100);
        clickScope(Qt::RightButton, H - 30);
        find<QSlider>("ScaleSlider")->setValue(12);
        find<QSlider>("VolumeSlider")->setValue(40000);
        auto* box = find<QComboBox>("DevicesBox");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        click("StartButton");
        click("OKButton");
        QVERIFY(!mic().isOpen());
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(settingsFile(), QByteArray("[General]\nLayout=Vertical\n[WAVE]\nScale Value= 12\n"
                                            "WAVE Device Number= 1\nWAVE Device Name=second\n"
                                            "Squelch Value= 10000\nPeak Height= 3000\nMicrophone Volume= 40000\n"
                                            "Auto Noise Floor=Yes\nTone Check=Yes\nJudge While Playing=Yes\n"
                                            "Follow Fast Playing=Yes\nShow Intonation=Yes\n"));
        QVERIFY(d.result());
        QCOMPARE(d.result()->squelchValue, 10000);
        QCOMPARE(d.result()->peakHeight, 3000);
        QCOMPARE(d.result()->viewScale, 12);
        QCOMPARE(d.result()->micVolume, 40000);
        QCOMPARE(d.result()->waveDeviceNumber, 1);
        QCOMPARE(d.result()->waveDeviceName, "second");
        QVERIFY(m_messages.empty());
        QVERIFY(m_env->warnings.empty());
    }

    // The store tells it, once; the values still come back.
    void okSaysWhenItCannotWrite()
    {
        QVERIFY(QDir(m_env->workingDir.path()).mkdir("Fipplemate.ini"));
        auto& d = open();
        clickScope(Qt::LeftButton, H - 100);
        click("OKButton");
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        QCOMPARE(m_env->warnings.size(), 1u);
        QVERIFY2(m_env->warnings[0].startsWith("The microphone settings could not be saved to \""),
                 qPrintable(m_env->warnings[0]));
        QVERIFY(m_env->warnings[0].contains("Fipplemate.ini"));
        QVERIFY(m_messages.empty());
        QVERIFY(d.result());
        QCOMPARE(d.result()->squelchValue, 10000);
    }

    void enterConfirms()
    {
        auto& d = open();
        find("ScaleSlider")->setFocus();
        QTest::keyClick(find("ScaleSlider"), Qt::Key_Return);
        QCOMPARE(d.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(d.result());
        QVERIFY(settingsFile().contains("Scale Value= 10\n"));
    }

    void everyOtherWayOutRestores_data() { test::addWaysOut(); }
    void everyOtherWayOutRestores()
    {
        QFETCH(test::WayOut, way);
        auto& d = open({.viewScale = 7, .squelch = 6000, .peakHeight = 1000, .micVolume = 20000,
                        .deviceNumber = 2, .deviceName = "third"});
        clickScope(Qt::LeftButton, 10);
        clickScope(Qt::RightButton, 100);
        find<QSlider>("ScaleSlider")->setValue(15);
        find<QSlider>("VolumeSlider")->setValue(50000);
        auto* box = find<QComboBox>("DevicesBox");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        click("StartButton");
        QVERIFY(mic().isOpen());
        test::leave(d, way, "CancelButton");
        QVERIFY(!mic().isOpen());
        // Nothing comes back or is saved; the controls go back to what came.
        QVERIFY(!d.result());
        QCOMPARE(d.editing().viewScale, 7);
        QCOMPARE(d.editing().squelchValue, 6000);
        QCOMPARE(d.editing().peakHeight, 1000);
        QCOMPARE(d.editing().micVolume, 20000);
        QCOMPARE(d.editing().waveDeviceNumber, 2);
        QCOMPARE(d.editing().waveDeviceName, "third");
        QCOMPARE(settingsFile(), QByteArray("<none>"));
        QVERIFY(m_env->warnings.empty());
        // The mixer keeps the last volume the slider set.
        QCOMPARE(m_volume->set.back(), (std::pair<std::string, std::int32_t>{"second", 50000}));
    }

    void volumeReachesTheChosenSource()
    {
        auto& d = open({.micVolume = 30000, .deviceNumber = 2, .deviceName = "third"});
        auto* slider = find<QSlider>("VolumeSlider");
        QCOMPARE(m_volume->openCalls, 1);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(slider->maximum(), 65536);
        // Once, as the dialog shows, and to the chosen source only.
        using Set = std::vector<std::pair<std::string, std::int32_t>>;
        QCOMPARE(m_volume->set, (Set{{"third", 30000}}));
        slider->setValue(65536);
        QCOMPARE(d.editing().micVolume, 65536);
        auto* box = find<QComboBox>("DevicesBox");
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        QCOMPARE(m_volume->set, (Set{{"third", 30000}, {"third", 65536}, {"", 65536}}));
        QVERIFY(m_messages.empty());
    }

    void volumeOutsideTheRangeIsHeld()
    {
        auto& d = open({.micVolume = 70000});
        QCOMPARE(find<QSlider>("VolumeSlider")->value(), 65536);
        QCOMPARE(d.editing().micVolume, 65536);
        d.reject();
        QVERIFY(!d.result());
        QCOMPARE(d.editing().micVolume, 70000);
    }

    void mixerThatCannotOpen()
    {
        m_volume->opens = false;
        auto& d = open();
        QCOMPARE(m_messages, (std::vector<Message>{{QMessageBox::Warning, "Fipplemate", "Couldn't open mixer."}}));
        auto* slider = find<QSlider>("VolumeSlider");
        QCOMPARE(slider->maximum(), 65535);
        slider->setValue(100);
        QCOMPARE(d.editing().micVolume, 100);
        // Tried once: moving on neither tries again nor says it again.
        slider->setValue(200);
        QCOMPARE(d.editing().micVolume, 200);
        QVERIFY(m_volume->set.empty());
        QCOMPARE(m_messages.size(), 1u);
        QCOMPARE(m_volume->openCalls, 1);
    }

    void everyControlHasAnAccessibleName()
    {
        open();
        QList<QWidget*> controls{scope()};
        for (QWidget* w : m_dialog->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QSlider*>(w) || qobject_cast<QComboBox*>(w))
                controls << w;
        QCOMPARE(controls.size(), 13);
        for (QWidget* w : controls)
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        QCOMPARE(find("VolumeSlider")->accessibleName(), "Recording volume");
        QCOMPARE(find("ScaleSlider")->accessibleName(), "Zoom");
        QCOMPARE(find("DevicesBox")->accessibleName(), "Input device");
        QCOMPARE(find("Label1")->accessibleName(), "No note heard");
        QCOMPARE(find("CalibrateButton")->accessibleName(), "Calibrate to the room's noise");
        QCOMPARE(find("CheckNoiseFloor")->accessibleName(), "Follow the room's noise");
        QCOMPARE(find("CheckToneCheck")->accessibleName(), "Only tones start a note");
        QCOMPARE(find("CheckJudgeWhilePlaying")->accessibleName(), "Judge while the note sounds");
        QCOMPARE(find("CheckFastPlaying")->accessibleName(), "Follow fast playing");
        QCOMPARE(find("CheckShowIntonation")->accessibleName(), "Show intonation");
        for (const char* name : {"CalibrateButton", "CheckNoiseFloor", "CheckToneCheck", "CheckJudgeWhilePlaying",
                                 "CheckFastPlaying", "CheckShowIntonation"})
            QVERIFY2(!find(name)->accessibleDescription().isEmpty(), name);
        // The boxes explain themselves to the mouse as to a screen reader.
        for (const char* name :
             {"CheckNoiseFloor", "CheckToneCheck", "CheckJudgeWhilePlaying", "CheckFastPlaying", "CheckShowIntonation"})
            QCOMPARE(find(name)->toolTip(), find(name)->accessibleDescription());
        QCOMPARE(find("CheckShowIntonation")->toolTip(), "After a played answer, show how far it was from pitch");
    }
};

QTEST_MAIN(MicrophoneSetupWindowTest)
#include "MicrophoneSetupWindowTest.moc"
