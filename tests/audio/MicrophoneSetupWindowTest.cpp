#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <memory>
#include <numbers>

#include "audio/ui/MicrophoneSetupDialog.h"
#include "support/Noise.h"
#include "support/ScriptedSources.h"
#include "support/TestServices.h"
#include "support/Tone.h"

using namespace fm;
using fm::test::Tone;

namespace {

constexpr int H = kScopeHeight;


// At amplitude 100 the dialog sees a magnitude of about 20000: 200 pixels
// at the default zoom.
constexpr double kAmplitude = 100;
const std::vector<std::int16_t> kSilence(kBlockSamples, 0);
constexpr double kFSharp5 = 739.99;

struct Message {
    QMessageBox::Icon icon;
    QString caption;
    QString text;
    bool operator==(const Message&) const = default;
};

// What the Setup dialog hands in.
struct HandedIn {
    std::int16_t viewScale = 10;
    std::int32_t squelch = 5000;
    std::int32_t peakHeight = 2500;
    std::int32_t micVolume = 30000;
    std::int32_t deviceNumber = -1;
    std::string deviceName = "";
    std::string fg = "F-Sharp";
    std::string autoNoiseFloor = "Yes";
    std::string toneCheck = "Yes";
    std::string judgeWhilePlaying = "Yes";
    std::string followFastPlaying = "Yes";
};

QColor kRed(255, 0, 0), kBlue(0, 0, 255), kLightGrey(224, 224, 224), kGrey(128, 128, 128);

} // namespace

