#pragma once
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Template.h"
#include "platform/time/Routine.h"

// Decides when and where everything that comes down the shaft enters: killers, mid-walls,
// power-ups and trapped penguins in every run, mirrored killers in IceCavePortal and fish in
// Reverse. Each stream is a timed routine on game time. It also owns the difficulty step.
class ObstaclesSpawner : public engine::Component {
public:
    std::vector<std::string> nameOfKillerObstacles;
    std::vector<std::string> nameOfmidWallsObstacles;
    engine::Template Powerup;
    float screenMaxEdges = 0;
    float screenMaxHeight = 0;
    float wallMaxPos = 0;
    float _speedChangeFactor = 0.9f;
    float _minTimeBetweenObstacles = 2;
    float _maxTimeBetweenObstacles = 3.25f;
    float _minTimeBetweenWallObstacles = 3.1f;
    float _maxTimeBetweenWallObstacles = 4.25f;
    float _minTimeChangeFactorObstacles = 0.31f;
    float _maxTimeChangeFactorObstacles = 0.38f;
    float _minTimeChangeFactorWalls = 0.45f;
    float _maxTimeChangeFactorWalls = 0.42f;
    float lastTimeSpawned = 0;
    float lastTimeWallSpawned = 0;
    float lastTimePowerSpawned = 0;
    float nextObstacleSpawn = 0;

    void StartSpawning();
    void ChangeSpawners();
    void ChangeDifficulty();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine DelaySpawner(float time);
    engine::Routine ObstacleSpawner();
    engine::Routine WallSpawner();
    engine::Routine PowerSpawner();
    engine::Routine SpawnTrappedPenguins();
    engine::Routine ObstacleSpawnerOnLava();
    engine::Routine FishSpawner();
    bool subscribed_ = false;
};
