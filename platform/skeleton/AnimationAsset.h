#pragma once
#include <memory>
#include <string>

#include "platform/skeleton/SkeletonData.h"

namespace engine {

// An animation of a skeleton file as the catalogue hands it out: the game keeps these as
// references and plays them on a skeleton. A skin travels with it, so one label's set of
// animations also dresses the skeleton in that label's look.
struct AnimationAsset {
    std::shared_ptr<const SkeletonData> skeleton;
    const Animation* animation = nullptr;
    std::string skin;  // empty: playing it keeps the skeleton's skin

    // The asset's name is the animation's name.
    const std::string& name() const { return animation->name(); }
};

}  // namespace engine
