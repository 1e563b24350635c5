/*
 * Turns SVG files compiled under ":/pictures/" into pixmaps at a given device pixel ratio. Each
 * picture is rendered at the default size its file declares, onto a transparent background. The
 * named helpers only choose a file name for a state. The resources are registered once, on the
 * first file lookup, so they exist before any file is read.
 */
#include "Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

// The resources live in a static library: nothing refers to them, so the
// linker would leave them out unless they are registered by name.
static void registerPictures()
{
    Q_INIT_RESOURCE(fipplemate);
}

namespace fm::Pictures {

namespace {

QPixmap render(QSvgRenderer& svg, QSize size, qreal dpr)
{
    // The pixmap holds size × dpr device pixels but keeps the logical size: a 16×16 picture at dpr
    // 2 is 32×32 real pixels that lay out as 16×16.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Rendering targets the logical rectangle, because the painter already scales by the pixmap's
    // ratio.
    svg.render(&p, QRectF(QPointF(0, 0), size));
    return pm;
}

QString fileOf(const QString& name)
{
    // A function-local static runs `registerPictures` exactly once, on the first call, and C++
    // makes that first initialisation thread-safe.
    static const bool registered = (registerPictures(), true);
    (void)registered;
    return QStringLiteral(":/pictures/") + name + QStringLiteral(".svg");
}

} // namespace

QPixmap picture(const QString& name, qreal dpr)
{
    QSvgRenderer svg(fileOf(name));
    // A missing or unparsable file yields a null pixmap instead of an empty transparent one.
    if (!svg.isValid())
        return {};
    return render(svg, svg.defaultSize(), dpr);
}

QPixmap radio(bool selected, qreal dpr)
{
    return picture(selected ? "radio-on" : "radio-off", dpr);
}

QPixmap clock(ClockState state, qreal dpr)
{
    switch (state) {
    case ClockState::Running:
        return picture("clock-running", dpr);
    case ClockState::Sleeping:
        return picture("clock-sleeping", dpr);
    case ClockState::Grayed:
        // `Grayed` breaks to the shared return below, which also covers any value not named in the
        // switch.
        break;
    }
    return picture("clock-grayed", dpr);
}

QPixmap viewMode(ViewIcon icon, qreal dpr)
{
    switch (icon) {
    case ViewIcon::Notes:
        return picture("view-notes", dpr);
    case ViewIcon::Fingering:
        return picture("view-fingering", dpr);
    case ViewIcon::Both:
        // `Both` takes the shared return below, as do any values the cases do not name.
        break;
    }
    return picture("view-both", dpr);
}

QPixmap inputButtons(qreal dpr)
{
    return picture("input-buttons", dpr);
}

QPixmap inputMic(qreal dpr)
{
    return picture("input-mic", dpr);
}

QPixmap replay(bool pressed, qreal dpr)
{
    return picture(pressed ? "replay-down" : "replay-up", dpr);
}

QIcon applicationIcon()
{
    QSvgRenderer svg(fileOf("fipplemate"));
    QIcon icon;
    // Each size is rendered at ratio 1, so the icon can pick the closest exact-size pixmap rather
    // than scaling one picture.
    for (int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(render(svg, QSize(side, side), 1));
    return icon;
}

} // namespace fm::Pictures
