#pragma once
#include <vector>

#include "game/menus/SkeletalTracks.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/skeleton/UISkeleton.h"
#include "platform/skeleton/WorldSkeleton.h"

// Starts a fixed list of animations on the skeleton of its object on the first frame: each
// entry is queued on its track, so entries on different tracks start together and entries on
// the same track play in turn (a looping one holds its track).
class SkeletalAnimationManager : public engine::Component {
public:
    bool isUI = false;
    engine::Ref<engine::WorldSkeleton> skeleton;
    engine::Ref<engine::UISkeleton> skeletonGra;
    std::vector<SkeletalTracks> skeletalTrack;

    void Start() override;
    void playAnimation();
};
