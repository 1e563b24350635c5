#pragma once

#include <functional>
#include <set>
#include <string>

#include "common/Result.h"
#include "settings/PracticeSettings.h"
#include "settings/Profile.h"
#include "settings/ProfileStore.h"
#include "settings/SettingsKeys.h"

namespace fm {

// Who saves, and so which keys are written: each writer keeps to its own.
using SettingsWriter = keys::Writer;

// The program's one settings store. Windows load the whole record from it
// and save through it with their writer; every other line of the file is
// kept. A failed save is told to the learner here, the same way whoever
// saved: the values still hold for this session, only the file missed them.
class SettingsStore {
public:
    // Shows one sentence saying what was not saved, where, and why.
    using Warn = std::function<void(const std::string& message)>;

    // One line for the log; the standard error stream when none is given.
    using Log = std::function<void(const std::string& line)>;

    explicit SettingsStore(Warn warn = {}) : m_warn(std::move(warn)) {}
    virtual ~SettingsStore() = default;

    // Every key, defaults for what is missing or makes no sense. A value put
    // aside for a key that asks to be told is logged, the first time only:
    // every window loads the settings, and the file stays as the learner
    // wrote it until a dialog's OK writes the key.
    PracticeSettings load() const;
    void setLog(Log log) { m_log = std::move(log); }
    // Writes the keys `writer` owns from `value`. The selected notes and the
    // fingerings go to the recorder type that `value` holds.
    Status save(SettingsWriter writer, const PracticeSettings& value);

    // Where the settings are kept, as the learner is told.
    virtual std::string location() const = 0;

    // "The setup could not be saved to "PLACE" (WHY)."
    static std::string failureMessage(SettingsWriter writer, const std::string& place, const std::string& why);

protected:
    virtual Profile read() const = 0;
    virtual Status write(const std::function<void(Profile&)>& change) = 0;

private:
    Warn m_warn;
    Log m_log;
    mutable std::set<std::string> m_told; // "section|key" of the values logged
};

// The settings file on disk.
class FileSettingsStore final : public SettingsStore {
public:
    FileSettingsStore(std::filesystem::path path, Warn warn) : SettingsStore(std::move(warn)), m_file(std::move(path)) {}

    std::string location() const override { return m_file.path().string(); }

protected:
    Profile read() const override { return m_file.load(); }
    Status write(const std::function<void(Profile&)>& change) override { return m_file.update(change); }

private:
    ProfileStore m_file;
};

// Settings held in memory, for tests and tools: saves write the same keys
// as to a file, and can be made to fail.
class MemorySettingsStore final : public SettingsStore {
public:
    explicit MemorySettingsStore(Profile profile = {}, Warn warn = {})
        : SettingsStore(std::move(warn)), m_profile(std::move(profile))
    {
    }

    std::string location() const override { return "memory"; }

    Profile& profile() { return m_profile; }
    const Profile& profile() const { return m_profile; }
    // Every later save fails with `why`; empty lets saves succeed again.
    void failSaves(std::string why) { m_failure = std::move(why); }
    int saveCount() const { return m_saves; }

protected:
    Profile read() const override { return m_profile; }
    Status write(const std::function<void(Profile&)>& change) override;

private:
    Profile m_profile;
    std::string m_failure;
    int m_saves = 0;
};

} // namespace fm
