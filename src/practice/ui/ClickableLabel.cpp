#include "ClickableLabel.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>

namespace fm {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

void ClickableLabel::activate()
{
    if (!isEnabled())
        return;
    if (m_activation == Activation::DoubleClick)
        emit doubleClicked();
    else
        emit clicked();
}

namespace {

// A label's own accessible interface is static text with nothing to press;
// this one is a button with a press action.
class AccessibleClickableLabel : public QAccessibleWidget {
public:
    explicit AccessibleClickableLabel(ClickableLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

    QAccessible::Role role() const override { return label()->isRadio() ? QAccessible::RadioButton : QAccessible::Button; }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (label()->isRadio()) {
            s.checkable = true;
            s.checked = label()->isChosen();
        }
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        if (s.isEmpty() && t == QAccessible::Name)
            s = label()->text().trimmed();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction())
            label()->activate();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    ClickableLabel* label() const { return static_cast<ClickableLabel*>(widget()); }
};

QAccessibleInterface* clickableLabelInterface(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String(ClickableLabel::staticMetaObject.className()))
        return new AccessibleClickableLabel(static_cast<ClickableLabel*>(object));
    return nullptr;
}

} // namespace
} // namespace fm

static void installClickableLabelInterface()
{
    QAccessible::installFactory(fm::clickableLabelInterface);
}
Q_COREAPP_STARTUP_FUNCTION(installClickableLabelInterface)
