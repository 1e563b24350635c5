/*
 * At application start, installs an accessibility factory that gives the practice window its own
 * interface. That interface has the Window role and lists as children the window's direct child
 * widgets, leaving out top-level windows and widgets marked hidden. The mark is a dynamic property
 * set by hideFromAccessibility, so any widget can carry it.
 */
#include "AccessibleTree.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

#include "practice/ui/PracticeWindow.h"

namespace fm {

namespace {

constexpr const char* kHidden = "fmHiddenFromAccessibility";

// The practice window to screen readers: a window (a frame), not the
// "filler" a plain widget is, whose children are its controls without the
// ones hidden from them.
class AccessiblePracticeWindow : public QAccessibleWidget {
public:
    explicit AccessiblePracticeWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = shownChildren();
        // The list is rebuilt on each call, so indices follow the current set of shown children;
        // an index outside it gives null.
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                     : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A child that is not among the shown ones, or is not a widget, gives -1 from indexOf.
        return child ? static_cast<int>(shownChildren().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> shownChildren() const
    {
        QList<QWidget*> out;
        for (QObject* o : widget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (w && !w->isWindow() && !hiddenFromAccessibility(w))
                out << w;
        }
        return out;
    }
};

QAccessibleInterface* practiceWindowInterface(const QString& className, QObject* object)
{
    // The class name must match exactly. For any other object this factory returns null, and Qt
    // goes on to its other factories.
    if (object && object->isWidgetType() && className == QLatin1String(PracticeWindow::staticMetaObject.className()))
        return new AccessiblePracticeWindow(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void hideFromAccessibility(QWidget* control)
{
    control->setProperty(kHidden, true);
}

bool hiddenFromAccessibility(const QObject* object)
{
    return object && object->property(kHidden).toBool();
}

} // namespace fm

static void installPracticeWindowInterface()
{
    QAccessible::installFactory(fm::practiceWindowInterface);
}
// Registers the factory as soon as the QCoreApplication has been constructed.
Q_COREAPP_STARTUP_FUNCTION(installPracticeWindowInterface)
