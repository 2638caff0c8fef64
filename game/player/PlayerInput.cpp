/*
 * Decides in each step whether the penguin changes sides, publishing dir as a signal for that step
 * and preDir as the lasting heading.
 */
#include "game/player/PlayerInput.h"

#include "game/core/GameManager.h"
#include "platform/input/Input.h"
#include "platform/object/Engine.h"
#include "platform/time/Time.h"
#include "game/player/PlayerMovement.h"

void PlayerInput::Awake() {
    // The entry ends on the left line, so the first switch must give +1.
    preDir_ = -1;
    playerMovement = GetComponent<PlayerMovement>();
}

void PlayerInput::Update() {
    dir_ = 0;
    if (GameManager::GAME_STATE() != eGameState::playing) return;
    if (GameManager::GAME_POWER_MODE() != eGamePowerMode::JumpUpwards) {
        // A press that a UI control took (the pause button) is not a tap for the penguin.
        auto* input = engine().FindService<engine::Input>();
        if (!input || !input->primaryPressedForWorld() || engine::Time::timeScale() == 0) return;
    }
    // Holds for taps and automatic switches alike; a tap during a crossing is dropped, not queued.
    if (!playerMovement || !playerMovement->isEndOfMovement()) return;
    SwitchDirection();
}

void PlayerInput::SwitchDirection() {
    const int32_t d = preDir_ == -1 ? 1 : -1;
    dir_ = d;
    preDir_ = d;
}
