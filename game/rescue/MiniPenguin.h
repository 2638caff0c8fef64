#pragma once
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class UISkeleton;
}

// A small rescued penguin on the level bar: it hops once as it lands, then walks on the spot.
class MiniPenguin : public engine::Component {
public:
    std::string walkAnim = "walk";
    std::string jumpAnim = "jump";
    engine::Ref<engine::UISkeleton> anim;

    void Awake() override;
    // Each life (a kept copy comes back for the next rescue) hops once, soon after it appears.
    void OnEnable() override;

private:
    void Jump();
    void Walk();
};
