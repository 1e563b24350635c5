#include "AccessibleEvents.h"

#include <QAccessible>

#include <utility>

namespace fm {

namespace {
// Set only by tests, on the user-interface thread.
AccessibleEventObserver g_observer = nullptr;
} // namespace

void tellScreenReaders(QAccessibleEvent& event)
{
    if (g_observer)
        g_observer(&event);
    QAccessible::updateAccessibility(&event);
}

AccessibleEventObserver observeAccessibleEvents(AccessibleEventObserver observer)
{
    return std::exchange(g_observer, observer);
}

} // namespace fm
