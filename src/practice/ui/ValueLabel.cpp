#include "ValueLabel.h"

#include <QAccessibleWidget>
#include <QCoreApplication>

#include "common/ui/AccessibleEvents.h"

namespace fm {

// Out of line so that this file, and the interface it installs, stay in the
// program when it links from the static library.
ValueLabel::ValueLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

namespace {

// The figure without the padding it is drawn with: " 3 ( 75%)" reads
// "3 (75%)".
QString spokenFigure(const QString& shown)
{
    return shown.simplified().replace("( ", "(");
}

} // namespace

void ValueLabel::setFigure(const QString& figure)
{
    if (figure == text())
        return;
    const QString before = spokenFigure(text());
    setText(figure);
    if (spokenFigure(figure) == before)
        return; // only the padding changed: nothing new to hear
    QAccessibleValueChangeEvent value(this, figure.trimmed());
    tellScreenReaders(value);
    if (m_nameReadsFigure) {
        QAccessibleEvent name(this, QAccessible::NameChanged);
        tellScreenReaders(name);
    }
}

namespace {

class AccessibleValueLabel : public QAccessibleWidget {
public:
    explicit AccessibleValueLabel(ValueLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const QString shown = label()->text().trimmed();
        const bool named = !widget()->accessibleName().isEmpty();
        if (t == QAccessible::Value)
            return named ? shown : QString();
        const QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && named && label()->nameReadsFigure())
            return s + ": " + spokenFigure(shown);
        return s.isEmpty() && t == QAccessible::Name ? shown : s;
    }

private:
    ValueLabel* label() const { return static_cast<ValueLabel*>(widget()); }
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
