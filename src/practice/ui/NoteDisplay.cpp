/*
 * Draws one session view three ways: as a note on the staff, as the note's name, and as a
 * fingering chart. `place` computes the staff layout that `show` draws with, so `place` must run
 * first. `showStaffFor` hides the staff box only in the fingering view.
 */
#include "NoteDisplay.h"

#include <QLabel>

#include <algorithm>

#include "common/Twips.h"
#include "notation/FingeringChart.h"
#include "practice/PracticeSession.h"

namespace fm {

void NoteDisplay::place(const std::string& recorderKey)
{
    const QRect box = m_staff.staff->geometry();
    // The staff box's pixel position is multiplied by `kTwipsPerPixel`, because `placeStaff` lays
    // out in twips.
    m_placement = placeStaff(recorderKey, box.left() * kTwipsPerPixel, box.top() * kTwipsPerPixel);
    placeStaffPictures(m_staff, m_placement);
}

void NoteDisplay::show(const SessionView& v, const PracticeSettings& s, const NoteTable<std::string>& fingerings)
{
    drawNoteName(m_staff, noteNamePicture(s.recorderKey, v.nameNote, v.nameSpelling, v.showName));
    drawStaff(m_staff, showStaffNote(m_placement, s.recorderKey, v.staffNote, v.staffSpelling, s.viewMode));
    // The chart note is clamped into 0..kNoteCount before indexing, so a negative note falls back
    // to the idle chart at index 0.
    const std::string& fingering = fingerings[static_cast<std::size_t>(std::clamp<int>(v.chartNote, 0, kNoteCount))];
    drawChart(m_chart, showFingering(fingering, v.chartNote, s.viewMode, s.flip, v.showFingering));
}

void NoteDisplay::showStaffFor(ViewMode viewMode)
{
    m_staff.staff->setVisible(viewMode != ViewMode::Fingering);
}

} // namespace fm
