#pragma once

#include <QDialog>
#include <QImage>
#include <QMessageBox>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/MicrophoneSetup.h"
#include "audio/platform/SoundSources.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace fm {

class MicrophoneInput;

// Form4, "Fipplemate - Microphone Setup": a live spectrum of the microphone
// (Scope) into which the left and right mouse buttons set the squelch and
// the peak height, a zoom (ScaleSlider), the chosen source's recording
// volume (VolumeSlider), the input source (DevicesBox), Test, which
// listens and names each note heard (Label1), Calibrate, which sets both
// thresholds just above the silent room's noise, and four check boxes
// that switch the detector's steps. OK writes the [WAVE] keys; Cancel,
// Escape and the close box give back the values handed in.
//
// The caller hands the values in through the Set procedures, in the order
// SetViewScale, SetSquelchValue (which fills DevicesBox), SetPeakHeight,
// SetMicVolume, SetWAVEDeviceNumber, SetWAVEDeviceName, the accidentals,
// the four listening switches;
// shows the dialog modally; and reads them back through the Get procedures,
// whichever button closed it.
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
        MessageBox message; // real message boxes when empty
    };

    explicit MicrophoneSetupDialog(Services services, QWidget* owner = nullptr);
    ~MicrophoneSetupDialog() override;

    void SetViewScale(std::int16_t PassViewScale);
    void SetSquelchValue(std::int32_t PassSquelchValue);
    void SetPeakHeight(std::int32_t PassPeakHeight);
    // Opens the mixer and moves VolumeSlider; the volume reaches the chosen
    // source when the dialog shows.
    void SetMicVolume(std::int32_t PassMicVolume);
    void SetWAVEDeviceNumber(std::int32_t PassWAVEDeviceNumber);
    void SetWAVEDeviceName(const std::string& PassWAVEDeviceName);
    void SetABAccidental(const std::string& PassABAccidental);
    void SetCDAccidental(const std::string& PassCDAccidental);
    void SetDEAccidental(const std::string& PassDEAccidental);
    void SetFGAccidental(const std::string& PassFGAccidental);
    void SetGAAccidental(const std::string& PassGAAccidental);
    // "Yes" checks a box; anything else leaves it clear and, unless the box
    // is clicked, comes back as it was.
    void SetAutoNoiseFloor(const std::string& PassAutoNoiseFloor);
    void SetToneCheck(const std::string& PassToneCheck);
    void SetJudgeWhilePlaying(const std::string& PassJudgeWhilePlaying);
    void SetFollowFastPlaying(const std::string& PassFollowFastPlaying);

    std::int16_t GetViewScale() const;
    std::int16_t GetSquelchValue() const;
    std::int16_t GetPeakHeight() const;
    std::int32_t GetMicVolume() const;
    std::int32_t GetWAVEDeviceNumber() const;
    std::string GetWAVEDeviceName() const;
    std::string GetAutoNoiseFloor() const;
    std::string GetToneCheck() const;
    std::string GetJudgeWhilePlaying() const;
    std::string GetFollowFastPlaying() const;

    // Fills DevicesBox with the server's sources, the default first; with
    // none it says so and leaves Test disabled.
    void InitDevices();

    // What the controls do.
    void StartButtonClick(); // Test, and while listening the same button stops
    // Listens to the silent room for kCalibrationBlocks blocks (opening the
    // microphone for them when Test is not running), then sets both
    // thresholds above its noise.
    void CalibrateButtonClick();
    void OKButtonClick();
    void ScopeMouseDown(Qt::MouseButton button, int y);
    void ScopeBlock(const std::vector<std::int16_t>& block);

    bool testing() const { return m_testing; }
    bool calibrating() const { return m_calibrating; }
    // What the dialog's own listening runs with.
    NoteDetector::Options listeningOptions() const { return m_listener.options(); }
    // The off-screen picture the scope shows.
    const QImage& scopeImage() const { return m_scopeBuff; }

public slots:
    // Cancel, Escape and the close box.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void DrawScope();
    void drawStatic(); // DrawScope without showing the picture
    void ShowNoteLabel(double position);
    void setNoteLabel(const QString& name);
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
    void describeScope();
    void say(QMessageBox::Icon icon, const QString& caption, const QString& text);

    Services m_services;
    MicrophoneSetup m_setup;
    AccidentalPreferences m_accidentals;
    ScopeListener m_listener;
    ScopeBars m_bars;
    std::vector<CaptureSource> m_sources;
    bool m_testing = false;
    bool m_calibrating = false;
    bool m_calibrationOpened = false; // Calibrate opened the microphone, and closes it
    NoiseFloorMeter m_meter;
    bool m_mixerTried = false;
    bool m_mixerOpen = false;
    bool m_shown = false;

    QImage m_scopeBuff;
    QWidget* m_scope = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label7 = nullptr;
    QLabel* m_label4 = nullptr;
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
};

} // namespace fm
