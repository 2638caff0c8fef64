/*
 * Holds one skeleton's changing state over shared, read-only data: local bone values, their
 * matrices and each slot's attachment index. Callers reset to setup, alter the local values, then
 * recompute the matrices, which stay as they were until that last step. Changing the skin alone
 * leaves the slot indices untouched until the next reset.
 */
#include "platform/skeleton/SkeletonPose.h"

#include "platform/core/Log.h"

namespace engine {

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) { SetData(std::move(data)); }

void SkeletonPose::SetData(std::shared_ptr<const SkeletonData> data) {
    // Copied before data_ is replaced, since skinName() returns a reference into the old data,
    // which may be freed.
    std::string keep = skinName();
    data_ = std::move(data);
    skin_ = -1;
    if (!data_) {
        bones_.clear();
        world_.clear();
        slotAttachment_.clear();
        return;
    }
    skin_ = data_->FindSkin(keep);
    if (skin_ < 0 && !data_->skins().empty()) skin_ = 0;
    data_->LoadSkinImages(skin_);
    bones_.resize(data_->bones().size());
    world_.resize(data_->bones().size());
    slotAttachment_.resize(data_->slots().size());
    SetToSetupPose();
    UpdateWorld();
}

bool SkeletonPose::SetSkin(const std::string& name) {
    if (!data_) return false;
    int s = data_->FindSkin(name);
    if (s < 0) {
        Log::Error("skeleton \"" + data_->name() + "\" has no skin \"" + name + "\"");
        return false;
    }
    skin_ = s;
    data_->LoadSkinImages(s);
    return true;
}

const std::string& SkeletonPose::skinName() const {
    static const std::string none;
    return data_ && skin_ >= 0 ? data_->skins()[static_cast<size_t>(skin_)].name : none;
}

void SkeletonPose::SetToSetupPose() {
    if (!data_) return;
    const auto& setup = data_->bones();
    for (size_t i = 0; i < setup.size(); ++i) bones_[i] = {setup[i].position, setup[i].rotation, setup[i].scale};
    const auto& skinSetup = data_->skins()[static_cast<size_t>(skin_)].setupAttachment;
    for (size_t s = 0; s < slotAttachment_.size(); ++s) slotAttachment_[s] = skinSetup[s];
}

void SkeletonPose::UpdateWorld() {
    if (!data_) return;
    const auto& setup = data_->bones();
    for (size_t i = 0; i < setup.size(); ++i) {
        Affine2 local = Affine2::TRS(bones_[i].position, bones_[i].rotation, bones_[i].scale);
        int parent = setup[i].parent;
        // A parent precedes its children, so its matrix is already done. With no rotation or
        // scaling, a root at (0, 10) and a child at (0, 150) put the child at (0, 160).
        world_[i] = parent < 0 ? local : world_[static_cast<size_t>(parent)] * local;
    }
}

}  // namespace engine
