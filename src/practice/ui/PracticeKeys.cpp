/*
 * Gives the practice window its keyboard use. It builds one Tab chain through the controls in
 * reading order, with focus by Tab only, and lets Enter press a focused push button. It puts each
 * control's shortcut into its tooltip. It binds window-wide shortcuts that press the first control
 * in their list that can be pressed. `practiceKeys` holds the shortcut table, and `pressControl`
 * decides whether a control can take a press. `setUpPracticeKeys` must be given controls that
 * already carry accessible names, because the tooltips are built from them.
 */
#include "PracticeKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

#include "practice/ui/ClickableLabel.h"
#include "practice/ui/FocusRing.h"
#include "practice/ui/PracticeWindowDesign.h"

namespace fm {

namespace {

// A push button outside a dialog lets Enter pass to its window; here Enter
// presses the focused one, as Space does.
class EnterPresses final : public QObject {
public:
    using QObject::QObject;

protected:
    // The filter is installed only on QPushButton objects, so the cast of `watched` to
    // QAbstractButton holds.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter counts, but Enter with Shift, Ctrl or Alt passes on untouched.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = static_cast<QAbstractButton*>(watched);
        // The key is consumed even when the press is skipped, so a held Enter clicks only once and
        // a disabled button still keeps Enter from the window.
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

// The key that answers with `button`: its letter, with Shift for a sharp and
// Ctrl for a flat.
QKeySequence answerKey(AnswerButton button)
{
    // Tries each letter plain, with Shift and with Ctrl until `buttonForKey` names this button. If
    // `buttonForKey('F', true, false)` gives FSharp, the key is Shift+F. An empty sequence means
    // no combination matched.
    for (char letter = 'A'; letter <= 'G'; ++letter)
        for (const auto [shift, flat] : {std::pair{false, false}, {true, false}, {false, true}})
            if (buttonForKey(letter, shift, flat) == button)
                return QKeySequence((shift ? Qt::SHIFT : flat ? Qt::CTRL : Qt::KeyboardModifiers()) |
                                    Qt::Key(Qt::Key_A + (letter - 'A')));
    return {};
}

QString withKey(const QString& tip, const QKeySequence& keys)
{
    // For example, a tip of "Start" with F5 becomes "Start (F5)", with the key in the platform's
    // own spelling.
    return tip + " (" + keys.toString(QKeySequence::NativeText) + ")";
}

} // namespace

std::vector<PracticeKey> practiceKeys(const PracticeControls& c)
{
    // When a key lists several controls, it presses the first one, in listed order, that
    // `pressControl` accepts. An empty tip means each control's tooltip starts with its accessible
    // name.
    return {
        {QKeySequence(Qt::CTRL | Qt::Key_1), {c.Label10}, {}},
        {QKeySequence(Qt::CTRL | Qt::Key_2), {c.Label16}, {}},
        {QKeySequence(Qt::CTRL | Qt::Key_3), {c.Label8}, {}},
        {QKeySequence(Qt::Key_F3), {c.ViewModeNotes, c.ViewModeBoth, c.ViewModeFingering}, {}},
        {QKeySequence(Qt::Key_F5), {c.Start}, {}},
        {QKeySequence(Qt::Key_F6), {c.Pause}, "Pause or resume the timed drill"},
        {QKeySequence(Qt::Key_F7), {c.Stop}, {}},
        {QKeySequence(Qt::CTRL | Qt::Key_R), {c.ReplayUp}, {}},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), {c.Reset}, {}},
        {QKeySequence(Qt::CTRL | Qt::Key_K), {c.InputMic}, {}},
        {QKeySequence(Qt::CTRL | Qt::Key_M), {c.InputButtons}, {}},
        {QKeySequence(Qt::Key_F2), {c.Progress}, "Progress"},
        {QKeySequence(Qt::CTRL | Qt::Key_Comma), {c.Setup}, {}},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), {c.ExitProgram}, {}},
    };
}

bool pressControl(const QWidget* window, QWidget* control)
{
    // `isVisibleTo` also rejects a control under a hidden parent. Other types of widget return
    // false, so the shortcut goes on to the next control in its list.
    if (!control->isEnabled() || !control->isVisibleTo(window))
        return false;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else if (auto* label = qobject_cast<ClickableLabel*>(control))
        label->activate();
    else
        return false;
    return true;
}

