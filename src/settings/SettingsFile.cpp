#include "SettingsFile.h"

#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>
#include <vector>

#include "common/NumberFormat.h"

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

std::string noteKey(const char* word, int index)
{
    return word + std::to_string(index);
}

const char* keyLetter(std::string_view recorderKey)
{
    return isKeyC(recorderKey) ? "C" : "F";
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

PracticeSettings ReadINI(const Profile& profile)
{
    PracticeSettings s; // the defaults, the built-in fingerings among them
    using R = Profile::Request;

    auto text = [&](const std::optional<std::string>& v, const std::string& fallback) {
        return Profile::cutText(v ? *v : fallback);
    };
    auto number = [&](const std::optional<std::string>& v, std::int32_t fallback) -> std::int32_t {
        return (!v || v->empty()) ? fallback : Profile::leadingNumber(*v);
    };
    auto int16 = [&](const std::optional<std::string>& v, std::int32_t fallback) {
        return lowWord(number(v, fallback));
    };
    auto textLong = [&](const std::optional<std::string>& v, std::int32_t fallback) {
        return textToLong(text(v, std::to_string(fallback)), fallback);
    };

    // Every key in the order it is read; one pass over the file.
    std::vector<R> requests = {
        {"General", "Recorder Key"}, {"General", "Orientation"}, {"General", "Notes"}, {"General", "Layout"},
        {"General", "Pick-A-Note Sound"}, {"General", "Auto Weighting"}, {"General", "Sound on Error"},
        {"General", "Answer Type"},
        {"Accidental Preferences", "A-Sharp/B-Flat"}, {"Accidental Preferences", "C-Sharp/D-Flat"},
        {"Accidental Preferences", "D-Sharp/E-Flat"}, {"Accidental Preferences", "F-Sharp/G-Flat"},
        {"Accidental Preferences", "G-Sharp/A-Flat"},
        {"Location", "Top Position"}, {"Location", "Left Position"},
        {"TimeValues", "Answer Delay"}, {"TimeValues", "Answer Duration"}, {"TimeValues", "Drill Timer"},
        {"MIDI", "Volume"}, {"MIDI", "Midi Device Number"}, {"MIDI", "Instrument Number"}, {"MIDI", "Note Duration"},
        {"WAVE", "WAVE Device Number"}, {"WAVE", "Squelch Value"}, {"WAVE", "Peak Height"}, {"WAVE", "Scale Value"},
        {"WAVE", "Microphone Volume"},
    };
    const std::size_t perNoteStart = requests.size();
    std::vector<std::string> keyNames; // storage the requests point into
    keyNames.reserve(3 * kNoteCount);
    for (const char* word : {"Weight", "Note", "Hole"})
        for (int i = 1; i <= kNoteCount; ++i)
            keyNames.push_back(noteKey(word, i));
    const char* const sections[6] = {"Weighting-C", "Weighting-F", "C-ActiveNotes", "F-ActiveNotes", "C-Fingering", "F-Fingering"};
    for (int sec = 0; sec < 6; ++sec)
        for (int i = 1; i <= kNoteCount; ++i)
            requests.push_back({sections[sec], keyNames[static_cast<std::size_t>((sec / 2) * kNoteCount + i - 1)]});

    const auto v = profile.lookup(requests);
    std::size_t k = 0;
    s.recorderKey = text(v[k++], "C");
    s.flip = int16(v[k++], 0);
    s.viewMode = text(v[k++], "Both");
    s.layout = text(v[k++], "Horizontal");
    s.pickaNoteSound = text(v[k++], "Yes");
    s.autoWeighting = text(v[k++], "Yes");
    s.soundOnError = text(v[k++], "No");
    s.answerType = text(v[k++], "Both");
    s.abAccidental = text(v[k++], "B-Flat");
    s.cdAccidental = text(v[k++], "C-Sharp");
    s.deAccidental = text(v[k++], "E-Flat");
    s.fgAccidental = text(v[k++], "F-Sharp");
    s.gaAccidental = text(v[k++], "A-Flat");
    s.windowTop = int16(v[k++], 1000);
    s.windowLeft = int16(v[k++], 1000);
    s.answerDelay = int16(v[k++], 20);
    s.answerDuration = int16(v[k++], 10);
    s.drillTimer = int16(v[k++], 300);
    s.volume = textLong(v[k++], 127);
    s.midiDeviceNumber = int16(v[k++], -1);
    s.instrumentNumber = int16(v[k++], 74);
    s.noteDuration = int16(v[k++], 1000);
    s.waveDeviceNumber = int16(v[k++], -1);
    s.squelchValue = textLong(v[k++], 5000);
    s.peakHeight = textLong(v[k++], 2500);
    s.viewScale = int16(v[k++], 10);
    s.micVolume = textLong(v[k++], 30000);

    k = perNoteStart;
    for (auto* table : {&s.weightC, &s.weightF})
        for (int i = 1; i <= kNoteCount; ++i)
            (*table)[static_cast<std::size_t>(i)] = textToWeight(text(v[k++], "1"));
    for (auto* table : {&s.cActiveNotes, &s.fActiveNotes})
        for (int i = 1; i <= kNoteCount; ++i)
            (*table)[static_cast<std::size_t>(i)] = text(v[k++], "Yes");
    for (auto* table : {&s.cFingering, &s.fFingering})
        for (int i = 1; i <= kNoteCount; ++i)
            (*table)[static_cast<std::size_t>(i)] = text(v[k++], s.defaultFingering[static_cast<std::size_t>(i)]);

    sanitize(s);
    return s;
}

void sanitize(PracticeSettings& s)
{
    const PracticeSettings d;
    for (auto* table : {&s.weightC, &s.weightF})
        for (int i = 1; i <= kNoteCount; ++i)
            if ((*table)[static_cast<std::size_t>(i)] < 1)
                (*table)[static_cast<std::size_t>(i)] = 1;
    if (s.drillTimer <= 0)
        s.drillTimer = d.drillTimer;
    if (s.answerDelay <= 0)
        s.answerDelay = d.answerDelay;
    if (s.answerDuration < 0)
        s.answerDuration = d.answerDuration;
    if (s.noteDuration < 0)
        s.noteDuration = d.noteDuration;
    if (s.volume < 0 || s.volume > 127)
        s.volume = d.volume;
    if (s.instrumentNumber < 0 || s.instrumentNumber > 127)
        s.instrumentNumber = d.instrumentNumber;
    if (s.midiDeviceNumber < -1)
        s.midiDeviceNumber = d.midiDeviceNumber;
    if (s.waveDeviceNumber < -1)
        s.waveDeviceNumber = d.waveDeviceNumber;
    if (s.squelchValue < 0)
        s.squelchValue = d.squelchValue;
    if (s.peakHeight < 0)
        s.peakHeight = d.peakHeight;
    if (s.viewScale <= 0)
        s.viewScale = d.viewScale;
    if (s.micVolume < 0 || s.micVolume > 65536)
        s.micVolume = d.micVolume;
}

void WriteINI(Profile& p, const PracticeSettings& s)
{
    p.writeText("Location", "Top Position", styleB(s.windowTop));
    p.writeText("Location", "Left Position", styleB(s.windowLeft));
    p.writeText("General", "Notes", s.viewMode);
    p.writeText("General", "Layout", s.layout);
}

void writeSetupKeys(Profile& p, const PracticeSettings& s)
{
    p.writeText("General", "Recorder Key", s.recorderKey);
    p.writeText("General", "Orientation", styleB(s.flip));
    p.writeText("General", "Answer Type", s.answerType);
    p.writeText("General", "Sound on Error", s.soundOnError);
    p.writeText("General", "Layout", s.layout);
    p.writeText("General", "Pick-A-Note Sound", s.pickaNoteSound);
    p.writeText("TimeValues", "Answer Delay", styleB(s.answerDelay));
    p.writeText("TimeValues", "Answer Duration", styleB(s.answerDuration));
    p.writeText("TimeValues", "Drill Timer", styleB(s.drillTimer));
    p.writeText("Accidental Preferences", "A-Sharp/B-Flat", s.abAccidental);
    p.writeText("Accidental Preferences", "C-Sharp/D-Flat", s.cdAccidental);
    p.writeText("Accidental Preferences", "D-Sharp/E-Flat", s.deAccidental);
    p.writeText("Accidental Preferences", "F-Sharp/G-Flat", s.fgAccidental);
    p.writeText("Accidental Preferences", "G-Sharp/A-Flat", s.gaAccidental);
}

void writeSelectNotesKeys(Profile& p, const PracticeSettings& s, std::string_view recorderKey)
{
    const bool c = isKeyC(recorderKey);
    const std::string letter = keyLetter(recorderKey);
    p.writeText("General", "Auto Weighting", s.autoWeighting);
    const auto& weights = c ? s.weightC : s.weightF;
    const auto& active = c ? s.cActiveNotes : s.fActiveNotes;
    for (int i = 1; i <= kNoteCount; ++i)
        p.writeText("Weighting-" + letter, noteKey("Weight", i), styleP(weights[static_cast<std::size_t>(i)]));
    for (int i = 1; i <= kNoteCount; ++i)
        p.writeText(letter + "-ActiveNotes", noteKey("Note", i), active[static_cast<std::size_t>(i)]);
}

void writeFingeringKeys(Profile& p, std::string_view recorderKey, const NoteTable<std::string>& fingering)
{
    const std::string section = std::string(keyLetter(recorderKey)) + "-Fingering";
    for (int i = 1; i <= kNoteCount; ++i)
        p.writeText(section, noteKey("Hole", i), fingering[static_cast<std::size_t>(i)]);
}

void writeMicrophoneKeys(Profile& p, const PracticeSettings& s)
{
    p.writeText("WAVE", "WAVE Device Number", styleB(s.waveDeviceNumber));
    p.writeText("WAVE", "Squelch Value", styleB(s.squelchValue));
    p.writeText("WAVE", "Peak Height", styleB(s.peakHeight));
    p.writeText("WAVE", "Scale Value", styleB(s.viewScale));
    p.writeText("WAVE", "Microphone Volume", styleB(s.micVolume));
}

void writeSoundKeys(Profile& p, const PracticeSettings& s)
{
    p.writeText("MIDI", "Volume", styleB(s.volume));
    p.writeText("MIDI", "Midi Device Number", styleB(s.midiDeviceNumber));
    p.writeText("MIDI", "Instrument Number", styleB(s.instrumentNumber));
    p.writeText("MIDI", "Note Duration", styleB(s.noteDuration));
}

} // namespace fm
