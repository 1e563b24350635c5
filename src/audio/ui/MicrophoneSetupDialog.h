#pragma once

#include <QDialog>
#include <QImage>
#include <QMessageBox>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio/HeardNote.h"
#include "audio/MicrophoneSetup.h"
#include "audio/SoundTrouble.h"
#include "audio/platform/SoundSources.h"
#include "settings/PracticeSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace fm {

class MicrophoneInput;
class ScopeView;
class SettingsStore;

// Form4, "Fipplemate - Microphone Setup": a live spectrum of the microphone
// (Scope) into which the left and right mouse buttons set the squelch and
// the peak height, a zoom (ScaleSlider), the chosen source's recording
// volume (VolumeSlider), the input source (DevicesBox), Test, which
// listens and names each note heard (Label1), Calibrate, which sets both
// thresholds just above the silent room's noise, four check boxes that
// switch the detector's steps and one that shows the intonation of played
// answers.
//
// It is handed the [WAVE] slice and the accidental preferences it names
// notes by, and is told the pitch standard the recorder is built for. OK saves the slice's keys and gives the slice back through
// result(); Cancel, Escape and the close box give nothing back.
//
// Everything runs on the user-interface thread. Blocks arrive through the
// microphone's signal and are drawn as they come; nothing waits while the
// dialog listens. Calibrate's two seconds are counted in blocks of the
// stream, so a scripted microphone decides how long they take.
class MicrophoneSetupDialog : public QDialog {
    Q_OBJECT
public:
    // A message box: icon, caption, text.
    using MessageBox = std::function<void(QMessageBox::Icon, const QString&, const QString&)>;

    struct Services {
        MicrophoneInput& microphone;
        CaptureSources& sources;
        SourceVolume& volume;
        SettingsStore& settings;
        MessageBox message; // real message boxes when empty
    };

    // Lists the sources (saying so when there are none, and whether no
    // server answers or the server has no source) and opens the mixer
    // (saying so when it cannot, unless that has the same cause); the volume
    // reaches the chosen source when the dialog shows.
    // `recorderKey` is the recorder type selected in Setup: a heard note is
    // named as that recorder's written note.
    MicrophoneSetupDialog(const MicrophonePrefs& prefs, const AccidentalPreferences& accidentals,
                          const std::string& recorderKey, Services services, QWidget* owner = nullptr);
    ~MicrophoneSetupDialog() override;

    // A4 in Hz (440 unless told): the notes heard are named against it, and
    // the scope's band limits stand at its notes.
    void setPitchStandard(int a4);

    // The slice after OK; nothing after any other way out.
    std::optional<MicrophonePrefs> result() const { return m_result; }
    // The slice as the controls hold it now.
    const MicrophonePrefs& editing() const { return m_setup.values(); }

    // What the controls do.
    void StartButtonClick(); // Test, and while listening the same button stops
    // Listens to the silent room for kCalibrationBlocks blocks (opening the
    // microphone for them when Test is not running), then sets both
    // thresholds above its noise.
    void CalibrateButtonClick();
    void OKButtonClick();

    bool testing() const { return m_testing; }
    bool calibrating() const { return m_calibrating; }
    // What the dialog's own listening runs with.
    NoteDetector::Options listeningOptions() const { return m_listener.options(); }
    // The off-screen picture the scope shows.
    const QImage& scopeImage() const;

public slots:
    // Cancel, Escape and the close box.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void InitDevices();
    void openMixer();
    void ScopeMouseDown(Qt::MouseButton button, int y);
    void ScopeBlock(const std::vector<std::int16_t>& block);
    void DrawScope();
    void StopTest();
    bool openMicrophone();
    void endCalibration(bool measured);
    void showListeningControls();
    void showSwitches();
    void switchToggled(ListeningSwitch which, bool on);
    void scaleMoved(int position);
    void volumeMoved(int position);
    void deviceChosen(int index);
    void sendVolume();
    void selectChosenSource();
    void microphoneFailed(const QString& reason);
    void say(QMessageBox::Icon icon, const QString& caption, const QString& text);
    // Says why there is no sound to hear, once per cause while it opens.
    void tell(SoundCause cause);

    Services m_services;
    MicrophoneSetup m_setup;
    AccidentalPreferences m_accidentals;
    std::string m_recorderKey;
    int m_a4 = kDefaultPitchStandard;
    std::optional<MicrophonePrefs> m_result;
    ScopeListener m_listener;
    std::vector<CaptureSource> m_sources;
    bool m_testing = false;
    bool m_calibrating = false;
    bool m_calibrationOpened = false; // Calibrate opened the microphone, and closes it
    NoiseFloorMeter m_meter;
    bool m_mixerOpen = false;
    bool m_shown = false;
    SoundTroubleMemory m_told;

    ScopeView* m_scope = nullptr;
    QSlider* m_scaleSlider = nullptr;
    QSlider* m_volumeSlider = nullptr;
    QComboBox* m_devicesBox = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_calibrateButton = nullptr;
    QLabel* m_calibrateStatus = nullptr;
    QCheckBox* m_checkNoiseFloor = nullptr;
    QCheckBox* m_checkToneCheck = nullptr;
    QCheckBox* m_checkJudgeWhilePlaying = nullptr;
    QCheckBox* m_checkFastPlaying = nullptr;
    QCheckBox* m_checkShowIntonation = nullptr;
};

} // namespace fm
