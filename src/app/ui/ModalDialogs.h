#pragma once

#include <functional>

#include "practice/ui/PracticeServices.h"

namespace fm {

class CaptureSources;
class MicrophoneInput;
class MIDIFunctions;
class SettingsStore;
class SourceVolume;

// The real ones, shown modally. Setup's own dialogs reach the devices
// through these; all must outlive this object.
class ModalDialogs final : public PracticeDialogs {
public:
    struct Devices {
        MIDIFunctions& midi;
        MicrophoneInput& microphone;
        CaptureSources& sources;
        SourceVolume& volume;
        SettingsStore& settings;
    };
    // `runModal` shows Setup and its dialogs; exec() when empty. Tests
    // script it.
    explicit ModalDialogs(Devices devices, std::function<void(QDialog&)> runModal = {});

    void countdown(QWidget* owner) override;
    void results(QWidget* owner, const DrillResults& results) override;
    PracticeSettings setup(QWidget* owner, const PracticeSettings& settings) override;

private:
    void runModal(QDialog& dialog);

    Devices m_devices;
    std::function<void(QDialog&)> m_runModal;
};

} // namespace fm
