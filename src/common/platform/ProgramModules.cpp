/*
 * Finds and loads the program's own shared modules: candidate paths come from the running
 * program's folder and fixed install and build folders, and the first file that exists is opened
 * with dlopen and searched for its entry symbol.
 */
#include "ProgramModules.h"

#include <dlfcn.h>

#include <filesystem>

namespace fm {

namespace {

std::string programDirectory()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Empty when /proc/self/exe cannot be read; the candidates beside the program are then left
    // out.
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace

std::vector<std::string> programModuleCandidates(const std::string& file)
{
    std::vector<std::string> paths;
    if (const std::string here = programDirectory(); !here.empty()) {
        paths.push_back(here + "/" + file);
        paths.push_back(here + "/../" FIPPLEMATE_LIBDIR "/fipplemate/" + file);
    }
    paths.push_back(FIPPLEMATE_FULL_LIBDIR "/fipplemate/" + file);
#ifdef FIPPLEMATE_BUILD_MODULE_DIR
    // Tests and tools run from folders of the build tree.
    paths.push_back(FIPPLEMATE_BUILD_MODULE_DIR "/" + file);
#endif
    return paths;
}

Result<LoadedModule> loadProgramModule(const std::vector<std::string>& candidates, const char* entry,
                                       const std::string& what)
{
    std::string tried;
    for (const std::string& path : candidates) {
        std::error_code ec;
        // Missing files are only recorded; the first file that exists decides, and failing to load
        // it or find the entry ends the search.
        if (!std::filesystem::is_regular_file(path, ec)) {
            tried += (tried.empty() ? "" : ", ") + path;
            continue;
        }
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return Error{"cannot load " + what + " " + path + " (" + dlerror() + ")"};
        void* found = dlsym(handle, entry);
        if (!found)
            return Error{what + " " + path + " is not one of this version of the program"};
        return LoadedModule{path, found};
    }
    // The first word of `what` is dropped: "the synthesizer module" gives "no synthesizer module:
    // looked for" and the paths tried.
    return Error{"no " + what.substr(what.find(' ') + 1) + ": looked for " + tried};
}

} // namespace fm
