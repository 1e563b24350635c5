/*
 * Keeps a ring widget over whichever button among the window's direct children has the focus.
 * focusChanged calls follow, which moves the event filter to the new button and sizes the ring
 * kOutside pixels beyond it. The filter follows again when that button hides or moves.
 */
#include "FocusRing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPainter>

#include "common/ui/FocusFrame.h"
#include "practice/ui/AccessibleTree.h"

namespace fm {

namespace {
// Pixels the ring reaches beyond the button on each side.
constexpr int kOutside = 2;
} // namespace

FocusRing::FocusRing(QWidget* window) : QWidget(window)
{
    setObjectName("FocusRing");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hideFromAccessibility(this);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
}

void FocusRing::follow(QWidget* focused)
{
    if (m_ringed)
        m_ringed->removeEventFilter(this);
    // Only buttons that are siblings of the ring qualify; focus on a nested widget or a label
    // hides the ring.
    m_ringed = focused && focused->parentWidget() == parentWidget() && qobject_cast<QAbstractButton*>(focused)
                   ? focused
                   : nullptr;
    if (!m_ringed) {
        hide();
        return;
    }
    m_ringed->installEventFilter(this);
    // The ring lies 2 pixels beyond each edge, so it covers the button's border.
    setGeometry(m_ringed->geometry().adjusted(-kOutside, -kOutside, kOutside, kOutside));
    // raise keeps the ring above its sibling buttons so that it paints over their edges.
    raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    // A button that hides keeps the focus until Qt hands it on.
    if (watched == m_ringed && (event->type() == QEvent::Hide || event->type() == QEvent::Move))
        follow(m_ringed->isVisible() ? m_ringed.data() : nullptr);
    return false;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFocusFrame(p, rect(), palette());
}

} // namespace fm
