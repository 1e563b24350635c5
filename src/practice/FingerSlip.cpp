/*
 * Guesses which single finger slip turned the asked note into the heard one by comparing their
 * fingering strings from the note table, each nine letters O, C or H, one per hole position.
 * diagnoseSlip gives nothing for equal notes, notes out of range or malformed fingerings. It
 * reports overblowing when the heard note is an octave up with an identical fingering. Otherwise
 * it needs exactly one differing position, and that position is named by the letter heard there.
 */
#include "FingerSlip.h"

#include <algorithm>

#include "notation/HoleNames.h"

namespace fm {
namespace {

constexpr int kPositions = 9;
constexpr int kThumb = 1;
constexpr int kOctave = 12;

bool inRange(NoteIndex note) { return note >= 1 && note <= kNoteCount; }

FingerSlip named(int position, char heardLetter)
{
    const std::string name = holeName(position);
    switch (heardLetter) {
    case 'O': return {SlipKind::Opened, position, name + " open?"};
    case 'C': return {SlipKind::Closed, position, name + " closed?"};
    // The letter H names a half-covered hole, called pinched at the thumb.
    default: return {SlipKind::Half, position, name + (position == kThumb ? " pinched?" : " half covered?")};
    }
}

} // namespace

bool isFingering(std::string_view fingering)
{
    return fingering.size() == kPositions &&
           std::all_of(fingering.begin(), fingering.end(), [](char c) { return c == 'O' || c == 'C' || c == 'H'; });
}

std::vector<int> differingPositions(std::string_view a, std::string_view b)
{
    std::vector<int> out;
    const std::size_t n = std::max(a.size(), b.size());
    // Positions are 1-based. Where the lengths differ, each position past the shorter string
    // counts as differing, and no more than nine are checked.
    for (std::size_t i = 0; i < n && i < kPositions; ++i) {
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            out.push_back(static_cast<int>(i) + 1);
    }
    return out;
}

std::optional<FingerSlip> diagnoseSlip(NoteIndex asked, NoteIndex heard, const NoteTable<std::string>& fingerings)
{
    if (asked == heard || !inRange(asked) || !inRange(heard))
        return std::nullopt;
    const std::string& want = fingerings[static_cast<std::size_t>(asked)];
    const std::string& got = fingerings[static_cast<std::size_t>(heard)];
    if (!isFingering(want) || !isFingering(got))
        return std::nullopt;

    const std::vector<int> diff = differingPositions(want, got);
    const bool octaveAbove = heard == asked + kOctave;
    if (octaveAbove && diff.empty())
        return FingerSlip{SlipKind::Overblown, 0, "Overblown: blow more gently"};
    // Two or more differing holes, or none without the octave jump, give no guess.
    if (diff.size() != 1)
        return std::nullopt;
    const int position = diff.front();
    const char gotLetter = got[static_cast<std::size_t>(position - 1)];
    const char wantLetter = want[static_cast<std::size_t>(position - 1)];
    // An octave too high with only the thumb changed from closed to half reads as a pinch that
    // went too far, not as a half-covered thumb.
    if (octaveAbove && position == kThumb && wantLetter == 'C' && gotLetter == 'H')
        return FingerSlip{SlipKind::ThumbPinched, kThumb, "Thumb hole pinched too far?"};
    return named(position, gotLetter);
}

} // namespace fm
