/*
 * Makes a NegatedScrollBar speak, through accessibility, the value it stands for instead of the
 * negative it holds. The first bar built installs a factory with Qt. The factory answers only for
 * this class, with an interface that negates the value, the range and any value set, both on the
 * way out and on the way in.
 */
#include "NegatedScrollBar.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include <mutex>

namespace fm {

namespace {

class NegatedScrollBarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit NegatedScrollBarAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::ScrollBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(bar()->shownValue());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->shownValue(); }
    // A value set by an assistive tool arrives as the shown value, so it is negated before it
    // reaches the bar: setting 1000 stores -1000.
    void setCurrentValue(const QVariant& value) override { bar()->setValue(-value.toInt()); }
    // The shown range is the held range flipped end for end: a bar held from -1000 to -50 reports
    // a minimum of 50 and a maximum of 1000.
    QVariant maximumValue() const override { return -bar()->minimum(); }
    QVariant minimumValue() const override { return -bar()->maximum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }

private:
    NegatedScrollBar* bar() const { return static_cast<NegatedScrollBar*>(widget()); }
};

QAccessibleInterface* negatedScrollBarFactory(const QString& className, QObject* object)
{
    // Any other class, or a non-widget, gets null, which leaves it to Qt's other factories and its
    // default interfaces.
    if (className == QLatin1String(NegatedScrollBar::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new NegatedScrollBarAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

NegatedScrollBar::NegatedScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    // Qt keeps the factories for the whole run; one is enough.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(negatedScrollBarFactory); });
}

} // namespace fm
