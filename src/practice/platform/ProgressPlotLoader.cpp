/*
 * Builds a plot maker that loads the plot module lazily. The first call finds the module's entry
 * point, checks its version and caches the outcome, whether success or error, in a shared slot
 * that every copy of the maker reads. Each later call reuses that cached table of calls to create
 * the chart widget from the report's day and drill arrays, or hands back the cached error.
 */
#include "ProgressPlotLoader.h"

#include <memory>

#include "common/platform/ProgramModules.h"
#include "practice/platform/ProgressPlotModule.h"

namespace fm {

namespace {

Result<const FmProgressPlotCalls*> loadCalls(const std::vector<std::string>& candidates)
{
    auto module = loadProgramModule(candidates.empty() ? programModuleCandidates(kFmProgressPlotFile) : candidates,
                                    kFmProgressPlotEntry, "the plot module");
    if (!module)
        return module.error();
    // The entry returns the module's table of calls; a null table or one of another version is
    // refused before anything in it is called.
    const FmProgressPlotCalls* calls = reinterpret_cast<FmProgressPlotEntry>(module->entry)();
    if (!calls || calls->version != kFmProgressPlotVersion)
        return Error{"the plot module " + module->path + " is not one of this version of the program"};
    return calls;
}

} // namespace

ProgressPlotMaker modulePlotMaker(std::vector<std::string> candidates)
{
    // Loaded once, at the first plot: a failure stays the answer.
    auto loaded = std::make_shared<std::optional<Result<const FmProgressPlotCalls*>>>();
    return [loaded, candidates = std::move(candidates)](QWidget* parent,
                                                        const ProgressReport& report) -> Result<QWidget*> {
        if (!*loaded)
            *loaded = loadCalls(candidates);
        const Result<const FmProgressPlotCalls*>& calls = **loaded;
        // The error from the first load is returned again on every later call; no reload is tried.
        if (!calls)
            return calls.error();
        QWidget* plot = (*calls)->create(parent, report.days.data(), static_cast<int>(report.days.size()),
                                         report.drills.data(), static_cast<int>(report.drills.size()));
        if (!plot)
            return Error{"the plot module made no plot"};
        return plot;
    };
}

} // namespace fm
