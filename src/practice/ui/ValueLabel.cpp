#include "ValueLabel.h"

#include <QAccessibleWidget>
#include <QCoreApplication>

namespace fm {

// Out of line so that this file, and the interface it installs, stay in the
// program when it links from the static library.
ValueLabel::ValueLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

namespace {

class AccessibleValueLabel : public QAccessibleWidget {
public:
    explicit AccessibleValueLabel(ValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const QString shown = static_cast<QLabel*>(widget())->text().trimmed();
        const bool named = !widget()->accessibleName().isEmpty();
        if (t == QAccessible::Value)
            return named ? shown : QString();
        const QString s = QAccessibleWidget::text(t);
        return s.isEmpty() && t == QAccessible::Name ? shown : s;
    }
};

QAccessibleInterface* valueLabelInterface(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String(ValueLabel::staticMetaObject.className()))
        return new AccessibleValueLabel(static_cast<ValueLabel*>(object));
    return nullptr;
}

} // namespace
} // namespace fm

static void installValueLabelInterface()
{
    QAccessible::installFactory(fm::valueLabelInterface);
}
Q_COREAPP_STARTUP_FUNCTION(installValueLabelInterface)
