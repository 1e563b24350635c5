// The layers are the folders: these tests read every source file and fail
// on an include that reaches upward or a toolkit header in the core.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Lower ranks may be included by higher ones, never the other way round.
// Subsystems of equal rank don't include each other.
const std::map<std::string, int> kRank = {
    {"common", 0}, {"settings", 10}, {"notation", 20}, {"audio", 20}, {"setup", 30}, {"practice", 40}, {"app", 50},
};

// Ordered core < platform < ui, so within a subsystem a file may include its own tier or a lower
// one.
enum Tier { Core = 0, Platform = 1, Ui = 2 };

// Where a source file sits: its top folder, and the tier taken from an optional ui or platform
// subfolder.
struct Place {
    std::string subsystem;
    Tier tier = Core;
};

// "practice/ui/PracticeWindow.h" -> practice, Ui. Paths are relative to src/.
std::optional<Place> placeOf(const fs::path& relative)
{
    // The first path component names the subsystem; a folder outside kRank leaves the file
    // unplaced.
    auto it = relative.begin();
    if (it == relative.end())
        return std::nullopt;
    Place p{it->string(), Core};
    if (!kRank.count(p.subsystem))
        return std::nullopt;
    ++it;
    // ui or platform counts only as a folder: when the second component is the last, it is the
    // file name, so a file directly in the subsystem is core.
    if (it != relative.end() && std::next(it) != relative.end()) {
        if (*it == "ui")
            p.tier = Ui;
        else if (*it == "platform")
            p.tier = Platform;
    }
    return p;
}

const char* tierName(Tier t)
{
    return t == Core ? "core" : t == Platform ? "platform" : "ui";
}

int rankOf(const Place& p)
{
    // at() throws for an unknown name; callers pass only places built by placeOf, which rejects
    // those names.
    return kRank.at(p.subsystem);
}

// Why `from` may not include `to`, or empty when it may.
std::string violation(const Place& from, const Place& to)
{
    // Same subsystem: only tier order matters, so practice/platform may not include practice/ui.
    if (from.subsystem == to.subsystem)
        return to.tier <= from.tier ? "" : std::string("a ") + tierName(from.tier) + " file includes " + tierName(to.tier);
    const int a = rankOf(from), b = rankOf(to);
    // Across subsystems the target must rank strictly lower, so notation and audio, both at 20,
    // may not include each other.
    if (b >= a)
        return from.subsystem + " includes " + to.subsystem + ", which is not below it";
    // Even a lower subsystem's platform or ui code is refused to core, so practice/NotePool.h may
    // not include audio/platform.
    if (from.tier == Core && to.tier != Core)
        return "a core file includes " + std::string(tierName(to.tier)) + " code";
    if (from.tier == Platform && to.tier == Ui)
        return "platform code includes a window";
    // What remains is allowed: ui may include any tier below it, and platform may include core and
    // platform.
    return "";
}

struct Source {
    fs::path relative;
    std::vector<std::string> lines;
};

std::vector<Source> sources()
{
    // FIPPLEMATE_SOURCE_DIR must be defined when this is compiled; paths are kept relative to src
    // so placeOf sees the subsystem first.
    const fs::path root = fs::path(FIPPLEMATE_SOURCE_DIR) / "src";
    std::vector<Source> out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        // Only .h and .cpp files are scanned; directories and other files are skipped.
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        Source s{fs::relative(entry.path(), root), {}};
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            s.lines.push_back(line);
        out.push_back(std::move(s));
    }
    return out;
}

} // namespace

