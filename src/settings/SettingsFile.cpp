#include "SettingsFile.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>
#include <type_traits>
#include <vector>

#include "common/NumberFormat.h"
#include "settings/SettingsKeys.h"

namespace fm {

namespace {

// The Int read keeps the low 16 bits of the number read.
std::int16_t lowWord(std::int32_t n)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(n)));
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the number at the start of s: sign, digits, fraction, exponent.
// 0 when s does not start with one.
std::size_t numberLength(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Always "." as the point: strtod follows the process locale, which the
// toolkit sets from the environment, so "2.5" would read as 2 under a locale
// with a decimal comma.
double toDouble(std::string_view number)
{
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    return ::strtod_l(std::string(number).c_str(), nullptr, cLocale);
}

std::string noteKey(std::string_view word, int index)
{
    return std::string(word) + std::to_string(index);
}

std::size_t at(int noteIndex)
{
    return static_cast<std::size_t>(noteIndex);
}

} // namespace

std::filesystem::path settingsFilePath()
{
    std::error_code ec;
    return std::filesystem::current_path(ec) / kSettingsFileName;
}

std::int16_t readInt(const Profile& p, std::string_view section, std::string_view key, std::int32_t fallback)
{
    return lowWord(p.readNumber(section, key, fallback));
}

std::int32_t textToLong(std::string_view text, std::int32_t fallback)
{
    const std::string_view t = Profile::trimBlanks(text);
    const std::size_t n = numberLength(t);
    if (n == 0 || n != t.size())
        return fallback;
    const double v = roundHalfEven(toDouble(t));
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0)
        return fallback;
    return static_cast<std::int32_t>(v);
}

std::int16_t textToWeight(std::string_view text)
{
    const std::string_view t = Profile::trimBlanks(text);
    const std::size_t n = numberLength(t);
    if (n == 0)
        return 0;
    const double v = roundHalfEven(toDouble(t.substr(0, n)));
    if (std::isnan(v))
        return 0;
    return saturate16(v > 1e9 ? 1000000000LL : v < -1e9 ? -1000000000LL : static_cast<long long>(v));
}

