/*
 * Creates the labels of the staff box and the fingering strip on a parent window, placed in twips,
 * and afterwards shows, hides and moves them as StaffView, ChartView and StaffPlacement values
 * say. The builders make every picture once and end by drawing an empty view, so everything starts
 * hidden. Positions are split between two calls: placeStaffPictures sets the columns (and the
 * bars' rows), while drawStaff sets only the vertical place of the note and sign, so placing has
 * to come before drawing.
 */
#include "NotationDisplay.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <vector>

#include "common/ui/TwipsPlace.h"
#include "common/Twips.h"
#include "notation/FingeringEditor.h"
#include "notation/ui/HoleMark.h"
#include "notation/ui/NotationPictures.h"

namespace fm {

namespace {

QLabel* picture(QWidget* parent, const std::string& name, int left, int top, int width, int height,
                const QPixmap& pm = {})
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromStdString(name));
    placeInTwips(l, left, top, width, height);
    // A null pixmap leaves the label empty, as the borders need.
    if (!pm.isNull())
        l->setPixmap(pm);
    return l;
}

// A frame drawn over a box that lets clicks through.
QLabel* border(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    QLabel* l = picture(parent, name, left, top, width, height);
    l->setFrameShape(QFrame::Box);
    // Clicks pass through to the pictures beneath the frame.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// The pictures that differ between the practice window's staff box and the
// fingering editor's preview.
struct StaffArtwork {
    QPixmap noteUp, noteDown, sharp, flat;
    // The note-down picture's height differs between the two designs: 1215 twips for the practice
    // box, kEditorNoteDownHeight for the editor.
    int noteDownHeight; // twips
    bool border;
};

StaffPictures buildBox(QWidget* parent, int left, int top, const NoteNamePlaces& names, const StaffArtwork& art)
{
    const qreal dpr = parent->devicePixelRatioF();
    StaffPictures p;
    // The movable pictures start at the box's top; their x offsets (1280, 1100, 1175, 1395) are
    // the columns StaffPlacement uses.
    p.staff = picture(parent, "StaffPicture", left, top, 2160, 2685, NotationPictures::staff(dpr));
    p.staff->setAccessibleName("Staff");
    if (art.border)
        p.border = border(parent, "StaffBorder", left, top, 2160, 2685);
    const QPixmap ledger = NotationPictures::ledgerLine(dpr);
    for (std::size_t i = 0; i < p.bars.size(); ++i)
        p.bars[i] = picture(parent, "StaffBar" + std::to_string(i + 1), left + 1280, top, 510, 45, ledger);
    p.sharp = picture(parent, "Sharp", left + 1100, top, 240, 570, art.sharp);
    p.flat = picture(parent, "Flat", left + 1175, top, 195, 570, art.flat);
    p.noteUp = picture(parent, "NoteUp", left + 1395, top, 300, 720, art.noteUp);
    p.noteDown = picture(parent, "NoteDown", left + 1395, top, 300, art.noteDownHeight, art.noteDown);
    for (const char* n : kNoteNamePictures) {
        // A name longer than one letter carries a sign: "A" is a natural, "AFlat" an accidental.
        const bool accidental = n[1] != '\0';
        const QSize px = NotationPictures::noteNameSize(n);
        // The label takes the picture's pixel size converted to twips, so it fits the picture
        // exactly.
        QLabel* l = picture(parent, n, accidental ? names.accidentalLeft : names.naturalLeft,
                            accidental ? names.accidentalTop : names.naturalTop, px.width() * kTwipsPerPixel,
                            px.height() * kTwipsPerPixel, NotationPictures::noteName(n, dpr));
        l->setAccessibleName(QString::fromStdString("Note name " + spokenNoteName(n)));
        p.names[n] = l;
    }
    // Everything but the border waits for a note.
    drawStaff(p, StaffView{StaffView::Picture::Hide});
    drawNoteName(p, {});
    return p;
}

} // namespace

StaffPictures buildStaffBox(QWidget* parent, int left, int top, const NoteNamePlaces& names)
{
    const qreal dpr = parent->devicePixelRatioF();
    // Only the practice box gets the separate border.
    return buildBox(parent, left, top, names,
                    {NotationPictures::noteUp(dpr), NotationPictures::noteDown(dpr), NotationPictures::sharp(dpr),
                     NotationPictures::flat(dpr), 1215, true});
}

StaffPictures buildEditorStaffBox(QWidget* parent, int left, int top, const NoteNamePlaces& names)
{
    const qreal dpr = parent->devicePixelRatioF();
    return buildBox(parent, left, top, names,
                    {NotationPictures::editorNoteUp(dpr), NotationPictures::editorNoteDown(dpr),
                     NotationPictures::editorSharp(dpr), NotationPictures::editorFlat(dpr), kEditorNoteDownHeight,
                     false});
}

