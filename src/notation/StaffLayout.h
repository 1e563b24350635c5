#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/NoteCatalogue.h"
#include "settings/PracticeSettings.h"

// Where the staff pictures go for a note: stem, sign, ledger lines and the
// note picture's top edge, all as offsets in twips from the staff box.
namespace fm {

enum class Stem { Up, Down };
enum class Accidental { Natural, Sharp, Flat };

// One column of the per-key tables for a NoteIndex 1..28. Key "C" selects
// the soprano tables, any other key the alto ones.
struct StaffEntry {
    Stem stem;
    Accidental accidental;
    char ledger;    // '0', 'G', 'H', 'O', 'P', 'M', 'L', 'K', 'U' or 'I'
    int noteTop;    // NoteTopTable value, twips
};
StaffEntry staffEntry(std::string_view recorderKey, int noteIndex);

// The table strings themselves, character i belonging to NoteIndex i.
struct StaffTables {
    const char* stem;
    const char* accidental;
    const char* ledger;
};
const StaffTables& staffTables(std::string_view recorderKey);

// Placement of the movable staff pictures for a key, from the staff
// picture's left edge L and top edge T (whole twips).
struct StaffPlacement {
    int barLeft = 0;                 // L + 1280, StaffBar1..5
    int noteLeft = 0;                // L + 1395, NoteUp and NoteDown
    int flatLeft = 0;                // L + 1175
    int sharpLeft = 0;               // L + 1100
    std::array<int, 5> barTop{};     // StaffBar1..StaffBar5
    std::array<int, 29> noteTops{};  // entry k for NoteIndex k: (T - 365) + NoteTopTable[k]; entry 0 unused
};
StaffPlacement placeStaff(std::string_view recorderKey, int staffLeft, int staffTop);

// What ShowStaffNote shows for the current state.
struct StaffView {
    enum class Picture { Keep, Show, Hide };
    Picture staffPicture = Picture::Keep;
    std::array<bool, 5> bars{};      // StaffBar1..StaffBar5
    bool noteUp = false;
    bool noteDown = false;
    int noteTop = 0;                 // twips, for whichever note picture shows
    bool sharp = false;
    bool flat = false;
    int signTop = 0;                 // twips, for whichever sign shows
};
// An Unset spelling draws the note at its table place without a sign.
StaffView showStaffNote(const StaffPlacement& placement, std::string_view recorderKey, int currentNote,
                        Spelling spelling, ViewMode viewMode);

// The 17 note-name pictures, by control name.
inline constexpr std::array<const char*, 17> kNoteNamePictures{
    "A", "AFlat", "ASharp", "B", "BFlat", "C", "CSharp", "D", "DFlat", "DSharp",
    "E", "EFlat", "F", "FSharp", "G", "GFlat", "GSharp"};

// The name picture ShowNoteName shows, or "" for none (note 0, or the name
// not to be shown). An accidental shows its table form for the Table
// spelling and the other form otherwise.
std::string noteNamePicture(std::string_view recorderKey, int currentNote, Spelling spelling, bool showName);

} // namespace fm
