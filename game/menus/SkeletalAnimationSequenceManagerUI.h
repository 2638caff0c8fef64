#pragma once
#include <vector>

#include "game/menus/SkeletalTracks.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/skeleton/UISkeleton.h"

// Plays a fixed sequence on the UI skeleton of its object from the first frame: the first
// entry replaces whatever its track plays, the others are queued after it in order. An empty
// list plays nothing.
class SkeletalAnimationSequenceManagerUI : public engine::Component {
public:
    engine::Ref<engine::UISkeleton> skeleton;
    std::vector<SkeletalTracks> skeletalTrack;

    void Start() override;
    void playAnimation();
};
