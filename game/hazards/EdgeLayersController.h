#pragma once
#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/time/Routine.h"

namespace engine {
class SpriteRenderer;
class ParticleSystem;
struct Material;
struct Sprite;
}  // namespace engine

// The heat edge layer: ice for 10 seconds of game time in IceCavePortal (then it ends that
// mode itself), heat in every other mode.
class EdgeLayersController : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Material> iceLayerMaterial;
    std::shared_ptr<engine::Material> heatLayerMaterial;
    std::shared_ptr<engine::Sprite> iceLayerSprite;
    std::shared_ptr<engine::Sprite> heatLayerSprite;
    engine::Ref<engine::ParticleSystem> smallFogEFX;
    engine::Ref<engine::ParticleSystem> bigFogEFX;
    engine::Ref<engine::ParticleSystem> SparksEFX;

    void ChangeLavaToIce();
    void ChangeToIce();
    void RevertToNormal();
    // Whether the layer shows ice now.
    bool isIce() const { return ice_; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine StopIn();
    bool subscribed_ = false;
    bool ice_ = false;
};
