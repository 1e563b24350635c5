#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// `fipplemate --export-history FILE.csv`: the practice history beside the
// settings file, written as CSV without a display.
namespace fm {

inline constexpr std::string_view kExportHistoryOption = "--export-history";

struct CommandOutcome {
    int status = 0;
    std::string message; // one line for standard error; empty when all went well
};

// None when `args` (without the program's name) do not ask for the export;
// otherwise the export done from the history in `folder`. A folder without
// a history is left without one.
std::optional<CommandOutcome> historyExportCommand(std::span<const std::string_view> args,
                                                   const std::filesystem::path& folder, std::int64_t nowMs);

// The same for main(): the history beside the settings file, the outcome's
// line printed. None when the command line does not ask for it.
std::optional<int> exportHistoryFromCommandLine(int argc, char* argv[]);

} // namespace fm
