#include "game/hazards/WallObstacle.h"

#include "game/core/GameManager.h"
#include "platform/object/Engine.h"
#include "platform/time/Time.h"

void WallObstacle::OnEnable() {
    Speed = GameManager::DIFFICULTY_SPEED() + static_cast<float>(engine().random().Range(1, 4));
}

void WallObstacle::Update() {
    const engine::Vec2 p = transform()->position();
    transform()->SetPosition({p.x, p.y - engine::Time::deltaTime() * Speed});
}

void WallObstacle::OnBecameInvisible() { gameObject()->SetActive(false); }

void WallObstacle::OnDisable() {
    // Only a wall leaving play breaks: not one put away with its pool or its closing scene.
    if (GameManager::GAME_POWER_MODE() != eGamePowerMode::JumpUpwards || GameManager::GAME_STATE() != eGameState::playing ||
        gameObject()->markedForDestroy() || !destroyEffect)
        return;
    engine().Instantiate(destroyEffect, transform()->position(), 0);
}
