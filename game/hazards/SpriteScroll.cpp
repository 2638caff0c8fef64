/*
 * Moves the texture offset by Speed each second, and recomputes Speed when the difficulty event
 * fires.
 */
#include "game/hazards/SpriteScroll.h"

#include "game/core/GameManager.h"
#include "platform/time/Time.h"

void SpriteScroll::Awake() {
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // The event reports only later changes, so the present speed is read here once.
    ChangeSpeed();
    GameManager::DIFFICULTY_CHANGE_EVENT.Subscribe(this, &SpriteScroll::ChangeSpeed);
}

void SpriteScroll::OnDestroy() { GameManager::DIFFICULTY_CHANGE_EVENT.Unsubscribe(this, &SpriteScroll::ChangeSpeed); }

void SpriteScroll::ChangeSpeed() { Speed = GameManager::DIFFICULTY_SPEED() / kSpeedDivisor; }

void SpriteScroll::Update() {
    if (spriteRenderer) spriteRenderer->material().mainTextureOffset.y += engine::Time::deltaTime() * Speed;
}
