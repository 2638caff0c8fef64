/*
 * Keeps an ordered list of content folders and looks files up in it. Resolve stops at the first
 * folder that has the file, while ListFiles gathers names from all of them; passing such a name
 * back through Resolve therefore picks the copy in the earliest folder. Folders are not checked
 * when the list is built: a missing one simply yields nothing.
 */
#include "platform/assets/AssetPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

AssetPaths AssetPaths::Default() {
    std::vector<std::string> folders;
    // An unset or empty variable adds no folder.
    if (const char* env = std::getenv("PS_ASSET_DIR"); env && *env) folders.emplace_back(env);
    // An installed game's own copy wins over any build or source tree left on the machine; a
    // binary in a build tree has no such folder and falls through to them.
    std::string exe = ExecutableDir();
    // A binary in /opt/game/bin looks in /opt/game/share/penguin-shaft.
    if (!exe.empty()) folders.push_back(exe + "/../share/penguin-shaft");
#ifdef PS_ASSET_DIR
    folders.emplace_back(PS_ASSET_DIR);
#endif
#ifdef PS_SOURCE_DIR
    folders.emplace_back(std::string(PS_SOURCE_DIR) + "/content");
#endif
    return AssetPaths(std::move(folders));
}

std::string AssetPaths::Resolve(const std::string& relative) const {
    if (relative.empty()) return {};
    std::error_code ec;
    fs::path p(relative);
    // Absolute paths bypass the search folders altogether.
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? relative : std::string();
    for (const std::string& folder : folders_) {
        fs::path candidate = fs::path(folder) / p;
        // A directory of the same name does not count, and normalising removes the ".." that
        // Default puts in.
        if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal().string();
    }
    return {};
}

std::vector<std::string> AssetPaths::ListFiles(const std::string& subfolder, const std::string& extension) const {
    std::vector<std::string> names;
    for (const std::string& folder : folders_) {
        std::error_code ec;
        fs::directory_iterator it(fs::path(folder) / subfolder, ec);
        if (ec) continue;
        for (const fs::directory_entry& e : it) {
            if (!e.is_regular_file(ec)) continue;
            std::string name = e.path().filename().string();
            // The length test must come first: for a 3-letter name and ".json", 3 - 5 would wrap
            // to a huge position.
            if (name.size() >= extension.size() &&
                name.compare(name.size() - extension.size(), extension.size(), extension) == 0 &&
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    // Directory order is unspecified; sorting makes manifests load in the same order everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::string AssetPaths::ExecutableDir() {
    std::error_code ec;
    // This link exists on Linux; where it cannot be read, the result is empty and Default skips
    // the installed folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

}  // namespace engine
