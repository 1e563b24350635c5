#pragma once

class QAccessibleEvent;

namespace fm {

// Tells screen readers of a change: a figure, a choice, an announcement.
// Qt hands events on only while a platform bridge (AT-SPI) is active, and
// none is under the offscreen platform the window tests use, so the events
// also go to an observer a test installs.
void tellScreenReaders(QAccessibleEvent& event);

using AccessibleEventObserver = void (*)(QAccessibleEvent* event);
// Installs the observer (nullptr: none); returns the one before.
AccessibleEventObserver observeAccessibleEvents(AccessibleEventObserver observer);

} // namespace fm
