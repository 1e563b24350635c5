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

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace fm {

class MicrophoneInput;

// Form4, "Fipplemate - Microphone Setup": a live spectrum of the microphone
// (Scope) into which the left and right mouse buttons set the squelch and
// the peak height, a zoom (ScaleSlider), the chosen source's recording
// volume (VolumeSlider), the input source (DevicesBox), and Test, which
// listens and names each note heard (Label1). OK writes the [WAVE] keys;
// Cancel, Escape and the close box give back the values handed in.
//
// The caller hands the values in through the Set procedures, in the order
// SetViewScale, SetSquelchValue (which fills DevicesBox), SetPeakHeight,
// SetMicVolume, SetWAVEDeviceNumber, SetWAVEDeviceName, the accidentals;
// shows the dialog modally; and reads them back through the Get procedures,
// whichever button closed it.
//
// Everything runs on the user-interface thread. Blocks arrive through the
// microphone's signal and are drawn as they come; nothing waits while the
// dialog listens.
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

    std::int16_t GetViewScale() const;
    std::int16_t GetSquelchValue() const;
    std::int16_t GetPeakHeight() const;
    std::int32_t GetMicVolume() const;
    std::int32_t GetWAVEDeviceNumber() const;
    std::string GetWAVEDeviceName() const;

    // Fills DevicesBox with the server's sources, the default first; with
    // none it says so and leaves Test disabled.
    void InitDevices();

    // What the controls do.
    void StartButtonClick(); // Test, and while listening the same button stops
    void OKButtonClick();
    void ScopeMouseDown(Qt::MouseButton button, int y);
    void ScopeBlock(const std::vector<std::int16_t>& block);

    bool testing() const { return m_testing; }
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
};

} // namespace fm
