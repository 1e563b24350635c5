/*
 * Draws Microphone Setup's scope into an off-screen image, and painting only copies that image to
 * the widget. Each picture starts again from a static layer: the grid, the band limits, and the
 * threshold lines with their labels, placed where scopePicture says for the current thresholds,
 * zoom and pitch standard. A block then adds its spectrum bars and any note marker on top of that
 * layer. Mouse presses leave through `pressed` as a button and a whole pixel row.
 */
#include "ScopeView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "common/ui/TwipsPlace.h"

namespace fm {

namespace {

const QColor kLightGrey(224, 224, 224);
const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Red or blue text in a frame, on the scope's white.
QLabel* scopeLabel(QWidget* scope, const char* name, const QString& text, const QColor& colour)
{
    auto* l = new QLabel(text, scope);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Box);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setMargin(0);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// Rounds halves away from zero, so 12.5 lands on pixel 13 and 12.4 on pixel 12.
int pixel(double coordinate)
{
    return static_cast<int>(std::lround(coordinate));
}

} // namespace

ScopeView::ScopeView(QWidget* parent)
    : QWidget(parent), m_picture(kScopeWidth, kScopeHeight, QImage::Format_RGB32)
{
    setObjectName("Scope");
    // Each paint covers the widget from the corner with the image, so Qt is told not to clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_picture.fill(Qt::white);

    m_label1 = new QLabel(this);
    m_label1->setObjectName("Label1");
    placeInTwips(m_label1, 2850, 60, 2415, 585);
    QFont big = font();
    big.setPointSize(24);
    big.setBold(true);
    m_label1->setFont(big);
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Label1 starts with no accessible name, so this first empty name gets past showNoteName's
    // early return and sets "No note heard".
    showNoteName({});
    QLabel* label13 = scopeLabel(this, "Label13", "Squelch - Left Mouse Button", kRed);
    placeInTwips(label13, 30, 30, 2145, 255);
    QLabel* label14 = scopeLabel(this, "Label14", "Peak Height- Right Mouse Button", kBlue);
    placeInTwips(label14, 5520, 30, 2475, 255);
    m_label7 = scopeLabel(this, "Label7", "Squelch Level ", kRed);
    placeInTwips(m_label7, 60, 3690, 645, 465);
    m_label4 = scopeLabel(this, "Label4", "Peak Height", kBlue);
    placeInTwips(m_label4, 7350, 3690, 645, 465);
    // A click on a label is a click on the scope beneath it.
    for (QLabel* l : {label13, label14, m_label7, m_label4})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // One line each, as designed for a narrower font than ours.
    for (QLabel* l : {label13, label14}) {
        l->setWordWrap(false);
        QFont f = l->font();
        // Shrinks the font a quarter point at a time until the text fits the label's width less
        // four pixels. It stops at 6 points even if the text still overflows.
        while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(l->text()) > l->width() - 4)
            f.setPointSizeF(f.pointSizeF() - 0.25);
        l->setFont(f);
    }
}

void ScopeView::drawStatic(Thresholds t, int divisor)
{
    // The heights of Label7 and Label4 go in so that the positions returned for them can allow for
    // their size.
    const ScopePicture picture =
        scopePicture(kScopeWidth, kScopeHeight, t, divisor, m_label7->height(), m_label4->height(), m_a4);
    // Starting again from white drops the previous block's bars and marker.
    m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    const int right = kScopeWidth - 1;
    const int bottom = kScopeHeight - 1;
    p.setPen(kLightGrey);
    for (double y : picture.gridRows)
        p.drawLine(0, pixel(y), right, pixel(y));
    for (double x : picture.gridColumns)
        p.drawLine(pixel(x), 0, pixel(x), bottom);
    p.setPen(kGrey);
    for (double x : picture.bandLimits)
        p.drawLine(pixel(x), 0, pixel(x), bottom);
    p.setPen(kRed);
    p.drawLine(0, pixel(picture.squelchY), right, pixel(picture.squelchY));
    p.setPen(kBlue);
    p.drawLine(0, pixel(picture.peakHeightY), right, pixel(picture.peakHeightY));
    // A blue upright at markX joins the squelch line to the peak-height line.
    p.drawLine(pixel(picture.markX), pixel(picture.squelchY), pixel(picture.markX), pixel(picture.peakHeightY));
    m_label7->move(pixel(picture.label7Left), pixel(picture.label7Top));
    m_label4->move(pixel(picture.label4Left), pixel(picture.label4Top));
}

void ScopeView::showThresholds(Thresholds t, int divisor)
{
    drawStatic(t, divisor);
    // The accessible name repeats both thresholds, since the lines themselves are only pixels.
    setAccessibleName(
        QString("Spectrum: squelch %1, peak height %2; left click sets the squelch, right click the peak height")
            .arg(t.squelch)
            .arg(t.peakHeight));
    update();
}

void ScopeView::showBlock(Thresholds t, int divisor, const std::vector<double>& magnitude,
                          std::optional<double> ended)
{
    drawStatic(t, divisor);
    {
        QPainter p(&m_picture);
        p.setPen(Qt::black);
        // Each bar is a vertical line from row kScopeHeight, just below the last row, up to its
        // top.
        for (const ScopeBar& bar : m_bars.bars(magnitude, kScopeHeight, divisor))
            p.drawLine(bar.x, kScopeHeight, bar.x, pixel(bar.top));
        if (ended) {
            p.setPen(kBlue);
            // The note marker spans the full height of the picture.
            const int x = pixel(noteMarkerX(*ended));
            p.drawLine(x, 0, x, kScopeHeight - 1);
        }
    }
    update();
}

void ScopeView::showNoteName(const QString& name)
{
    // Most blocks empty an empty label: no repaint, no accessibility event.
    if (name == m_label1->text() && !m_label1->accessibleName().isEmpty())
        return;
    m_label1->setText(name);
    m_label1->setAccessibleName(name.isEmpty() ? QString("No note heard") : "Note heard: " + name);
}

void ScopeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_picture);
}

void ScopeView::mousePressEvent(QMouseEvent* event)
{
    // Nothing happens without a handler; the row is floored, so a press at 10.7 reports row 10.
    if (pressed)
        pressed(event->button(), static_cast<int>(std::floor(event->position().y())));
}

} // namespace fm
