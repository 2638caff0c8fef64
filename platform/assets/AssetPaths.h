#pragma once
#include <string>
#include <vector>

namespace engine {

// Where content files are looked for, in order. The default search path is: the folder named by
// the environment variable PS_ASSET_DIR, share/penguin-shaft next to an installed executable,
// the build's asset folder (generated pictures, sounds, fonts), and the source tree's content/.
// The first folder that has a file wins.
class AssetPaths {
public:
    AssetPaths() = default;
    explicit AssetPaths(std::vector<std::string> folders) : folders_(std::move(folders)) {}
    static AssetPaths Default();

    const std::vector<std::string>& folders() const { return folders_; }
    // The first existing folder/relative; an absolute path that exists is returned as it is.
    // Empty if no folder has it.
    std::string Resolve(const std::string& relative) const;
    // File names (no folder) in subfolder/ of every search folder with the extension (".json"),
    // each name once, sorted by name.
    std::vector<std::string> ListFiles(const std::string& subfolder, const std::string& extension) const;

    // The folder of the running executable; empty if it cannot be told.
    static std::string ExecutableDir();

private:
    std::vector<std::string> folders_;
};

}  // namespace engine
