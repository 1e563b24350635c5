/*
 * Keeps an INI-style settings text in memory and reads or rewrites single keys in it while leaving
 * every other line as written. fromText strips a leading UTF-8 byte order mark and notes the line
 * ending; text() puts the mark back, and writeText uses that ending for any line it adds. Reads
 * and writes both walk the text with forEachLine and classify each line with parseLine. lookup
 * answers many section/key requests in one pass. writeText replaces a key's line in place, or
 * inserts a new one after its section's last non-blank line, or appends the section at the end.
 */
#include "Profile.h"

#include <cstring>

namespace fm {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    // A trailing CR is also dropped here, unlike trimBlanks, so a CRLF line's content compares
    // clean.
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

using ProfileNames::sameName;

// One line of the text: [begin, contentEnd) without the line end, next is
// where the following line starts.
struct Line {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t next;
};

// Calls f on each line in order and stops as soon as f returns false; a last line without "\n"
// gets next == size.
template <typename F>
void forEachLine(const std::string& text, F&& f)
{
    std::size_t pos = 0;
    const std::size_t size = text.size();
    while (pos < size) {
        const void* nl = std::memchr(text.data() + pos, '\n', size - pos);
        const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : size;
        std::size_t contentEnd = end;
        if (contentEnd > pos && text[contentEnd - 1] == '\r')
            --contentEnd;
        if (!f(Line{pos, contentEnd, nl ? end + 1 : size}))
            return;
        pos = nl ? end + 1 : size;
    }
}

enum class Kind { Other, Section, Key };

struct Parsed {
    Kind kind = Kind::Other;
    std::string_view name;  // section or key name, trimmed
    std::string_view value; // key value, trimmed
};

Parsed parseLine(std::string_view line)
{
    std::string_view s = trim(line);
    // Blank lines and lines starting with ';' are Other, so they never open a section or match a
    // key.
    if (s.empty() || s.front() == ';')
        return {};
    const auto eq = s.find('=');
    if (s.front() == '[') {
        // "[name]" opens a section; "[name=value]" is a key whose name starts
        // with a bracket, else a written key "[k" with a value holding "]"
        // would turn into a section when read back.
        const auto close = s.find(']');
        // When there is no '=', eq is npos, so any closing bracket makes it a section: "[Sound]"
        // gives "Sound", and "[a]b=c" gives section "a".
        if (close != std::string_view::npos && close < eq)
            return {Kind::Section, trim(s.substr(1, close - 1)), {}};
    }
    if (eq == std::string_view::npos)
        return {};
    const std::string_view key = trim(s.substr(0, eq));
    if (key.empty())
        return {};
    return {Kind::Key, key, trim(s.substr(eq + 1))};
}

} // namespace

Profile Profile::fromText(std::string text)
{
    Profile p;
    if (text.compare(0, kBom.size(), kBom) == 0) {
        p.m_bom = true;
        text.erase(0, kBom.size());
    }
    const auto nl = text.find('\n');
    if (nl != std::string::npos && nl > 0 && text[nl - 1] == '\r')
        p.m_eol = "\r\n";
    p.m_text = std::move(text);
    return p;
}

std::string Profile::text() const
{
    return m_bom ? std::string(kBom) + m_text : m_text;
}

std::vector<std::optional<std::string>> Profile::lookup(std::span<const Request> requests) const
{
    std::vector<std::optional<std::string>> found(requests.size());
    if (requests.empty())
        return found;

    // Requests grouped by section, so a section line is compared with each
    // wanted name once and a key line only with the keys of its section.
    struct Group {
        std::string_view section;
        std::vector<std::size_t> members;
        bool seen = false; // only the first section of a name counts
    };
    std::vector<Group> groups;
    // Duplicate requests land in the same group, and each gets its own copy of the value.
    for (std::size_t i = 0; i < requests.size(); ++i) {
        auto g = groups.begin();
        while (g != groups.end() && !sameName(g->section, requests[i].section))
            ++g;
        if (g == groups.end())
            g = groups.insert(groups.end(), Group{requests[i].section, {}, false});
        g->members.push_back(i);
    }

    Group* current = nullptr;
    std::size_t remaining = requests.size();
    forEachLine(m_text, [&](const Line& line) {
        const Parsed p = parseLine(std::string_view(m_text).substr(line.begin, line.contentEnd - line.begin));
        if (p.kind == Kind::Section) {
            // Each section header ends the previous section, so keys under a section nobody asked
            // for are skipped.
            current = nullptr;
            for (Group& g : groups) {
                if (sameName(p.name, g.section)) {
                    if (!g.seen) {
                        g.seen = true;
                        current = &g;
                    }
                    break;
                }
            }
        } else if (p.kind == Kind::Key && current) {
            for (const std::size_t i : current->members) {
                if (!found[i] && sameName(p.name, requests[i].key)) {
                    found[i] = std::string(p.value);
                    --remaining;
                }
            }
        }
        // Stops reading once every request has a value; a request never found stays empty.
        return remaining > 0;
    });
    return found;
}

