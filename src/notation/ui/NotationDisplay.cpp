#include "NotationDisplay.h"

#include <QLabel>

#include "common/Twips.h"

namespace fm {

void placeStaffPictures(const StaffPictures& p, const StaffPlacement& placement)
{
    for (std::size_t i = 0; i < p.bars.size(); ++i)
        p.bars[i]->move(twipsToPixels(placement.barLeft), twipsToPixels(placement.barTop[i]));
    p.noteUp->move(twipsToPixels(placement.noteLeft), p.noteUp->y());
    p.noteDown->move(twipsToPixels(placement.noteLeft), p.noteDown->y());
    p.flat->move(twipsToPixels(placement.flatLeft), p.flat->y());
    p.sharp->move(twipsToPixels(placement.sharpLeft), p.sharp->y());
}

void drawStaff(const StaffPictures& p, const StaffView& view)
{
    for (QLabel* l : p.bars)
        l->hide();
    for (QLabel* l : {p.noteUp, p.noteDown, p.flat, p.sharp})
        l->hide();
    if (view.staffPicture == StaffView::Picture::Hide)
        p.staff->hide();
    else if (view.staffPicture == StaffView::Picture::Show)
        p.staff->show();
    for (std::size_t i = 0; i < p.bars.size(); ++i)
        p.bars[i]->setVisible(view.bars[i]);
    if (view.sharp || view.flat) {
        QLabel* sign = view.sharp ? p.sharp : p.flat;
        sign->move(sign->x(), twipsToPixels(view.signTop));
        sign->show();
    }
    if (view.noteUp || view.noteDown) {
        QLabel* note = view.noteUp ? p.noteUp : p.noteDown;
        note->move(note->x(), twipsToPixels(view.noteTop));
        note->show();
    }
}

void drawNoteName(const std::map<std::string, QLabel*>& names, const std::string& shown)
{
    for (const auto& [name, picture] : names)
        picture->setVisible(name == shown);
}

void drawChart(QLabel* blankUp, QLabel* blankDown, const std::map<std::string, QLabel*>& holes, const ChartView& view)
{
    blankUp->setVisible(view.blankUp);
    blankDown->setVisible(view.blankDown);
    for (const auto& [name, picture] : holes)
        picture->hide();
    for (const std::string& name : view.holes) {
        if (auto it = holes.find(name); it != holes.end()) {
            it->second->show();
            it->second->repaint();
        }
    }
}

} // namespace fm
