#pragma once

#include <QString>

#include "common/ui/DialogSupport.h"

#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace fm {

class Clock;
class MicrophoneInput;
class MIDIFunctions;
class Random;
class Wait;

// The modal windows the practice window opens: the countdown (Form9) and the
// timed test's results (Form10). Tests script them.
class PracticeDialogs {
public:
    virtual ~PracticeDialogs() = default;
    virtual void countdown(QWidget* owner) = 0;
    virtual void results(QWidget* owner, std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t drillTimer,
                         std::int16_t total) = 0;
};

// The real ones, shown modally.
class ModalDialogs final : public PracticeDialogs {
public:
    void countdown(QWidget* owner) override;
    void results(QWidget* owner, std::int16_t numCorrect, std::int16_t numInCorrect, std::int16_t drillTimer,
                 std::int16_t total) override;
};

// What the practice window takes from outside, so tests can script it.
struct PracticeServices {
    Random& random;
    Wait& wait;
    MIDIFunctions& midi;
    Clock& clock;
    PracticeDialogs& dialogs;
    MicrophoneInput& microphone;
    // The system beep, and a warning message box with the program's caption.
    std::function<void()> beep;
    std::function<void(const QString& message)> warn;
    // The message box for a missing microphone, captioned "Sorry!".
    std::function<void(const QString& message)> sorry;
};

} // namespace fm
