/*
 * Places a note on the practice staff. Per-key tables give each NoteIndex a stem, an accidental
 * and a ledger letter; staffEntry reads them and works the note picture's top out from the
 * semitone count. placeStaff turns those tops and fixed columns into a placement for one staff
 * picture, and showStaffNote combines a placement with a spelling and a view mode into what shows:
 * ledger bars, stem picture, sign and tops. noteNamePicture names the pitch class in either
 * spelling.
 */
#include "StaffLayout.h"

#include "common/NoteCatalogue.h"

namespace fm {
namespace {

// Character i - 1 belongs to NoteIndex i.
constexpr StaffTables kTablesC{
    "UUUUUUUUUUDDDDDDDDDDDDDDDDDD",
    "NSNFNNSNFNFNNSNFNNSNFNFNNSNF",
    "GH000000000000000000POOOMMML",
};
constexpr StaffTables kTablesF{
    "UUUUUDDDDDDDDDDDDDDDDDDDDDDD",
    "NSNFNFNNSNFNNSNFNFNNSNFNNSNF",
    "000000000000000POOOMMMLKKUII",
};

// Semitones of the key's index 1 above middle C; the alto's lowest note is F4.
int semitonesAboveC4(std::string_view recorderKey, int noteIndex)
{
    // E.g. alto NoteIndex 1 is 5 semitones up, F4.
    return noteIndex - 1 + (isKeyC(recorderKey) ? 0 : 5);
}

// Letter steps above C of each pitch class as the tables spell it
// (C#, Eb, F#, Ab, Bb).
constexpr int kTableStep[12]{0, 0, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};

int staffPosition(std::string_view recorderKey, int noteIndex)
{
    const int s = semitonesAboveC4(recorderKey, noteIndex);
    // E.g. soprano note 13: s = 12, so 7 * 1 + 0 = 7, C5.
    return 7 * (s / 12) + kTableStep[s % 12];
}

// 97.5 twips a staff step counted down from A6, halves rounded up.
int noteTopValue(int staffPos)
{
    // E.g. staffPos 0: 195 * 19 = 3705, halved and rounded up to 1853, top 2048; staffPos 7 gives
    // 195 + 1170 = 1365.
    const int twiceSteps = 195 * (19 - staffPos);
    return 195 + (twiceSteps + 1) / 2;
}

struct NamePair {
    const char* table;
    const char* other;
};
// Indexed by semitones mod 12: table is the spelling the accidental row uses, other its enharmonic
// partner.
constexpr NamePair kNames[12]{
    {"C", "C"},          {"CSharp", "DFlat"}, {"D", "D"},          {"EFlat", "DSharp"},
    {"E", "E"},          {"F", "F"},          {"FSharp", "GFlat"}, {"G", "G"},
    {"AFlat", "GSharp"}, {"A", "A"},          {"BFlat", "ASharp"}, {"B", "B"},
};

bool inRange(int noteIndex) { return noteIndex >= 1 && noteIndex <= kNoteCount; }

// B-flat on the middle line turns into A-sharp below it, which sits low
// enough to take an up stem.
bool isMiddleLineBFlat(std::string_view recorderKey, int noteIndex)
{
    // Soprano 11 and alto 6 both lie 10 semitones above C4.
    return noteIndex == (isKeyC(recorderKey) ? 11 : 6);
}

} // namespace

const StaffTables& staffTables(std::string_view recorderKey)
{
    return isKeyC(recorderKey) ? kTablesC : kTablesF;
}

StaffEntry staffEntry(std::string_view recorderKey, int noteIndex)
{
    if (!inRange(noteIndex))
        return {Stem::Up, Accidental::Natural, '0', 0};
    const StaffTables& t = staffTables(recorderKey);
    const int i = noteIndex - 1;
    const char a = t.accidental[i];
    return {
        t.stem[i] == 'U' ? Stem::Up : Stem::Down,
        a == 'S' ? Accidental::Sharp : a == 'F' ? Accidental::Flat : Accidental::Natural,
        t.ledger[i],
        noteTopValue(staffPosition(recorderKey, noteIndex)),
    };
}

StaffPlacement placeStaff(std::string_view recorderKey, int staffLeft, int staffTop)
{
    StaffPlacement p;
    p.barLeft = staffLeft + 1280;
    p.noteLeft = staffLeft + 1395;
    p.flatLeft = staffLeft + 1175;
    p.sharpLeft = staffLeft + 1100;
    const int b = staffTop + 480;
    // StaffBar1 lies lowest; StaffBar2..5 climb from b + 585 by 195 each.
    p.barTop = {b + 1755, b + 585, b + 390, b + 195, b};
    for (int k = 1; k <= kNoteCount; ++k)
        p.noteTops[k] = (staffTop - 365) + staffEntry(recorderKey, k).noteTop;
    return p;
}

StaffView showStaffNote(const StaffPlacement& placement, std::string_view recorderKey, int currentNote,
                        Spelling spelling, ViewMode viewMode)
{
    StaffView v;
    // Note 0 is the idle chart, and it shows no more than an invalid note.
    if (currentNote == 0 || !inRange(currentNote))
        return v;
    if (viewMode == ViewMode::Fingering) {
        v.staffPicture = StaffView::Picture::Hide;
        return v;
    }
    v.staffPicture = StaffView::Picture::Show;

    const StaffEntry e = staffEntry(recorderKey, currentNote);
    const int y = placement.noteTops[currentNote];
    const bool tableForm = spelling == Spelling::Table;
    const bool otherForm = spelling == Spelling::Other;

    auto& bars = v.bars; // StaffBar1..5 at 0..4
    // One letter of each pair draws all its bars, the other one bar only in table form (H, P, L)
    // or only in the other form (U); '0' and unknown letters draw none.
    switch (e.ledger) {
    case 'G': bars[0] = true; break;
    case 'H': bars[0] = tableForm; break;
    case 'O': bars[1] = true; break;
    case 'P': bars[1] = tableForm; break;
    case 'M': bars[1] = bars[2] = true; break;
    case 'L': bars[1] = bars[2] = true; bars[3] = tableForm; break;
    case 'K': bars[1] = bars[2] = bars[3] = true; break;
    case 'U': bars[1] = bars[2] = bars[3] = true; bars[4] = otherForm; break;
    case 'I': bars[1] = bars[2] = bars[3] = bars[4] = true; break;
    default: break;
    }

    Stem stem = e.stem;
    int noteTop = y;
    if (tableForm) {
        if (e.accidental == Accidental::Sharp) {
            v.sharp = true;
            // Sign tops are fixed offsets below the note top, one for each sign picture.
            v.signTop = y + 317;
        } else if (e.accidental == Accidental::Flat) {
            v.flat = true;
            v.signTop = y + 220;
        }
    } else if (otherForm) {
        // The other spelling of a flat is the sharp of the step below, so the head drops 98 twips,
        // one staff step rounded.
        if (e.accidental == Accidental::Flat) {
            v.sharp = true;
            v.signTop = y + 410;
            noteTop = y + 98;
            // Written as A-sharp it sits below the middle line and takes an up stem.
            if (isMiddleLineBFlat(recorderKey, currentNote))
                stem = Stem::Up;
        } else if (e.accidental == Accidental::Sharp) {
            // A sharp becomes the flat of the step above, so the head rises 98 twips.
            v.flat = true;
            v.signTop = y + 127;
            noteTop = y - 98;
        }
    }
    v.noteUp = stem == Stem::Up;
    v.noteDown = stem == Stem::Down;
    v.noteTop = noteTop;
    return v;
}

std::string noteNamePicture(std::string_view recorderKey, int currentNote, Spelling spelling, bool showName)
{
    if (!inRange(currentNote) || !showName)
        return {};
    // E.g. alto note 6: 10 semitones, "BFlat" in table form, "ASharp" otherwise; showName false
    // gives an empty name.
    const NamePair& n = kNames[semitonesAboveC4(recorderKey, currentNote) % 12];
    return spelling == Spelling::Table ? n.table : n.other;
}

} // namespace fm
