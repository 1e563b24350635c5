#pragma once

#include <QString>

#include "common/ui/DialogSupport.h"
#include "practice/DrillFigures.h"

#include <cstdint>
#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace fm {

class CaptureSources;
class Clock;
class MicrophoneInput;
class MIDIFunctions;
class Random;
class SettingsStore;
class SourceVolume;
class Delay;
class HistoryRecorder;
struct PracticeSettings;

// The modal windows the practice window opens: the countdown (Form9), the
// timed test's results (Form10) and Setup (Form5). Tests script them.
class PracticeDialogs {
public:
    virtual ~PracticeDialogs() = default;
    virtual void countdown(QWidget* owner) = 0;
    virtual void results(QWidget* owner, const DrillResults& results) = 0;
    // Hands the settings to Setup, shows it, and gives back the settings as
    // Setup left them, whichever button closed it.
    virtual PracticeSettings setup(QWidget* owner, const PracticeSettings& settings) = 0;
};

// What the practice window takes from outside, so tests can script it.
struct PracticeServices {
    Random& random;
    // The window's timed steps: the notes, the feedback, Follow Me's waits.
    Delay& wait;
    MIDIFunctions& midi;
    Clock& clock;
    PracticeDialogs& dialogs;
    MicrophoneInput& microphone;
    // The program's one settings store.
    SettingsStore& settings;
    // The system beep, and a warning message box with the program's caption.
    std::function<void()> beep;
    std::function<void(const QString& message)> warn;
    // The message box for a missing microphone, captioned "Sorry!".
    std::function<void(const QString& message)> sorry;
    // Where the answers go; none in tests that do not look at them.
    HistoryRecorder* history = nullptr;
};

} // namespace fm
