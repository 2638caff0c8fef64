#pragma once
#include <cstdint>

#include "platform/event/Event.h"
#include "platform/object/Component.h"

// Counts the difficulty level of the gameplay scene from 1 to 7 on a fixed schedule of game
// time and announces each step from 2 to 6.
class DifficultyManager : public engine::Component {
public:
    static int32_t difficultyScale;
    static engine::Event<> DIFFICULTY_CHANGE_EVENT;

    // Delay before the first step and between steps, taken when the schedule starts; it grows
    // at each step without moving the running schedule.
    float _performanceTimeStep = 9;
    float _timeOnHeat = 0;
    float _timeOnIce = 0;
    float _timeOnWalls = 0;

    void ChooseDifficulty();

    void Awake() override;
    void Start() override;
};
