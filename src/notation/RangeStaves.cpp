/*
 * Lays out the three range staves. staffOf, firstNoteOf and lastNoteOf split NoteIndex 1..28 at
 * kFirstOfStaff; bar shares a staff's width between its notes by parts, three for a note with one
 * spelling and four for one with a paired spelling, and lists its heads. stepOf, stepTop and
 * ledgerSteps turn a written note into its vertical place and its ledger lines.
 */
#include "RangeStaves.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fm::RangeStaves {

namespace {

// The last entry, kNoteCount + 1, closes staff 3; staff s holds entry s - 1 up to one less than
// entry s.
constexpr int kFirstOfStaff[kStaffCount + 1] = {1, 11, 21, kNoteCount + 1};

// Room a bar takes, in parts of its staff: a black-key note holds two heads
// and two signs.
constexpr int kNaturalParts = 3;
constexpr int kBlackKeyParts = 4;

// A note counts as a black key when pairOf gives it a second spelling.
bool isBlackKey(std::string_view recorderKey, int noteIndex)
{
    return pairOf(recorderKey, noteIndex).has_value();
}

int partsOf(std::string_view recorderKey, int noteIndex)
{
    return isBlackKey(recorderKey, noteIndex) ? kBlackKeyParts : kNaturalParts;
}

// Bar lines fall on whole pixels.
int onPixel(double twips)
{
    // 15 twips to the pixel: 1000 twips gives lround(66.67) = 67, so 1005.
    return static_cast<int>(std::lround(twips / 15.0)) * 15;
}

Head headOf(const std::string& written)
{
    // '#' is tested first; the letter B is upper case, so "B5" stays natural while "Bb5" is flat.
    const Accidental sign = written.find('#') != std::string::npos ? Accidental::Sharp
                            : written.find('b') != std::string::npos ? Accidental::Flat
                                                                     : Accidental::Natural;
    return {stepOf(written), sign};
}

} // namespace

int staffOf(int noteIndex)
{
    for (int s = 1; s <= kStaffCount; ++s)
        if (noteIndex < kFirstOfStaff[s])
            return s;
    // Below 1 gives staff 1 through the loop, past 28 staff 3.
    return kStaffCount;
}

int firstNoteOf(int staff)
{
    return kFirstOfStaff[std::clamp(staff, 1, kStaffCount) - 1];
}

int lastNoteOf(int staff)
{
    return kFirstOfStaff[std::clamp(staff, 1, kStaffCount)] - 1;
}

int stepOf(std::string_view written)
{
    static constexpr std::string_view kLetters = "CDEFGAB";
    if (written.empty())
        return 0;
    const std::size_t letter = kLetters.find(written.front());
    const char octave = written.back();
    if (letter == std::string_view::npos || octave < '0' || octave > '9')
        return 0;
    // E.g. "C#4" is step 0 and "F5" 7 + 3 = 10, the top line; an unknown letter or a missing digit
    // also gives 0.
    return (octave - '4') * 7 + static_cast<int>(letter);
}

int stepTop(int staff, int step)
{
    // Half a staff space per step, counted down from the top line.
    const int s = std::clamp(staff, 1, kStaffCount);
    // E.g. staff 1: top line (step 10) at 210, bottom line (step 2) at 210 + 8 * 60 = 690.
    return kTopLine[static_cast<std::size_t>(s - 1)] + (kTopLineStep - step) * kStaffSpace / 2;
}

Bar bar(std::string_view recorderKey, int noteIndex)
{
    Bar b;
    if (noteIndex < 1 || noteIndex > kNoteCount)
        return b;
    b.staff = staffOf(noteIndex);
    const int first = kFirstOfStaff[b.staff - 1];
    const int end = kFirstOfStaff[b.staff];
    int before = 0;
    int total = 0;
    for (int n = first; n < end; ++n) {
        if (n < noteIndex)
            before += partsOf(recorderKey, n);
        total += partsOf(recorderKey, n);
    }
    const double span = kLastBarRight - kFirstBarLeft;
    // Both edges are rounded from cumulative shares, so a bar's right edge equals the next bar's
    // left.
    b.left = kFirstBarLeft + onPixel(span * before / total);
    b.right = kFirstBarLeft + onPixel(span * (before + partsOf(recorderKey, noteIndex)) / total);

    const std::string table = writtenNote(recorderKey, noteIndex);
    if (!isBlackKey(recorderKey, noteIndex)) {
        b.heads.push_back(headOf(table));
        return b;
    }
    const std::string other = writtenNote(recorderKey, noteIndex, true);
    const Head a = headOf(table);
    const Head c = headOf(other);
    // The sharp form goes first whichever spelling the table uses.
    if (a.sign == Accidental::Sharp)
        b.heads = {a, c};
    else
        b.heads = {c, a};
    return b;
}

std::vector<int> ledgerSteps(int step)
{
    std::vector<int> out;
    // E.g. step -1 gives {0}, one line through C4; step 13 gives {12}.
    for (int s = kBottomLineStep - 2; s >= step; s -= 2)
        out.push_back(s);
    for (int s = kTopLineStep + 2; s <= step; s += 2)
        out.push_back(s);
    return out;
}

} // namespace fm::RangeStaves
