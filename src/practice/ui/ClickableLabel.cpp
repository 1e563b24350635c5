/*
 * A label that acts as a button. Mouse release and double click emit clicked and doubleClicked.
 * Space, Enter and a screen reader's press go through activate, which emits whichever signal
 * setActivation chose. It paints its own focus frame while focused, and in radio mode reports a
 * checked state whose changes reach screen readers. An accessible interface, installed at
 * application start, presents it as a button or radio button.
 */
#include "ClickableLabel.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "common/ui/AccessibleEvents.h"

#include "common/ui/FocusFrame.h"

namespace fm {

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent)
{
    // Tab reaches it; a click leaves the focus where it was, so the frame
    // shows only for keyboard use.
    setFocusPolicy(Qt::TabFocus);
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setFocusPolicy(Qt::TabFocus);
}

void ClickableLabel::setRadio(bool chosen)
{
    // No member clears m_radio again, so once a radio the label stays one.
    m_radio = true;
    setChosen(chosen);
}

void ClickableLabel::setChosen(bool chosen)
{
    // An unchanged choice raises no event, so screen readers hear only real changes.
    if (m_chosen == chosen)
        return;
    m_chosen = chosen;
    QAccessible::State changed;
    // The event says which state changed, not its new value; the interface's state() supplies the
    // value.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    tellScreenReaders(event);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // Keypad Enter carries the keypad modifier, so that one is masked out; with Shift, Ctrl or Alt
    // held, the key goes on to QLabel.
    if (press && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A held key is accepted on every repeat but presses only once.
        if (!event->isAutoRepeat())
            activate();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QPainter p(this);
        drawFocusFrame(p, rect(), palette());
    }
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // As on a button, a press that ends with the release outside the label emits nothing.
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
    // A double-click label gets doubleClicked from a key or screen reader press, the same signal
    // its mouse use gives.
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
            // A hidden choice is no choice.
            s.checked = label()->isChosen() && label()->isVisible();
        }
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        QString s = QAccessibleWidget::text(t);
        // With no accessible name set, the trimmed caption names it; a picture with neither gets
        // an empty name.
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
