#pragma once

#include <QKeySequence>
#include <QString>

#include <vector>

class QWidget;

namespace fm {

struct PracticeControls;

// The practice window's keyboard: every control on the Tab chain, a
// shortcut key for each command (shown in the control's tool tip), and
// Enter pressing the focused button as Space does. The note keys A to G
// stay with the window's own key handling: no control takes them.
struct PracticeKey {
    QKeySequence keys;
    // Pressed in turn until one shows and is enabled: the view and input
    // buttons stand in one place, one at a time.
    std::vector<QWidget*> controls;
    // The tool tip before the key; empty: the first control's accessible name.
    QString tip;
};

// The keys of the controls, as agreed for the whole program: F2 opens
// Progress; F1 (help) and the note keys the window handles itself.
std::vector<PracticeKey> practiceKeys(const PracticeControls& c);

// Sets up the Tab order, the focus of every control, the shortcuts and the
// tool tips on `window`.
void setUpPracticeKeys(QWidget* window, const PracticeControls& c);

// Presses a button or clickable label as a click does, when it shows in
// `window` and is enabled; false when it could not.
bool pressControl(const QWidget* window, QWidget* control);

} // namespace fm
