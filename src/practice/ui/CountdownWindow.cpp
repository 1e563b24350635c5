/*
 * Counts 3-2-1 in a frameless modal dialog. Each show restarts the count at 3, the one-second
 * timer lowers it, and the tick after 1 ends the dialog with accept.
 */
#include "CountdownWindow.h"

#include <QLabel>
#include <QTimer>

#include "practice/ui/PracticeWindowDesign.h"
#include "practice/ui/ValueLabel.h"

namespace fm {

CountdownWindow::CountdownWindow(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("Form9");
    setModal(true);
    setFixedSize(twipsToPixels(2340), twipsToPixels(3165));
    setStyleSheet("QDialog#Form9 { background: #C0FFFF; border: 2px solid #404040; }");
    setAccessibleName("Countdown");
    setAccessibleDescription("Three seconds before the notes start");
    m_label = new ValueLabel("3", this);
    m_label->setObjectName("Label1");
    showCounter(m_counter);
    m_label->setGeometry(rect());
    m_label->setAlignment(Qt::AlignCenter);
    QFont f("Liberation Sans");
    f.setPointSize(150);
    m_label->setFont(f);
    m_label->setStyleSheet("color: black; background: transparent;");
    m_timer = new QTimer(this);
    m_timer->setObjectName("Timer1");
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &CountdownWindow::tick);
    // Centred on the owner's frame; with no owner, the default placement stays.
    if (owner) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
}

void CountdownWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Every show restarts, so reopening the same dialog counts from 3 again.
    begin();
}

void CountdownWindow::showCounter(std::int16_t counter)
{
    m_label->setText(QString::number(counter));
    // A screen reader reads the name, so the name carries the figure; the
    // new name raises the accessibility event that announces it.
    m_label->setAccessibleName(QStringLiteral("Starting in %1").arg(counter));
}

void CountdownWindow::begin()
{
    m_counter = 3;
    showCounter(m_counter);
    m_timer->start();
}

void CountdownWindow::tick()
{
    const std::int16_t before = m_counter;
    m_counter = static_cast<std::int16_t>(m_counter - 1);
    // The test comes before anything is shown, so 0 never appears: 3, 2, 1, then accept.
    if (before == 1) {
        m_timer->stop();
        accept();
        return;
    }
    showCounter(m_counter);
    // repaint draws the new figure at once instead of waiting for the event loop.
    m_label->repaint();
}

} // namespace fm
