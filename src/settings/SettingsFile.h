#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/PracticeSettings.h"
#include "settings/Profile.h"

// The settings file: the ways a value is read and a number written, the read
// of every key and the writers. All of them walk the key table in
// SettingsKeys.h, which says which keys there are and who writes them when.
namespace fm {

namespace keys {
struct KeyRow;
}

inline constexpr const char* kSettingsFileName = "Fipplemate.ini";

// The file in the current working directory, formed anew each time.
std::filesystem::path settingsFilePath();

// The four ways a text or number is read; a Yes/No or named key reads its
// value by name, as its row in the key table says.
// Int: the read-number operation, keeping the low 16 bits.
std::int16_t readInt(const Profile& p, std::string_view section, std::string_view key, std::int32_t fallback);
// Text->Long: the whole text as a number, a fraction rounded half to even;
// a text that is no number (or out of range) gives the key's default.
std::int32_t textToLong(std::string_view text, std::int32_t fallback);
// Text->Weight: the number at the start of the text (0 when it starts with
// none), rounded half to even, held to 16 bits.
std::int16_t textToWeight(std::string_view text);

// Number styles when written: B puts a blank before a value of zero or
// more (" 1", "-1"); P writes the digits alone ("3", "-3").
std::string styleB(long long value);
std::string styleP(long long value);

// A value of the file that made no sense, put aside for `used`, for a key
// whose row asks to be told.
struct SetAside {
    std::string_view section;
    std::string_view key;
    std::string text; // as the file holds it
    std::string used; // as the file would hold the value used instead
};
using SetAsideLog = std::function<void(const SetAside&)>;

// ReadINI: every key, defaults for what is missing. Then values that make no
// sense (a weight below 1, a drill of no length, a velocity beyond MIDI...)
// fall back to their defaults: sanitize keeps each number key in its row's
// range, and tells `setAside` of those its row says to.
PracticeSettings ReadINI(const Profile& profile, const SetAsideLog& setAside = {});
void sanitize(PracticeSettings& settings, const std::function<void(const keys::KeyRow&)>& setAside = {});

// The writers, each with its keys in its own order (the table's write places).
void WriteINI(Profile& p, const PracticeSettings& s);                     // Exit, layout switch
void writeSetupKeys(Profile& p, const PracticeSettings& s);               // Setup OK
void writeSelectNotesKeys(Profile& p, const PracticeSettings& s, std::string_view recorderKey); // Select Notes OK
void writeFingeringKeys(Profile& p, std::string_view recorderKey, const NoteTable<std::string>& fingering); // fingering editor OK
void writeMicrophoneKeys(Profile& p, const PracticeSettings& s);          // Microphone Setup OK
void writeSoundKeys(Profile& p, const PracticeSettings& s);               // Sound Setup OK

} // namespace fm
