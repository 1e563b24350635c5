#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/NoteCatalogue.h"
#include "notation/StaffLayout.h"

// The fingering editor: one recorder key's 28 fingerings, edited a note at a
// time by clicking the holes of a thumb-up chart, with a staff preview of the
// note. Positions are 1..9 (thumb hole, holes two to eight, bell) as in a
// fingering string.
namespace fm {

inline constexpr int kHolePositionCount = 9;

// The picture a position shows for a letter: "Open", "Closed", "Pinched"
// (thumb) or "Half" (holes seven and eight), or nullptr for none. Single
// holes and the bell show Closed for C and Open for anything else; the
// three-state positions show nothing for a letter they don't know.
const char* editorHoleState(int position, char letter);
// Its control name, e.g. "HoleOnePinched", "BellOpen"; empty for none.
std::string editorHolePicture(int position, char letter);
// The letter a click leaves: O -> C -> H -> O at the thumb and the double
// holes, C -> O and anything else -> C elsewhere. A position showing no
// picture can't be clicked and keeps its letter.
char clickedHole(int position, char letter);
// What a screen reader says for the position's picture, naming what a click
// does: "Thumb hole: closed, click to pinch". Empty when none shows.
std::string holeAccessibleName(int position, char letter);

// The name picture of a note in the form the staff tables write it ("CSharp",
// "EFlat"), and the same spoken with its octave ("C sharp 4").
std::string editorNoteName(std::string_view recorderKey, int noteIndex);
std::string editorSpokenNote(std::string_view recorderKey, int noteIndex);

class FingeringEditor {
public:
    // Takes the key ("C" soprano, anything else alto), the note to open on
    // (1..28, held to that range), the table to edit and the defaults. The
    // table is also kept as it came, for cancel().
    void open(std::string_view recorderKey, int fingerPos, const NoteTable<std::string>& fingering,
              const NoteTable<std::string>& defaults);

    const std::string& recorderKey() const { return m_recorderKey; }
    NoteIndex editorNote() const { return m_note; }
    // The shown note's letter at a position 1..9 while it is being clicked;
    // '\0' where its fingering string is too short to have one.
    char hole(int position) const;
    // The working table: clicks on the shown note reach it only through
    // back(), forward() and confirm().
    const NoteTable<std::string>& working() const { return m_working; }

    void clickHole(int position);
    // Store the clicks, then move one note down or up, 1 and 28 wrapping.
    void back();
    void forward();
    // The shown note goes back to its default; its clicks are dropped.
    void useDefault();
    // What OK keeps: the clicks stored into the working table.
    void confirm();
    // The table as it came, clicks and stored notes dropped.
    void cancel();

private:
    void showNote();
    void storeHoles();

    std::string m_recorderKey = "C";
    NoteIndex m_note = 1;
    NoteTable<std::string> m_working{};
    NoteTable<std::string> m_saved{};
    NoteTable<std::string> m_defaults{};
    std::array<char, kHolePositionCount> m_holes{};
};

// ---- the staff preview --------------------------------------------------------

// The editor draws its staff with a geometry of its own, in twips from
// L = StaffPicture.Left and T = StaffPicture.Top + 20. Its note and sign
// pictures are drawn so that these tables put them on the staff: the head
// centre lies kEditorHeadUp below the top of a stem-up note and kEditorHeadDown
// below the top of a stem-down one, the sharp's centre kEditorSharpCentre and
// the flat's bowl kEditorFlatBowl below their tops. Like the staff lines'
// rows, these are the top edges of one-pixel rows.
inline constexpr int kEditorTopMargin = 20;
inline constexpr int kEditorHeadUp = 585;
inline constexpr int kEditorHeadDown = 100;
inline constexpr int kEditorSharpCentre = 285;
inline constexpr int kEditorFlatBowl = 350;
inline constexpr int kEditorNoteDownHeight = 735; // twips; the stem-up note keeps 720

// The ledger word of the editor's list: "None", "Middle-C", "One",
// "OneAltNone", "Two", "Three", "ThreeAltTwo", "ThreeAltFour" or "Four".
std::string_view editorLedgerWord(std::string_view recorderKey, int noteIndex);
// StaffBar1..5 for a word; a word with "Alt" draws the lines of the first
// number, the table form's.
std::array<bool, 5> editorLedgerBars(std::string_view ledgerWord);

// Offsets from T of the note picture and of its sign picture (when the
// staff tables give the note one).
struct EditorOffsets {
    int note;
    int sign;
};
EditorOffsets editorOffsets(std::string_view recorderKey, int noteIndex);

// Columns and bar tops for a staff picture at (staffLeft, staffTop); the
// note tops are T + the key's note offsets.
StaffPlacement editorStaffPlacement(std::string_view recorderKey, int staffLeft, int staffTop);
// The preview of a note in its table form: ledger lines, stem, sign, tops.
// The staff picture itself always shows.
StaffView editorStaffPreview(std::string_view recorderKey, int noteIndex, int staffTop);

} // namespace fm
