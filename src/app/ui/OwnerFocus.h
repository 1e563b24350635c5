#pragma once

class QApplication;
class QWidget;

namespace fm {

// When a dialog that had the keyboard closes, its owner window gets the
// keyboard back. A window manager usually does this; without one (a bare X
// server, some kiosk set-ups) the keys would go nowhere and a keyboard user
// would be stuck. Installed once, on the application; it lives as long as
// `app`.
void installOwnerFocus(QApplication& app);

// The window that should take the keyboard when `closing` hides, or nullptr
// when another window already has it or `closing` has no owner.
QWidget* ownerToActivate(const QWidget& closing, const QWidget* activeWindow);

} // namespace fm
