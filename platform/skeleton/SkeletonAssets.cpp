/*
 * Registers the catalogue's loaders for skeleton files and for single animations of them, and
 * caches the pictures that skeleton parts use. Loading an animation loads its skeleton through the
 * same catalogue and then checks the animation and skin names against it. Loading a skeleton
 * passes SkeletonData a callback that fetches pictures through the cache, and it runs only when a
 * skin's images are asked for. The cache comes from the current engine's service; without an
 * engine each loaded skeleton gets its own.
 */
#include "platform/skeleton/SkeletonAssets.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/ImageCodec.h"
#include "platform/core/Log.h"
#include "platform/skeleton/AnimationAsset.h"
#include "platform/skeleton/SkeletonData.h"

namespace engine {

std::shared_ptr<Texture> SkeletonImages::Load(Cache& cache, const AssetPaths& paths, const std::string& imagePath,
                                              const std::string& skeletonName, bool measureOnly,
                                              AssetCatalogue* drawnLater) {
    // A null found here is a remembered failure, returned without another log line.
    if (auto known = cache.byImagePath.find(imagePath); known != cache.byImagePath.end()) return known->second;
    std::string file = paths.Resolve(imagePath);
    if (file.empty()) {
        Log::Error("skeleton " + skeletonName + ": picture " + imagePath + " is missing from the asset search path");
        // Remembered, so the search path is walked (and the loss reported) once.
        cache.byImagePath[imagePath] = nullptr;
        return nullptr;
    }
    // Different image paths can resolve to one file. They then share one texture, which keeps the
    // name of the path that loaded it first.
    auto it = cache.byFile.find(file);
    if (it != cache.byFile.end()) {
        cache.byImagePath[imagePath] = it->second;
        return it->second;
    }
    std::string error;
    std::shared_ptr<Texture> texture =
        measureOnly || drawnLater ? MeasureImageFile(file, error) : LoadImageFile(file, error);
    if (!texture) {
        Log::Error("skeleton " + skeletonName + ": picture " + file + ": " + error);
    } else {
        texture->name = imagePath;
        if (drawnLater && !measureOnly) {
            texture->sourceFile = file;
            drawnLater->NoteWaitingPicture(texture);
        }
    }
    // A failure is remembered too, so it is reported once.
    cache.byFile[file] = texture;
    cache.byImagePath[imagePath] = texture;
    return texture;
}

namespace {

// A missing field and one that is not a string both give an empty string, so callers need only one
// test.
std::string Field(const AssetEntry& e, const char* key) {
    if (!e.fields) return {};
    auto it = e.fields->find(key);
    return it != e.fields->end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::shared_ptr<SkeletonData> LoadSkeleton(const AssetSource& s, std::string& error) {
    Engine* engine = Engine::Current();
    std::shared_ptr<SkeletonImages::Cache> cache =
        engine ? engine->Service<SkeletonImages>().cache() : std::make_shared<SkeletonImages::Cache>();
    AssetPaths paths = s.catalogue.paths();
    std::string name = s.entry.address;
    const bool measureOnly = s.measureOnly;
    // A skin's pictures may be asked for long after the skeleton loaded: whether they wait for
    // their first draw is the catalogue's word at that time (not during a run).
    AssetCatalogue* catalogue = &s.catalogue;
    // The callback outlives this call, so it holds its own copies of the paths and the name and
    // shares ownership of the cache. The catalogue is a plain pointer and must still exist
    // whenever a skin's images are loaded.
    auto data = SkeletonData::LoadFile(
        s.file,
        [cache, paths, name, measureOnly, catalogue](const std::string& image) {
            return SkeletonImages::Load(*cache, paths, image, name, measureOnly,
                                        catalogue->decodePicturesWhenDrawn() && catalogue->decodeMedia() ? catalogue : nullptr);
        },
        error);
    return data;
}

std::shared_ptr<AnimationAsset> LoadAnimation(const AssetSource& s, std::string& error) {
    std::string skeleton = Field(s.entry, "skeleton");
    std::string animation = Field(s.entry, "animation");
    if (skeleton.empty() || animation.empty()) {
        error = "an animation needs \"skeleton\" (the skeleton's address) and \"animation\" (its name)";
        return nullptr;
    }
    auto data = s.catalogue.Load<SkeletonData>(skeleton);
    if (!data) {
        error = "its skeleton " + skeleton + " did not load";
        return nullptr;
    }
    auto asset = std::make_shared<AnimationAsset>();
    asset->animation = data->FindAnimation(animation);
    if (!asset->animation) {
        error = "skeleton " + skeleton + " has no animation \"" + animation + "\"";
        return nullptr;
    }
    asset->skin = Field(s.entry, "skin");
    if (!asset->skin.empty() && data->FindSkin(asset->skin) < 0) {
        error = "skeleton " + skeleton + " has no skin \"" + asset->skin + "\"";
        return nullptr;
    }
    // The animation pointer leads into this data, so the asset has to own a share of it for the
    // pointer to stay valid.
    asset->skeleton = std::move(data);
    return asset;
}

}  // namespace

// The return value lets a namespace-scope constant make this call during start-up, as
// SkeletonData.cpp does.
bool RegisterSkeletonAssetTypes() {
    AssetTypes::Register<SkeletonData>("skeleton", LoadSkeleton);
    AssetTypes::Register<AnimationAsset>("animation", LoadAnimation);
    return true;
}

}  // namespace engine