std::string styleB(long long value)
{
    return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

std::string styleP(long long value)
{
    return std::to_string(value);
}

namespace {

using keys::KeyRow;
using keys::NoteRow;
using keys::ReadKind;
using keys::WriteStyle;
using keys::Writer;

// A number key's value as read; `found` is the file's text, nothing when the
// key is missing. `fallback` is the row's default, checked with the table to
// be a whole number.
std::int32_t readNumberKey(ReadKind kind, const std::optional<std::string>& found, std::string_view fallback)
{
    const std::int32_t byDefault = keys::wholeNumber(fallback).value_or(0);
    auto text = [&] { return Profile::cutText(found ? std::string_view(*found) : fallback); };
    switch (kind) {
    case ReadKind::Int: return lowWord((!found || found->empty()) ? byDefault : Profile::leadingNumber(*found));
    case ReadKind::TextToLong: return textToLong(text(), byDefault);
    case ReadKind::TextToWeight: return textToWeight(text());
    case ReadKind::Text:
    case ReadKind::YesNo:
    case ReadKind::Named: break; // these rows hold no numbers
    }
    return byDefault;
}

template <typename T>
constexpr bool isNamed = std::is_same_v<T, bool> || std::is_enum_v<T>;

// A YesNo or Named key's value: the exact name, or the row's `otherwise`.
std::size_t namedValue(const keys::Names& names, std::string_view text)
{
    for (std::size_t v = 0; v < names.names.size(); ++v)
        if (names.names[v] == text)
            return v;
    return names.otherwise;
}

template <typename T>
void readInto(T& member, ReadKind kind, const std::optional<std::string>& found, std::string_view fallback,
              const keys::Names& names)
{
    if constexpr (std::is_same_v<T, std::string>)
        member = Profile::cutText(found ? std::string_view(*found) : fallback);
    else if constexpr (isNamed<T>)
        member = static_cast<T>(namedValue(names, Profile::cutText(found ? std::string_view(*found) : fallback)));
    else
        member = static_cast<T>(readNumberKey(kind, found, fallback));
}

// What a number key falls back to when the file gives nonsense: the value a
// missing key reads as. False when the member had to be put right.
template <typename T>
bool keepSane(T& member, ReadKind kind, std::string_view fallback, const keys::Range& sane)
{
    if constexpr (!std::is_same_v<T, std::string> && !isNamed<T>) {
        if (member >= sane.min && member <= sane.max)
            return true;
        if (sane.clamp)
            member = static_cast<T>(member < sane.min ? sane.min : sane.max);
        else
            member = static_cast<T>(readNumberKey(kind, std::nullopt, fallback));
        return false;
    }
    return true;
}

template <typename T>
std::string written(WriteStyle style, const T& value, const keys::Names& names)
{
    if constexpr (std::is_same_v<T, std::string>)
        return value;
    else if constexpr (isNamed<T>)
        return std::string(names.names[static_cast<std::size_t>(value)]);
    else
        return style == WriteStyle::P ? styleP(value) : styleB(value);
}

void writeKey(Profile& p, const KeyRow& row, const PracticeSettings& s)
{
    std::visit([&](auto member) { p.writeText(row.section, row.key, written(row.style, s.*member, row.names)); },
               row.member);
}

template <typename T>
void writeNotes(Profile& p, const NoteRow& row, std::size_t recorder, const NoteTable<T>& table)
{
    for (int i = 1; i <= kNoteCount; ++i)
        p.writeText(row.sections[recorder], noteKey(row.word, i), written(row.style, table[at(i)], row.names));
}

// The rows a writer owns, in its order: places 1, 2, 3... without gaps, as
// the table is checked to give.
template <typename OnKey, typename OnNotes>
void inWriteOrder(Writer writer, OnKey onKey, OnNotes onNotes)
{
    for (int place = 1;; ++place) {
        auto here = [&](const keys::WriteSlot& w) { return w.position == place && w.writer == writer; };
        const KeyRow* key = nullptr;
        for (const KeyRow& r : keys::kKeyRows)
            if (here(r.writtenBy[0]) || here(r.writtenBy[1]))
                key = &r;
        const NoteRow* notes = nullptr;
        for (const NoteRow& r : keys::kNoteRows)
            if (here(r.writtenBy))
                notes = &r;
        if (key)
            onKey(*key);
        else if (notes)
            onNotes(*notes);
        else
            return;
    }
}

// A writer whose keys all come from the record.
void writeOwnKeys(Profile& p, const PracticeSettings& s, Writer writer, std::string_view recorderKey = "C")
{
    const std::size_t recorder = keys::recorderIndex(recorderKey);
    inWriteOrder(
        writer, [&](const KeyRow& row) { writeKey(p, row, s); },
        [&](const NoteRow& row) {
            std::visit([&](const auto& tables) { writeNotes(p, row, recorder, s.*tables[recorder]); }, row.members);
        });
}

} // namespace

PracticeSettings ReadINI(const Profile& profile, const SetAsideLog& setAside)
{
    PracticeSettings s; // the defaults, the built-in fingerings among them

    // Every key in the order it is read; one pass over the file.
    std::vector<Profile::Request> requests;
    requests.reserve(keys::kKeyRows.size() + keys::kNoteRows.size() * 2 * kNoteCount);
    for (const KeyRow& row : keys::kKeyRows)
        requests.push_back({row.section, row.key});
    std::vector<std::string> keyNames; // storage the requests point into
    keyNames.reserve(keys::kNoteRows.size() * kNoteCount);
    for (const NoteRow& row : keys::kNoteRows) {
        const std::size_t first = keyNames.size();
        for (int i = 1; i <= kNoteCount; ++i)
            keyNames.push_back(noteKey(row.word, i));
        for (std::string_view section : row.sections)
            for (std::size_t i = 0; i < kNoteCount; ++i)
                requests.push_back({section, keyNames[first + i]});
    }

    const auto v = profile.lookup(requests);
    std::size_t k = 0;
    for (const KeyRow& row : keys::kKeyRows)
        std::visit([&](auto member) { readInto(s.*member, row.kind, v[k++], row.fallback, row.names); }, row.member);
    for (const NoteRow& row : keys::kNoteRows)
        std::visit(
            [&](const auto& tables) {
                for (auto table : tables)
                    for (int i = 1; i <= kNoteCount; ++i)
                        readInto((s.*table)[at(i)], row.kind, v[k++],
                                 row.fallback ? *row.fallback : std::string_view(s.defaultFingering[at(i)]), row.names);
            },
            row.members);

    sanitize(s, [&](const KeyRow& row) {
        if (!setAside)
            return;
        // The key table's rows come first among the requests, in its order.
        const std::optional<std::string>& text = v[static_cast<std::size_t>(&row - keys::kKeyRows.data())];
        std::visit(
            [&](auto member) {
                setAside({row.section, row.key, text.value_or(""), written(row.style, s.*member, row.names)});
            },
            row.member);
    });
    return s;
}

void sanitize(PracticeSettings& s, const std::function<void(const KeyRow&)>& setAside)
{
    for (const KeyRow& row : keys::kKeyRows)
        std::visit(
            [&](auto member) {
                if (!keepSane(s.*member, row.kind, row.fallback, row.sane) && row.sane.tell && setAside)
                    setAside(row);
            },
            row.member);
    for (const NoteRow& row : keys::kNoteRows) {
        if (!row.fallback)
            continue; // texts: nothing to judge
        std::visit(
            [&](const auto& tables) {
                for (auto table : tables)
                    for (int i = 1; i <= kNoteCount; ++i)
                        keepSane((s.*table)[at(i)], row.kind, *row.fallback, row.sane);
            },
            row.members);
    }
}

void WriteINI(Profile& p, const PracticeSettings& s)
{
    writeOwnKeys(p, s, Writer::WriteINI);
}

void writeSetupKeys(Profile& p, const PracticeSettings& s)
{
    writeOwnKeys(p, s, Writer::Setup);
}

void writeSelectNotesKeys(Profile& p, const PracticeSettings& s, std::string_view recorderKey)
{
    writeOwnKeys(p, s, Writer::SelectNotes, recorderKey);
}

void writeFingeringKeys(Profile& p, std::string_view recorderKey, const NoteTable<std::string>& fingering)
{
    // The editor's table stands in for the record's; the table is checked to
    // give this writer one row of texts and nothing else.
    const std::size_t recorder = keys::recorderIndex(recorderKey);
    inWriteOrder(
        Writer::Fingering, [](const KeyRow&) {},
        [&](const NoteRow& row) { writeNotes(p, row, recorder, fingering); });
}

void writeMicrophoneKeys(Profile& p, const PracticeSettings& s)
{
    writeOwnKeys(p, s, Writer::Microphone);
}

void writeSoundKeys(Profile& p, const PracticeSettings& s)
{
    writeOwnKeys(p, s, Writer::Sound);
}

} // namespace fm
