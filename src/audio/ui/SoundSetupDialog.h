#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "audio/MIDIFunctions.h"
#include "audio/SoundSetup.h"
#include "settings/PracticeSettings.h"

class QComboBox;
class QLabel;
class QSlider;
class QTimer;

namespace fm {

class NegatedScrollBar;

// Form12, "Fipplemate - Setup MIDI": the MIDI output device, the General MIDI
// instrument, the volume and the note duration, and a Test button that plays
// a note of the recorder with them. The device stays open while the dialog
// shows; each choice of device or instrument opens it again.
//
// It is handed the [MIDI] slice and the recorder type whose notes Test
// plays. OK saves the slice's four keys and gives the slice back through
// result(); Cancel, Escape and the close box give nothing back. However the
// dialog ends, the device is closed.
//
// Everything runs on the UI thread. The test note does not block it: its
// note-off comes from a timer, NoteDuration later.
class SoundSetupDialog : public QDialog {
    Q_OBJECT
public:
    struct Services {
        MIDIFunctions& midi;
        SettingsStore& settings;
        // Says that a device could not be opened (a warning box captioned
        // "Fipplemate" when empty).
        std::function<void(const QString&)> warn;
    };

    // Opens the stored device twice as it is set up: with the stored
    // instrument, then as the device list shows it. The services must
    // outlive the dialog.
    SoundSetupDialog(const SoundPrefs& prefs, const std::string& recorderKey, Services services,
                     QWidget* parent = nullptr);
    ~SoundSetupDialog() override;

    // The slice after OK; nothing after any other way out.
    std::optional<SoundPrefs> result() const { return m_result; }
    // The slice as the controls hold it now.
    const SoundPrefs& editing() const { return m_setup.values(); }

    // Cancel: every way of closing but OK comes here.
    void reject() override;
    void done(int result) override;

private:
    void build();
    void showSetUp();
    void okay();
    void playNote();
    void chooseDevice(int entry);
    void chooseInstrument(int entry);
    void showVolume();
    void showDuration();
    // Tells why the device did not open; with onceOnly, only a cause not
    // told since a device last opened.
    void report(const Status& opened, bool onceOnly = false);

    SoundSetup m_setup;
    SettingsStore& m_settings;
    std::function<void(const QString&)> m_warn;
    std::optional<SoundPrefs> m_result;
    QComboBox* m_devices = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_duration = nullptr;
    NegatedScrollBar* m_durationScroll = nullptr;
    QComboBox* m_instruments = nullptr;
    QComboBox* m_notes = nullptr;
    QTimer* m_noteOff = nullptr;
};

} // namespace fm
