#pragma once

#include <QString>

class QApplication;

namespace fm {

// The help page, with its anchor, that F1 opens in the window named
// `windowName` (its form name: "Form5" is Setup); empty for a window that
// opens no page of its own (the practice window opens the help itself).
QString dialogHelpPage(const QString& windowName);

// F1 in any dialog opens that dialog's help page in a help window of the
// dialog's own, which a modal dialog lets the learner use. Installed once,
// on the application; it lives as long as `app`.
void installDialogHelp(QApplication& app);

} // namespace fm
