#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace fm {

// The practice window's fixed pictures, drawn once at the screen's pixel
// ratio so they stay crisp on dense screens. Sizes are in pixels of the
// design (15 twips each). They are SVG files compiled in from
// resources/pictures/.
namespace Pictures {

QPixmap radio(bool selected, qreal dpr);
enum class ClockState { Running, Sleeping, Grayed };
QPixmap clock(ClockState state, qreal dpr);
enum class ViewIcon { Notes, Fingering, Both };
QPixmap viewMode(ViewIcon icon, qreal dpr);
QPixmap inputButtons(qreal dpr);
QPixmap inputMic(qreal dpr);
QPixmap replay(bool pressed, qreal dpr);

// Any picture of resources/pictures/ by its file name without ".svg", at the
// size the file gives; a null pixmap when there is no such picture.
QPixmap picture(const QString& name, qreal dpr);

// The program's icon, a recorder, from 16 to 256 pixels.
QIcon applicationIcon();

} // namespace Pictures
} // namespace fm
