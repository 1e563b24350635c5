#pragma once

class QObject;
class QWidget;

namespace fm {

// Leaves a control out of what screen readers see of its window, for a
// control that only repeats another one (a mode picture beside the mode's
// caption). It still shows and takes clicks.
void hideFromAccessibility(QWidget* control);
bool hiddenFromAccessibility(const QObject* object);

} // namespace fm
