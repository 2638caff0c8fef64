/*
 * Moves the penguin between two resting lines and changes its size while it rests. In each playing
 * step Update first takes a switch from PlayerInput, which clears the rest flags, and then Move
 * either carries the crossing on or handles the rest. The two flags together tell the states
 * apart: end of movement alone is a resting line, both set is a stop at a wall, neither is a
 * crossing. Entry and the lava power hold canMove false while tweens drive the position. Both
 * melting and obstacle hits end in Die, which acts once.
 */
#include "game/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "platform/core/Maths.h"
#include "platform/object/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "game/player/PlayerInput.h"
#include "game/core/ScreenBounds.h"

void PlayerMovement::Awake() {
    playerInput = GetComponent<PlayerInput>();
    GameManager::GAME_POWER_EVENT.Subscribe(this, &PlayerMovement::OnPowerUp);
    subscribed_ = true;
}

void PlayerMovement::OnDisable() {
    if (!subscribed_) return;
    GameManager::GAME_POWER_EVENT.Unsubscribe(this, &PlayerMovement::OnPowerUp);
    subscribed_ = false;
}

float PlayerMovement::Width() const {
    engine::BoxCollider* c = myCollider.Get();
    // Reads 0 until Start has found the collider.
    return c ? c->bounds().width : 0;
}

float PlayerMovement::Height() const {
    engine::BoxCollider* c = myCollider.Get();
    return c ? c->bounds().height : 0;
}

void PlayerMovement::Start() {
    myCollider = GetComponent<engine::BoxCollider>();
    // Taken before any melting, as the size that regrowth stops at.
    originalSize = transform()->localScale().x;
    // This is the left line, a negative x, and the right one is its negation. With the screen edge
    // at -3 and a width of 1 it is -3 + 0.4 = -2.6, so the lines are -2.6 and 2.6.
    screenMaxEdges = ScreenBounds::GetScreenMaxEdgePoint() + Width() / 2.5f;

    // The entry: up from below the screen onto the left line, with a tilt.
    engine::SceneObject* self = gameObject();
    engine::Tween::MoveLocalX(self, screenMaxEdges, 0.7f);
    engine::Tween::RotateZ(self, 15, 0.5f);
    engine::Ref<PlayerMovement> me = this;
    // The longest of the three entry tweens, so by its end the sideways one is done too and Move
    // cannot fight it over the position.
    engine::Tween::MoveLocalY(self, -4.5f, 0.75f).OnComplete([me] {
        PlayerMovement* m = me.Get();
        if (!m) return;
        m->canMove = true;
        engine::Tween::RotateZ(m->gameObject(), 0, 0.5f);
    });
}

void PlayerMovement::Update() {
    if (GameManager::GAME_STATE() != eGameState::playing || dead_) return;
    // Comes before Move, so the crossing starts in the same step as the tap.
    if (playerInput && playerInput->dir() != 0) GetInput();
    if (canMove) Move();
}

void PlayerMovement::GetInput() {
    isOnWall = false;
    isEndOfMovement_ = false;
    // Measured at the push-off, before the penguin has moved.
    CheckForNearObstacles();
    if (AudioManager* audio = AudioManager::Instance.Get())
        if (GameManager* gm = GameManager::Instance.Get())
            if (gm->_SFX) audio->PlaySFX(gm->_SFX->PlayerJump);
    if (auto* lava = LavaEffect.Get()) lava->Stop();
    if (auto* ice = IceEffect.Get()) ice->Stop();
}

void PlayerMovement::Move() {
    // Only a rest on a line changes the size. Stopped at a wall, the penguin goes on below and
    // casts again each step, which is how it notices that the wall has gone by.
    if (isEndOfMovement_ && !isOnWall) {
        UpdatePlayerSize();
        // Melting may just have killed the penguin.
        if (dead_) return;
        UpdateScreenEdgesSize();
        return;
    }
    const int dir = playerInput ? playerInput->preDir() : -1;
    const float x = transform()->position().x;
    moveDirPosition = x + engine::Time::deltaTime() * jumpSpeed * static_cast<float>(dir);
    // Casts from the current place before the step is applied, so a hit leaves the penguin where
    // it is.
    CheckIfHitWalls();
    if (isOnWall) return;
    // Landing exactly on a line value is what lets DidReachEdges compare floats for equality.
    moveDirPosition = std::clamp(moveDirPosition, screenMaxEdges, -screenMaxEdges);
    DidReachEdges(x);
    transform()->SetPosition({moveDirPosition, transform()->position().y});
}

void PlayerMovement::CheckIfHitWalls() {
    const engine::Vec2 p = transform()->position();
    const float w = Width(), h = Height();
    topRayPoint = {p.x, p.y + h * 0.5f};
    botRayPoint = {p.x, p.y - h * 0.5f};
    const float dir = static_cast<float>(playerInput ? playerInput->preDir() : -1);
    // The penguin's own right axis, turned with any tilt.
    const float radians = transform()->rotation() * engine::Mathf::Deg2Rad;
    const engine::Vec2 direction{engine::Maths::Cos(radians) * dir, engine::Maths::Sin(radians) * dir};
    auto& physics = engine().Service<engine::Physics>();
    // Each ray starts at the centre's x and reaches two thirds of the width. Untilted and 0.9
    // wide, that is 0.6, or 0.15 past the side. Only the number of hits matters, so both casts can
    // share one result buffer.
    int n = physics.RayCast(topRayPoint, direction, w / 1.5f, WallsLayer, rayResults);
    n += physics.RayCast(botRayPoint, direction, w / 1.5f, WallsLayer, rayResults);
    if (n >= 1 && !isOnWall) {
        isOnWall = true;
        isEndOfMovement_ = true;
    } else if (n == 0 && isOnWall) {
        // The wall has gone by: the crossing goes on in the same direction.
        isEndOfMovement_ = false;
        isOnWall = false;
    }
}

