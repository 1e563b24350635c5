#pragma once

#include <QList>

class QApplication;
class QWidget;

namespace fm {

// When a dialog that had the keyboard closes, its owner window gets the
// keyboard back. A window manager usually does this; without one (a bare X
// server, some kiosk set-ups) the keys would go nowhere and a keyboard user
// would be stuck. Installed once, on the application; it lives as long as
// `app`.
void installOwnerFocus(QApplication& app);

// The window that should take the keyboard when `closing` hides: its owner,
// or for a window without one the first of `windows` still shown; nullptr
// when another window already has the keyboard or none is left.
QWidget* ownerToActivate(const QWidget& closing, const QWidget* activeWindow, const QList<QWidget*>& windows);

} // namespace fm
