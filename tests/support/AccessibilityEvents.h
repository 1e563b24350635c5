#pragma once

#include <QAccessible>
#include <QList>

#include <utility>

// Qt hands accessibility events to an update handler only while its
// platform accessibility is active. A desktop turns it on when a screen
// reader listens; the offscreen test platform never does, and only Qt's
// private API can. These two declarations name exactly the exported private
// functions the call needs, so the tests need no private headers.
class QPlatformAccessibility {
public:
    void setActive(bool active);
};
class QPlatformIntegration {
public:
    QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
public:
    static QPlatformIntegration* platform_integration;
};

namespace fm::test {

// The events raised while it lives, as a screen reader's bridge gets them:
// the object and what changed.
class AccessibilityEvents {
public:
    AccessibilityEvents()
    {
        s_seen = &m_seen;
        QAccessible::installUpdateHandler(&AccessibilityEvents::record);
        if (QGuiApplicationPrivate::platform_integration)
            if (QPlatformAccessibility* a = QGuiApplicationPrivate::platform_integration->accessibility())
                a->setActive(true);
    }
    ~AccessibilityEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        s_seen = nullptr;
    }
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    bool contains(QObject* object, QAccessible::Event type) const { return m_seen.contains({object, type}); }
    void clear() { m_seen.clear(); }

private:
    static void record(QAccessibleEvent* event)
    {
        if (s_seen)
            s_seen->append({event->object(), event->type()});
    }

    QList<std::pair<QObject*, QAccessible::Event>> m_seen;
    static inline QList<std::pair<QObject*, QAccessible::Event>>* s_seen = nullptr;
};

} // namespace fm::test
