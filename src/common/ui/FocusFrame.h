#pragma once

class QPainter;
class QPalette;
class QRect;

namespace fm {

// The keyboard focus frame of controls that draw themselves (pictures and
// clickable labels): styles draw theirs only for the controls they know,
// and only after a Tab. A rounded line in the highlight colour just inside
// `box`, wide enough to see on the window's grey and on a picture.
void drawFocusFrame(QPainter& painter, const QRect& box, const QPalette& palette);

} // namespace fm
