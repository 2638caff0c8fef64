/*
 * Drops a trapped penguin down the screen until it is touched, leaves the bottom or the run ends.
 * OnEnable prepares each pass: speed, look, event subscriptions and perhaps a fish. Touching the
 * player pays out the rescue, and deactivating the object leads to OnDisable, which undoes what
 * OnEnable set up so the same object can be used again.
 */
#include "game/rescue/TrappedPenguin.h"

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "platform/object/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "game/core/ScreenBounds.h"

void TrappedPenguin::Awake() {
    // Kept so that OnDisable can undo whatever tilt the swing left on the fish.
    if (engine::SceneObject* fish = fishObj.Get()) initRot = fish->transform().rotation();
}

void TrappedPenguin::OnEnable() {
    // The first enable only clears this flag: no look is picked and nothing is subscribed, so the
    // disable that follows has nothing to unsubscribe.
    if (inPooling) {
        inPooling = false;
        return;
    }
    isCollected = false;
    Speed = GameManager::DIFFICULTY_SPEED();
    currentSkin = engine().random().Range(0, static_cast<int>(penguins.size()));
    // The flag pairs each subscription with one Unsubscribe in OnDisable, so an event never calls
    // the same penguin twice.
    if (!subscribed_) {
        GameManager::DIFFICULTY_CHANGE_EVENT.Subscribe(this, &TrappedPenguin::ChangeSpeed);
        GameManager::END_EVENT.Subscribe(this, &TrappedPenguin::GameEnded);
        subscribed_ = true;
    }
    if (engine::WorldSkeleton* s = skeletonAnimation.Get())
        if (!penguins.empty()) s->SetAnimation(0, penguins[static_cast<size_t>(currentSkin)], true);
    if (engine().random().Value() <= 0.15f) SpawnFish();
}

void TrappedPenguin::SpawnFish() {
    hasFish = true;
    if (engine::SceneObject* fish = fishObj.Get()) {
        fish->SetActive(true);
        // The swing repeats until OnDisable cancels it.
        engine::Tween::RotateZ(fish, 45, 0.2f).SetPingPong(-1);
    }
}

void TrappedPenguin::ChangeSpeed() { Speed = GameManager::DIFFICULTY_SPEED(); }

void TrappedPenguin::Update() {
    if (isCollected) return;
    const engine::Vec2 p = transform()->position();
    // Scaled by frame time, so the fall does not depend on frame rate: at Speed 10, a 0.02 s frame
    // moves it 0.2 units.
    const float y = p.y - engine::Time::deltaTime() * Speed;
    transform()->SetPosition({p.x, y});
    if (y < -ScreenBounds::GetScreenMaxHeightPoint()) gameObject()->SetActive(false);
}

void TrappedPenguin::OnTriggerEnter(engine::Collider& other) {
    // Set on the first touch, so a further contact cannot score the same penguin again.
    if (isCollected || !other.gameObject()->CompareTag("Player")) return;
    isCollected = true;
    AudioManager::Play(&SFXData::Rescue);
    // The effects sit outside the penguin, so they go on playing after it has gone.
    if (auto* fx = destroyEffect.Get()) {
        fx->transform()->SetPosition(transform()->position());
        fx->Play();
    }
    GameManager* gm = GameManager::Instance.Get();
    if (gm) {
        gm->ChangePenguinAnim();
        gm->AddPenguinScore();
    }
    // Must be read before the object is deactivated below, since OnDisable clears hasFish.
    if (hasFish) {
        if (gm) gm->AddCurrency(transform()->position().x);
        if (auto* fx = fishEffect.Get()) {
            fx->transform()->SetPosition(transform()->position());
            fx->Play();
        }
    }
    gameObject()->SetActive(false);
}

void TrappedPenguin::GameEnded() {
    // After a game over the object is destroyed; any other ending only deactivates it, leaving it
    // reusable.
    if (GameManager::GAME_STATE() == eGameState::gameOver)
        engine().Destroy(gameObject());
    else
        gameObject()->SetActive(false);
}

void TrappedPenguin::OnDisable() {
    if (subscribed_) {
        GameManager::DIFFICULTY_CHANGE_EVENT.Unsubscribe(this, &TrappedPenguin::ChangeSpeed);
        GameManager::END_EVENT.Unsubscribe(this, &TrappedPenguin::GameEnded);
        subscribed_ = false;
    }
    // Cancel comes before the rotation is restored, otherwise a running swing could turn the fish
    // again.
    if (engine::SceneObject* fish = fishObj.Get()) {
        engine::Tween::Cancel(fish);
        fish->SetActive(false);
        fish->transform().SetRotation(initRot);
    }
    hasFish = false;
}
