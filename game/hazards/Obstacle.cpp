/*
 * Moves a killer down at the shared speed while a short routine slides it in sideways. A hit on
 * the player, or leaving the view, deactivates the object instead of destroying it. OnDisable then
 * takes it off the controller's obstacle list, so each way out shares the same cleanup.
 */
#include "game/hazards/Obstacle.h"

#include "game/core/GameManager.h"
#include "platform/core/Math.h"
#include "platform/object/Engine.h"
#include "platform/time/Time.h"
#include "game/player/PlayerMovement.h"

void Obstacle::Awake() {
    Speed = GameManager::DIFFICULTY_SPEED();
    // Subscribed from Awake to OnDestroy, not per enable, so an obstacle waiting inactive in its
    // pool also keeps its speed up to date.
    GameManager::DIFFICULTY_CHANGE_EVENT.Subscribe(this, &Obstacle::ChangeSpeed);
    subscribed_ = true;
}

void Obstacle::OnDestroy() {
    if (subscribed_) GameManager::DIFFICULTY_CHANGE_EVENT.Unsubscribe(this, &Obstacle::ChangeSpeed);
    subscribed_ = false;
}

void Obstacle::ChangeSpeed() { Speed = GameManager::DIFFICULTY_SPEED(); }

void Obstacle::OnEnable() { StartRoutine(AnimateAppearance()); }

engine::Routine Obstacle::AnimateAppearance() {
    co_await engine::Seconds{0.01};
    // The target x is read after the short wait, so a position set just after enabling still
    // counts.
    endPos = transform()->position().x;
    float t = 0;
    const float start = endPos + 1;
    while (true) {
        // The slide covers one unit in a fifth of a second: after 0.1 seconds t is 0.5 and the
        // obstacle is half a unit right of its target.
        t += engine::Time::deltaTime() * 5;
        // Only x is animated; y is read afresh each frame because Update keeps lowering it.
        transform()->SetPosition({engine::Mathf::Lerp(start, endPos, t), transform()->position().y});
        co_await engine::NextFrame{};
        if (t >= 1) co_return;
    }
}

void Obstacle::Update() {
    const engine::Vec2 p = transform()->position();
    transform()->SetPosition({p.x, p.y - engine::Time::deltaTime() * Speed});
}

void Obstacle::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    // In JumpUpwards the player isn't told of the hit. The obstacle is deactivated in either case.
    if (GameManager::GAME_POWER_MODE() == eGamePowerMode::JumpUpwards) {
        if (destroyEffect) engine().Instantiate(destroyEffect, transform()->position(), 0);
    } else if (auto* movement = collision.gameObject->GetComponent<PlayerMovement>()) {
        movement->OnPlayerImpact();
    }
    gameObject()->SetActive(false);
}

void Obstacle::OnBecameInvisible() { gameObject()->SetActive(false); }

// Removes the first entry for this object and returns at once, since erasing shifts the indices.
// An obstacle that isn't listed changes nothing.
void Obstacle::OnDisable() {
    auto& list = GameManager::Obstacles;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Get() == gameObject()) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