TEST(Layers, RulesTable)
{
    struct Row {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Row rows[] = {
        {"practice/PracticeSession.h", "common/NoteCatalogue.h", true},
        {"practice/PracticeSession.h", "settings/PracticeSettings.h", true},
        {"practice/ui/PracticeWindow.h", "practice/PracticeSession.h", true},
        {"practice/ui/PracticeWindow.h", "audio/platform/MicrophoneInput.h", true},
        {"practice/ui/PracticeWindow.h", "notation/ui/NotationPictures.h", true},
        {"practice/NotePool.h", "audio/platform/BuiltInSynth.h", false},
        {"practice/NotePool.h", "practice/ui/PracticeWindow.h", false},
        {"practice/platform/ResultsPrinter.h", "practice/ui/ResultsWindow.h", false},
        {"settings/PracticeSettings.h", "practice/NotePool.h", false},
        {"common/NoteCatalogue.h", "settings/PracticeSettings.h", false},
        {"audio/NoteDetector.h", "notation/StaffLayout.h", false},
        {"notation/StaffLayout.h", "common/NoteCatalogue.h", true},
        {"notation/ui/FingeringEditorDialog.h", "settings/ProfileStore.h", true},
        {"notation/ui/FingeringEditorDialog.h", "setup/ui/SelectNotesDialog.h", false},
        {"setup/ui/SelectNotesDialog.h", "notation/ui/FingeringEditorDialog.h", true},
        {"setup/ui/SetupDialog.h", "audio/ui/SoundSetupDialog.h", true},
        {"setup/ui/SetupDialog.h", "practice/ui/PracticeWindow.h", false},
        {"settings/ProfileStore.h", "notation/StaffLayout.h", false},
        {"practice/ui/PracticeWindow.h", "setup/ui/SetupDialog.h", true},
        {"app/ui/ModalDialogs.h", "setup/ui/SetupDialog.h", true},
        {"setup/SetupChoices.h", "settings/PracticeSettings.h", true},
        {"settings/PracticeSettings.h", "setup/SetupChoices.h", false},
        {"audio/ui/MicrophoneSetupDialog.h", "setup/ui/SetupDialog.h", false},
        {"notation/ui/NotationDisplay.h", "setup/NoteSelection.h", false},
        {"setup/ui/SelectNotesDialog.h", "common/ui/DialogSupport.h", true},
        {"common/NoteCatalogue.h", "common/ui/DialogSupport.h", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(violation(*placeOf(r.from), *placeOf(r.to)).empty(), r.allowed) << r.from << " -> " << r.to;
}

TEST(Layers, EveryFileSitsInAKnownFolder)
{
    const auto all = sources();
    // A wrong root or an empty tree would let the other tests pass with nothing checked; requiring
    // more than 20 files catches that.
    ASSERT_GT(all.size(), 20u);
    for (const Source& s : all)
        EXPECT_TRUE(placeOf(s.relative)) << s.relative;
}

TEST(Layers, NoIncludeReachesUpward)
{
    // Only quoted includes are matched; angle-bracket ones are left to CoreIncludesNoToolkit.
    const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const Source& s : sources()) {
        const auto from = placeOf(s.relative);
        if (!from)
            continue;
        for (const std::string& line : s.lines) {
            std::smatch m;
            if (!std::regex_search(line, m, include))
                continue;
            const fs::path target = m[1].str();
            // A bare name is a file of the same folder.
            if (target.parent_path().empty())
                continue;
            // Include paths are read as relative to src, so a path whose first folder is not a
            // known subsystem fails the test.
            const auto to = placeOf(target);
            ASSERT_TRUE(to) << s.relative << ": " << line;
            const std::string why = violation(*from, *to);
            EXPECT_TRUE(why.empty()) << s.relative << ": " << line << " (" << why << ")";
        }
    }
}

TEST(Layers, CoreIncludesNoToolkit)
{
    // Matches an angle-bracket include whose name starts with Q, as Qt headers do; only core-tier
    // files are held to this rule.
    const std::regex qt(R"(^\s*#\s*include\s*<Q)");
    for (const Source& s : sources()) {
        const auto from = placeOf(s.relative);
        if (!from || from->tier != Core)
            continue;
        for (const std::string& line : s.lines)
            EXPECT_FALSE(std::regex_search(line, qt)) << s.relative << ": " << line;
    }
}