void setUpPracticeKeys(QWidget* window, const PracticeControls& c)
{
    // The order a learner meets them in: what to practise, the answers,
    // the timed drill, how to answer and what to see, then Progress, Setup
    // and Exit.
    std::vector<QWidget*> chain{c.Label10, c.Label16, c.Label8};
    // Answers run by rising pitch from A, with each sharp and its enharmonic flat side by side.
    const AnswerButton byPitch[] = {AnswerButton::A,      AnswerButton::ASharp, AnswerButton::BFlat,  AnswerButton::B,
                                    AnswerButton::C,      AnswerButton::CSharp, AnswerButton::DFlat,  AnswerButton::D,
                                    AnswerButton::DSharp, AnswerButton::EFlat,  AnswerButton::E,      AnswerButton::F,
                                    AnswerButton::FSharp, AnswerButton::GFlat,  AnswerButton::G,      AnswerButton::GSharp,
                                    AnswerButton::AFlat};
    for (AnswerButton b : byPitch)
        chain.push_back(c.answerButtons[static_cast<std::size_t>(b)]);
    for (QWidget* w : {static_cast<QWidget*>(c.ReplayUp), static_cast<QWidget*>(c.Start), static_cast<QWidget*>(c.Pause),
                       static_cast<QWidget*>(c.Stop), static_cast<QWidget*>(c.Reset),
                       static_cast<QWidget*>(c.InputButtons), static_cast<QWidget*>(c.InputMic),
                       static_cast<QWidget*>(c.ViewModeNotes), static_cast<QWidget*>(c.ViewModeBoth),
                       static_cast<QWidget*>(c.ViewModeFingering), static_cast<QWidget*>(c.Progress), static_cast<QWidget*>(c.Setup),
                       static_cast<QWidget*>(c.ExitProgram), static_cast<QWidget*>(c.Label11)})
        chain.push_back(w);

    // One filter object, parented to the window, serves every push button.
    auto* enter = new EnterPresses(window);
    for (QWidget* w : chain) {
        // Tab reaches it; a click leaves the focus where it was.
        w->setFocusPolicy(Qt::TabFocus);
        if (qobject_cast<QPushButton*>(w))
            w->installEventFilter(enter);
    }
    // Linking each control to the next in turn gives Tab the chain's order.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    for (AnswerButton b : allAnswerButtons()) {
        QWidget* button = c.answerButtons[static_cast<std::size_t>(b)];
        // The answer buttons' tooltips are set before the shortcut table's, so they are already in
        // place.
        button->setToolTip(withKey(button->accessibleName(), answerKey(b)));
    }

    for (const PracticeKey& key : practiceKeys(c)) {
        for (QWidget* w : key.controls)
            w->setToolTip(withKey(key.tip.isEmpty() ? w->accessibleName() : key.tip, key.keys));
        auto* shortcut = new QShortcut(key.keys, window);
        const std::vector<QWidget*> controls = key.controls;
        // The control list is copied into the lambda, and pressing stops at the first control that
        // accepts it.
        QObject::connect(shortcut, &QShortcut::activated, window, [window, controls] {
            for (QWidget* w : controls)
                if (pressControl(window, w))
                    return;
        });
    }
    // The mode pictures beside the captions say the same.
    c.NoteDriller_True->setToolTip(c.Label10->toolTip());
    c.NoteDriller_False->setToolTip(c.Label10->toolTip());
    c.FollowMe_True->setToolTip(c.Label16->toolTip());
    c.FollowMe_False->setToolTip(c.Label16->toolTip());
    c.PickaNote_True->setToolTip(c.Label8->toolTip());
    c.PickaNote_False->setToolTip(c.Label8->toolTip());

    new FocusRing(window);

    // Without a window manager nothing turns Alt+F4 into the close box.
    auto* close = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window);
    // Goes through `QWidget::close`, so the window's close handling runs as it does for the close
    // box.
    QObject::connect(close, &QShortcut::activated, window, &QWidget::close);
}

} // namespace fm
