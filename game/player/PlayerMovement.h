#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/Template.h"
#include "platform/physics/Collider.h"
#include "platform/time/Routine.h"

namespace engine {
class BoxCollider;
class ParticleSystem;
}  // namespace engine

class PlayerInput;

// The penguin's body: after its entry it only moves sideways, resting on one of two lines by
// the walls. A tap sends it across at a constant speed; a mid-shaft wall stops it; on the lava
// side it melts (twice as fast as it regrows on the ice side) until it is gone.
class PlayerMovement : public engine::Component {
public:
    engine::Vec2 topRayPoint;
    engine::Vec2 botRayPoint;
    // World units per second of game time.
    float jumpSpeed = 5;
    // Size change per second of game time; melting runs at twice this.
    float sizeChangeSpeed = 1;
    // The layers whose colliders stop a crossing.
    uint32_t WallsLayer = 0;
    float originalSize = 1;
    static constexpr float minSize = 0.01f;
    float screenMaxEdges = 0;
    float moveDirPosition = 0;
    bool isOnWall = false;
    bool canMove = false;
    engine::Ref<engine::BoxCollider> myCollider;
    PlayerInput* playerInput = nullptr;
    std::array<engine::RaycastHit, 1> rayResults{};
    engine::Ref<engine::ParticleSystem> IceEffect;
    engine::Ref<engine::ParticleSystem> LavaEffect;
    engine::Template DeathEffect;
    engine::Ref<engine::ParticleSystem> TrailEffect;
    engine::Ref<engine::ParticleSystem> FireTrailEffect;

    // At rest: on a resting line, or pressed against a wall obstacle.
    bool isEndOfMovement() const { return isEndOfMovement_; }

    // A killer obstacle touched the penguin.
    void OnPlayerImpact();
    void OnPowerUp();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Width and height of the collider in the world.
    float Width() const;
    float Height() const;

private:
    void GetInput();
    void Move();
    void CheckIfHitWalls();
    void DidReachEdges(float xBefore);
    void OnTouchIceOrLava();
    void UpdatePlayerSize();
    void UpdateScreenEdgesSize();
    void CheckForNearObstacles();
    void Die();
    engine::Routine PowerUpLava();

    bool isEndOfMovement_ = false;
    bool subscribed_ = false;
    bool dead_ = false;
};
