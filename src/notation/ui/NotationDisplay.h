#pragma once

#include <array>
#include <map>
#include <string>

#include "notation/FingeringChart.h"
#include "notation/StaffLayout.h"

class QLabel;

// Shows and hides the staff, note-name and chart pictures as the notation
// core's values say. The pictures belong to the window that built them.
namespace fm {

struct StaffPictures {
    QLabel* staff = nullptr;
    std::array<QLabel*, 5> bars{};
    QLabel* noteUp = nullptr;
    QLabel* noteDown = nullptr;
    QLabel* sharp = nullptr;
    QLabel* flat = nullptr;
};

// Moves the ledger bars and the note and sign pictures to their columns.
void placeStaffPictures(const StaffPictures& p, const StaffPlacement& placement);
// Hides every staff item, then shows what the view asks for. A view with no
// note keeps the staff picture as it is.
void drawStaff(const StaffPictures& p, const StaffView& view);
// Shows the one name picture called `shown` ("" for none).
void drawNoteName(const std::map<std::string, QLabel*>& names, const std::string& shown);
// Each hole is painted as soon as it shows, so the chart is complete at once
// even while a long handler keeps the event loop busy.
void drawChart(QLabel* blankUp, QLabel* blankDown, const std::map<std::string, QLabel*>& holes, const ChartView& view);

} // namespace fm