void PlayerMovement::DidReachEdges(float xBefore) {
    if (moveDirPosition != screenMaxEdges && moveDirPosition != -screenMaxEdges) return;
    OnTouchIceOrLava();
    // In this power each arrival at a line scores a point, placed at the x from before the step.
    if (GameManager::GAME_POWER_MODE() == eGamePowerMode::JumpUpwards)
        if (GameManager* gm = GameManager::Instance.Get()) gm->AddScore(1, xBefore);
    isEndOfMovement_ = true;
}

void PlayerMovement::OnTouchIceOrLava() {
    auto* lava = LavaEffect.Get();
    auto* ice = IceEffect.Get();
    if (playerInput && playerInput->preDir() == 1) {
        if (lava) lava->Play();
        if (ice) ice->Stop();
    } else {
        if (lava) lava->Stop();
        if (ice) ice->Play();
    }
}

void PlayerMovement::UpdatePlayerSize() {
    const float s = transform()->localScale().x;
    const float k = sizeChangeSpeed, t = engine::Time::deltaTime();
    const bool lavaSide = playerInput && playerInput->preDir() == 1;
    float next = 0;
    // At speed 1 and a step of 0.02, a size of 0.5 becomes 0.46 on the lava side and 0.52 on the
    // ice side. ChangeToLava swaps the sides, and IceCavePortal grows on both.
    switch (GameManager::GAME_POWER_MODE()) {
        case eGamePowerMode::IceCavePortal: next = s + k * t; break;
        case eGamePowerMode::ChangeToLava: next = lavaSide ? s + k * t : s - 2 * k * t; break;
        default: next = lavaSide ? s - 2 * k * t : s + k * t; break;
    }
    const float c = std::clamp(next, minSize, originalSize);
    // Reaching the minimum counts as melted away, so a living penguin is always larger than
    // minSize.
    if (c <= minSize) {
        Die();
        return;
    }
    transform()->SetLocalScale({c, c});
    if (auto* trail = TrailEffect.Get()) trail->startLifetime = c * 0.25f;
}

void PlayerMovement::UpdateScreenEdgesSize() {
    // The width follows the size, so the line moves as the penguin melts: with the edge at -3, a
    // width of 0.5 gives -2.8, nearer the wall than -2.6 at full width.
    screenMaxEdges = ScreenBounds::GetScreenMaxEdgePoint() + Width() / 2.5f;
    const int dir = playerInput ? playerInput->preDir() : -1;
    // 100 is simply beyond either line, so the clamp picks the line on the heading's side.
    const float x = std::clamp(static_cast<float>(dir) * 100, screenMaxEdges, -screenMaxEdges);
    transform()->SetPosition({x, transform()->position().y});
}

void PlayerMovement::CheckForNearObstacles() {
    const engine::Vec2 p = transform()->position();
    float best = std::numeric_limits<float>::infinity();
    engine::SceneObject* nearest = nullptr;
    for (const auto& ref : GameManager::Obstacles) {
        engine::SceneObject* o = ref.Get();
        if (!o || !o->activeInHierarchy()) continue;
        const engine::Vec2 d = o->transform().position() - p;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (distance < best) {
            best = distance;
            nearest = o;
        }
    }
    if (!nearest) return;
    // Only the nearest obstacle is tested. With both y scales at 1, the bonus is given up to 3.5
    // units between centres.
    if (best <= nearest->transform().localScale().y + transform()->localScale().y + 1.5f)
        if (GameManager* gm = GameManager::Instance.Get()) gm->AddBonusScore(p.x);
}

void PlayerMovement::Die() {
    if (dead_) return;
    // Set before the manager is told, so a second cause of death or a call back into Die returns
    // at once.
    dead_ = true;
    const engine::Vec2 at = transform()->position();
    if (GameManager* gm = GameManager::Instance.Get()) gm->PlayerImpact();
    if (DeathEffect) engine().Instantiate(DeathEffect, at, 0);
    engine().Destroy(gameObject());
}

void PlayerMovement::OnPlayerImpact() {
    // JumpUpwards spares the penguin from obstacles only; melting calls Die directly.
    if (GameManager::GAME_POWER_MODE() != eGamePowerMode::JumpUpwards) Die();
}

void PlayerMovement::OnPowerUp() {
    if (GameManager::GAME_POWER_MODE() == eGamePowerMode::ChangeToLava && gameObject()->activeInHierarchy())
        StartRoutine(PowerUpLava());
}

engine::Routine PlayerMovement::PowerUpLava() {
    // Stops Move, which would otherwise overwrite the tween to the centre and change the size.
    canMove = false;
    engine::Tween::MoveX(gameObject(), 0, 0.25f);
    if (auto* c = myCollider.Get()) c->SetEnabled(false);
    if (auto* trail = TrailEffect.Get()) trail->Stop();
    if (auto* fire = FireTrailEffect.Get()) fire->Play();
    while (GameManager::GAME_POWER_MODE() == eGamePowerMode::ChangeToLava) co_await engine::NextFrame{};
    if (auto* trail = TrailEffect.Get()) trail->Play();
    if (auto* fire = FireTrailEffect.Get()) fire->Stop();
    if (auto* c = myCollider.Get()) c->SetEnabled(true);
    // Move takes over again: a penguin at rest on a line is put back there, while one in a
    // crossing goes on from where the tween left it.
    canMove = true;
}
