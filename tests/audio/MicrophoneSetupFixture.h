#pragma once

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "audio/ui/MicrophoneSetupDialog.h"
#include "support/ScriptedSources.h"
#include "support/TestServices.h"
#include "support/Tone.h"

namespace fm::test {

// At amplitude 100 the dialog sees a magnitude of about 20000: 200 pixels
// at the default zoom.
inline constexpr double kAmplitude = 100;
inline const std::vector<std::int16_t> kSilence(kBlockSamples, 0);
inline constexpr double kFSharp5 = 739.99;

inline const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kLightGrey(224, 224, 224), kGrey(128, 128, 128);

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
    bool autoNoiseFloor = true;
    bool toneCheck = true;
    bool judgeWhilePlaying = true;
    bool followFastPlaying = true;
    bool showIntonation = true;
    std::string key = "F"; // the alto names notes as they sound
    int a4 = 440;          // the pitch standard Setup tells it
};

// The dialog offscreen with a scripted microphone, source list and mixer,
// handed its values as the Setup dialog would, saving to the settings file
// in the test's own folder. setUp() and tearDown() go in each test's init
// and cleanup.
class MicrophoneSetupFixture {
protected:
    std::unique_ptr<TestServices> m_env; // the folder, the microphone, the settings and what they warn
    std::unique_ptr<ScriptedSources> m_sources;
    std::unique_ptr<RecordingVolume> m_volume;
    std::vector<Message> m_messages;
    std::unique_ptr<MicrophoneSetupDialog> m_dialog;

    void setUp()
    {
        m_env = std::make_unique<TestServices>();
        m_sources = std::make_unique<ScriptedSources>();
        m_sources->sources = {{"virtmic", "VirtualMic"}, {"second", "Second Mic"}, {"third", "Third Mic"}};
        m_volume = std::make_unique<RecordingVolume>();
        m_messages.clear();
    }
    void tearDown()
    {
        m_dialog.reset();
        m_volume.reset();
        m_sources.reset();
        m_env.reset();
    }

    ScriptedMicrophone& mic() { return m_env->microphone; }

    MicrophoneSetupDialog& open(const HandedIn& v = {})
    {
        MicrophonePrefs prefs;
        prefs.viewScale = v.viewScale;
        prefs.squelchValue = v.squelch;
        prefs.peakHeight = v.peakHeight;
        prefs.micVolume = v.micVolume;
        prefs.waveDeviceNumber = v.deviceNumber;
        prefs.waveDeviceName = v.deviceName;
        prefs.autoNoiseFloor = v.autoNoiseFloor;
        prefs.toneCheck = v.toneCheck;
        prefs.judgeWhilePlaying = v.judgeWhilePlaying;
        prefs.followFastPlaying = v.followFastPlaying;
        prefs.showIntonation = v.showIntonation;
        m_dialog = std::make_unique<MicrophoneSetupDialog>(
            prefs, AccidentalPreferences{"B-Flat", "C-Sharp", "E-Flat", v.fg, "A-Flat"}, v.key,
            MicrophoneSetupDialog::Services{mic(), *m_sources, *m_volume, m_env->settings,
                                            [this](QMessageBox::Icon icon, const QString& caption,
                                                   const QString& text) { m_messages.push_back({icon, caption, text}); }});
        if (v.a4 != kDefaultPitchStandard)
            m_dialog->setPitchStandard(v.a4);
        m_dialog->show();
        return *m_dialog;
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
    void clickScope(Qt::MouseButton button, int y, int x = 300) { QTest::mouseClick(scope(), button, {}, QPoint(x, y)); }
    QColor at(int x, int y) { return m_dialog->scopeImage().pixelColor(x, y); }
    // Rows in which every pixel but `except` has the colour.
    QList<int> rowsOf(const QColor& colour, int except = -1)
    {
        QList<int> rows;
        for (int y = 0; y < kScopeHeight; ++y) {
            bool all = true;
            for (int x = 0; x < kScopeWidth && all; ++x)
                all = x == except || at(x, y) == colour;
            if (all)
                rows << y;
        }
        return rows;
    }
    QByteArray settingsFile() { return m_env->workingDir.readSettings(); }
};

} // namespace fm::test
