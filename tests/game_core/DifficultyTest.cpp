/*
 * Runs the difficulty timer for 70 simulated seconds and checks when each step fires and where the
 * spawner intervals and the speed stand at the end. A listener component records the clock at
 * every event, so the times can be compared after the loop. The event and the game fields are
 * static and outlive the local engine, so the test resets the fields at both ends and clears the
 * event last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/DifficultyManager.h"
#include "game/core/GameManager.h"
#include "game/hazards/ObstaclesSpawner.h"
#include "platform/object/Engine.h"

namespace {

struct Steps : engine::Component {
    std::vector<double> at;
    void Note() { at.push_back(engine().clock().time()); }
};

TEST(Difficulty, FiveStepsNineSecondsApartEachSpeedingUpAndShorteningTheIntervals) {
    GameManager::ResetClassFields();
    engine::Engine engine;
    engine.CreateObject("DifficultyManager")->AddComponent<DifficultyManager>();
    auto* spawner = engine.CreateObject("Spawner")->AddComponent<ObstaclesSpawner>();
    auto* steps = engine.CreateObject("Steps")->AddComponent<Steps>();
    DifficultyManager::DIFFICULTY_CHANGE_EVENT.Subscribe(steps, &Steps::Note);

    struct Row {
        double time;
        float killerMin, killerMax, wallMin, wallMax, speed;
    } table[] = {
        {9, 1.69f, 2.87f, 2.65f, 3.83f, 6.9f},  {18, 1.38f, 2.49f, 2.2f, 3.41f, 7.9f},
        {27, 1.07f, 2.11f, 1.75f, 2.99f, 9.0f}, {36, 0.76f, 1.73f, 1.3f, 2.57f, 10.2f},
        {45, 0.45f, 1.35f, 0.85f, 2.15f, 11.5f},
    };
    // At nine seconds a step, a sixth step would fall at 54 s; running on to 70 s shows that it
    // does not come.
    for (int frame = 0; frame < 60 * 70; ++frame) engine.RunFrame(1.0 / 60);
    ASSERT_EQ(steps->at.size(), 5u) << "no event for level 7";
    EXPECT_EQ(DifficultyManager::difficultyScale, 7);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(steps->at[i], table[i].time, 0.02) << i;
    // Step times are compared for all rows, intervals and speed against the last row alone.
    const Row& last = table[4];
    EXPECT_NEAR(spawner->_minTimeBetweenObstacles, last.killerMin, 1e-4);
    EXPECT_NEAR(spawner->_maxTimeBetweenObstacles, last.killerMax, 1e-4);
    EXPECT_NEAR(spawner->_minTimeBetweenWallObstacles, last.wallMin, 1e-4);
    EXPECT_NEAR(spawner->_maxTimeBetweenWallObstacles, last.wallMax, 1e-4);
    EXPECT_NEAR(GameManager::DIFFICULTY_SPEED(), last.speed, 1e-4);
    GameManager::ResetClassFields();
    DifficultyManager::DIFFICULTY_CHANGE_EVENT.Clear();
}

}  // namespace
