/*
 * Lowers a pulsing pickup until the player takes it or it leaves the view. Unlike the pooled
 * obstacles and fish it is destroyed at the end, so each one is a new instance. Taking it sets a
 * power mode, which the spawner and the edge layer react to.
 */
#include "game/hazards/Powerup.h"

#include <vector>

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "platform/object/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

void Powerup::OnEnable() {
    taken_ = false;
    // Drawn on each enable and then kept, so a power-up in flight doesn't follow a difficulty
    // change.
    Speed = GameManager::DIFFICULTY_SPEED() + static_cast<float>(engine().random().Range(1, 4));
    engine::Tween::Scale(gameObject(), engine::Vec2{0.28f, 0.28f}, 0.3f).SetPingPong(-1);
}

void Powerup::Update() {
    const engine::Vec2 p = transform()->position();
    transform()->SetPosition({p.x, p.y - engine::Time::deltaTime() * Speed});
}

void Powerup::OnTriggerEnter(engine::Collider& other) {
    // The flag makes a power-up count once, even if another contact arrives before the object is
    // really gone.
    if (taken_ || !other.gameObject()->CompareTag("Player")) return;
    taken_ = true;
    AudioManager::Play(&SFXData::PowerUp);
    // Any value but None draws a random mode.
    GameManager::GAME_POWER_MODE(eGamePowerMode::IceCavePortal);
    const engine::Vec2 p = transform()->position();
    if (destroyEffect) engine().Instantiate(destroyEffect, {p.x, p.y - 1}, 0);
    engine().Destroy(gameObject());
}

void Powerup::OnBecameInvisible() { engine().Destroy(gameObject()); }

// Walks through all components of the engine, so its cost grows with the scene. Power-ups that are
// inactive or already marked for destruction don't count, and without an engine the result is 0.
int Powerup::LiveCount() {
    engine::Engine* e = engine::Engine::Current();
    if (!e) return 0;
    int n = 0;
    for (engine::Component* c : e->allComponents())
        if (auto* p = dynamic_cast<Powerup*>(c))
            if (!p->destroyed() && !p->gameObject()->markedForDestroy() && p->gameObject()->activeInHierarchy()) ++n;
    return n;
}
