#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "common/Result.h"
#include "settings/Profile.h"

namespace fm {

// The settings file on disk. A missing or unreadable file reads as empty.
// Saving never leaves a half-written file: the new text goes to a temporary
// file beside it, reaches the disk, and then takes the old file's place.
// A linked file is written at the link's end, so the link stays; a file this
// user may not write is refused; temporary files of killed saves are swept.
class ProfileStore {
public:
    explicit ProfileStore(std::filesystem::path path) : m_path(std::move(path)) {}

    const std::filesystem::path& path() const { return m_path; }

    Profile load() const;
    // On failure, why the file could not be written.
    Status save(const Profile& profile) const;

    // Loads, lets `change` write its keys, and saves once.
    Status update(const std::function<void(Profile&)>& change) const;

    // The three operations of the settings store.
    std::string readText(std::string_view section, std::string_view key, std::string_view fallback) const
    {
        return load().readText(section, key, fallback);
    }
    std::int32_t readNumber(std::string_view section, std::string_view key, std::int32_t fallback) const
    {
        return load().readNumber(section, key, fallback);
    }
    Status writeText(std::string_view section, std::string_view key, std::string_view value) const
    {
        return update([&](Profile& p) { p.writeText(section, key, value); });
    }

private:
    std::filesystem::path m_path;
};

} // namespace fm
