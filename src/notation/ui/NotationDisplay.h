#pragma once

#include <array>
#include <map>
#include <string>

#include "notation/FingeringChart.h"
#include "notation/StaffLayout.h"

class QLabel;
class QWidget;

namespace fm {
class HoleMark;
}

// Shows and hides the staff, note-name and chart pictures as the notation
// core's values say. The pictures belong to the window that built them.
namespace fm {

// The staff box: StaffPicture with its border, the ledger bars
// StaffBar1..5, NoteUp, NoteDown, Sharp, Flat and the 17 note-name pictures
// ("A", "AFlat", ...).
struct StaffPictures {
    QLabel* staff = nullptr;
    QLabel* border = nullptr;
    std::array<QLabel*, 5> bars{};
    QLabel* noteUp = nullptr;
    QLabel* noteDown = nullptr;
    QLabel* sharp = nullptr;
    QLabel* flat = nullptr;
    std::map<std::string, QLabel*> names;
};

// The fingering strip: BlankUp and BlankDown, every hole picture of both
// sets ("HoleOneOpenUp", ...), FingeringBorder, and HoleMark on top.
struct ChartPictures {
    QLabel* blankUp = nullptr;
    QLabel* blankDown = nullptr;
    std::map<std::string, QLabel*> holes;
    QLabel* border = nullptr;
    HoleMark* holeMark = nullptr;
};

// Where a design puts the note-name pictures (top left, twips on the
// parent): the letters alone, and the wider letters with a sign. Each
// design gives its own, as they do not follow the staff box.
struct NoteNamePlaces {
    int naturalLeft, naturalTop;
    int accidentalLeft, accidentalTop;
};

// Builds them on `parent`, the box's top left corner given in twips. The
// movable pictures start at the box's top; placeStaffPictures moves them.
StaffPictures buildStaffBox(QWidget* parent, int left, int top, const NoteNamePlaces& names);
// The fingering editor's staff box: the same staff, bars and names, with the
// notes and signs that fit the editor's own table, and no separate border.
StaffPictures buildEditorStaffBox(QWidget* parent, int left, int top, const NoteNamePlaces& names);
ChartPictures buildChartStrip(QWidget* parent, int left, int top);

// Moves the ledger bars and the note and sign pictures to their columns.
void placeStaffPictures(const StaffPictures& p, const StaffPlacement& placement);
// Hides every staff item, then shows what the view asks for. A view with no
// note keeps the staff picture as it is.
void drawStaff(const StaffPictures& p, const StaffView& view);
// Shows the one name picture called `shown` ("" for none).
void drawNoteName(const StaffPictures& p, const std::string& shown);
// Each hole is painted as soon as it shows, so the chart is complete at once
// even while a long handler keeps the event loop busy.
void drawChart(const ChartPictures& p, const ChartView& view);
// Rings one position 1..9 of the chart (thumb hole, holes two to eight,
// bell), in the Up set for `flip` 0 and the Down set otherwise, as
// showFingering reads it; position 0 (or any other) clears the ring. The
// ring stays through drawChart until it is cleared or moved.
void markHole(const ChartPictures& p, int position, int flip);
void clearHoleMark(const ChartPictures& p);

} // namespace fm
