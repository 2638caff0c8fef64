#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AssetCatalogue;

// One manifest entry. Manifests are content/manifest/*.json, read in file-name order:
//
//   { "assets": [
//       { "address": "PlayerJump", "type": "clip", "path": "sounds/jump.ogg", "labels": ["sfx"] },
//       { "address": "Penguin_3", "type": "sprite", "path": "art/penguin/penguin_3.png",
//         "labels": ["3"], "pixelsPerUnit": 200, "pivot": [0.5, 0.5] } ] }
//
// Any other key of an entry is kept in `fields` for the entry's type to read.
struct AssetEntry {
    std::string address;
    std::string type;
    std::string path;
    std::vector<std::string> labels;
    std::string manifest;  // the file it came from
    std::shared_ptr<const nlohmann::json> fields;

    bool HasLabel(const std::string& label) const;
};

// What a type's loader gets: the entry, its file found on the search path, and the catalogue
// (to load other assets it refers to).
struct AssetSource {
    const AssetEntry& entry;
    const std::string& file;
    AssetCatalogue& catalogue;
    // Only sizes and lengths are wanted (see AssetCatalogue::SetDecodeMedia).
    bool measureOnly = false;
    // Sounds may be decoded on a worker thread (see AssetCatalogue::SetDecodeSoundsInBackground).
    bool soundsInBackground = false;
    // Pictures are measured now and read when first drawn (see
    // AssetCatalogue::SetDecodePicturesWhenDrawn); a loader hands each to NoteWaitingPicture.
    bool picturesWhenDrawn = false;
};

template <class T>
const void* AssetTypeId() {
    static const char id = 0;
    return &id;
}

// The kinds of asset a manifest may name, by type name. Built in: "image" (Texture), "sprite"
// (Sprite), "clip" (AudioClip), "font" (Font), "text" (std::string), "json" (nlohmann::json).
// Other subsystems add theirs with Register; a loader may turn one file into several assets
// (a skeleton file into its animations). Registering a name again replaces it.
// Main loop only.
class AssetTypes {
public:
    // Fills out (in order) or returns false with what is wrong in error.
    using Loader = std::function<bool(const AssetSource&, std::vector<std::shared_ptr<void>>& out, std::string& error)>;
    struct Type {
        std::string name;
        const void* cppType = nullptr;
        Loader load;
    };

    template <class T>
    static void Register(const std::string& name,
                         std::function<std::shared_ptr<T>(const AssetSource&, std::string& error)> load) {
        RegisterErased(name, AssetTypeId<T>(),
                       [load = std::move(load)](const AssetSource& s, std::vector<std::shared_ptr<void>>& out, std::string& error) {
                           std::shared_ptr<T> asset = load(s, error);
                           if (!asset) return false;
                           out.push_back(std::move(asset));
                           return true;
                       });
    }
    template <class T>
    static void RegisterMany(const std::string& name,
                             std::function<bool(const AssetSource&, std::vector<std::shared_ptr<T>>& out, std::string& error)> load) {
        RegisterErased(name, AssetTypeId<T>(),
                       [load = std::move(load)](const AssetSource& s, std::vector<std::shared_ptr<void>>& out, std::string& error) {
                           std::vector<std::shared_ptr<T>> typed;
                           if (!load(s, typed, error)) return false;
                           for (auto& a : typed) out.push_back(std::move(a));
                           return true;
                       });
    }
    static void RegisterErased(const std::string& name, const void* cppType, Loader load);
    static const Type* Find(const std::string& name);

    // Registers at static-initialisation time: `static AssetTypeRegistrar r([] { AssetTypes::Register... });`
    // in a .cpp that the program links anyway.
    struct Registrar {
        explicit Registrar(const std::function<void()>& registerTypes) { registerTypes(); }
    };

private:
    static std::vector<Type>& Table();
};

}  // namespace engine
