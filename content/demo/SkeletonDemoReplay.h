#pragma once
#include "platform/object/Component.h"
#include "platform/skeleton/AnimationTracks.h"

namespace content {

// Plays a one-shot animation again and again, with a pause in between, so a still screen shows
// it moving.
class SkeletonDemoReplay : public engine::Component {
public:
    engine::AnimationTracks* tracks = nullptr;
    float pause = 0.6f;

    void OnEnable() override;
    void OnDisable() override;
    void OnComplete(engine::TrackEntry& entry);
};

}  // namespace content
