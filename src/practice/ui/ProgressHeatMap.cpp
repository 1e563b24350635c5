/*
 * Draws a recorder's range as a heat map and makes it readable by pointer and screen reader. The
 * static paint takes each staff in turn: it fills every note's bar with its mastery colour, or
 * hatching if the note was never asked, on a white image. It then multiplies the staff picture
 * over that image and adds a legend below the staves. paintEvent feeds it m_report, which
 * showReport and clear replace before asking for a repaint. A factory, installed once, gives the
 * widget a list interface whose per-note items are registered on first request and deleted with
 * the widget.
 */
#include "ProgressHeatMap.h"

#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QPointer>
#include <QImage>
#include <QPainter>
#include <QToolTip>

#include "notation/RangeStaves.h"
#include "notation/ui/RangeStaffPicture.h"
#include "practice/ui/ProgressTexts.h"

namespace fm {

namespace {

// RangeStaves measures in twips; dividing by this turns them into pixels, with integer division
// dropping any remainder.
constexpr int kPx = 15; // twips per pixel
constexpr int kStaffGap = 6;
constexpr int kLegendHeight = 34;
const QColor kWeak(0xE0, 0x6C, 0x4A);
const QColor kMiddle(0xF6, 0xE8, 0x8C);
const QColor kMastered(0x5A, 0xA8, 0xD6);

// Adds the pixel height of each staff above this one plus a gap after each. Staff 1 starts at 0;
// with a first staff 1500 twips high, staff 2 starts at 1500/15 + 6 = 106.
int staffTop(int staff)
{
    int top = 0;
    for (int s = 1; s < staff; ++s)
        top += RangeStaves::kHeight[static_cast<std::size_t>(s - 1)] / kPx + kStaffGap;
    return top;
}

// The top of a staff one past the last, less the gap that would follow the last staff.
int stavesHeight()
{
    return staffTop(RangeStaves::kStaffCount + 1) - kStaffGap;
}

// Linear blend per channel: t = 0 gives a, t = 1 gives b, 0.5 the midpoint.
QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Never asked: grey hatching on white, unlike any colour of the scale. Drawn
// as lines, not as a brush pattern, so that it keeps its spacing on paper.
void hatch(QPainter& p, const QRectF& r)
{
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    // Starting one rect-height to the left lets the diagonals also cover the lower-left corner;
    // the clip trims whatever runs outside r.
    for (qreal x = r.left() - r.height(); x < r.right(); x += 7)
        p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
    p.restore();
}

void fillCell(QPainter& p, const QRectF& r, std::optional<double> mastery)
{
    if (const auto colour = ProgressHeatMap::masteryColour(mastery))
        p.fillRect(r, *colour);
    else
        hatch(p, r);
}

// Fixed pixel layout: the label, the 180 px scale and the "mastered" label on the left, and the
// "never asked" swatch 150 px in from the right edge.
void paintLegend(QPainter& p, int top, int width)
{
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPixelSize(11);
    p.setFont(f);
    const QRectF weakText(0, top + 6, 40, 16);
    p.drawText(weakText, Qt::AlignLeft | Qt::AlignVCenter, "weak");
    const QRectF scale(40, top + 8, 180, 12);
    QLinearGradient gradient(scale.topLeft(), scale.topRight());
    gradient.setColorAt(0, kWeak);
    gradient.setColorAt(0.5, kMiddle);
    gradient.setColorAt(1, kMastered);
    p.fillRect(scale, gradient);
    p.drawRect(scale);
    p.drawText(QRectF(scale.right() + 6, top + 6, 70, 16), Qt::AlignLeft | Qt::AlignVCenter, "mastered");
    // White goes down first, because hatch draws only lines and the swatch must match an unasked
    // cell.
    const QRectF never(width - 150, top + 8, 24, 12);
    p.fillRect(never, Qt::white);
    hatch(p, never);
    p.setPen(Qt::black);
    p.drawRect(never);
    p.drawText(QRectF(never.right() + 6, top + 6, 120, 16), Qt::AlignLeft | Qt::AlignVCenter, "never asked");
}

// One note of the map, as a screen reader meets it: its figures, at its bar.
class AccessibleNote final : public QAccessibleInterface {
public:
    // The QPointer turns null once the map is destroyed, so the item then reports itself invalid
    // and returns empty text and rect.
    AccessibleNote(ProgressHeatMap* map, int note) : m_map(map), m_note(note) {}
    bool isValid() const override { return !m_map.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_map ? m_map->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_map.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_map ? m_map->noteText(m_note) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_map)
            return {};
        // noteBar is in widget coordinates; accessibility rects are in screen coordinates, hence
        // mapToGlobal.
        const QRect bar = ProgressHeatMap::noteBar(m_map->recorder(), m_note).toRect();
        return QRect(m_map->mapToGlobal(bar.topLeft()), bar.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

private:
    QPointer<ProgressHeatMap> m_map;
    int m_note;
};

// The map as a list of its notes.
class AccessibleHeatMap final : public QAccessibleWidget {
public:
    explicit AccessibleHeatMap(ProgressHeatMap* map) : QAccessibleWidget(map, QAccessible::List) {}
    int childCount() const override { return kNoteCount; }
    QAccessibleInterface* child(int index) const override
    {
        // Indices are 0-based, so child i is the item for note i + 1.
        return index >= 0 && index < kNoteCount ? map()->accessibleNote(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // A match is by pointer, which works because each item is made once and kept.
        for (int i = 0; i < kNoteCount; ++i)
            if (map()->accessibleNote(i) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // x and y are screen coordinates, compared with each item's global rect.
        for (int i = 0; i < kNoteCount; ++i)
            if (QAccessibleInterface* note = map()->accessibleNote(i); note->rect().contains(x, y))
                return note;
        return nullptr;
    }

private:
    ProgressHeatMap* map() const { return static_cast<ProgressHeatMap*>(widget()); }
};

// Returning nullptr for any other class leaves those objects to Qt's other factories.
QAccessibleInterface* heatMapInterface(const QString& className, QObject* object)
{
    if (object && object->isWidgetType() && className == QLatin1String(ProgressHeatMap::staticMetaObject.className()))
        return new AccessibleHeatMap(static_cast<ProgressHeatMap*>(object));
    return nullptr;
}

} // namespace

ProgressHeatMap::ProgressHeatMap(QWidget* parent) : QWidget(parent)
{
    // A function-local static is initialised once per process, so the factory is installed once
    // however many maps are made.
    static const bool installed = [] {
        QAccessible::installFactory(heatMapInterface);
        return true;
    }();
    (void)installed;
    setObjectName("HeatMap");
    setAccessibleName("Notes on the staff, coloured by how well each is known");
    setFocusPolicy(Qt::TabFocus);
    // The same size that paint draws, so the window and the printed page match.
    setFixedSize(paintedSize());
    clear('C');
}

ProgressHeatMap::~ProgressHeatMap()
{
    // The items were registered with QAccessible, so they are removed here.
    for (QAccessible::Id id : m_noteItems)
        QAccessible::deleteAccessibleInterface(id);
}

QString ProgressHeatMap::noteText(int note) const
{
    return noteSummary(m_report, note);
}

QAccessibleInterface* ProgressHeatMap::accessibleNote(int index)
{
    // Made once and kept: screen readers hold on to an item between calls.
    if (m_noteItems.empty())
        for (int n = 1; n <= kNoteCount; ++n)
            m_noteItems.push_back(QAccessible::registerAccessibleInterface(new AccessibleNote(this, n)));
    return QAccessible::accessibleInterface(m_noteItems[static_cast<std::size_t>(index)]);
}

QSize ProgressHeatMap::paintedSize()
{
    return {RangeStaves::kWidth / kPx, stavesHeight() + kLegendHeight};
}

QSize ProgressHeatMap::sizeHint() const
{
    return paintedSize();
}

std::optional<QColor> ProgressHeatMap::masteryColour(std::optional<double> mastery)
{
    if (!mastery)
        return std::nullopt;
    // Clamping keeps out-of-range values on the scale. Mastery 0.25 blends weak and middle
    // half-and-half, 0.5 gives exactly middle, and 0.75 blends middle and mastered half-and-half.
    const double m = std::clamp(*mastery, 0.0, 1.0);
    return m < 0.5 ? mix(kWeak, kMiddle, m * 2) : mix(kMiddle, kMastered, (m - 0.5) * 2);
}

QRectF ProgressHeatMap::noteBar(char recorder, int note)
{
    const RangeStaves::Bar bar = RangeStaves::bar(std::string(1, recorder), note);
    const qreal height = RangeStaves::kHeight[static_cast<std::size_t>(bar.staff - 1)] / kPx;
    // Insets the bar by one pixel: bar left 150 and right 450 twips give x 11 and width 19, ending
    // at 30, so neighbouring bars keep a one-pixel seam; top and bottom also lose a pixel each.
    return QRectF(bar.left / kPx + 1, staffTop(bar.staff) + 1, (bar.right - bar.left) / kPx - 1, height - 2);
}

void ProgressHeatMap::showReport(const ProgressReport& report)
{
    m_report = report;
    QStringList lines;
    // Notes are numbered from 1 to kNoteCount; their summaries are joined with "; " into one
    // description.
    for (int n = 1; n <= kNoteCount; ++n)
        lines << noteSummary(report, n);
    setAccessibleDescription(lines.join("; "));
    update();
}

void ProgressHeatMap::clear(char recorder)
{
    ProgressReport empty;
    empty.recorder = recorder;
    m_report = empty;
    setAccessibleDescription({});
    update();
}

void ProgressHeatMap::paint(QPainter& painter, const ProgressReport& report, qreal dpr)
{
    const std::string key(1, report.recorder);
    for (int staff = 1; staff <= RangeStaves::kStaffCount; ++staff) {
        // The colours under the staff's ink: black stays black, white takes
        // the colour.
        const QPixmap picture = rangeStaffPicture(key, staff, dpr);
        // The image matches the picture's pixels, and its device pixel ratio lets the bars be
        // drawn in logical pixels.
        QImage cells(picture.size(), QImage::Format_RGB32);
        cells.setDevicePixelRatio(dpr);
        cells.fill(Qt::white);
        {
            QPainter c(&cells);
            // noteBar gives widget coordinates, so shifting up by the staff's top puts its bars
            // inside this staff's image.
            c.translate(0, -staffTop(staff));
            for (int n = RangeStaves::firstNoteOf(staff); n <= RangeStaves::lastNoteOf(staff); ++n)
                fillCell(c, noteBar(report.recorder, n), report.notes[static_cast<std::size_t>(n)].mastery);
            c.resetTransform();
            // Multiply keeps black ink black wherever it falls on a colour, while the picture's
            // white takes the cell colour beneath it.
            c.setCompositionMode(QPainter::CompositionMode_Multiply);
            c.drawPixmap(0, 0, picture);
        }
        painter.drawImage(QPointF(0, staffTop(staff)), cells);
    }
    // The legend sits right under the last staff, across the full painted width.
    paintLegend(painter, stavesHeight(), paintedSize().width());
}

void ProgressHeatMap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, m_report, devicePixelRatioF());
    // The widget takes Tab focus, so the frame shows where the keyboard is.
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

bool ProgressHeatMap::event(QEvent* event)
{
    // Pointing at a note tells its figures.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // The first bar under the pointer wins; its summary becomes the tooltip.
        for (int n = 1; n <= kNoteCount; ++n)
            if (noteBar(m_report.recorder, n).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), noteSummary(m_report, n), this);
                return true;
            }
        // Off every bar, any shown tooltip is hidden and the event is still consumed here.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

} // namespace fm
