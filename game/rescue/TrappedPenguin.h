#pragma once
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace engine {
class ParticleSystem;
class WorldSkeleton;
}  // namespace engine

// A penguin trapped in ice that falls down the left side; touching it rescues it (and the fish
// it carries, now and then).
class TrappedPenguin : public engine::Component {
public:
    float Speed = 10;
    engine::Ref<engine::ParticleSystem> destroyEffect;
    engine::Ref<engine::ParticleSystem> fishEffect;
    int currentSkin = 0;
    bool isCollected = false;
    bool hasFish = false;
    engine::Ref<engine::SceneObject> fishObj;
    float initRot = 0;
    // The looks: one looping animation each.
    std::vector<std::string> penguins;
    engine::Ref<engine::WorldSkeleton> skeletonAnimation;
    bool inPooling = true;

    void ChangeSpeed();
    void GameEnded();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SpawnFish();
    bool subscribed_ = false;
};