// The dialog offscreen with a scripted microphone, source list and mixer,
// handed its values as the Setup dialog would.
class MicrophoneSetupWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::ScopedWorkingDir> m_dir;
    std::unique_ptr<test::ScriptedMicrophone> m_mic;
    std::unique_ptr<test::ScriptedSources> m_sources;
    std::unique_ptr<test::RecordingVolume> m_volume;
    std::vector<Message> m_messages;
    std::unique_ptr<MicrophoneSetupDialog> m_dialog;

    MicrophoneSetupDialog& open(const HandedIn& v = {})
    {
        m_dialog = std::make_unique<MicrophoneSetupDialog>(MicrophoneSetupDialog::Services{
            *m_mic, *m_sources, *m_volume,
            [this](QMessageBox::Icon icon, const QString& caption, const QString& text) {
                m_messages.push_back({icon, caption, text});
            }});
        MicrophoneSetupDialog& d = *m_dialog;
        d.SetViewScale(v.viewScale);
        d.SetSquelchValue(v.squelch);
        d.SetPeakHeight(v.peakHeight);
        d.SetMicVolume(v.micVolume);
        d.SetWAVEDeviceNumber(v.deviceNumber);
        d.SetWAVEDeviceName(v.deviceName);
        d.SetABAccidental("B-Flat");
        d.SetCDAccidental("C-Sharp");
        d.SetDEAccidental("E-Flat");
        d.SetFGAccidental(v.fg);
        d.SetGAAccidental("A-Flat");
        d.SetAutoNoiseFloor(v.autoNoiseFloor);
        d.SetToneCheck(v.toneCheck);
        d.SetJudgeWhilePlaying(v.judgeWhilePlaying);
        d.SetFollowFastPlaying(v.followFastPlaying);
        d.show();
        return d;
    }
    template <typename T = QWidget>
    T* find(const char* name)
    {
        auto* w = m_dialog->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QWidget* scope() { return find("Scope"); }
    QString label1() { return find<QLabel>("Label1")->text(); }
    void click(const char* name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    // Where Tab goes from `w`.
    static QWidget* nextTabStop(QWidget* w)
    {
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        return w;
    }
    void clickScope(Qt::MouseButton button, int y, int x = 300) { QTest::mouseClick(scope(), button, {}, QPoint(x, y)); }
    QColor at(int x, int y) { return m_dialog->scopeImage().pixelColor(x, y); }
    // Rows in which every pixel but `except` has the colour.
    QList<int> rowsOf(const QColor& colour, int except = -1)
    {
        QList<int> rows;
        for (int y = 0; y < H; ++y) {
            bool all = true;
            for (int x = 0; x < kScopeWidth && all; ++x)
                all = x == except || at(x, y) == colour;
            if (all)
                rows << y;
        }
        return rows;
    }
    void play(double hz, int blocks = 3)
    {
        Tone tone(hz, kAmplitude);
        for (int i = 0; i < blocks; ++i)
            m_mic->feed(tone.block());
        m_mic->feed(kSilence);
    }
    QByteArray settingsFile()
    {
        QFile f(m_dir->file("Fipplemate.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    void writeSettingsFile(const QByteArray& text)
    {
        QFile f(m_dir->file("Fipplemate.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<test::ScopedWorkingDir>();
        m_mic = std::make_unique<test::ScriptedMicrophone>();
        m_sources = std::make_unique<test::ScriptedSources>();
        m_sources->sources = {{"virtmic", "VirtualMic"}, {"second", "Second Mic"}, {"third", "Third Mic"}};
        m_volume = std::make_unique<test::RecordingVolume>();
        m_messages.clear();
    }
    void cleanup()
    {
        m_dialog.reset();
        m_volume.reset();
        m_sources.reset();
        m_mic.reset();
        m_dir.reset();
    }

    void designPlaces()
    {
        auto& d = open();
        QCOMPARE(d.objectName(), "Form4");
        QCOMPARE(d.windowTitle(), "Fipplemate - Microphone Setup");
        QCOMPARE(d.size(), QSize(576, 498));
        struct Place {
            const char* name;
            QRect rect;
        };
        // Twips of the design at 15 to a pixel; the labels in Scope relative to it.
        const Place places[] = {
            {"Scope", {6, 64, 540, 286}},          {"Label1", {190, 4, 161, 39}},
            {"Label13", {2, 2, 143, 17}},          {"Label14", {368, 2, 165, 17}},
            {"ScaleSlider", {552, 80, 17, 259}},   {"VolumeSlider", {260, 462, 77, 17}},
            {"DevicesBox", {6, 458, 243, 28}},     {"StartButton", {362, 454, 65, 33}},
            {"OKButton", {434, 454, 65, 33}},      {"CancelButton", {506, 454, 65, 33}},
            // Three rows under the scope: Calibrate with what it says, then
            // the listening switches two by two, in columns with the device
            // list and the volume; the row of buttons below them.
            {"CalibrateButton", {6, 357, 90, 29}}, {"CalibrateStatus", {104, 355, 440, 33}},
            {"CheckNoiseFloor", {6, 391, 254, 22}}, {"CheckToneCheck", {260, 391, 311, 22}},
            {"CheckJudgeWhilePlaying", {6, 413, 254, 22}}, {"CheckFastPlaying", {260, 413, 311, 22}},
        };
        for (const Place& p : places)
            QVERIFY2(find(p.name)->geometry() == p.rect, p.name);
        // Under the scope nothing overlaps, and every caption fits its box.
        const char* below[] = {"CalibrateButton", "CalibrateStatus", "CheckNoiseFloor", "CheckToneCheck",
                               "CheckJudgeWhilePlaying", "CheckFastPlaying", "DeviceCaption", "DevicesBox",
                               "VolumeCaption", "VolumeSlider", "MinCaption", "MaxCaption",
                               "StartButton", "OKButton", "CancelButton"};
        for (const char* a : below) {
            QVERIFY2(d.rect().contains(find(a)->geometry()), a);
            for (const char* b : below)
                QVERIFY2(a == b || !find(a)->geometry().intersects(find(b)->geometry()),
                         qPrintable(QString("%1 and %2").arg(a, b)));
        }
        for (const char* name : {"CheckNoiseFloor", "CheckToneCheck", "CheckJudgeWhilePlaying", "CheckFastPlaying"})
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
        QVERIFY(!m_mic->isOpen());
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
        QCOMPARE(d.GetSquelchValue(), 10000);
        QCOMPARE(d.GetPeakHeight(), 2500);
        QCOMPARE(rowsOf(kRed, 507), QList<int>{H - 100});
        QCOMPARE(find("Label7")->y(), H - 100 - 30);
        // Above the squelch line: the peak height stops 250 below it.
        clickScope(Qt::RightButton, 5);
        QCOMPARE(d.GetPeakHeight(), 9750);
        QCOMPARE(rowsOf(kBlue), QList<int>{189}); // 286 - 97.5, rounded
        QVERIFY(scope()->accessibleName().startsWith("Spectrum: squelch 10000, peak height 9750;"));
        // At the bottom: both least values.
        clickScope(Qt::LeftButton, H - 1);
        QCOMPARE(d.GetSquelchValue(), 500);
        QCOMPARE(d.GetPeakHeight(), 250);
        // The labels on the scope let the click through.
        QTest::mouseClick(find("Label13"), Qt::LeftButton, {}, QPoint(10, 8));
        QCOMPARE(d.GetSquelchValue(), 100 * (H - 10));
        QTest::mouseClick(scope(), Qt::MiddleButton, {}, QPoint(300, 200));
        QCOMPARE(d.GetSquelchValue(), 100 * (H - 10));
    }

    void zoom()
    {
        auto& d = open({.viewScale = 25});
        auto* slider = find<QSlider>("ScaleSlider");
        QCOMPARE(slider->value(), 19);
        QCOMPARE(d.GetViewScale(), 19);
        // f = 10: the squelch line is off the top, the peak height 250 up.
        QCOMPARE(rowsOf(kRed, 507), QList<int>{});
        QCOMPARE(rowsOf(kBlue), QList<int>{H - 250});
        slider->setValue(1); // f = 190
        QCOMPARE(d.GetViewScale(), 1);
        QCOMPARE(rowsOf(kRed, 507), QList<int>{H - 26}); // 5000 / 190 = 26.3
        clickScope(Qt::LeftButton, H - 100);
        QCOMPARE(d.GetSquelchValue(), 19000);
        d.reject();
        QCOMPARE(d.GetViewScale(), 25);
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
        open({.fg = preference.toStdString(), .autoNoiseFloor = "No", .toneCheck = "No", .judgeWhilePlaying = "No",
              .followFastPlaying = "No"});
        click("StartButton");
        QVERIFY(m_mic->isOpen());
        Tone tone(kFSharp5, kAmplitude);
        m_mic->feed(tone.block());
        // The bar of index 275 (739.99 Hz) at x = 275 / 2 + 1, 200 px tall.
        const int bar = 275 / 2 + 1;
        QCOMPARE(at(bar, H - 140), QColor(Qt::black));
        QCOMPARE(at(bar + 1, H - 140), QColor(Qt::black));
        QCOMPARE(at(bar + 10, H - 140), QColor(Qt::white));
        QCOMPARE(label1(), "");
        m_mic->feed(tone.block());
        m_mic->feed(kSilence);
        QCOMPARE(label1(), name);
        QCOMPARE(find("Label1")->accessibleName(), "Note heard: " + name);
        // The ended note's average position is marked over the full height:
        // its two blocks peak at 275 and 276, so 275.5 at x = 137.75.
        const int marker = 138;
        for (int y : {0, 100, H - 1})
            QCOMPARE(at(marker, y), kBlue);
        QCOMPARE(at(bar + 1, H - 140), QColor(Qt::white)); // silence: no bar beside the marker
        // The next block without a peak empties the name and the marker.
        m_mic->feed(kSilence);
        QCOMPARE(label1(), "");
        QCOMPARE(at(marker, 100), QColor(Qt::white));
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
        open({.followFastPlaying = follow.toStdString()});
        click("StartButton");
        Tone tone(kFSharp5, kAmplitude);
        for (int block = 1; block < namedInBlock; ++block) {
            m_mic->feed(tone.block());
            QCOMPARE(label1(), "");
        }
        m_mic->feed(tone.block());
        QCOMPARE(label1(), "F5#");
        // The block detector's peaks at 275 and 276; the follower's period,
        // 739.99 Hz, at position 274.9, half a pixel each.
        const int marker = follow == "Yes" ? static_cast<int>(std::lround(kFSharp5 / kHzPerIndex / 2)) : 138;
        for (int y : {0, 100, H - 1})
            QCOMPARE(at(marker, y), kBlue);
        m_mic->feed(tone.block());
        QCOMPARE(label1(), "F5#");
        m_mic->feed(tone.block());
        QCOMPARE(label1(), "F5#");
        m_mic->feed(kSilence);
        QCOMPARE(label1(), "");
        QCOMPARE(at(marker, 100), QColor(Qt::white));
    }

    void testStartsAndStopsListening()
    {
        open();
        auto* start = find<QAbstractButton>("StartButton");
        QCOMPARE(start->accessibleName(), "Start listening");
        QVERIFY(start->isEnabled());
        click("StartButton");
        QVERIFY(m_dialog->testing());
        QCOMPARE(m_mic->openedSources, std::vector<std::string>{""});
        QVERIFY(!find("DevicesBox")->isEnabled());
        QCOMPARE(start->accessibleName(), "Stop listening");
        QCOMPARE(start->text(), "Stop");
        click("StartButton");
        QVERIFY(!m_dialog->testing());
        QVERIFY(!m_mic->isOpen());
        QVERIFY(find("DevicesBox")->isEnabled());
        QCOMPARE(start->accessibleName(), "Start listening");
        // Blocks that come while not listening draw nothing.
        const QImage before = m_dialog->scopeImage();
        m_mic->feed(Tone(kFSharp5, kAmplitude).block());
        QCOMPARE(m_dialog->scopeImage(), before);
    }

    void testCannotOpen()
    {
        open();
        m_mic->opens = false;
        click("StartButton");
        QCOMPARE(m_messages, (std::vector<Message>{{QMessageBox::Warning, "Sorry...", "No audio input devices detected!"}}));
        QVERIFY(!m_dialog->testing());
        QVERIFY(find("StartButton")->isEnabled());
        QVERIFY(find("DevicesBox")->isEnabled());
    }

    void microphoneLostWhileListening()
    {
        open();
        click("StartButton");
        m_mic->fail("The microphone stopped delivering sound.");
        QVERIFY(!m_dialog->testing());
        QCOMPARE(find<QAbstractButton>("StartButton")->text(), "Test");
        QCOMPARE(m_messages.size(), 1u);
        QCOMPARE(m_messages[0].text, "The microphone stopped delivering sound.");
    }

    // The thresholds and the zoom can be set without a microphone.
    void noInputDevices()
    {
        m_sources->sources.clear();
        auto& d = open({.deviceNumber = 2, .deviceName = "usb-mic"});
        QCOMPARE(m_messages, (std::vector<Message>{{QMessageBox::Critical, "Sorry...", "No audio input devices detected!"}}));
        QVERIFY(d.isVisible());
        QVERIFY(!find("StartButton")->isEnabled());
        QVERIFY(!find("DevicesBox")->isEnabled());
        click("StartButton");
        QCOMPARE(m_mic->openCalls, 0);
        clickScope(Qt::LeftButton, H - 60);
        click("OKButton");
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.GetWAVEDeviceNumber(), 2);
        QCOMPARE(d.GetWAVEDeviceName(), "usb-mic");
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
        QCOMPARE(d.GetWAVEDeviceNumber(), 1);
        QCOMPARE(d.GetWAVEDeviceName(), "second");
        click("StartButton");
        QCOMPARE(m_mic->openedSources, std::vector<std::string>{"second"});
        click("StartButton");
        // The default entry stands for whichever source is the default.
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(d.GetWAVEDeviceNumber(), -1);
        QCOMPARE(d.GetWAVEDeviceName(), "");
        click("StartButton");
        QCOMPARE(m_mic->openedSources.back(), "");
    }

    void goneSourceShowsTheDefaultSilently()
    {
        auto& d = open({.deviceNumber = 1, .deviceName = "unplugged"});
        QCOMPARE(find<QComboBox>("DevicesBox")->currentIndex(), 0);
        QVERIFY(m_messages.empty());
        // Carried through unless another is chosen.
        click("OKButton");
        QCOMPARE(d.GetWAVEDeviceNumber(), 1);
        QCOMPARE(d.GetWAVEDeviceName(), "unplugged");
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
        QVERIFY(!m_mic->isOpen());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(settingsFile(), QByteArray("[General]\nLayout=Vertical\n[WAVE]\nScale Value= 12\n"
                                            "WAVE Device Number= 1\nWAVE Device Name=second\n"
                                            "Squelch Value= 10000\nPeak Height= 3000\nMicrophone Volume= 40000\n"
                                            "Auto Noise Floor=Yes\nTone Check=Yes\nJudge While Playing=Yes\n"
                                            "Follow Fast Playing=Yes\n"));
        QCOMPARE(d.GetSquelchValue(), 10000);
        QCOMPARE(d.GetPeakHeight(), 3000);
        QCOMPARE(d.GetViewScale(), 12);
        QCOMPARE(d.GetMicVolume(), 40000);
        QVERIFY(m_messages.empty());
    }

    void okSaysWhenItCannotWrite()
    {
        QVERIFY(QDir(m_dir->path()).mkdir("Fipplemate.ini"));
        auto& d = open();
        click("OKButton");
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(m_messages.size(), 1u);
        QCOMPARE(m_messages[0].caption, "Fipplemate");
        QVERIFY2(m_messages[0].text.startsWith("The microphone settings could not be saved to"),
                 qPrintable(m_messages[0].text));
    }

    void enterConfirms()
    {
        auto& d = open();
        find("ScaleSlider")->setFocus();
        QTest::keyClick(find("ScaleSlider"), Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(settingsFile().contains("Scale Value= 10\n"));
    }

    void everyOtherWayOutRestores_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close box";
    }
    void everyOtherWayOutRestores()
    {
        QFETCH(QString, how);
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
        QVERIFY(m_mic->isOpen());
        if (how == "Cancel")
            click("CancelButton");
        else if (how == "Escape")
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(!d.isVisible());
        QVERIFY(!m_mic->isOpen());
        QCOMPARE(d.GetViewScale(), 7);
        QCOMPARE(d.GetSquelchValue(), 6000);
        QCOMPARE(d.GetPeakHeight(), 1000);
        QCOMPARE(d.GetMicVolume(), 20000);
        QCOMPARE(d.GetWAVEDeviceNumber(), 2);
        QCOMPARE(d.GetWAVEDeviceName(), "third");
        QCOMPARE(settingsFile(), QByteArray("<none>"));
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
        QCOMPARE(d.GetMicVolume(), 65536);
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
        QCOMPARE(d.GetMicVolume(), 65536);
        d.reject();
        QCOMPARE(d.GetMicVolume(), 70000);
    }

    void mixerThatCannotOpen()
    {
        m_volume->opens = false;
        auto& d = open();
        QCOMPARE(m_messages, (std::vector<Message>{{QMessageBox::Warning, "Fipplemate", "Couldn't open mixer."}}));
        auto* slider = find<QSlider>("VolumeSlider");
        QCOMPARE(slider->maximum(), 65535);
        slider->setValue(100);
        QCOMPARE(d.GetMicVolume(), 100);
        QVERIFY(m_volume->set.empty());
        d.SetMicVolume(200);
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
        QCOMPARE(controls.size(), 12);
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
        for (const char* name :
             {"CalibrateButton", "CheckNoiseFloor", "CheckToneCheck", "CheckJudgeWhilePlaying", "CheckFastPlaying"})
            QVERIFY2(!find(name)->accessibleDescription().isEmpty(), name);
        // The boxes explain themselves to the mouse as to a screen reader.
        for (const char* name : {"CheckNoiseFloor", "CheckToneCheck", "CheckJudgeWhilePlaying", "CheckFastPlaying"})
            QCOMPARE(find(name)->toolTip(), find(name)->accessibleDescription());
    }

    // --- Calibrate ---------------------------------------------------------------------

    void calibrateSetsTheThresholdsAboveTheNoise_data()
    {
        QTest::addColumn<bool>("testRunning");
        QTest::newRow("Test not running") << false;
        QTest::newRow("Test running") << true;
    }
    void calibrateSetsTheThresholdsAboveTheNoise()
    {
        QFETCH(bool, testRunning);
        auto& d = open();
        if (testRunning)
            click("StartButton");
        auto* calibrate = find<QPushButton>("CalibrateButton");
        QCOMPARE(calibrate->text(), "Calibrate");
        click("CalibrateButton");
        QVERIFY(d.calibrating());
        QVERIFY(m_mic->isOpen());
        QCOMPARE(m_mic->openCalls, 1);
        QVERIFY(!calibrate->isEnabled());
        QCOMPARE(calibrate->text(), QString("Listening\u2026"));
        QCOMPARE(calibrate->accessibleName(), "Listening to the room: stay quiet");
        QVERIFY(find<QLabel>("CalibrateStatus")->text().contains("stay quiet"));
        QVERIFY(!find("StartButton")->isEnabled());
        QVERIFY(!find("DevicesBox")->isEnabled());

        // The room as the practice window hears it: the loudest over the
        // peak search's span.
        test::Noise noise(100);
        NoteDetector practice;
        double loudest = 0;
        for (int i = 0; i < kCalibrationBlocks; ++i) {
            QCOMPARE(d.GetSquelchValue(), 5000);
            const std::vector<std::int16_t> block = noise.block();
            practice.analyze(block, {});
            for (int k = kSearchFirstIndex; k <= kSearchLastIndex; ++k)
                loudest = std::max(loudest, practice.magnitude()[static_cast<std::size_t>(k)]);
            m_mic->feed(block);
        }
        QVERIFY(!d.calibrating());
        QVERIFY2(loudest > 5000 && loudest < 10000, qPrintable(QString::number(loudest)));
        const int squelch = d.GetSquelchValue();
        const int peakHeight = d.GetPeakHeight();
        QCOMPARE(squelch, int(std::ceil(kCalibrationMargin * loudest)));
        QCOMPARE(peakHeight, int(std::ceil(loudest)));

        // Listening is as it was; the scope shows the new lines.
        QCOMPARE(m_mic->isOpen(), testRunning);
        QCOMPARE(d.testing(), testRunning);
        QVERIFY(calibrate->isEnabled());
        QCOMPARE(calibrate->text(), "Calibrate");
        QCOMPARE(calibrate->accessibleName(), "Calibrate to the room's noise");
        QVERIFY(find("StartButton")->isEnabled());
        QCOMPARE(find("DevicesBox")->isEnabled(), !testRunning);
        QCOMPARE(rowsOf(kRed, 507), QList<int>{H - int(std::lround(squelch / 100.0))});
        QCOMPARE(rowsOf(kBlue), QList<int>{H - int(std::lround(peakHeight / 100.0))});
        QVERIFY2(find<QLabel>("CalibrateStatus")->text().contains(QString::number(squelch)),
                 qPrintable(find<QLabel>("CalibrateStatus")->text()));
        QVERIFY(scope()->accessibleName().contains(QString("squelch %1").arg(squelch)));

        // Later blocks change nothing; OK keeps the result.
        m_mic->feed(test::Noise(1000, 7).block());
        QCOMPARE(d.GetSquelchValue(), squelch);
        click("OKButton");
        QVERIFY(settingsFile().contains(QString("Squelch Value= %1\n").arg(squelch).toLatin1()));
        QVERIFY(m_messages.empty());
    }

    // A room louder than the thresholds can go: both as high as they may.
    void calibrateInALoudRoom()
    {
        auto& d = open();
        click("CalibrateButton");
        test::Noise noise(2000);
        for (int i = 0; i < kCalibrationBlocks; ++i)
            m_mic->feed(noise.block());
        QCOMPARE(d.GetSquelchValue(), kMostThreshold);
        QCOMPARE(d.GetPeakHeight(), kMostThreshold - kThresholdGap);
        QVERIFY(find<QLabel>("CalibrateStatus")->text().contains("very loud"));
    }

    void calibrateThatCannotOpenTheMicrophone()
    {
        auto& d = open();
        m_mic->opens = false;
        click("CalibrateButton");
        QCOMPARE(m_messages, (std::vector<Message>{{QMessageBox::Warning, "Sorry...", "No audio input devices detected!"}}));
        QVERIFY(!d.calibrating());
        QVERIFY(find("CalibrateButton")->isEnabled());
        QVERIFY(find("StartButton")->isEnabled());
    }

    // Leaving while Calibrate listens, or losing the microphone, ends it
    // without a result.
    void calibrationCutShort_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("OK") << "OK";
        QTest::newRow("microphone lost") << "microphone lost";
    }
    void calibrationCutShort()
    {
        QFETCH(QString, how);
        auto& d = open();
        click("CalibrateButton");
        test::Noise noise(100);
        for (int i = 0; i < kCalibrationBlocks / 2; ++i)
            m_mic->feed(noise.block());
        if (how == "Cancel")
            click("CancelButton");
        else if (how == "OK")
            click("OKButton");
        else
            m_mic->fail("The microphone stopped delivering sound.");
        QVERIFY(!d.calibrating());
        QVERIFY(!m_mic->isOpen());
        QCOMPARE(d.GetSquelchValue(), 5000);
        QCOMPARE(d.GetPeakHeight(), 2500);
        QCOMPARE(find<QPushButton>("CalibrateButton")->text(), "Calibrate");
        QCOMPARE(m_messages.size(), how == "microphone lost" ? 1u : 0u);
    }

    // --- The listening switches -----------------------------------------------------------

    void switchesComeBackWithOKAndGoBackWithEveryOtherWayOut_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK") << "OK";
        QTest::newRow("Cancel") << "Cancel";
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("close box") << "close box";
    }
    void switchesComeBackWithOKAndGoBackWithEveryOtherWayOut()
    {
        QFETCH(QString, how);
        auto& d = open({.autoNoiseFloor = "Yes", .toneCheck = "No", .judgeWhilePlaying = "maybe",
                        .followFastPlaying = "No"});
        auto* noiseFloor = find<QCheckBox>("CheckNoiseFloor");
        auto* toneCheck = find<QCheckBox>("CheckToneCheck");
        auto* judge = find<QCheckBox>("CheckJudgeWhilePlaying");
        auto* fast = find<QCheckBox>("CheckFastPlaying");
        QVERIFY(noiseFloor->isChecked());
        QVERIFY(!toneCheck->isChecked());
        QVERIFY(!judge->isChecked()); // only "Yes" is on
        QVERIFY(!fast->isChecked());
        QCOMPARE(d.listeningOptions(), (NoteDetector::Options{true, false, false, false}));

        // On the box, not in the empty room after its caption.
        for (QCheckBox* box : {noiseFloor, toneCheck, fast})
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // The scope's own listening follows at once.
        QCOMPARE(d.listeningOptions(), (NoteDetector::Options{false, true, false, true}));
        QCOMPARE(d.GetAutoNoiseFloor(), "No");
        QCOMPARE(d.GetToneCheck(), "Yes");
        QCOMPARE(d.GetJudgeWhilePlaying(), "maybe"); // untouched: as it came
        QCOMPARE(d.GetFollowFastPlaying(), "Yes");

        if (how == "OK")
            click("OKButton");
        else if (how == "Cancel")
            click("CancelButton");
        else if (how == "Escape")
            QTest::keyClick(&d, Qt::Key_Escape);
        else
            d.close();
        if (how == "OK") {
            QCOMPARE(d.GetAutoNoiseFloor(), "No");
            QCOMPARE(d.GetToneCheck(), "Yes");
            QCOMPARE(d.GetJudgeWhilePlaying(), "maybe");
            QCOMPARE(d.GetFollowFastPlaying(), "Yes");
            QVERIFY2(settingsFile().endsWith("Microphone Volume= 30000\nAuto Noise Floor=No\nTone Check=Yes\n"
                                             "Judge While Playing=maybe\nFollow Fast Playing=Yes\n"),
                     settingsFile().constData());
        } else {
            QCOMPARE(d.GetAutoNoiseFloor(), "Yes");
            QCOMPARE(d.GetToneCheck(), "No");
            QCOMPARE(d.GetJudgeWhilePlaying(), "maybe");
            QCOMPARE(d.GetFollowFastPlaying(), "No");
            QVERIFY(!fast->isChecked());
            QCOMPARE(d.listeningOptions(), (NoteDetector::Options{true, false, false, false}));
            QCOMPARE(settingsFile(), QByteArray("<none>"));
        }
    }

    // A screen reader's Toggle action works each box as a click does.
    void assistiveToolsWorkTheSwitches()
    {
        struct Row {
            const char* box;
            std::string (MicrophoneSetupDialog::*get)() const;
            bool NoteDetector::Options::*option;
        };
        const Row rows[] = {
            {"CheckNoiseFloor", &MicrophoneSetupDialog::GetAutoNoiseFloor, &NoteDetector::Options::autoNoiseFloor},
            {"CheckToneCheck", &MicrophoneSetupDialog::GetToneCheck, &NoteDetector::Options::toneCheck},
            {"CheckJudgeWhilePlaying", &MicrophoneSetupDialog::GetJudgeWhilePlaying,
             &NoteDetector::Options::judgeWhilePlaying},
            {"CheckFastPlaying", &MicrophoneSetupDialog::GetFollowFastPlaying,
             &NoteDetector::Options::followFastPlaying},
        };
        for (const Row& r : rows) {
            auto& d = open();
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(find(r.box));
            QVERIFY2(box && box->actionInterface(), r.box);
            box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY2((d.*r.get)() == "No", r.box);
            QVERIFY2(!(d.listeningOptions().*r.option), r.box);
            box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY2((d.*r.get)() == "Yes", r.box);
            QVERIFY2(d.listeningOptions() == NoteDetector::Options::all(), r.box);
        }
    }

    // The space bar works the boxes too, and Test listens as they say.
    void keyboardWorksTheSwitches()
    {
        auto& d = open();
        auto* judge = find<QCheckBox>("CheckJudgeWhilePlaying");
        auto* fast = find<QCheckBox>("CheckFastPlaying");
        QCOMPARE(nextTabStop(judge), fast);
        QCOMPARE(nextTabStop(fast), find("DevicesBox"));
        judge->setFocus();
        QTest::keyClick(judge, Qt::Key_Space);
        QCOMPARE(d.GetJudgeWhilePlaying(), "No");
        fast->setFocus();
        QTest::keyClick(fast, Qt::Key_Space);
        QCOMPARE(d.GetFollowFastPlaying(), "No");
        click("StartButton");
        QCOMPARE(d.listeningOptions(), (NoteDetector::Options{true, true, false, false}));
    }
};

QTEST_MAIN(MicrophoneSetupWindowTest)
#include "MicrophoneSetupWindowTest.moc"
