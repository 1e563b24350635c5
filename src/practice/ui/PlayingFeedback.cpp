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
            return w->words().isEmpty() ? name : name + ": " + w->words();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* accessibleFeedback(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String(PlayingFeedback::staticMetaObject.className()))
        return new AccessiblePlayingFeedback(static_cast<PlayingFeedback*>(object));
    return nullptr;
}

} // namespace

PlayingFeedback::PlayingFeedback(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    m_timer->setObjectName("PlayingFeedbackTimer");
    m_timer->setSingleShot(true);
    m_timer->setInterval(kShowMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        clearAll();
        emit cleared();
    });
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlayingFeedback::showPitch(std::optional<double> cents)
{
    if (cents)
        cents = std::clamp(*cents, -kScaleCents, kScaleCents);
    m_cents = cents;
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
    if (!m_slip.isEmpty())
        all += (all.isEmpty() ? "" : ". ") + m_slip;
    return all;
}

void PlayingFeedback::changed()
{
    update();
    QAccessibleValueChangeEvent value(this, words());
    tellScreenReaders(value);
    if (!words().isEmpty()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        tellScreenReaders(shown);
    }
}

void PlayingFeedback::paintEvent(QPaintEvent*)
{
    if (!m_cents && m_slip.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm(font());
    const int line = fm.height();
    int y = 0;
    if (m_cents) {
        // The scale: a semitone wide, the in-tune zone green in the middle.
        const QRectF bar(4, 3, width() - 8, 8);
        const auto xOf = [&](double cents) { return bar.left() + (cents + kScaleCents) / (2 * kScaleCents) * bar.width(); };
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(228, 228, 228));
        p.drawRoundedRect(bar, 3, 3);
        p.setBrush(QColor(140, 205, 140));
        p.drawRect(QRectF(QPointF(xOf(-kInTuneCents), bar.top()), QPointF(xOf(kInTuneCents), bar.bottom())));
        p.setPen(QPen(QColor(110, 110, 110), 1));
        p.drawLine(QPointF(xOf(0), bar.top() - 2), QPointF(xOf(0), bar.bottom() + 2));
        // The needle: a small triangle over a line.
        const bool inTune = std::lround(std::fabs(*m_cents)) <= kInTuneCents;
        const QColor needle = inTune ? QColor(20, 120, 40) : QColor(190, 40, 30);
        const double x = xOf(*m_cents);
        p.setPen(QPen(needle, 2));
        p.drawLine(QPointF(x, bar.top() - 2), QPointF(x, bar.bottom() + 2));
        QPainterPath tip;
        tip.moveTo(x - 4, 0);
        tip.lineTo(x + 4, 0);
        tip.lineTo(x, 5);
        tip.closeSubpath();
        p.fillPath(tip, needle);
        y = static_cast<int>(bar.bottom()) + 3;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(0, y, width(), line), Qt::AlignHCenter | Qt::AlignTop, m_pitchText);
        y += line;
    }
    if (!m_slip.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(QColor(170, 30, 20));
        p.drawText(QRect(0, y, width(), height() - y), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_slip);
    }
}

} // namespace fm

static void installPlayingFeedbackInterface()
{
    QAccessible::installFactory(fm::accessibleFeedback);
}
Q_COREAPP_STARTUP_FUNCTION(installPlayingFeedbackInterface)
