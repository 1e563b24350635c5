/*
 * Runs the history export from the command line. historyExportCommand finds the option, takes the
 * CSV path either after "=" or from the next argument, and refuses any other argument. It then
 * opens the practice history file in the given folder and writes it out as CSV, returning a status
 * and a one-line message. exportHistoryFromCommandLine drops the program name, takes the current
 * time in milliseconds and the settings file's folder, runs the command and prints its message to
 * standard error.
 */
#include "app/HistoryExport.h"

#include "practice/HistoryCsv.h"
#include "practice/PracticeHistory.h"
#include "settings/SettingsFile.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace fm {

namespace {

CommandOutcome failure(std::string line) { return {1, "fipplemate: " + std::move(line)}; }

} // namespace

std::optional<CommandOutcome> historyExportCommand(std::span<const std::string_view> args,
                                                   const std::filesystem::path& folder, std::int64_t nowMs)
{
    const std::string withValue = std::string(kExportHistoryOption) + "=";
    std::optional<std::size_t> at;
    // Only the first occurrence of the option is taken; a repeated one falls outside the used span
    // and is refused as unexpected below.
    for (std::size_t i = 0; i < args.size() && !at; ++i)
        if (args[i] == kExportHistoryOption || args[i].starts_with(withValue))
            at = i;
    if (!at)
        return std::nullopt;

    std::string csvPath;
    // Counts the arguments the option uses: 1 for "--export-history=out.csv", 2 for
    // "--export-history out.csv"; an option given last with no value leaves csvPath empty.
    std::size_t used = 1;
    if (args[*at].starts_with(withValue)) {
        csvPath = args[*at].substr(withValue.size());
    } else if (*at + 1 < args.size()) {
        csvPath = args[*at + 1];
        used = 2;
    }
    if (csvPath.empty())
        return failure(std::string(kExportHistoryOption) +
                       " needs the name of the CSV file to write. Try 'fipplemate --help'.");
    for (std::size_t i = 0; i < args.size(); ++i)
        if (i < *at || i >= *at + used)
            return failure("unexpected argument '" + std::string(args[i]) + "' with " +
                           std::string(kExportHistoryOption) + ". Try 'fipplemate --help'.");

    // Opening would start a new, empty history.
    const std::filesystem::path historyPath = folder / PracticeHistory::FileName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(historyPath, ec))
        return failure("no practice history in " + folder.string());

    auto history = PracticeHistory::open(historyPath.string(), nowMs);
    if (!history.ok())
        return failure(history.error().message);
    // A damaged file was set aside: the new one holds nothing to export.
    if (!(*history)->notice().empty())
        return failure((*history)->notice());
    Status exported = exportHistoryCsv(**history, csvPath);
    if (!exported.ok())
        return failure(exported.error().message);
    return CommandOutcome{};
}

std::optional<int> exportHistoryFromCommandLine(int argc, char* argv[])
{
    // Skips argv[0] when present; with argc of 0 the arguments are empty and nothing is exported.
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    using namespace std::chrono;
    const std::int64_t now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::error_code ec;
    // An absolute folder is preferred, but if that fails the relative folder is used as is.
    std::filesystem::path folder = std::filesystem::absolute(settingsFilePath().parent_path(), ec);
    if (ec)
        folder = settingsFilePath().parent_path();
    auto outcome = historyExportCommand(args, folder, now);
    if (!outcome)
        return std::nullopt;
    if (!outcome->message.empty())
        std::fprintf(stderr, "%s\n", outcome->message.c_str());
    return outcome->status;
}

} // namespace fm
