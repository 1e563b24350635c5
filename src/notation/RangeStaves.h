#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "common/NoteCatalogue.h"
#include "notation/StaffLayout.h"

// The whole range of a recorder on three staves, one bar per NoteIndex, as
// the Select Notes dialog shows it: NoteIndex 1-10, 11-20 and 21-28. A
// black-key note shows its sharp and its flat name side by side in its bar,
// so its bar is wider; the alto's black keys fall elsewhere than the
// soprano's, and so do its bars. All sizes in twips.
namespace fm {

namespace RangeStaves {

inline constexpr int kStaffCount = 3;
inline constexpr int kStaffSpace = 120;          // between two staff lines: 8 pixels
inline constexpr int kWidth = 7440;              // of each staff picture
inline constexpr int kFirstBarLeft = 420;        // the clef stands before it
inline constexpr int kLastBarRight = kWidth - 30; // room for the closing bar line
// Height of each staff picture and where its top line lies below the
// picture's top: enough room for the clef, whose tail reaches about two
// spaces below the bottom line, and for the signs and ledger lines of both
// recorders' notes on that staff (C4 below the first, up to A-flat 6 on
// the alto's third).
inline constexpr std::array<int, kStaffCount> kHeight{990, 1155, 1485};
inline constexpr std::array<int, kStaffCount> kTopLine{210, 435, 765};

// Staff steps count diatonic places from C4 (0): D4 is 1, the bottom line
// (E4) 2, the top line (F5) 10.
inline constexpr int kBottomLineStep = 2;
inline constexpr int kTopLineStep = 10;

struct Head {
    int step;
    Accidental sign;
};

struct Bar {
    int staff = 0;              // 1..3
    int left = 0;               // from the staff picture's left edge
    int right = 0;
    std::vector<Head> heads;    // one, or the sharp form then the flat form
    int centre() const { return (left + right) / 2; }
};

// Staff 1, 2 or 3 of a NoteIndex, and the first and last NoteIndex of a staff.
int staffOf(int noteIndex);
int firstNoteOf(int staff);
int lastNoteOf(int staff);

// The bar of a NoteIndex 1..28 for a key ("C" soprano, any other the alto).
Bar bar(std::string_view recorderKey, int noteIndex);

// Staff step of a written note such as "C#4" or "Bb5".
int stepOf(std::string_view written);

// Offset of a step below the staff picture's top edge.
int stepTop(int staff, int step);

// Steps of the ledger lines a head at `step` needs, nearest the staff first.
std::vector<int> ledgerSteps(int step);

} // namespace RangeStaves
} // namespace fm
