#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "settings/PracticeSettings.h"
#include "settings/Profile.h"

// Every key of the settings file, one row each: where it lives, how it is
// read, which member of the record it fills, its default, how it is written
// and by whom. ReadINI, sanitize and the writers all walk these rows, so a
// new preference is one new row. The checks at the end refuse, at compile
// time, a table that contradicts itself.
namespace fm::keys {

// How a value becomes a member (see SettingsFile.h for the four number and
// text reads). YesNo and Named keys hold one of a few names: the exact name
// gives its value, any other text the row's `otherwise` value.
enum class ReadKind { Text, Int, TextToLong, TextToWeight, YesNo, Named };

// How a member goes back into the file: B puts a blank before a number of
// zero or more, P writes the digits alone, Verbatim writes a text as held,
// Name writes the name of a YesNo or Named value.
enum class WriteStyle { Verbatim, B, P, Name };

// The texts of a YesNo or Named key: names[v] stands for the value v (false
// and true for a Yes/No key, an enum's values in their order). The program
// used to test one of the texts and take the other case for anything else;
// `otherwise` is that case, so an odd file still means what it meant.
struct Names {
    std::span<const std::string_view> names;
    std::size_t otherwise = 0;
};

// The place of a value among its key's names.
template <typename T>
constexpr std::size_t nameAt(T value)
{
    return static_cast<std::size_t>(value);
}

inline constexpr std::string_view kYesNo[] = {"No", "Yes"};
// Most Yes/No keys are on only with "Yes"...
inline constexpr Names kOnlyYesIsOn{kYesNo, nameAt(false)};
// ...but Pick-a-Note plays unless told "No".
inline constexpr Names kOnlyNoIsOff{kYesNo, nameAt(true)};

inline constexpr std::string_view kViewModeNames[] = {"Notes", "Fingering", "Both"};
inline constexpr std::string_view kAnswerTypeNames[] = {"Fingering", "Play", "Both"};
inline constexpr std::string_view kLayoutNames[] = {"Vertical", "Horizontal"};

// How many values a YesNo or Named member holds; 0 for other members.
template <typename T>
inline constexpr std::size_t kValueCount = 0;
template <>
inline constexpr std::size_t kValueCount<bool> = 2;
template <>
inline constexpr std::size_t kValueCount<ViewMode> = 3;
template <>
inline constexpr std::size_t kValueCount<AnswerType> = 3;
template <>
inline constexpr std::size_t kValueCount<WindowLayout> = 2;

// Who writes a key, and when.
enum class Writer {
    WriteINI,    // the practice window on Exit and before a layout switch
    Setup,       // Setup OK
    SelectNotes, // Select Notes OK, for the recorder type being edited
    Fingering,   // fingering editor OK, for the recorder type being edited
    Microphone,  // Microphone Setup OK
    Sound,       // Sound Setup OK
};
inline constexpr std::size_t kWriterCount = static_cast<std::size_t>(Writer::Sound) + 1;

// A key's place in its writer's sequence, counted from 1; 0 is no writer.
struct WriteSlot {
    Writer writer = Writer::WriteINI;
    int position = 0;
};

// Numbers outside it make no sense; sanitize puts the default in their
// place, or with `clamp` the nearer end. With `tell` the value put aside is
// logged, once per key: a learner may well have written it by hand.
struct Range {
    std::int32_t min = std::numeric_limits<std::int32_t>::min();
    std::int32_t max = std::numeric_limits<std::int32_t>::max();
    bool clamp = false;
    bool tell = false;
};

using ScalarMember = std::variant<std::string PracticeSettings::*, std::int16_t PracticeSettings::*,
                                  std::int32_t PracticeSettings::*, bool PracticeSettings::*,
                                  ViewMode PracticeSettings::*, AnswerType PracticeSettings::*,
                                  WindowLayout PracticeSettings::*>;

// One key of a fixed section.
struct KeyRow {
    std::string_view section;
    std::string_view key;
    ReadKind kind;
    ScalarMember member;
    std::string_view fallback; // the default, as the file would hold it
    WriteStyle style;
    WriteSlot writtenBy[2];    // "Layout" has two writers; most keys one
    Range sane = {};
    Names names = {};          // YesNo and Named keys only
};

// The soprano ("C") table first, then the alto ("F") one; one type for both.
using NoteMembers = std::variant<std::array<NoteTable<std::string> PracticeSettings::*, 2>,
                                 std::array<NoteTable<std::int16_t> PracticeSettings::*, 2>,
                                 std::array<NoteTable<bool> PracticeSettings::*, 2>>;

// A section per recorder type with one key per NoteIndex, named by a word
// and the index: Weight1 ... Weight28.
struct NoteRow {
    std::array<std::string_view, 2> sections; // soprano, alto
    std::string_view word;
    ReadKind kind;
    NoteMembers members;
    std::optional<std::string_view> fallback; // none: the built-in fingering of the NoteIndex
    WriteStyle style;
    WriteSlot writtenBy;
    Range sane = {};
    Names names = {};
};

// Index into NoteRow::sections and NoteRow::members: anything but "C" is the
// alto, as everywhere the recorder key is tested.
inline std::size_t recorderIndex(std::string_view recorderKey)
{
    return isKeyC(recorderKey) ? 0 : 1;
}

// A number key's default: an optional minus and at most nine digits;
// nothing for any other text.
constexpr std::optional<std::int32_t> wholeNumber(std::string_view t)
{
    const bool negative = !t.empty() && t.front() == '-';
    if (negative)
        t.remove_prefix(1);
    if (t.empty() || t.size() > 9)
        return std::nullopt;
    std::int32_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return negative ? -n : n;
}

namespace detail {

using S = PracticeSettings;
using enum ReadKind;
using enum WriteStyle;
using enum Writer;

// In the order ReadINI reads them.
inline constexpr KeyRow kKeys[] = {
    {"General", "Recorder Key", Text, &S::recorderKey, "C", Verbatim, {{Setup, 1}}},
    {"General", "Orientation", Int, &S::flip, "0", B, {{Setup, 2}}},
    // Only "Notes" hides the chart and only "Fingering" the staff.
    {"General", "Notes", Named, &S::viewMode, "Both", Name, {{WriteINI, 3}}, {}, {kViewModeNames, nameAt(ViewMode::Both)}},
    // Only "Vertical" chooses the vertical window.
    {"General", "Layout", Named, &S::layout, "Horizontal", Name, {{Setup, 5}, {WriteINI, 4}}, {}, {kLayoutNames, nameAt(WindowLayout::Horizontal)}},
    {"General", "Pick-A-Note Sound", YesNo, &S::pickaNoteSound, "Yes", Name, {{Setup, 6}}, {}, kOnlyNoIsOff},
    {"General", "Auto Weighting", YesNo, &S::autoWeighting, "Yes", Name, {{SelectNotes, 1}}, {}, kOnlyYesIsOn},
    {"General", "Sound on Error", YesNo, &S::soundOnError, "No", Name, {{Setup, 4}}, {}, kOnlyYesIsOn},
    // Follow Me showed both views for anything but "Play".
    {"General", "Answer Type", Named, &S::answerType, "Both", Name, {{Setup, 3}}, {}, {kAnswerTypeNames, nameAt(AnswerType::Both)}},
    // Written last by Setup, though a new key goes to the end of its own
    // section anyway.
    {"General", "Pitch Standard", Int, &S::pitchStandard, "440", B, {{Setup, 15}}, {.min = 400, .max = 480, .tell = true}},

    {"Accidental Preferences", "A-Sharp/B-Flat", Text, &S::abAccidental, "B-Flat", Verbatim, {{Setup, 10}}},
    {"Accidental Preferences", "C-Sharp/D-Flat", Text, &S::cdAccidental, "C-Sharp", Verbatim, {{Setup, 11}}},
    {"Accidental Preferences", "D-Sharp/E-Flat", Text, &S::deAccidental, "E-Flat", Verbatim, {{Setup, 12}}},
    {"Accidental Preferences", "F-Sharp/G-Flat", Text, &S::fgAccidental, "F-Sharp", Verbatim, {{Setup, 13}}},
    {"Accidental Preferences", "G-Sharp/A-Flat", Text, &S::gaAccidental, "A-Flat", Verbatim, {{Setup, 14}}},

    {"Location", "Top Position", Int, &S::windowTop, "1000", B, {{WriteINI, 1}}},
    {"Location", "Left Position", Int, &S::windowLeft, "1000", B, {{WriteINI, 2}}},

    {"TimeValues", "Answer Delay", Int, &S::answerDelay, "20", B, {{Setup, 7}}, {.min = 1}},
    {"TimeValues", "Answer Duration", Int, &S::answerDuration, "10", B, {{Setup, 8}}, {.min = 0}},
    {"TimeValues", "Drill Timer", Int, &S::drillTimer, "300", B, {{Setup, 9}}, {.min = 1}},

    {"MIDI", "Volume", TextToLong, &S::volume, "127", B, {{Sound, 1}}, {.min = 0, .max = 127}},
    {"MIDI", "Midi Device Number", Int, &S::midiDeviceNumber, "-1", B, {{Sound, 2}}, {.min = -1}},
    {"MIDI", "Instrument Number", Int, &S::instrumentNumber, "74", B, {{Sound, 3}}, {.min = 0, .max = 127}},
    // Held to what a played note may last: longer froze the window.
    {"MIDI", "Note Duration", Int, &S::noteDuration, "1000", B, {{Sound, 4}}, {.min = 300, .max = 2000, .clamp = true}},

    {"WAVE", "WAVE Device Number", Int, &S::waveDeviceNumber, "-1", B, {{Microphone, 1}}, {.min = -1}},
    // The number is a place in a list that changes; the name finds the source.
    {"WAVE", "WAVE Device Name", Text, &S::waveDeviceName, "", Verbatim, {{Microphone, 2}}},
    {"WAVE", "Squelch Value", TextToLong, &S::squelchValue, "5000", B, {{Microphone, 3}}, {.min = 0}},
    {"WAVE", "Peak Height", TextToLong, &S::peakHeight, "2500", B, {{Microphone, 4}}, {.min = 0}},
    {"WAVE", "Scale Value", Int, &S::viewScale, "10", B, {{Microphone, 5}}, {.min = 1}},
    {"WAVE", "Microphone Volume", TextToLong, &S::micVolume, "30000", B, {{Microphone, 6}}, {.min = 0, .max = 65536}},
    {"WAVE", "Auto Noise Floor", YesNo, &S::autoNoiseFloor, "Yes", Name, {{Microphone, 7}}, {}, kOnlyYesIsOn},
    {"WAVE", "Tone Check", YesNo, &S::toneCheck, "Yes", Name, {{Microphone, 8}}, {}, kOnlyYesIsOn},
    {"WAVE", "Judge While Playing", YesNo, &S::judgeWhilePlaying, "Yes", Name, {{Microphone, 9}}, {}, kOnlyYesIsOn},
    {"WAVE", "Follow Fast Playing", YesNo, &S::followFastPlaying, "Yes", Name, {{Microphone, 10}}, {}, kOnlyYesIsOn},
    // Shown unless the file says "No": a file from before the switch shows it.
    {"WAVE", "Show Intonation", YesNo, &S::showIntonation, "Yes", Name, {{Microphone, 11}}, {}, kOnlyNoIsOff},

    {"Weights", "Review Weighting", YesNo, &S::reviewWeighting, "No", Name, {{SelectNotes, 2}}, {}, kOnlyYesIsOn},
};

// Read after the keys above, row by row: the soprano section 1 to 28, then
// the alto one.
inline constexpr NoteRow kNotes[] = {
    {{"Weighting-C", "Weighting-F"}, "Weight", TextToWeight, std::array<NoteTable<std::int16_t> S::*, 2>{&S::weightC, &S::weightF}, "1", P,
     {SelectNotes, 3}, {.min = 1}},
    {{"C-ActiveNotes", "F-ActiveNotes"}, "Note", YesNo, std::array<NoteTable<bool> S::*, 2>{&S::cActiveNotes, &S::fActiveNotes}, "Yes", Name,
     {SelectNotes, 4}, {}, kOnlyYesIsOn},
    {{"C-Fingering", "F-Fingering"}, "Hole", Text, std::array<NoteTable<std::string> S::*, 2>{&S::cFingering, &S::fFingering}, std::nullopt, Verbatim,
     {Fingering, 1}},
};

} // namespace detail

inline constexpr std::span<const KeyRow> kKeyRows = detail::kKeys;
inline constexpr std::span<const NoteRow> kNoteRows = detail::kNotes;

// --- What the tables must agree with -----------------------------------------

namespace detail {

using ProfileNames::sameName;

template <typename T>
constexpr bool isNumber = std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>;

// Text keys hold texts and are written as they are; number keys hold numbers
// wide enough for their read and are written in a number style; YesNo keys
// hold a bool, Named keys an enum, and both write a name.
template <typename T>
constexpr bool fits(ReadKind kind, WriteStyle style)
{
    const bool numberStyle = style == B || style == P;
    switch (kind) {
    case Text: return std::is_same_v<T, std::string> && style == Verbatim;
    case Int: return isNumber<T> && numberStyle;
    case TextToLong: return std::is_same_v<T, std::int32_t> && numberStyle;
    case TextToWeight: return std::is_same_v<T, std::int16_t> && numberStyle;
    case YesNo: return std::is_same_v<T, bool> && style == Name;
    case Named: return std::is_enum_v<T> && kValueCount<T> > 0 && style == Name;
    }
    return false;
}

// Each value of a YesNo or Named member has a name of its own, the default
// and `otherwise` are among them, and a Yes/No key's names are "No", "Yes".
// Other keys have no names.
template <typename T>
constexpr bool namesFit(ReadKind kind, const Names& n, std::optional<std::string_view> fallback)
{
    if (kind != YesNo && kind != Named)
        return n.names.empty();
    if (n.names.size() != kValueCount<T> || n.otherwise >= n.names.size() || !fallback)
        return false;
    if (kind == YesNo && !(n.names[0] == "No" && n.names[1] == "Yes"))
        return false;
    bool defaultNamed = false;
    for (std::size_t i = 0; i < n.names.size(); ++i) {
        const std::string_view name = n.names[i];
        if (name.empty() || name.front() == ' ' || name.front() == '\t' || name.back() == ' ' || name.back() == '\t')
            return false; // the file gives values back without their blanks
        for (std::size_t j = i + 1; j < n.names.size(); ++j)
            if (n.names[i] == n.names[j])
                return false;
        defaultNamed = defaultNamed || n.names[i] == *fallback;
    }
    return defaultNamed;
}

template <typename T>
using Held = std::remove_cvref_t<decltype(std::declval<PracticeSettings&>().*std::declval<T>())>;

constexpr bool rowsFitTheirMembers()
{
    for (const KeyRow& r : kKeyRows) {
        const bool ok = std::visit(
            [&](auto m) {
                using T = Held<decltype(m)>;
                return fits<T>(r.kind, r.style) && namesFit<T>(r.kind, r.names, r.fallback);
            },
            r.member);
        if (!ok)
            return false;
    }
    for (const NoteRow& r : kNoteRows) {
        const bool ok = std::visit(
            [&](const auto& pair) {
                using T = typename Held<decltype(pair[0])>::value_type;
                return fits<T>(r.kind, r.style) && namesFit<T>(r.kind, r.names, r.fallback);
            },
            r.members);
        if (!ok)
            return false;
    }
    return true;
}

constexpr bool isDefault(const Range& r)
{
    return r.min == Range{}.min && r.max == Range{}.max;
}

// A number default must read as itself (the Int read keeps 16 bits) and be
// sane, or a missing key would fall back to something sanitize throws out.
constexpr bool defaultFits(ReadKind kind, std::optional<std::string_view> fallback, const Range& sane)
{
    if (kind == Text || kind == YesNo || kind == Named)
        return isDefault(sane);
    if (!fallback)
        return false;
    const auto n = wholeNumber(*fallback);
    if (!n || *n < sane.min || *n > sane.max)
        return false;
    return kind == TextToLong || (*n >= -32768 && *n <= 32767);
}

constexpr bool defaultsFit()
{
    for (const KeyRow& r : kKeyRows)
        if (!defaultFits(r.kind, r.fallback, r.sane))
            return false;
    for (const NoteRow& r : kNoteRows)
        if (r.fallback ? !defaultFits(r.kind, r.fallback, r.sane) : r.kind != Text)
            return false;
    return true;
}

constexpr bool oneRowPerMember()
{
    for (std::size_t i = 0; i < kKeyRows.size(); ++i)
        for (std::size_t j = i + 1; j < kKeyRows.size(); ++j)
            if (kKeyRows[i].member == kKeyRows[j].member)
                return false;
    // The two recorder types keep tables of their own, and no two rows share
    // one.
    for (std::size_t i = 0; i < kNoteRows.size(); ++i) {
        const bool ok = std::visit(
            [&](const auto& pair) {
                if (pair[0] == pair[1])
                    return false;
                using Pair = std::remove_cvref_t<decltype(pair)>;
                // holds_alternative and get, not get_if: the sanitizers'
                // null checks make a pointer test no constant expression.
                for (std::size_t j = i + 1; j < kNoteRows.size(); ++j) {
                    if (!std::holds_alternative<Pair>(kNoteRows[j].members))
                        continue;
                    for (const auto& a : pair)
                        for (const auto& b : std::get<Pair>(kNoteRows[j].members))
                            if (a == b)
                                return false;
                }
                return true;
            },
            kNoteRows[i].members);
        if (!ok)
            return false;
    }
    return true;
}

constexpr bool oneRowPerKey()
{
    for (std::size_t i = 0; i < kKeyRows.size(); ++i)
        for (std::size_t j = i + 1; j < kKeyRows.size(); ++j)
            if (sameName(kKeyRows[i].section, kKeyRows[j].section) && sameName(kKeyRows[i].key, kKeyRows[j].key))
                return false;
    // A per-note section holds nothing else.
    std::string_view noteSections[2 * std::size(kNotes)];
    std::size_t n = 0;
    for (const NoteRow& r : kNoteRows)
        for (std::string_view section : r.sections) {
            for (const KeyRow& k : kKeyRows)
                if (sameName(k.section, section))
                    return false;
            for (std::size_t j = 0; j < n; ++j)
                if (sameName(noteSections[j], section))
                    return false;
            noteSections[n++] = section;
        }
    return true;
}

// Every key has a writer, and each writer's keys stand at places 1, 2, 3...
// with none taken twice.
constexpr bool writersHaveAnOrder()
{
    int count[kWriterCount] = {};
    int seen[kWriterCount][64] = {};
    auto take = [&](const WriteSlot& w) {
        const auto k = static_cast<std::size_t>(w.writer);
        if (w.position < 1 || w.position >= 64)
            return false;
        ++count[k];
        return ++seen[k][w.position] == 1;
    };
    for (const KeyRow& r : kKeyRows) {
        if (!take(r.writtenBy[0]))
            return false;
        if (r.writtenBy[1].position != 0 && (r.writtenBy[1].writer == r.writtenBy[0].writer || !take(r.writtenBy[1])))
            return false;
        // The fingering editor hands over a table, not the record.
        if (r.writtenBy[0].writer == Fingering || (r.writtenBy[1].position != 0 && r.writtenBy[1].writer == Fingering))
            return false;
    }
    int fingeringRows = 0;
    for (const NoteRow& r : kNoteRows) {
        if (!take(r.writtenBy))
            return false;
        if (r.writtenBy.writer == Fingering && r.kind != Text)
            return false;
        fingeringRows += r.writtenBy.writer == Fingering;
    }
    for (std::size_t k = 0; k < kWriterCount; ++k)
        for (int p = 1; p <= count[k]; ++p)
            if (seen[k][p] != 1)
                return false;
    return fingeringRows == 1;
}

static_assert(rowsFitTheirMembers(), "a row's read kind, member type, write style and names disagree");
static_assert(defaultsFit(), "a number default is no whole number, outside its range or too wide for its read");
static_assert(oneRowPerMember(), "two rows fill the same member");
static_assert(oneRowPerKey(), "two rows name the same key");
static_assert(writersHaveAnOrder(), "a key has no writer, or a writer's places are not 1, 2, 3... once each");

} // namespace detail

} // namespace fm::keys
