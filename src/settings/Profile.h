#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A settings file of sections and keys, held as its text. Reads never change
// it; writes change the one line they concern (or add one), so comments,
// blank lines and lines we don't understand survive as they were.
namespace fm {

namespace ProfileNames {

// Section and key names match without regard to the case of ASCII letters.
constexpr bool sameName(std::string_view a, std::string_view b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace ProfileNames

class Profile {
public:
    Profile() = default;
    // Takes the file's bytes as they are: a UTF-8 byte-order mark, CRLF or LF
    // line ends, keys before the first section, ";" comments, blank lines and
    // a last line without a line end are all fine.
    static Profile fromText(std::string text);
    // The file's bytes again, with the mark and line ends it came with (LF
    // for a new file).
    std::string text() const;

    struct Request {
        std::string_view section;
        std::string_view key;
    };
    // The value of each requested key without its surrounding blanks, or
    // nothing when its section or key is missing. Section and key names match
    // without regard to case; the first section of a name and the first key
    // of a name in it count. One pass over the text, however many requests.
    std::vector<std::optional<std::string>> lookup(std::span<const Request> requests) const;

    // Read text: the value (at most 255 characters), or the default when the
    // section or key is missing; an empty value gives the empty text.
    std::string readText(std::string_view section, std::string_view key, std::string_view fallback) const;
    // Read number: an optional sign and the leading digits, wrapping like a
    // 32-bit integer; the default when missing or empty; 0 when the value
    // does not begin with a number.
    std::int32_t readNumber(std::string_view section, std::string_view key, std::int32_t fallback) const;

    // Write text: an existing key keeps its line and gets the new value, a
    // new key goes at the end of its section, a new section at the end of the
    // file. Line breaks in a value would split the line, so they become blanks.
    void writeText(std::string_view section, std::string_view key, std::string_view value);

    static constexpr std::size_t kMaxValueLength = 255;

    // Blanks (spaces and tabs) dropped from both ends.
    static std::string_view trimBlanks(std::string_view s);

    // The value rules shared by readText and readNumber.
    static std::string cutText(std::string_view value);
    static std::int32_t leadingNumber(std::string_view value);

private:
    std::string m_text;     // without the byte-order mark
    bool m_bom = false;
    std::string m_eol = "\n";
};

} // namespace fm
