#pragma once
#include <cstdint>

// The run record, shared by reference between the controller and the HUD. Values survive scene
// loads for the rest of the process; a run's numbers stay readable after it ends until the
// next run starts.
class GameState {
public:
    float _score = 0;
    float _currency = 0;
    float currentProgress = 0;
    // _level * 2 + 20.
    float progressToNextLevel = 0;
    int32_t _level = 0;
    float _scorePerSec = 0;
    // Applied when the best score is stored.
    float _scoreMultiplayer = 1;
    float _startTime = 0;
    // What the next near miss pays.
    float bonusScore = 1;
    int32_t numOfBonuses = 0;
    int32_t numOfSavedPenguins = 0;

    // Start of a run: level from the store (1 for a daily run), everything else of the run back
    // to zero.
    void ResetValues();
    // The level a run starts at: the stored one, or 1 for a daily run.
    static int32_t StartLevel();

    // Worked out wide: a level read from a damaged store must not overflow it.
    static float ProgressGoalFor(int32_t level) { return static_cast<float>(static_cast<int64_t>(level) * 2 + 20); }
    // The whole number a score is shown as, in play and on the end page, and stored as the best:
    // the fraction dropped, so the best never reads higher than any score the player was shown.
    // Clamped to the int range (a score is never negative; nothing but a number counts).
    static int32_t WholeScore(float score);
};