ChartPictures buildChartStrip(QWidget* parent, int left, int top)
{
    const qreal dpr = parent->devicePixelRatioF();
    ChartPictures p;
    p.blankUp = picture(parent, "BlankUp", left, top, kChartWidth, kChartHeight, NotationPictures::blankStrip(false, dpr));
    p.blankDown = picture(parent, "BlankDown", left, top, kChartWidth, kChartHeight, NotationPictures::blankStrip(true, dpr));
    p.blankUp->setAccessibleName("Fingering chart");
    p.blankDown->setAccessibleName("Fingering chart");
    p.blankDown->setAccessibleDescription("Flipped");
    for (bool down : {false, true}) {
        for (int position = 1; position <= 9; ++position) {
            const HolePosition& hp = holePositions()[static_cast<std::size_t>(position - 1)];
            // Null entries in the state list are skipped below.
            std::vector<const char*> states(hp.states.begin(), hp.states.end());
            // The open bell never shows, yet its picture belongs to the set.
            if (position == 9)
                states = {"Open", "Closed"};
            for (const char* state : states) {
                if (!state)
                    continue;
                // For example, a position's stem, then "Closed", then "Down".
                const std::string name = std::string(hp.stem) + state + (down ? "Down" : "Up");
                // Each set has its own vertical offset per position from holeOffset.
                QLabel* l = picture(parent, name, left, top + holeOffset(position, down), kChartWidth, hp.height,
                                    NotationPictures::hole(position, state, down, dpr));
                l->hide();
                p.holes[name] = l;
            }
        }
    }
    // Created after the holes, so the border and the ring above it lie on top of them.
    p.border = border(parent, "FingeringBorder", left, top, kChartWidth, kChartHeight);
    p.holeMark = new HoleMark(parent, left, top);
    drawChart(p, ChartView{});
    return p;
}

void placeStaffPictures(const StaffPictures& p, const StaffPlacement& placement)
{
    // The bars get both coordinates; the notes and signs keep their y, which drawStaff sets.
    for (std::size_t i = 0; i < p.bars.size(); ++i)
        p.bars[i]->move(twipsToPixels(placement.barLeft), twipsToPixels(placement.barTop[i]));
    p.noteUp->move(twipsToPixels(placement.noteLeft), p.noteUp->y());
    p.noteDown->move(twipsToPixels(placement.noteLeft), p.noteDown->y());
    p.flat->move(twipsToPixels(placement.flatLeft), p.flat->y());
    p.sharp->move(twipsToPixels(placement.sharpLeft), p.sharp->y());
}

void drawStaff(const StaffPictures& p, const StaffView& view)
{
    // Everything hides first, so nothing from the previous view lingers.
    for (QLabel* l : p.bars)
        l->hide();
    for (QLabel* l : {p.noteUp, p.noteDown, p.flat, p.sharp})
        l->hide();
    // Keep leaves the staff picture as it was.
    if (view.staffPicture == StaffView::Picture::Hide)
        p.staff->hide();
    else if (view.staffPicture == StaffView::Picture::Show)
        p.staff->show();
    for (std::size_t i = 0; i < p.bars.size(); ++i)
        p.bars[i]->setVisible(view.bars[i]);
    // When both flags are set, the sharp is shown and the flat is not.
    if (view.sharp || view.flat) {
        QLabel* sign = view.sharp ? p.sharp : p.flat;
        sign->move(sign->x(), twipsToPixels(view.signTop));
        sign->show();
    }
    // When both flags are set, the up note is shown and the down note is not.
    if (view.noteUp || view.noteDown) {
        QLabel* note = view.noteUp ? p.noteUp : p.noteDown;
        note->move(note->x(), twipsToPixels(view.noteTop));
        note->show();
    }
}

void drawNoteName(const StaffPictures& p, const std::string& shown)
{
    // Each name is non-empty, so "" shows none.
    for (const auto& [name, picture] : p.names)
        picture->setVisible(name == shown);
}

void drawChart(const ChartPictures& p, const ChartView& view)
{
    p.blankUp->setVisible(view.blankUp);
    p.blankDown->setVisible(view.blankDown);
    // Names in the view without a picture are passed over.
    for (const auto& [name, picture] : p.holes)
        picture->hide();
    // Shown, not painted here: a window that waits next paints itself first.
    for (const std::string& name : view.holes) {
        if (auto it = p.holes.find(name); it != p.holes.end())
            it->second->show();
    }
}

void markHole(const ChartPictures& p, int position, int flip)
{
    // Any non-zero flip selects the Down set; mark clears the ring for positions outside 1..9.
    p.holeMark->mark(position, flip != 0);
}

void clearHoleMark(const ChartPictures& p)
{
    p.holeMark->clear();
}

} // namespace fm
