#pragma once

#include <QPixmap>
#include <QSize>

namespace fm {

// The practice window's fixed pictures, drawn once at the screen's pixel
// ratio so they stay crisp on dense screens. Sizes are in pixels of the
// design (15 twips each).
namespace Pictures {

QPixmap radio(bool selected, qreal dpr);
enum class ClockState { Running, Sleeping, Grayed };
QPixmap clock(ClockState state, qreal dpr);
enum class ViewIcon { Notes, Fingering, Both };
QPixmap viewMode(ViewIcon icon, qreal dpr);
QPixmap inputButtons(qreal dpr);
QPixmap inputMic(qreal dpr);
QPixmap replay(bool pressed, qreal dpr);

} // namespace Pictures
} // namespace fm
