#pragma once
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace engine {
class ParticleSystem;
}

// A pick-up's trail: its effects play while it flies along a curve through the given world
// points (2 s), then it shrinks to a tenth of its size (1.75 s).
class PickUpPath : public engine::Component {
public:
    // Waypoints a designer may keep with the effect; PlayEffect is handed its own.
    std::vector<engine::Ref<engine::SceneObject>> points;
    // The local scale it had when last enabled; the shrink is measured from it.
    engine::Vec2 scaleStart{1, 1};
    std::vector<engine::Ref<engine::ParticleSystem>> effects;

    static constexpr float kMoveSeconds = 2;
    static constexpr float kShrinkSeconds = 1.75f;

    void OnEnable() override;
    // The flight passes through every point, first to last. callback, if any, runs when the
    // flight ends, before the shrink starts.
    void PlayEffect(const std::vector<engine::Vec2>& points, std::function<void()> callback = {});

private:
    void Shrink();
};
