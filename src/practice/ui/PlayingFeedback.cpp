/*
 * Shows, for a short while, how far a played note was from pitch and which finger may have
 * slipped, both drawn and in words. Each `showPitch` or `showSlip` restarts a single-shot timer.
 * When the timer fires, everything is cleared and `cleared` is emitted. Every change goes through
 * `changed`, which repaints and sends accessibility events. An accessible interface, installed as
 * a factory at application start-up, exposes `words` as the widget's value and appends them to its
 * name.
 */
#include "PlayingFeedback.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "common/ui/AccessibleEvents.h"
#include "practice/DrillFigures.h"

namespace fm {

namespace {

// The scale runs from −50 to +50 cents, one semitone in all, and deviations beyond it are pinned
// to its ends.
constexpr double kScaleCents = 50; // each end of the scale

class AccessiblePlayingFeedback : public QAccessibleWidget {
public:
    explicit AccessiblePlayingFeedback(PlayingFeedback* w) : QAccessibleWidget(w, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* w = static_cast<const PlayingFeedback*>(widget());
        if (t == QAccessible::Value)
            return w->words();
        if (t == QAccessible::Name) {
            const QString name = QAccessibleWidget::text(t);
            // The words are appended to the widget's own name, such as "<name>: 12 cents sharp",
            // and the plain name is kept when nothing is shown.
            return w->words().isEmpty() ? name : name + ": " + w->words();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleFeedback(const QString& className, QObject* object)
{
    // Qt asks every installed factory about every object, so any object that is not this widget
    // gets null and falls through to the other interfaces.
    if (object && object->isWidgetType() && className == QLatin1String(PlayingFeedback::staticMetaObject.className()))
        return new AccessiblePlayingFeedback(static_cast<PlayingFeedback*>(object));
    return nullptr;
}

} // namespace

PlayingFeedback::PlayingFeedback(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setObjectName("PlayingFeedbackTimer");
    // The timer is single-shot, so it clears only once, and each show calls `start`, which
    // restarts a running timer for a full `kShowMs`.
    m_timer->setSingleShot(true);
    m_timer->setInterval(kShowMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        clearAll();
        emit cleared();
    });
    // Mouse events pass through to whatever lies beneath this overlay.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlayingFeedback::showPitch(std::optional<double> cents)
{
    // Clamping happens before the text is made, so a reading of +73 cents is both drawn and worded
    // as +50.
    if (cents)
        cents = std::clamp(*cents, -kScaleCents, kScaleCents);
    m_cents = cents;
    // An empty reading clears the figure and its text, but it keeps any slip line and still
    // restarts the while.
    m_pitchText = cents ? QString::fromStdString(intonationText(*cents)) : QString();
    m_timer->start();
    changed();
}

void PlayingFeedback::showSlip(const QString& text)
{
    m_slip = text;
    m_timer->start();
    changed();
}

void PlayingFeedback::clearAll()
{
    // The timer is stopped first, so a pending timeout cannot clear anything shown afterwards.
    // When nothing is shown, the early return below skips sending repeated accessibility events.
    m_timer->stop();
    if (!m_cents && m_slip.isEmpty())
        return;
    m_cents.reset();
    m_pitchText.clear();
    m_slip.clear();
    changed();
}

QString PlayingFeedback::words() const
{
    QString all = m_pitchText;
    // The ". " separator goes in only when both parts are present, giving "12 cents sharp. Hole 3
    // open?" or either part alone.
    if (!m_slip.isEmpty())
        all += (all.isEmpty() ? "" : ". ") + m_slip;
    return all;
}

void PlayingFeedback::changed()
{
    update();
    // A value change is sent even when the words are empty, so screen readers learn the feedback
    // has gone. The ObjectShow event, which prompts an announcement, is sent only when there is
    // something to say.
    QAccessibleValueChangeEvent value(this, words());
    tellScreenReaders(value);
    if (!words().isEmpty()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        tellScreenReaders(shown);
    }
}

void PlayingFeedback::paintEvent(QPaintEvent*)
{
    // With nothing to show, no painting is done and the widget stays see-through.
    if (!m_cents && m_slip.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    // Upright where it is tall and narrow: sharp is up, as pitch goes.
    const bool upright = height() > width();
    QRect textArea = rect();
    if (m_cents) {
        // When upright, the bar is 8 px wide, a little right of centre to leave room for the
        // needle's tip on its left, and at most 56 px or 40% of the height. When lying flat, it
        // spans the width less 4 px at each side and is 8 px tall.
        const QRectF bar = upright ? QRectF((width() - 8) / 2.0 + 3, 4, 8, std::min(56.0, height() * 0.4))
                                   : QRectF(4, 3, width() - 8, 8);
        // Where a deviation lies on the scale, along it.
        const auto at = [&](double cents) {
            // `share` maps −50..+50 cents onto 0..1. For example, +25 cents gives 0.75, which is
            // 148 on a flat bar from x=4 that is 192 wide. On an upright bar the share is measured
            // up from the bottom, so sharp is higher.
            const double share = (cents + kScaleCents) / (2 * kScaleCents);
            return upright ? bar.bottom() - share * bar.height() : bar.left() + share * bar.width();
        };
        // Gives a segment across the bar at position `along`, with `from` and `to` measured from
        // the bar's near edge through its thickness, so negative values stick out past it.
        const auto across = [&](double along, double from, double to) {
            return upright ? QLineF(bar.left() + from, along, bar.left() + to, along)
                           : QLineF(along, bar.top() + from, along, bar.top() + to);
        };
        const double thickness = upright ? bar.width() : bar.height();
        p.setPen(QPen(QColor(140, 140, 140), 1));
        p.setBrush(QColor(250, 250, 250));
        p.drawRoundedRect(bar, 3, 3);
        // The in-tune zone, green, in the middle.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 190, 110));
        // Upright, `a` lies below `b`, so `min` and `fabs` make a rectangle with positive size in
        // both orientations.
        const double a = at(-kInTuneCents), b = at(kInTuneCents);
        p.drawRect(upright ? QRectF(bar.left(), std::min(a, b), bar.width(), std::fabs(b - a))
                           : QRectF(std::min(a, b), bar.top(), std::fabs(b - a), bar.height()));
        p.setPen(QPen(QColor(110, 110, 110), 1));
        // A grey mark at 0 cents reaches 2 px past both sides of the bar.
        p.drawLine(across(at(0), -2, thickness + 2));
        // The needle: a line across the scale under a small triangle.
        const QColor needle = inTune(*m_cents) ? QColor(20, 120, 40) : QColor(190, 40, 30);
        const double x = at(*m_cents);
        p.setPen(QPen(needle, 2));
        // The needle's line reaches 3 px past the bar, one more than the centre mark, so it still
        // shows when it covers the mark.
        p.drawLine(across(x, -3, thickness + 3));
        QPainterPath tip;
        // Upright, the triangle sits left of the bar and points right at the needle. Flat, it sits
        // at the top edge and points down.
        if (upright) {
            const double left = bar.left() - 4;
            tip.moveTo(left - 5, x - 4);
            tip.lineTo(left - 5, x + 4);
            tip.lineTo(left, x);
        } else {
            tip.moveTo(x - 4, 0);
            tip.lineTo(x + 4, 0);
            tip.lineTo(x, 5);
        }
        tip.closeSubpath();
        p.fillPath(tip, needle);
        // The words start 3 px below the bar.
        const int below = static_cast<int>(bar.bottom()) + 3;
        textArea.setTop(below);
        p.setPen(palette().color(QPalette::WindowText));
        // The pitch text is measured before it is drawn, so the slip line can start under its last
        // wrapped line.
        const QRect pitchArea = p.boundingRect(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_pitchText);
        p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_pitchText);
        textArea.setTop(pitchArea.bottom() + (upright ? 4 : 0));
    }
    // With no pitch figure, `textArea` is still the whole widget, so the slip line starts at the
    // top.
    if (!m_slip.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(QColor(170, 30, 20));
        p.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_slip);
    }
    (void)fm;
}

} // namespace fm

static void installPlayingFeedbackInterface()
{
    QAccessible::installFactory(fm::accessibleFeedback);
}
// The installer runs when the QCoreApplication is constructed, so the factory is in place before
// any widget is asked for its accessible interface.
Q_COREAPP_STARTUP_FUNCTION(installPlayingFeedbackInterface)
