/*
 * Raises a class-wide level by one on a repeating timer and stops the timer when the level reaches
 * 7.
 */
#include "game/core/DifficultyManager.h"

#include <algorithm>

int32_t DifficultyManager::difficultyScale = 1;
engine::Event<> DifficultyManager::DIFFICULTY_CHANGE_EVENT;

// The level is static and outlives the scene, so each new component sets it back.
void DifficultyManager::Awake() { difficultyScale = 1; }

void DifficultyManager::Start() {
    InvokeRepeating([this] { ChooseDifficulty(); }, _performanceTimeStep, _performanceTimeStep);
}

void DifficultyManager::ChooseDifficulty() {
    difficultyScale = std::clamp(difficultyScale + 1, 1, 7);
    // Returns before the event, so listeners hear the five steps from 2 to 6.
    if (difficultyScale >= 7) {
        CancelInvoke();
        return;
    }
    _performanceTimeStep += 0.5f;
    DIFFICULTY_CHANGE_EVENT.Raise();
}
