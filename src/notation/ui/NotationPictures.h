#pragma once

#include <QPixmap>
#include <QSize>

#include <string_view>

namespace fm {

// The staff, note, sign, note-name and fingering pictures, drawn once at the
// screen's pixel ratio from the engraving font's outlines so they stay crisp.
// Reference points are those the staff placement relies on (twips from a
// picture's top edge): staff lines 1275..2055, note heads 567, sharp centre
// 250, flat bowl 347, ledger line on row 15; each plus half a line width,
// since lines are drawn one pixel thick downwards from their nominal row.
namespace NotationPictures {

QPixmap staff(qreal dpr);            // 2160 x 2685 twips, clef and five lines
QPixmap noteUp(qreal dpr);           // 300 x 720
QPixmap noteDown(qreal dpr);         // 300 x 1215
QPixmap sharp(qreal dpr);            // 240 x 570
QPixmap flat(qreal dpr);             // 195 x 570
QPixmap ledgerLine(qreal dpr);       // 510 x 45

// The fingering editor's preview places its pictures by a table of its own,
// so its notes and signs have their own reference points (FingeringEditor.h);
// its stem-down note hangs from a head near its top.
QPixmap editorNoteUp(qreal dpr);     // 300 x 720
QPixmap editorNoteDown(qreal dpr);   // 300 x 735
QPixmap editorSharp(qreal dpr);      // 240 x 570
QPixmap editorFlat(qreal dpr);       // 195 x 570

// Note-name picture by control name ("C", "CSharp", "DFlat", ...).
QPixmap noteName(std::string_view name, qreal dpr);
QSize noteNameSize(std::string_view name); // pixels

// Fingering strip: 825 x 5025 twips, flipped for the thumb-down set.
QPixmap blankStrip(bool flipped, qreal dpr);
// A hole picture of the chart by position 1..9 and its picture state
// ("Open", "Closed", "Pinched", "Half").
QPixmap hole(int position, std::string_view state, bool downSet, qreal dpr);

} // namespace NotationPictures
} // namespace fm
