#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"
#include "platform/skeleton/Animation.h"

namespace engine {

// Setup values of one bone, relative to its parent (skeleton units, degrees).
struct BoneData {
    std::string name;
    int parent = -1;  // always an earlier bone, so bones can be posed in order
    Vec2 position{};
    float rotation = 0;
    Vec2 scale{1, 1};
};

// A slot draws one image on a bone; slots are listed back to front.
struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty: nothing
    Color color;
};

// An image placed on a slot's bone: its centre, rotation and size in the bone's space.
struct AttachmentData {
    std::string image;
    Vec2 position{};
    float rotation = 0;
    Vec2 size{1, 1};
};

// One skin, resolved: for every attachment name of the skeleton, what draws (if anything).
struct SkinData {
    struct Part {
        bool present = false;
        Affine2 placement;  // unit quad centred on the origin -> bone space
        std::string imagePath;
        // Pictures are read when a pose first wears the skin. Without a loader there is no
        // texture and the part draws as a plain quad; a picture the loader cannot find draws nothing.
        mutable std::shared_ptr<Texture> texture;
        mutable bool imageMissing = false;
    };
    std::string name;
    std::vector<Part> parts;               // by attachment index
    std::vector<int> setupAttachment;      // by slot: attachment index or -1
    mutable bool imagesLoaded = false;
};

// Finds a part's picture by its path (the attachment's image, with the skin's palette put in). May return null for a missing
// picture; the loader is expected to say so on the log.
using SkeletonImageLoader = std::function<std::shared_ptr<Texture>(const std::string& imagePath)>;

// A skeleton file: bones, slots, attachments, skins and animations. Immutable once loaded and
// shared by every skeleton that shows it. The file (content/skeletons/*.json):
//
//   { "name": "penguin", "pixelsPerUnit": 256,
//     "bones": [ {"name": "root"}, {"name": "head", "parent": "root", "x": 0, "y": 150,
//                "rotation": 0, "scaleX": 1, "scaleY": 1} ],
//     "slots": [ {"name": "head", "bone": "head", "attachment": "head", "color": "#ffffffff"} ],
//     "attachments": { "head": {"image": "art/penguin/head_{palette}.png", "x": 0, "y": 44,
//                      "rotation": 0, "width": 140, "height": 124} },
//     "skins": [ {"name": "3", "palette": "3", "attachments": {...}, "slots": {"hat": "crown"}} ],
//     "animations": { "idle": { "duration": 4,
//         "bones": { "head": { "rotate": [{"time": 0, "value": 0, "curve": "smooth"}, ...],
//                              "translate": [{"time": 0, "x": 0, "y": 0}], "scale": [...] } },
//         "slots": { "eyeL": [{"time": 3.2, "attachment": "eye_closed"}] } } } }
//
// Units are skeleton units (pixelsPerUnit of them make a world unit), y up, degrees
// counter-clockwise. Slots draw back to front in list order. A skin's own attachments replace
// the shared ones of the same name, and its "slots" change what a slot shows at setup (null:
// nothing). Curves run from a key to the next: linear (the default), stepped or smooth. An
// animation lasts its "duration", or up to its last key.
class SkeletonData {
public:
    // Parses the JSON text. On failure returns null and sets error to a message naming the
    // source and what is wrong. The loader is kept to read each skin's pictures when first worn.
    static std::shared_ptr<SkeletonData> Parse(const std::string& text, const std::string& sourceName,
                                               const SkeletonImageLoader& loader, std::string& error);
    // Reads and parses a file.
    static std::shared_ptr<SkeletonData> LoadFile(const std::string& path, const SkeletonImageLoader& loader,
                                                  std::string& error);

    const std::string& name() const { return name_; }
    // Skeleton units per world unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<std::string>& attachmentNames() const { return attachmentNames_; }
    const std::vector<SkinData>& skins() const { return skins_; }
    const std::vector<std::unique_ptr<Animation>>& animations() const { return animations_; }

    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    int FindAttachment(const std::string& name) const;
    // -1 when there is no such skin.
    int FindSkin(const std::string& name) const;
    const Animation* FindAnimation(const std::string& name) const;
    // As FindAnimation; a name it does not have is reported on the log the first time only.
    const Animation* FindAnimationOrReport(const std::string& name) const;
    // Reads the skin's pictures through the loader, once.
    void LoadSkinImages(int skin) const;

private:
    std::string name_;
    float pixelsPerUnit_ = 100;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::string> attachmentNames_;
    std::vector<SkinData> skins_;
    std::vector<std::unique_ptr<Animation>> animations_;
    std::map<std::string, int, std::less<>> animationIndex_;
    SkeletonImageLoader loader_;
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
