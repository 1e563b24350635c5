#pragma once

#include <string>

#include "common/NoteCatalogue.h"
#include "notation/StaffLayout.h"
#include "notation/ui/NotationDisplay.h"

namespace fm {

struct PracticeSettings;
struct SessionView;

// The note a session view holds, shown three ways: on the staff box, as its
// name, and as a fingering chart, for the recorder type and view mode of
// the settings.
class NoteDisplay {
public:
    NoteDisplay(const StaffPictures& staff, const ChartPictures& chart) : m_staff(staff), m_chart(chart) {}

    // The staff's lines and notes for the recorder type; again after Setup.
    void place(const std::string& recorderKey);
    // `fingerings` are the recorder type's, index 0 the idle chart.
    void show(const SessionView& view, const PracticeSettings& settings, const NoteTable<std::string>& fingerings);
    // Only the fingering view goes without the staff.
    void showStaffFor(ViewMode viewMode);

private:
    const StaffPictures& m_staff;
    const ChartPictures& m_chart;
    StaffPlacement m_placement;
};

} // namespace fm
