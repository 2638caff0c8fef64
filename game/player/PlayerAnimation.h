#pragma once
#include <cstdint>
#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/skeleton/AnimationAsset.h"
#include "platform/time/Routine.h"

namespace engine {
class WorldSkeleton;
class SpriteRenderer;
class TrackEntry;
}  // namespace engine

class PlayerInput;

// The penguin's animations.
enum class AnimationType : int32_t {
    LeftDeflect = 0,
    RightDeflect = 1,
    Bump = 2,
    Idle = 3,
    Feetoutside = 4,
};

// Animates the penguin in the equipped skin: its five animations are loaded from the asset
// catalogue under the skin's number. A push-off at each switch, the idle (four times faster)
// whenever a one-shot ends, and a flickering fireball during ChangeToLava.
class PlayerAnimation : public engine::Component {
public:
    std::shared_ptr<const engine::AnimationAsset> deflectLeft;
    std::shared_ptr<const engine::AnimationAsset> deflectRight;
    std::shared_ptr<const engine::AnimationAsset> bump;
    std::shared_ptr<const engine::AnimationAsset> idle;
    std::shared_ptr<const engine::AnimationAsset> feetoutside;
    engine::Ref<engine::WorldSkeleton> skeletonAnimation;
    PlayerInput* playerInput = nullptr;
    engine::Ref<engine::SceneObject> penguinSkin;
    engine::Ref<engine::SceneObject> fireballSkin;
    engine::Ref<engine::SpriteRenderer> fireballRenderer;

    // Plays one animation on track 0; a request for one that has not loaded is ignored.
    void ChangeAnimation(AnimationType type);
    void OnSkeletalAnimationComplete(engine::TrackEntry& trackEntry);
    // Whether the catalogue load of the skin has delivered.
    bool loaded() const { return loaded_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void GetSkin();
    void OnPowerUp();
    // A rescue (GameManager's PENGUIN_ANIM_EVENT): the player the controller made bumps.
    void OnPenguinAnim();
    engine::Routine PlayerFireballAnimation();
    bool powerSubscribed_ = false;
    bool completeSubscribed_ = false;
    bool loaded_ = false;
};
