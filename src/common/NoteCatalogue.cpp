/*
 * Turns note indices into MIDI notes, written names and enharmonic pairs, and maps answer buttons
 * and letter keys to indices and spellings, all from constant tables. The recorder key picks the
 * column: "C" takes the soprano values, anything else the alto ones. The written pitch worked out
 * from lowestMidi decides a note's name, octave and pair, and a pair's preference text then
 * decides its spelling and which of its buttons and line show. Nothing here holds state.
 */
#include "NoteCatalogue.h"

namespace fm {

namespace {

// Chromatic names from C, table spelling first.
constexpr const char* kTableNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
// Same pitch classes as kTableNames, with the other enharmonic name at each black key; naturals
// are spelled alike in both.
constexpr const char* kOtherNames[12] = {"C", "Db", "D", "D#", "E", "F", "Gb", "G", "G#", "A", "A#", "B"};

// Pitch class and octave of index 1: C4 for the soprano, F4 for the alto.
constexpr int kLowestC = 60;
constexpr int kLowestF = 65;

// pairInfo indexes this by the AccidentalPair value, so the rows must stay in the enum's order AB,
// CD, DE, FG, GA.
constexpr PairInfo kPairs[5] = {
    {"A-Sharp", "B-Flat", false, AnswerButton::ASharp, AnswerButton::BFlat, 4},
    {"C-Sharp", "D-Flat", true, AnswerButton::CSharp, AnswerButton::DFlat, 3},
    {"D-Sharp", "E-Flat", false, AnswerButton::DSharp, AnswerButton::EFlat, 1},
    {"F-Sharp", "G-Flat", true, AnswerButton::FSharp, AnswerButton::GFlat, 2},
    {"G-Sharp", "A-Flat", false, AnswerButton::GSharp, AnswerButton::AFlat, 0},
};

// All seventeen buttons in the order AnswerButton declares them.
constexpr std::array<AnswerButton, kAnswerButtonCount> kButtons{
    AnswerButton::A, AnswerButton::B, AnswerButton::C, AnswerButton::D, AnswerButton::E,
    AnswerButton::F, AnswerButton::G, AnswerButton::FSharp, AnswerButton::GFlat,
    AnswerButton::DSharp, AnswerButton::EFlat, AnswerButton::CSharp, AnswerButton::DFlat,
    AnswerButton::ASharp, AnswerButton::AFlat, AnswerButton::BFlat, AnswerButton::GSharp};

struct ButtonRow {
    Spelling spelling;
    std::array<NoteIndex, 3> c; // indices for key "C", 0-padded
    std::array<NoteIndex, 3> f; // indices for key "F", 0-padded
};

// Order follows AnswerButton.
constexpr ButtonRow kButtonRows[kAnswerButtonCount] = {
    {Spelling::Unset, {10, 22, 0}, {5, 17, 0}}, // A
    {Spelling::Unset, {12, 24, 0}, {7, 19, 0}}, // B
    {Spelling::Unset, {1, 13, 25}, {8, 20, 0}}, // C
    {Spelling::Unset, {3, 15, 27}, {10, 22, 0}}, // D
    {Spelling::Unset, {5, 17, 0}, {12, 24, 0}}, // E
    {Spelling::Unset, {6, 18, 0}, {1, 13, 25}}, // F
    {Spelling::Unset, {8, 20, 0}, {3, 15, 27}}, // G
    {Spelling::Table, {7, 19, 0}, {2, 14, 26}}, // FSharp
    {Spelling::Other, {7, 19, 0}, {2, 14, 26}}, // GFlat
    {Spelling::Other, {4, 16, 28}, {11, 23, 0}}, // DSharp
    {Spelling::Table, {4, 16, 28}, {11, 23, 0}}, // EFlat
    {Spelling::Table, {2, 14, 26}, {9, 21, 0}}, // CSharp
    {Spelling::Other, {2, 14, 26}, {9, 21, 0}}, // DFlat
    {Spelling::Other, {11, 23, 0}, {6, 18, 0}}, // ASharp
    {Spelling::Table, {9, 21, 0}, {4, 16, 28}}, // AFlat
    {Spelling::Table, {11, 23, 0}, {6, 18, 0}}, // BFlat
    {Spelling::Other, {9, 21, 0}, {4, 16, 28}}, // GSharp
};

// Every row has at least two indices, so only the third can be padding: {10, 22, 0} uses 2, {1,
// 13, 25} uses 3.
std::size_t usedLength(const std::array<NoteIndex, 3>& row)
{
    return row[2] != 0 ? 3 : 2;
}

int lowestMidi(std::string_view recorderKey)
{
    return isKeyC(recorderKey) ? kLowestC : kLowestF;
}

} // namespace

// Soprano index 1 sounds 72, an octave above its written C4 (60); alto index 1 sounds 65, its
// written F4.
int midiNote(std::string_view recorderKey, int noteIndex)
{
    return noteIndex + (isKeyC(recorderKey) ? 71 : 64);
}

std::string writtenNote(std::string_view recorderKey, int noteIndex, bool otherSpelling)
{
    if (noteIndex < 1 || noteIndex > kNoteCount)
        return {};
    // Soprano index 2: 60 + 1 = 61, pitch class 1, octave 61 / 12 - 1 = 4, giving "C#4" or, with
    // otherSpelling, "Db4".
    int written = lowestMidi(recorderKey) + noteIndex - 1;
    int pitchClass = written % 12;
    int octave = written / 12 - 1;
    const char* name = otherSpelling ? kOtherNames[pitchClass] : kTableNames[pitchClass];
    return std::string(name) + std::to_string(octave);
}

const PairInfo& pairInfo(AccidentalPair pair)
{
    return kPairs[static_cast<int>(pair)];
}

std::optional<AccidentalPair> pairOf(std::string_view recorderKey, int noteIndex)
{
    if (noteIndex < 1 || noteIndex > kNoteCount)
        return std::nullopt;
    // The pitch class of the written note decides: soprano index 2 is 61, class 1, the C/D pair;
    // alto index 2 is 66, class 6, the F/G pair. Naturals give no pair.
    switch ((lowestMidi(recorderKey) + noteIndex - 1) % 12) {
    case 1: return AccidentalPair::CD;
    case 3: return AccidentalPair::DE;
    case 6: return AccidentalPair::FG;
    case 8: return AccidentalPair::GA;
    case 10: return AccidentalPair::AB;
    default: return std::nullopt;
    }
}

Spelling spellingForPreference(AccidentalPair pair, std::string_view preference)
{
    const PairInfo& info = pairInfo(pair);
    // Example: pair CD with "D-Flat" matches the flat name, and since the sharp C# is the table
    // spelling, the flat Db is the Other one.
    if (preference == info.sharpName)
        return info.sharpIsTableSpelling ? Spelling::Table : Spelling::Other;
    if (preference == info.flatName)
        return info.sharpIsTableSpelling ? Spelling::Other : Spelling::Table;
    return Spelling::Unset;
}

std::span<const AnswerButton> allAnswerButtons()
{
    return kButtons;
}

std::span<const NoteIndex> buttonIndices(std::string_view recorderKey, AnswerButton button)
{
    const ButtonRow& row = kButtonRows[static_cast<int>(button)];
    // Any key but "C" is the alto, as the caption and the staff take it.
    if (isKeyC(recorderKey))
        return {row.c.data(), usedLength(row.c)};
    return {row.f.data(), usedLength(row.f)};
}

Spelling buttonSpelling(AnswerButton button)
{
    return kButtonRows[static_cast<int>(button)].spelling;
}

std::optional<AnswerButton> buttonForKey(char letter, bool shift, bool ctrlOrAlt)
{
    using B = AnswerButton;
    struct Row {
        B plain;
        std::optional<B> shifted;      // Shift alone
        B flat;                        // Ctrl or Alt without Shift
        std::optional<B> shiftedFlat;  // Shift with Ctrl or Alt
    };
    // Indexed by letter minus 'A'. Letters without a sharp or flat fall back: Shift with Ctrl on B
    // gives B-flat, Ctrl on C or F gives the letter itself, Shift alone on B or E gives nothing.
    static const Row rows[7] = {
        {B::A, B::ASharp, B::AFlat, B::ASharp}, {B::B, std::nullopt, B::BFlat, B::BFlat},
        {B::C, B::CSharp, B::C, B::CSharp},     {B::D, B::DSharp, B::DFlat, B::DSharp},
        {B::E, std::nullopt, B::EFlat, B::EFlat}, {B::F, B::FSharp, B::F, B::FSharp},
        {B::G, B::GSharp, B::GFlat, B::GSharp},
    };
    // Lower case is folded to upper so "g" and "G" share a row; any other character is rejected
    // below.
    if (letter >= 'a' && letter <= 'g')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    const Row& r = rows[letter - 'A'];
    if (shift)
        return ctrlOrAlt ? r.shiftedFlat : r.shifted;
    return ctrlOrAlt ? r.flat : r.plain;
}

AccidentalVisibility accidentalVisibility(AccidentalPair pair, std::string_view preference)
{
    const PairInfo& info = pairInfo(pair);
    if (preference == info.flatName)
        return {false, true, false};
    if (preference == info.sharpName)
        return {true, false, false};
    // With no settled preference both buttons show, and the line only where line is not 0, so the
    // G-sharp/A-flat pair never shows one.
    return {true, true, info.line != 0};
}

std::string windowCaption(std::string_view recorderKey)
{
    return isKeyC(recorderKey) ? "Fipplemate (Soprano/Descant Recorders)" : "Fipplemate (Alto/Treble Recorders)";
}

std::string spokenNoteName(std::string_view written)
{
    if (written.empty())
        return {};
    // Only the text after the first character is compared, so a name with an octave such as "C#4"
    // has rest "#4" and comes back unchanged.
    const std::string_view rest = written.substr(1);
    const std::string letter(1, written.front());
    if (rest == "#" || rest == "Sharp")
        return letter + " sharp";
    if (rest == "b" || rest == "Flat")
        return letter + " flat";
    return std::string(written);
}

} // namespace fm
