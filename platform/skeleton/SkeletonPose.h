#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/skeleton/SkeletonData.h"

namespace engine {

// The current pose of one skeleton: bone values, their matrices in skeleton space, the image
// each slot shows and the skin that supplies the images.
class SkeletonPose {
public:
    struct Bone {
        Vec2 position{};
        float rotation = 0;
        Vec2 scale{1, 1};
    };

    SkeletonPose() = default;
    explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

    const std::shared_ptr<const SkeletonData>& data() const { return data_; }
    // Replaces the data; the skin is kept by name if the new data has it, else the first skin.
    void SetData(std::shared_ptr<const SkeletonData> data);

    // Unknown names are reported on the log and leave the skin as it was.
    bool SetSkin(const std::string& name);
    int skinIndex() const { return skin_; }
    const std::string& skinName() const;

    // Bones and slots back to the setup values (the skin decides the slots' images).
    void SetToSetupPose();
    // Recomputes every bone's matrix from its local values.
    void UpdateWorld();

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    // Bone space -> skeleton space.
    const Affine2& boneMatrix(int bone) const { return world_[static_cast<size_t>(bone)]; }
    // Attachment index per slot, -1 when the slot shows nothing.
    std::vector<int>& slotAttachments() { return slotAttachment_; }
    const std::vector<int>& slotAttachments() const { return slotAttachment_; }
    // The part the slot draws in the current skin, or null.
    const SkinData::Part* SlotPart(int slot) const {
        if (!data_ || skin_ < 0) return nullptr;
        int a = slotAttachment_[static_cast<size_t>(slot)];
        if (a < 0) return nullptr;
        const SkinData::Part& part = data_->skins()[static_cast<size_t>(skin_)].parts[static_cast<size_t>(a)];
        return part.present ? &part : nullptr;
    }

private:
    std::shared_ptr<const SkeletonData> data_;
    int skin_ = -1;
    std::vector<Bone> bones_;
    std::vector<Affine2> world_;
    std::vector<int> slotAttachment_;
};

}  // namespace engine
