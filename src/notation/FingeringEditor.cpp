/*
 * Backs the fingering editor. Free functions turn a position and its letter into a picture name,
 * the letter a click leaves and a spoken name, and give the staff preview its ledger lines,
 * offsets and placement. FingeringEditor keeps three tables (working, saved at open, defaults)
 * plus the shown note's letters in m_holes. showNote copies a working entry into m_holes,
 * clickHole changes only m_holes, and storeHoles writes them back, so each move to another note,
 * and confirm, stores the letters before m_note changes.
 */
#include "FingeringEditor.h"

#include <algorithm>

#include "notation/FingeringChart.h"
#include "notation/HoleNames.h"

namespace fm {
namespace {

// Guards every m_holes access and the chart table lookup in stemOf.
bool validPosition(int position) { return position >= 1 && position <= kHolePositionCount; }

// The thumb hole and the double holes know three letters; the rest two.
bool threeState(int position) { return position == 1 || position == 7 || position == 8; }

// E.g. 0 opens on note 1 and 40 on note 28.
int clampNote(int noteIndex) { return std::clamp(noteIndex, 1, kNoteCount); }

// Position 1 is index 0; callers reach this only after editorHoleState has accepted the position.
const char* stemOf(int position) { return holePositions()[static_cast<std::size_t>(position - 1)].stem; }

// Numbered as the help and the wrong-note hints number them.
std::string spokenPosition(int position)
{
    return holeName(position);
}

// What a state is called, and what a click into it is called.
const char* stateWord(char letter, int position)
{
    switch (letter) {
    case 'O': return "open";
    case 'C': return "closed";
    // Only 'H' gets here, since holeAccessibleName passes only letters the position shows.
    default: return position == 1 ? "pinched" : "half covered";
    }
}
const char* actionWord(char letter, int position)
{
    switch (letter) {
    case 'O': return "open";
    case 'C': return "close";
    default: return position == 1 ? "pinch" : "half cover";
    }
}

// Offsets from T per NoteIndex 1..28: note, sign (0 where the note has none).
constexpr EditorOffsets kOffsetsC[kNoteCount]{
    {1655, 0},    {1655, 1955}, {1555, 0},    {1455, 1675}, {1455, 0},   {1350, 0},   {1350, 1660},
    {1250, 0},    {1150, 1400}, {1150, 0},    {1550, 1300}, {1550, 0},   {1450, 0},   {1450, 1260},
    {1350, 0},    {1250, 1005}, {1250, 0},    {1150, 0},    {1150, 960}, {1050, 0},   {950, 650},
    {950, 0},     {850, 605},   {850, 0},     {750, 0},     {750, 560},  {660, 0},    {550, 300},
};
// One entry per NoteIndex, read at noteIndex - 1; a sign offset is used only when staffEntry gives
// the note an accidental.
constexpr EditorOffsets kOffsetsF[kNoteCount]{
    {1350, 0},    {1350, 1660}, {1250, 0},    {1150, 1375}, {1150, 0},   {1550, 1300}, {1550, 0},
    {1450, 0},    {1450, 1260}, {1350, 0},    {1250, 1000}, {1250, 0},   {1150, 0},    {1150, 960},
    {1050, 0},    {950, 705},   {950, 0},     {850, 605},   {850, 0},    {750, 0},     {750, 560},
    {660, 0},     {550, 305},   {550, 0},     {450, 0},     {450, 260},  {350, 0},     {250, 0},
};

// Tops of StaffBar1..5 below T, and the columns right of L.
constexpr std::array<int, 5> kBarTops{2220, 1030, 830, 630, 430};
constexpr int kBarLeft = 1290;
constexpr int kNoteLeft = 1395;
constexpr int kFlatLeft = 1175;
constexpr int kSharpLeft = 1075;

} // namespace

// Two-state positions check no letter, so 'H', a blank or '\0' all show Open; three-state ones
// give nullptr for anything but O, C and H.
const char* editorHoleState(int position, char letter)
{
    if (!validPosition(position))
        return nullptr;
    if (!threeState(position))
        return letter == 'C' ? "Closed" : "Open";
    switch (letter) {
    case 'O': return "Open";
    case 'C': return "Closed";
    case 'H': return position == 1 ? "Pinched" : "Half";
    default: return nullptr;
    }
}

std::string editorHolePicture(int position, char letter)
{
    const char* state = editorHoleState(position, letter);
    // E.g. (7, 'H') gives "HoleSevenHalf"; unlike the chart's names these carry no Up or Down
    // suffix.
    return state ? std::string(stemOf(position)) + state : std::string();
}

char clickedHole(int position, char letter)
{
    if (!validPosition(position))
        return letter;
    // A blank or unknown letter showed Open, so a click closes it as it would an 'O'.
    if (!threeState(position))
        return letter == 'C' ? 'O' : 'C';
    switch (letter) {
    case 'O': return 'C';
    case 'C': return 'H';
    case 'H': return 'O';
    // An unknown letter at a three-state position shows no picture, so it stays as it is.
    default: return letter;
    }
}

std::string holeAccessibleName(int position, char letter)
{
    if (!editorHoleState(position, letter))
        return {};
    // Single holes and the bell show any letter but C as open.
    const char shown = threeState(position) || letter == 'C' ? letter : 'O';
    return spokenPosition(position) + ": " + stateWord(shown, position) + ", click to " +
           actionWord(clickedHole(position, shown), position);
}

std::string editorNoteName(std::string_view recorderKey, int noteIndex)
{
    return noteNamePicture(recorderKey, noteIndex, Spelling::Table, true);
}

std::string editorSpokenNote(std::string_view recorderKey, int noteIndex)
{
    const std::string written = writtenNote(recorderKey, noteIndex);
    if (written.empty())
        return {};
    // Empty when the note has no written form; otherwise the spoken name plus the written note's
    // last character, the octave in "C sharp 4".
    return spokenNoteName(editorNoteName(recorderKey, noteIndex)) + " " + written.back();
}

// ---- FingeringEditor ------------------------------------------------------------

void FingeringEditor::open(std::string_view recorderKey, int fingerPos, const NoteTable<std::string>& fingering,
                           const NoteTable<std::string>& defaults)
{
    m_recorderKey = std::string(recorderKey);
    m_note = static_cast<NoteIndex>(clampNote(fingerPos));
    for (int i = 1; i <= kNoteCount; ++i) {
        // Each string is copied, so the caller's tables no longer change the editor's.
        m_working[i] = fingering[i];
        m_saved[i] = fingering[i];
        m_defaults[i] = defaults[i];
    }
    showNote();
}

char FingeringEditor::hole(int position) const
{
    return validPosition(position) ? m_holes[static_cast<std::size_t>(position - 1)] : '\0';
}

void FingeringEditor::clickHole(int position)
{
    if (!validPosition(position))
        return;
    char& letter = m_holes[static_cast<std::size_t>(position - 1)];
    // Only m_holes changes; the working table sees the click at the next storeHoles.
    letter = clickedHole(position, letter);
}

void FingeringEditor::back()
{
    // Stored before m_note moves, or the clicks would be written into the entry of the note moved
    // to.
    storeHoles();
    // Wraps from note 1 to note 28.
    m_note = static_cast<NoteIndex>(m_note <= 1 ? kNoteCount : m_note - 1);
    showNote();
}

void FingeringEditor::forward()
{
    storeHoles();
    m_note = static_cast<NoteIndex>(m_note >= kNoteCount ? 1 : m_note + 1);
    showNote();
}

void FingeringEditor::useDefault()
{
    // No storeHoles: showNote then replaces the clicked letters with the default's.
    m_working[m_note] = m_defaults[m_note];
    showNote();
}

void FingeringEditor::confirm()
{
    // Nothing else changes; the result is read through working().
    storeHoles();
}

void FingeringEditor::cancel()
{
    for (int i = 1; i <= kNoteCount; ++i)
        m_working[i] = m_saved[i];
    showNote();
}

void FingeringEditor::showNote()
{
    const std::string& entry = m_working[m_note];
    for (std::size_t i = 0; i < m_holes.size(); ++i)
        m_holes[i] = i < entry.size() ? entry[i] : '\0';
}

// A string too short for nine letters comes back as it was; a letter clicked
// in beyond its end leaves blanks (unknown letters) in the gap.
void FingeringEditor::storeHoles()
{
    std::size_t length = m_holes.size();
    // Trailing '\0' are trimmed, e.g. "OCC" with position 6 clicked becomes "OCC  C": the gap's
    // two '\0' turn into spaces.
    while (length > 0 && m_holes[length - 1] == '\0')
        --length;
    std::string entry;
    for (std::size_t i = 0; i < length; ++i)
        entry += m_holes[i] == '\0' ? ' ' : m_holes[i];
    m_working[m_note] = entry;
}

// ---- the staff preview ------------------------------------------------------------

std::string_view editorLedgerWord(std::string_view recorderKey, int noteIndex)
{
    if (noteIndex < 1 || noteIndex > kNoteCount)
        return "None";
    // Soprano and alto reach each ledger word at different notes, as their ranges start a fourth
    // apart.
    if (isKeyC(recorderKey)) {
        if (noteIndex <= 2)
            return "Middle-C";
        if (noteIndex <= 20)
            return "None";
        if (noteIndex == 21)
            return "OneAltNone";
        if (noteIndex <= 24)
            return "One";
        if (noteIndex <= 27)
            return "Two";
        return "ThreeAltTwo";
    }
    if (noteIndex <= 15)
        return "None";
    if (noteIndex == 16)
        return "OneAltNone";
    if (noteIndex <= 19)
        return "One";
    if (noteIndex <= 22)
        return "Two";
    if (noteIndex == 23)
        return "ThreeAltTwo";
    if (noteIndex <= 25)
        return "Three";
    if (noteIndex == 26)
        return "ThreeAltFour";
    return "Four";
}

std::array<bool, 5> editorLedgerBars(std::string_view word)
{
    // Without "Alt", find gives npos and substr keeps the whole word; "ThreeAltFour" becomes
    // "Three".
    const std::string_view tableForm = word.substr(0, word.find("Alt"));
    if (tableForm == "Middle-C")
        return {true, false, false, false, false};
    if (tableForm == "One")
        return {false, true, false, false, false};
    if (tableForm == "Two")
        return {false, true, true, false, false};
    if (tableForm == "Three")
        return {false, true, true, true, false};
    if (tableForm == "Four")
        return {false, true, true, true, true};
    // "None" and any unknown word draw no bars.
    return {};
}

EditorOffsets editorOffsets(std::string_view recorderKey, int noteIndex)
{
    if (noteIndex < 1 || noteIndex > kNoteCount)
        return {0, 0};
    return (isKeyC(recorderKey) ? kOffsetsC : kOffsetsF)[noteIndex - 1];
}

StaffPlacement editorStaffPlacement(std::string_view recorderKey, int staffLeft, int staffTop)
{
    // T lies 20 twips below the staff picture's top.
    const int t = staffTop + kEditorTopMargin;
    StaffPlacement p;
    p.barLeft = staffLeft + kBarLeft;
    p.noteLeft = staffLeft + kNoteLeft;
    p.flatLeft = staffLeft + kFlatLeft;
    p.sharpLeft = staffLeft + kSharpLeft;
    for (std::size_t i = 0; i < kBarTops.size(); ++i)
        p.barTop[i] = t + kBarTops[i];
    for (int k = 1; k <= kNoteCount; ++k)
        p.noteTops[k] = t + editorOffsets(recorderKey, k).note;
    return p;
}

StaffView editorStaffPreview(std::string_view recorderKey, int noteIndex, int staffTop)
{
    StaffView v;
    // Out of range the StaffView keeps all its defaults.
    if (noteIndex < 1 || noteIndex > kNoteCount)
        return v;
    const int t = staffTop + kEditorTopMargin;
    const StaffEntry entry = staffEntry(recorderKey, noteIndex);
    const EditorOffsets offsets = editorOffsets(recorderKey, noteIndex);
    // Shows for every valid note, whatever the view mode.
    v.staffPicture = StaffView::Picture::Show;
    // Bars come from the ledger word, not from staffEntry's ledger letter.
    v.bars = editorLedgerBars(editorLedgerWord(recorderKey, noteIndex));
    v.sharp = entry.accidental == Accidental::Sharp;
    v.flat = entry.accidental == Accidental::Flat;
    if (v.sharp || v.flat)
        v.signTop = t + offsets.sign;
    v.noteUp = entry.stem == Stem::Up;
    // Exactly one of the two stem pictures shows.
    v.noteDown = !v.noteUp;
    v.noteTop = t + offsets.note;
    return v;
}

} // namespace fm
