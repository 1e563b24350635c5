/*
 * Loads the whole practice record through the subclass's read and reports each value that was set
 * aside, once per section and key, to a log or to standard error. Saving passes the subclass's
 * write a change that writes only the keys the given writer owns. A failed save goes to the warn
 * callback as one sentence and is also returned. The in-memory store applies that change to its
 * own profile and counts it, unless a failure reason has been set.
 */
#include "SettingsStore.h"

#include <cstdio>

#include "settings/SettingsFile.h"

namespace fm {

namespace {

// What the learner is told was not saved.
const char* subject(SettingsWriter writer)
{
    // Sound breaks out to the return below the switch, so a value outside the listed cases also
    // gets a subject.
    switch (writer) {
    case SettingsWriter::WriteINI: return "settings";
    case SettingsWriter::Setup: return "setup";
    case SettingsWriter::SelectNotes: return "selected notes";
    case SettingsWriter::Fingering: return "fingerings";
    case SettingsWriter::Microphone: return "microphone settings";
    case SettingsWriter::Sound: break;
    }
    return "sound settings";
}

void writeKeys(Profile& p, SettingsWriter writer, const PracticeSettings& s)
{
    switch (writer) {
    case SettingsWriter::WriteINI: WriteINI(p, s); return;
    case SettingsWriter::Setup: writeSetupKeys(p, s); return;
    case SettingsWriter::SelectNotes: writeSelectNotesKeys(p, s, s.recorderKey); return;
    case SettingsWriter::Fingering:
        // A recorder index of 0 takes cFingering; any other index takes fFingering.
        writeFingeringKeys(p, s.recorderKey, keys::recorderIndex(s.recorderKey) == 0 ? s.cFingering : s.fFingering);
        return;
    case SettingsWriter::Microphone: writeMicrophoneKeys(p, s); return;
    case SettingsWriter::Sound: writeSoundKeys(p, s); return;
    }
}

} // namespace

PracticeSettings SettingsStore::load() const
{
    return ReadINI(read(), [this](const SetAside& a) {
        // The set's insert reports false for a "section|key" already logged; m_told is mutable so
        // that this const load can still record it.
        if (!m_told.insert(std::string(a.section) + "|" + std::string(a.key)).second)
            return;
        const std::string line = "Settings: [" + std::string(a.section) + "] " + std::string(a.key) + "=" + a.text +
                                 " in " + location() + " makes no sense; " + std::string(Profile::trimBlanks(a.used)) +
                                 " is used instead.";
        // With no log set, the line goes to standard error behind a "fipplemate: " prefix.
        if (m_log)
            m_log(line);
        else
            std::fprintf(stderr, "fipplemate: %s\n", line.c_str());
    });
}

Status SettingsStore::save(SettingsWriter writer, const PracticeSettings& value)
{
    const Status saved = write([&](Profile& p) { writeKeys(p, writer, value); });
    // The warning only adds a message; the Status is returned either way, whether or not a warn
    // callback was given.
    if (!saved && m_warn)
        m_warn(failureMessage(writer, location(), saved.error().message));
    return saved;
}

std::string SettingsStore::failureMessage(SettingsWriter writer, const std::string& place, const std::string& why)
{
    return std::string("The ") + subject(writer) + " could not be saved to \"" + place + "\" (" + why + ").";
}

Status MemorySettingsStore::write(const std::function<void(Profile&)>& change)
{
    // A non-empty reason fails the write before change runs, so neither the profile nor the save
    // count moves.
    if (!m_failure.empty())
        return Error{m_failure};
    change(m_profile);
    // Counts only writes whose change was applied.
    ++m_saves;
    return {};
}

} // namespace fm
