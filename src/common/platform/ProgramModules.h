#pragma once

#include <string>
#include <vector>

#include "common/Result.h"

// Modules of our own that the program loads when it first needs them, so
// that the libraries behind them cost nothing at start: the synthesizer and
// the progress plot.
namespace fm {

// Where the module file `file` is looked for, first to last: beside the
// program, then where an installation puts it, then where the build wrote it.
std::vector<std::string> programModuleCandidates(const std::string& file);

// The first of `candidates` that exists, loaded, and the address of its
// `entry`; `what` names the module in the error ("the synthesizer module").
// A loaded module stays loaded for good.
struct LoadedModule {
    std::string path;
    void* entry = nullptr;
};
Result<LoadedModule> loadProgramModule(const std::vector<std::string>& candidates, const char* entry,
                                       const std::string& what);

} // namespace fm
