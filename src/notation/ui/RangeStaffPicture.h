#pragma once

#include <QPixmap>

#include <string_view>

namespace fm {

// One of the three staves of a recorder's range (notation/RangeStaves.h),
// drawn once at the screen's pixel ratio from the music font's outlines: a
// white framed picture with the clef, a bar per note with its whole note,
// sign and ledger lines, and the closing bar line. Staff 1, 2 or 3.
QPixmap rangeStaffPicture(std::string_view recorderKey, int staff, qreal dpr);

} // namespace fm
