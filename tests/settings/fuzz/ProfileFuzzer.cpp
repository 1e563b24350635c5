// libFuzzer target: any bytes as a settings file. Reading must give sane
// settings, the one-pass lookup must agree with a plain line-by-line reading,
// and a written key must read back without disturbing the others.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Profile.h"
#include "settings/SettingsFile.h"

namespace {

using fm::Profile;

// Aborts so that libFuzzer records the input as a crash. The do-while(0) wrapper makes the macro
// act as one statement after an if.
#define CHECK(cond)                                                             \
    do {                                                                        \
        if (!(cond)) {                                                          \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #cond); \
            std::abort();                                                       \
        }                                                                       \
    } while (0)

// Removed from the input before splitLines, so the plain reading never sees it as part of the
// first line.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    // Only space and tab count as blanks; CR is handled separately in trimLine.
    return c == ' ' || c == '\t';
}

// Unlike trimLine, this keeps a CR at the end; expectedRead uses it for values.
std::string_view trimBlanks(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// As the reader trims a line: a CR left at its end goes too.
std::string_view trimLine(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// ASCII-only lowering, independent of the locale, so name matching is the same on every machine.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match regardless of ASCII case: "general" matches "General", but names of different
// lengths never match.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// Splits on LF and drops one CR before it. A final LF adds no empty line: "a\n" gives ["a"], while
// "a\n\nb" gives ["a", "", "b"]. A CR elsewhere stays in the line.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    return lines;
}

// The reading rules, the slow and obvious way: one request, line by line.
std::optional<std::string> plainLookup(const std::vector<std::string_view>& lines, std::string_view section, std::string_view key)
{
    // in marks that the wanted section is open. seen makes only the first section with that name
    // count.
    bool in = false;
    bool seen = false;
    for (const std::string_view raw : lines) {
        const std::string_view t = trimLine(raw);
        // Blank lines and lines starting with ';' are skipped before any header test.
        if (t.empty() || t.front() == ';')
            continue;
        const auto eq = t.find('=');
        if (t.front() == '[') {
            const auto close = t.find(']');
            // A line is a header only if ']' comes before any '='; npos is the largest value, so a
            // header with no '=' passes. Otherwise the line is handled as a key line.
            if (close != std::string_view::npos && close < eq) {
                // The next header after the wanted section ends the search. For (A, k),
                // "[A]\nx=1\n[a]\nk=2" gives nothing, because the second matching section is
                // ignored.
                if (in)
                    return std::nullopt;
                if (!seen && sameName(trimLine(t.substr(1, close - 1)), section))
                    in = seen = true;
                continue;
            }
        }
        if (eq == std::string_view::npos)
            continue;
        const std::string_view k = trimLine(t.substr(0, eq));
        // An empty key never matches, and the first matching key wins. Its value is trimmed of
        // blanks and a trailing CR.
        if (in && !k.empty() && sameName(k, key))
            return std::string(trimLine(t.substr(eq + 1)));
    }
    return std::nullopt;
}

// Section and key names as they appear in the file, a few of each.
void collectNames(const std::vector<std::string_view>& lines, std::vector<std::string>& sections, std::vector<std::string>& keys)
{
    // Fills both lists to six names, counting the two seeds in each, and stops early once both are
    // full.
    for (const std::string_view raw : lines) {
        const std::string_view t = trimLine(raw);
        if (t.empty())
            continue;
        // Any line starting with '[' gives a section name, even without ']' (then the rest of the
        // line is used), so odd names get tried too.
        if (t.front() == '[' && sections.size() < 6) {
            const auto close = t.find(']');
            sections.emplace_back(trimLine(t.substr(1, close == std::string_view::npos ? t.size() : close - 1)));
        }
        const auto eq = t.find('=');
        // Keys are taken from any line with '=', headers and comments included.
        if (eq != std::string_view::npos && keys.size() < 6)
            keys.emplace_back(trimLine(t.substr(0, eq)));
        if (sections.size() >= 6 && keys.size() >= 6)
            return;
    }
}

// Names a written key may have: no brackets closing, no "=", no comment
// mark, no line break, no blanks around, not empty.
bool writableName(std::string_view s, bool isKey)
{
    // A section may be empty but a key may not.
    if (isKey && s.empty())
        return false;
    if (!s.empty() && (isBlank(s.front()) || isBlank(s.back())))
        return false;
    for (const char c : s)
        if (c == ']' || c == '=' || c == ';' || c == '\r' || c == '\n')
            return false;
    return true;
}

std::string expectedRead(std::string_view value)
{
    // Blanks are trimmed but not CR, and the result is cut to Profile::kMaxValueLength, matching
    // what readText is checked to return.
    return std::string(trimBlanks(value).substr(0, Profile::kMaxValueLength));
}

void checkSane(const fm::PracticeSettings& s)
{
    // Notes are numbered from 1 to kNoteCount. These bounds must hold for whatever ReadINI makes
    // of any input.
    for (int i = 1; i <= fm::kNoteCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        CHECK(s.weightC[n] >= 1 && s.weightF[n] >= 1);
        CHECK(s.cFingering[n].size() <= 255 && s.fFingering[n].size() <= 255);
    }
    CHECK(s.drillTimer > 0);
    CHECK(s.answerDelay > 0);
    CHECK(s.answerDuration >= 0);
    CHECK(s.noteDuration >= 0);
    CHECK(s.volume >= 0 && s.volume <= 127);
    CHECK(s.instrumentNumber >= 0 && s.instrumentNumber <= 127);
    CHECK(s.midiDeviceNumber >= -1 && s.waveDeviceNumber >= -1);
    CHECK(s.squelchValue >= 0 && s.peakHeight >= 0);
    CHECK(s.viewScale > 0);
    CHECK(s.micVolume >= 0 && s.micVolume <= 65536);
    for (const std::string* t : {&s.recorderKey, &s.abAccidental, &s.cdAccidental, &s.deAccidental,
                                 &s.fgAccidental, &s.gaAccidental})
        CHECK(t->size() <= 255);
}

// A text value as it reads back after being written: line breaks became
// blanks, and blanks around it do not count.
std::string afterRewrite(std::string value)
{
    // Each CR or LF becomes a blank before trimming, so "a\r\n" becomes "a" after the trim.
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    return expectedRead(value);
}

bool sameText(const std::string& reread, const std::string& before)
{
    // A text can read back as it was, or in its rewritten form when it held line breaks or outer
    // blanks.
    return reread == before || reread == afterRewrite(before);
}

// One writer, chosen by the input, with what was read; the read again gives
// the same (a written text as it comes back through the file).
void checkWriterRoundTrip(const Profile& original, const fm::PracticeSettings& s, std::size_t which)
{
    Profile p = original;
    // which % 8 picks one of eight writer calls; the select-notes and fingering writers each get a
    // C and an F case.
    switch (which % 8) {
    case 0: fm::WriteINI(p, s); break;
    case 1: fm::writeSetupKeys(p, s); break;
    case 2: fm::writeSelectNotesKeys(p, s, "C"); break;
    case 3: fm::writeSelectNotesKeys(p, s, "F"); break;
    case 4: fm::writeFingeringKeys(p, "C", s.cFingering); break;
    case 5: fm::writeFingeringKeys(p, "F", s.fFingering); break;
    case 6: fm::writeMicrophoneKeys(p, s); break;
    default: fm::writeSoundKeys(p, s); break;
    }
    // The read goes through p.text() and fromText, so the check covers the written file text, not
    // just the edited profile.
    const fm::PracticeSettings r = fm::ReadINI(Profile::fromText(p.text()));
    // Every field is compared whether or not this writer touched it. Untouched keys must keep what
    // ReadINI got from the original, and written keys must give back the same values.
    CHECK(sameText(r.recorderKey, s.recorderKey));
    CHECK(r.viewMode == s.viewMode && r.layout == s.layout && r.answerType == s.answerType);
    CHECK(r.pickaNoteSound == s.pickaNoteSound && r.soundOnError == s.soundOnError);
    CHECK(r.autoWeighting == s.autoWeighting && r.reviewWeighting == s.reviewWeighting);
    CHECK(r.autoNoiseFloor == s.autoNoiseFloor && r.toneCheck == s.toneCheck);
    CHECK(r.judgeWhilePlaying == s.judgeWhilePlaying && r.followFastPlaying == s.followFastPlaying);
    CHECK(sameText(r.gaAccidental, s.gaAccidental));
    CHECK(r.flip == s.flip && r.windowTop == s.windowTop && r.windowLeft == s.windowLeft);
    CHECK(r.answerDelay == s.answerDelay && r.answerDuration == s.answerDuration && r.drillTimer == s.drillTimer);
    CHECK(r.volume == s.volume && r.midiDeviceNumber == s.midiDeviceNumber);
    CHECK(r.instrumentNumber == s.instrumentNumber && r.noteDuration == s.noteDuration);
    CHECK(r.waveDeviceNumber == s.waveDeviceNumber && r.squelchValue == s.squelchValue);
    CHECK(r.peakHeight == s.peakHeight && r.viewScale == s.viewScale && r.micVolume == s.micVolume);
    for (int i = 1; i <= fm::kNoteCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        CHECK(r.weightC[n] == s.weightC[n] && r.weightF[n] == s.weightF[n]);
        CHECK(r.cActiveNotes[n] == s.cActiveNotes[n] && r.fActiveNotes[n] == s.fActiveNotes[n]);
        CHECK(sameText(r.cFingering[n], s.cFingering[n]) && sameText(r.fFingering[n], s.fFingering[n]));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Profile profile = Profile::fromText(input);
    // Parsing must keep the bytes exactly, so text() gives back the input unchanged.
    CHECK(profile.text() == input);

    const fm::PracticeSettings settings = fm::ReadINI(profile);
    checkSane(settings);

    std::string_view body = input;
    if (body.substr(0, kBom.size()) == kBom)
        body.remove_prefix(kBom.size());
    const std::vector<std::string_view> lines = splitLines(body);

    // Seeded with real settings names, so known sections and keys get looked up even when the
    // input has none.
    std::vector<std::string> sections{"General", "Weighting-C"};
    std::vector<std::string> keys{"Layout", "Weight1"};
    collectNames(lines, sections, keys);

    // The one-pass lookup against the plain reading, all pairs at once.
    std::vector<Profile::Request> requests;
    for (const std::string& s : sections)
        for (const std::string& k : keys)
            requests.push_back({s, k});
    // One lookup call serves all requests, and each answer must equal the separate line-by-line
    // reading.
    const auto found = profile.lookup(requests);
    CHECK(found.size() == requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        CHECK(found[i] == plainLookup(lines, requests[i].section, requests[i].key));
        if (i % 4 != 0)
            continue; // each read below is a pass of its own; a sample is enough
        // readText returns the value cut to kMaxValueLength, or the given default when the key is
        // absent.
        const std::string text = profile.readText(requests[i].section, requests[i].key, "\x01");
        CHECK(text == (found[i] ? found[i]->substr(0, Profile::kMaxValueLength) : "\x01"));
        // readNumber gives the default -77 for an absent or empty value, and otherwise
        // Profile::leadingNumber of the raw text.
        const std::int32_t number = profile.readNumber(requests[i].section, requests[i].key, -77);
        CHECK(number == ((found[i] && !found[i]->empty()) ? Profile::leadingNumber(*found[i]) : -77));
    }

    // Writes: into a section of the file or a new one, a key of the file or a
    // new one, with a value cut from the input.
    const std::size_t pick = size * 31 + (size ? data[size - 1] : 0u);
    // The value is one of the input's lines, or "v" when there are none. The loop below turns any
    // CR left inside it into a blank, so it stays on one line.
    std::string value(lines.empty() ? std::string_view("v") : lines[pick % lines.size()]);
    for (char& c : value)
        if (c == '\r' || c == '\n')
            c = ' ';
    // The three writes cover a file section with a file key, a file section with a new key, and a
    // new section with a file key.
    const std::string writes[][2] = {
        {sections[pick % sections.size()], keys[(pick / 7) % keys.size()]},
        {sections[(pick / 3) % sections.size()], "Fuzz Key"},
        {"Fuzz Section", keys[(pick / 5) % keys.size()]},
    };
    for (const auto& w : writes) {
        const std::string& s = w[0];
        const std::string& k = w[1];
        // Names the format cannot hold would not read back, so they are skipped.
        if (!writableName(s, false) || !writableName(k, true))
            continue;
        // A copy for each write, so every write starts from the unchanged input.
        Profile p = profile;
        p.writeText(s, k, value);
        const std::string written = p.text();
        CHECK(p.readText(s, k, "\x01") == expectedRead(value));
        // Reading back from the reparsed text shows the write survives being turned into file
        // bytes.
        CHECK(Profile::fromText(written).readText(s, k, "\x01") == expectedRead(value));
        const auto after = p.lookup(requests);
        for (std::size_t i = 0; i < requests.size(); ++i)
            if (!sameName(requests[i].section, s) || !sameName(requests[i].key, k))
                CHECK(after[i] == found[i]);
    }

    // The same pick that chose the names also chooses the writer.
    checkWriterRoundTrip(profile, settings, pick);
    return 0;
}
