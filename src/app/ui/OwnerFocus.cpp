#include "OwnerFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace fm {

QWidget* ownerToActivate(const QWidget& closing, const QWidget* activeWindow, const QList<QWidget*>& windows)
{
    if (!closing.isWindow())
        return nullptr;
    // Only the window that had the keyboard hands it on.
    if (activeWindow && activeWindow != &closing)
        return nullptr;
    if (closing.parentWidget()) {
        QWidget* owner = closing.parentWidget()->window();
        return owner->isVisible() ? owner : nullptr;
    }
    // A message without an owner (one told before the window was made)
    // hands on to the window still open.
    for (QWidget* w : windows) {
        const Qt::WindowType type = w->windowType();
        if (w != &closing && w->isWindow() && w->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            return w;
    }
    return nullptr;
}

namespace {

class OwnerFocus final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        const auto* closing = static_cast<QWidget*>(watched);
        if (QWidget* owner = ownerToActivate(*closing, QApplication::activeWindow(), QApplication::topLevelWidgets())) {
            // After the hide has run its course, and only if nothing else
            // took the keyboard meanwhile.
            QTimer::singleShot(0, owner, [owner = QPointer<QWidget>(owner)] {
                const QWidget* active = QApplication::activeWindow();
                if (owner && owner->isVisible() && (!active || !active->isVisible()))
                    owner->activateWindow();
            });
        }
        return false;
    }
};

} // namespace

void installOwnerFocus(QApplication& app)
{
    app.installEventFilter(new OwnerFocus(&app));
}

} // namespace fm