std::string_view Profile::trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string Profile::cutText(std::string_view value)
{
    // Keeps at most kMaxValueLength bytes; shorter values are returned whole.
    return std::string(value.substr(0, kMaxValueLength));
}

std::int32_t Profile::leadingNumber(std::string_view value)
{
    std::size_t i = 0;
    bool negative = false;
    // Example: "-12abc" reads -12, "+7" reads 7, and "abc" or "-" reads 0, since only the leading
    // digits count.
    if (i < value.size() && (value[i] == '-' || value[i] == '+'))
        negative = value[i++] == '-';
    std::uint32_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = n * 10u + static_cast<std::uint32_t>(value[i] - '0'); // wraps like the 32-bit original
    if (negative)
        n = 0u - n;
    return static_cast<std::int32_t>(n);
}

std::string Profile::readText(std::string_view section, std::string_view key, std::string_view fallback) const
{
    const Request r{section, key};
    auto v = lookup(std::span<const Request>(&r, 1)).front();
    // A stored value is already trimmed by parseLine, so only the fallback is trimmed here before
    // the cut.
    return cutText(v ? std::string_view(*v) : trim(fallback));
}

std::int32_t Profile::readNumber(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    const Request r{section, key};
    auto v = lookup(std::span<const Request>(&r, 1)).front();
    // An empty value gives the fallback, but a non-numeric one such as "x" gives 0.
    if (!v || v->empty())
        return fallback;
    return leadingNumber(*v);
}

void Profile::writeText(std::string_view section, std::string_view key, std::string_view value)
{
    // A CR or LF in the value would split it into a new line on the next read, so each one becomes
    // a space.
    std::string clean(value);
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';

    bool sectionFound = false;
    bool inSection = false;
    std::size_t insertAt = std::string::npos; // after the section's last non-blank line
    bool insertNeedsEol = false;
    std::optional<Line> keyLine;
    std::string keyName;
    // A last line may end in a lone CR (a CRLF file cut short); only "\n"
    // ends a line, so such a line still needs one before anything goes after.
    auto endsLine = [&](const Line& line) { return line.next > line.begin && m_text[line.next - 1] == '\n'; };

    forEachLine(m_text, [&](const Line& line) {
        const std::string_view content = std::string_view(m_text).substr(line.begin, line.contentEnd - line.begin);
        const Parsed p = parseLine(content);
        if (p.kind == Kind::Section) {
            // A second section header means the wanted section has ended without the key; a later
            // section of the same name is never used.
            if (inSection)
                return false; // the section ended
            if (!sectionFound && sameName(p.name, section)) {
                sectionFound = inSection = true;
                insertAt = line.next;
                insertNeedsEol = !endsLine(line);
            }
            return true;
        }
        if (!inSection)
            return true;
        if (p.kind == Kind::Key && sameName(p.name, key)) {
            keyLine = line;
            keyName = std::string(p.name);
            return false;
        }
        // Only non-blank lines move the insertion point, so with "[A]\nx=1\n\n[B]" a new key goes
        // after "x=1", keeping the blank line before [B].
        if (!trim(content).empty()) {
            insertAt = line.next;
            insertNeedsEol = !endsLine(line);
        }
        return true;
    });

    if (keyLine) {
        // Only the content is replaced, so the line's own ending stays, and the key keeps its
        // spelling from the file.
        m_text.replace(keyLine->begin, keyLine->contentEnd - keyLine->begin, keyName + "=" + clean);
        return;
    }
    const std::string entry = std::string(key) + "=" + clean + m_eol;
    if (sectionFound) {
        m_text.insert(insertAt, insertNeedsEol ? m_eol + entry : entry);
        return;
    }
    // A last line lacking "\n" gets an ending first, so the new section header starts on its own
    // line.
    if (!m_text.empty() && m_text.back() != '\n')
        m_text += m_eol;
    m_text += "[" + std::string(section) + "]" + m_eol + entry;
}

} // namespace fm
