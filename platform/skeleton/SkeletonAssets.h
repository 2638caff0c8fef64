#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/assets/AssetPaths.h"
#include "platform/object/Engine.h"
#include "platform/render/Texture.h"

namespace engine {

class AssetCatalogue;

// The catalogue's asset types for skeletons:
//
//   { "address": "skeletons/penguin", "type": "skeleton", "path": "skeletons/penguin.json" }
//   { "address": "penguin/3/idle", "type": "animation", "path": "skeletons/penguin.json",
//     "skeleton": "skeletons/penguin", "animation": "idle", "skin": "3", "labels": ["3"] }
//
// "skeleton" gives SkeletonData; "animation" gives an AnimationAsset of the skeleton entry it
// names (so every animation of a file shares one copy of it), wearing "skin" if given.
// Registered with the catalogue whenever skeletons are linked in; calling this again is harmless.
bool RegisterSkeletonAssetTypes();

// Pictures of skeleton parts, decoded once per engine however many skeleton files use them.
class SkeletonImages : public EngineService {
public:
    explicit SkeletonImages(Engine&) : cache_(std::make_shared<Cache>()) {}
    struct Cache {
        std::map<std::string, std::shared_ptr<Texture>> byFile;
        // The same pictures by the path a skeleton names them with, so a skin set again does
        // not walk the search path (and build its strings) once more.
        std::map<std::string, std::shared_ptr<Texture>> byImagePath;
    };
    // Reads relative paths through the search path; a missing or damaged picture is one log
    // line naming the skeleton and the picture, and null. With measureOnly (a catalogue that does
    // not decode media) only the picture's size is read, as for the catalogue's own pictures.
    // With drawnLater (a catalogue that decodes pictures when drawn) the size is read, the file
    // kept in Texture::sourceFile and the picture handed to that catalogue's waiting list.
    static std::shared_ptr<Texture> Load(Cache& cache, const AssetPaths& paths, const std::string& imagePath,
                                         const std::string& skeletonName, bool measureOnly = false,
                                         AssetCatalogue* drawnLater = nullptr);
    const std::shared_ptr<Cache>& cache() const { return cache_; }

private:
    std::shared_ptr<Cache> cache_;
};

}  // namespace engine
