#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "audio/MIDIFunctions.h"
#include "audio/SoundSetup.h"

class QComboBox;
class QLabel;
class QScrollBar;
class QSlider;
class QTimer;

namespace fm {

// Form12, "Fipplemate - Setup MIDI": the MIDI output device, the General MIDI
// instrument, the volume and the note duration, and a Test button that plays
// a note of the recorder with them. The device stays open while the dialog
// shows; each choice of device or instrument opens it again. OK writes the
// four [MIDI] keys; Cancel, Escape and the close box give back the values
// handed in. However the dialog ends, the device is closed.
//
// Everything runs on the UI thread. The test note does not block it: its
// note-off comes from a timer, NoteDuration later.
class SoundSetupDialog : public QDialog {
    Q_OBJECT
public:
    // `midi` must outlive the dialog. `warn` says that a device could not be
    // opened or the settings not saved (a warning box captioned "Fipplemate"
    // when none is given).
    explicit SoundSetupDialog(MIDIFunctions& midi, QWidget* parent = nullptr,
                              std::function<void(const QString&)> warn = {});
    ~SoundSetupDialog() override;

    // Called in this order before the dialog shows: the instrument's choice
    // opens the device SetMidiDeviceNumber stored, and SetRecorderKey lists
    // the devices and opens the stored one again.
    void SetVolume(std::int32_t passVolume);
    void SetMidiDeviceNumber(std::int32_t passMidiDeviceNumber);
    void SetInstrumentNumber(std::int32_t passInstrumentNumber);
    void SetNoteDuration(std::int16_t passNoteDuration);
    void SetRecorderKey(const std::string& passRecorderKey);

    // The chosen values after OK, the handed-in ones after any other way out.
    std::int32_t GetVolume() const { return m_setup.values().volume; }
    std::int32_t GetMidiDeviceNumber() const { return m_setup.values().midiDeviceNumber; }
    std::int32_t GetInstrumentNumber() const { return m_setup.values().instrumentNumber; }
    std::int16_t GetNoteDuration() const { return m_setup.values().noteDuration; }

    // Cancel: every way of closing but OK comes here.
    void reject() override;
    void done(int result) override;

private:
    void build();
    void okay();
    void playNote();
    void chooseDevice(int entry);
    void chooseInstrument(int entry);
    void showVolume();
    void showDuration();
    void report(const Status& opened);

    SoundSetup m_setup;
    std::function<void(const QString&)> m_warn;
    QComboBox* m_devices = nullptr;
    QSlider* m_volume = nullptr;
    QLabel* m_duration = nullptr;
    QScrollBar* m_durationScroll = nullptr;
    QComboBox* m_instruments = nullptr;
    QComboBox* m_notes = nullptr;
    QTimer* m_noteOff = nullptr;
};

} // namespace fm
