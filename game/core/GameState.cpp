/*
 * Starts a run's record afresh from the stored counts and turns a fractional score into the whole
 * number shown.
 */
#include "game/core/GameState.h"

#include <cstdint>

#include "game/core/DailySession.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/StoredCounts.h"
#include "platform/prefs/PreferenceStore.h"

void GameState::ResetValues() {
    numOfSavedPenguins = engine::PlayerPrefs::GetInt(PreferenceKeys::PenguinsSaved, 0);
    _level = StartLevel();
    currentProgress = 0;
    _score = 0;
    _currency = 0;
    // Needs _level set first: a level of 3 gives a goal of 26.
    progressToNextLevel = ProgressGoalFor(_level);
    bonusScore = 1;
    numOfBonuses = 0;
}

int32_t GameState::StartLevel() { return DailySession::active() ? 1 : StoredCounts::Level(); }

int32_t GameState::WholeScore(float score) {
    if (!(score > 0)) return 0;  // also a NaN
    // As a float this constant rounds up to 2^31, so whatever gets past the test fits the cast.
    if (score >= 2147483647.0f) return INT32_MAX;
    return static_cast<int32_t>(score);
}
