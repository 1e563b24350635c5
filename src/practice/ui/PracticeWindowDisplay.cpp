// The staff, note name and fingering chart of the current note.
#include "PracticeWindow.h"

#include <QLabel>

#include <algorithm>

#include "notation/FingeringChart.h"

namespace fm {

void PracticeWindow::PlaceStaff()
{
    const QRect box = m_c.StaffPicture->geometry();
    // The box's pixel place is turned into twips for placeStaff, and its results are turned back
    // into pixels for each move.
    m_placement = placeStaff(m_settings.recorderKey, box.left() * kTwipsPerPixel, box.top() * kTwipsPerPixel);
    for (std::size_t i = 0; i < m_c.StaffBar.size(); ++i)
        m_c.StaffBar[i]->move(twipsToPixels(m_placement.barLeft), twipsToPixels(m_placement.barTop[i]));
    // Note heads and signs move only sideways here; ShowStaffNote sets their heights for each
    // note, using the m_placement kept here.
    m_c.NoteUp->move(twipsToPixels(m_placement.noteLeft), m_c.NoteUp->y());
    m_c.NoteDown->move(twipsToPixels(m_placement.noteLeft), m_c.NoteDown->y());
    m_c.Flat->move(twipsToPixels(m_placement.flatLeft), m_c.Flat->y());
    m_c.Sharp->move(twipsToPixels(m_placement.sharpLeft), m_c.Sharp->y());
}

void PracticeWindow::ShowStaffNote()
{
    const StaffView view =
        showStaffNote(m_placement, m_settings.recorderKey, m_currentNote, m_enharmonicFlag, m_settings.viewMode);
    // Everything is hidden first so only the items this view names are left showing; a picture
    // state other than Hide or Show leaves the staff picture as it was.
    HideStaffItems();
    if (view.staffPicture == StaffView::Picture::Hide)
        m_c.StaffPicture->hide();
    else if (view.staffPicture == StaffView::Picture::Show)
        m_c.StaffPicture->show();
    for (std::size_t i = 0; i < m_c.StaffBar.size(); ++i)
        m_c.StaffBar[i]->setVisible(view.bars[i]);
    if (view.sharp || view.flat) {
        // One sign at most shows, and the sharp wins if the view sets both; the same goes for the
        // upward note head.
        QLabel* sign = view.sharp ? m_c.Sharp : m_c.Flat;
        sign->move(sign->x(), twipsToPixels(view.signTop));
        sign->show();
    }
    if (view.noteUp || view.noteDown) {
        QLabel* note = view.noteUp ? m_c.NoteUp : m_c.NoteDown;
        note->move(note->x(), twipsToPixels(view.noteTop));
        note->show();
    }
}

void PracticeWindow::ShowNoteName()
{
    for (auto& [name, picture] : m_c.names)
        picture->hide();
    // Every name picture is hidden first, so a name with no matching picture leaves none showing.
    const std::string name = noteNamePicture(m_settings.recorderKey, m_currentNote, m_enharmonicFlag, m_showNameFlag);
    if (auto it = m_c.names.find(name); it != m_c.names.end())
        it->second->show();
}

void PracticeWindow::ShowFingering()
{
    // The clamp keeps the index inside 0..kNoteCount, so an out-of-range note reads the first or
    // last fingering entry.
    const ChartView view = showFingering(m_currentFingering[static_cast<std::size_t>(std::clamp<int>(m_currentNote, 0, kNoteCount))],
                                         m_currentNote, m_settings.viewMode, m_settings.flip, m_showFingeringFlag);
    m_c.BlankUp->setVisible(view.blankUp);
    m_c.BlankDown->setVisible(view.blankDown);
    for (auto& [name, picture] : m_c.holes)
        picture->hide();
    // Each hole is painted as soon as it shows, so the chart is complete at
    // once even while a long handler keeps the event loop busy.
    for (const std::string& name : view.holes) {
        if (auto it = m_c.holes.find(name); it != m_c.holes.end()) {
            it->second->show();
            it->second->repaint();
        }
    }
}

void PracticeWindow::ShowNote(NoteIndex note, const std::string& enharmonicFlag, bool showName)
{
    // The note is stored before the three Show calls because each of them reads m_currentNote and
    // m_enharmonicFlag.
    m_currentNote = std::clamp<NoteIndex>(note, 0, kNoteCount);
    m_enharmonicFlag = enharmonicFlag;
    ShowStaffNote();
    m_showFingeringFlag = "Yes";
    ShowFingering();
    m_showNameFlag = showName ? "Yes" : "No";
    ShowNoteName();
}

} // namespace fm
