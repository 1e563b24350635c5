/*
 * Builds one stepper's three widgets inside a group box and binds them to an int16 that the caller
 * owns. Clicking an arrow replaces the bound value with the rule's down or up result and redraws.
 * show() rewrites the box's text and the spoken value on the box and on both arrows. The
 * constructor calls show() once, so the box starts filled in.
 */
#include "SetupStepper.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include "common/ui/DialogSupport.h"
#include "common/ui/TwipsPlace.h"

namespace fm {

namespace {

constexpr int kRowHeight = 300;
constexpr int kArrowWidth = 300;
constexpr int kBoxOffset = 330; // from the left arrow's left edge
constexpr int kGap = 30;        // between the box and the right arrow

QToolButton* arrow(QGroupBox* group, const char* name, Qt::ArrowType direction, const QString& accessibleName,
                   int left, int top)
{
    auto* b = new QToolButton(group);
    b->setObjectName(name);
    b->setArrowType(direction);
    // Holding an arrow gives one step per click, with no repeat.
    b->setAutoRepeat(false);
    placeInTwips(b, left, top, kArrowWidth, kRowHeight);
    b->setAccessibleName(accessibleName);
    return b;
}

} // namespace

SetupStepper::SetupStepper(QGroupBox* group, const Design& design, Rules rules, std::int16_t& value)
    : QObject(group), m_rules(rules), m_value(value)
{
    const QString what = QString::fromUtf8(design.what);
    auto* down = arrow(group, design.downName, Qt::LeftArrow, "Shorter " + what, design.left, design.top);

    // For example, left 150 and boxWidth 990 put the box at 480 to 1470 twips and the right arrow
    // at 1500.
    const int boxLeft = design.left + kBoxOffset;
    m_box = new QLabel(group);
    m_box->setObjectName(design.boxName);
    // The group's bold font stays on its title.
    QFont plain = m_box->font();
    plain.setBold(false);
    m_box->setFont(plain);
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setFrameShape(QFrame::Box);
    placeInTwips(m_box, boxLeft, design.top, design.boxWidth, kRowHeight);
    // The first letter is raised, so "drill timer" becomes "Drill timer".
    m_what = what.left(1).toUpper() + what.mid(1);

    auto* up = arrow(group, design.upName, Qt::RightArrow, "Longer " + what, boxLeft + design.boxWidth + kGap,
                     design.top);
    m_down = down;
    m_up = up;
    connect(down, &QToolButton::clicked, this, &SetupStepper::stepDown);
    connect(up, &QToolButton::clicked, this, &SetupStepper::stepUp);
    show();
}

void SetupStepper::stepDown()
{
    // The rule function decides the step and any limit; the stepper only stores what it returns.
    m_value = m_rules.down(m_value);
    show();
}

void SetupStepper::stepUp()
{
    m_value = m_rules.up(m_value);
    show();
}

void SetupStepper::show()
{
    m_box->setText(toQString(m_rules.text(m_value)));
    // Setting them sends the accessibility events of the change.
    const QString spoken = m_what + ": " + toQString(m_rules.spoken(m_value));
    m_box->setAccessibleName(spoken);
    m_down->setAccessibleDescription(spoken);
    m_up->setAccessibleDescription(spoken);
}

} // namespace fm
