/*
 * Moves the pickup straight down until the player touches it or its picture leaves the view. Both
 * ends only deactivate the object, so its pool can hand it out again.
 */
#include "game/hazards/CoinController.h"

#include "game/core/GameManager.h"
#include "platform/object/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

void CoinController::Awake() {
    // Read once in Awake, so later difficulty changes don't reach this pickup.
    Speed = GameManager::DIFFICULTY_SPEED() + static_cast<float>(engine().random().Range(1, 4));
    if (engine::SceneObject* fish = fishObj.Get()) engine::Tween::RotateZ(fish, 130, 0.2f).SetPingPong(-1);
}

void CoinController::Update() {
    const engine::Vec2 p = transform()->position();
    transform()->SetPosition({p.x, p.y - engine::Time::deltaTime() * Speed});
}

void CoinController::OnTriggerEnter(engine::Collider& other) {
    // A pickup that is already inactive is ignored, so a second contact can't add the fish twice.
    if (!other.gameObject()->CompareTag("Player") || !gameObject()->activeInHierarchy()) return;
    if (GameManager* gm = GameManager::Instance.Get()) gm->AddCurrency(transform()->position().x);
    gameObject()->SetActive(false);
}

void CoinController::LeftView() { gameObject()->SetActive(false); }
