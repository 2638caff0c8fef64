/*
 * Runs each kind of spawn as its own routine, started one second after the start event, with
 * further ones started by power mode changes. Most streams take objects from the pools by tag and
 * end for good when a pool gives none; power-ups are instantiated. The streams share
 * lastTimeSpawned and nextObstacleSpawn to keep killers, fish and penguins from entering too close
 * together. A difficulty change shortens the intervals, which takes effect at the next draw.
 */
#include "game/hazards/ObstaclesSpawner.h"

#include <algorithm>
#include <cmath>

#include "game/core/DifficultyManager.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooling.h"
#include "platform/object/Engine.h"
#include "platform/time/Time.h"
#include "game/core/ScreenBounds.h"

namespace {
// A real between a and b, both ends possible, whichever is larger.
float Uniform(float a, float b) {
    // The bounds are sorted first, so callers may pass them in either order, as those drawing from
    // the right edge to the left do. Without an engine the result is a.
    engine::Engine* e = engine::Engine::Current();
    return e ? e->random().Range(std::min(a, b), std::max(a, b)) : a;
}
// Relies on the integer Range leaving out its upper bound: a count of 3 gives 0, 1 or 2. The count
// must not be 0, so callers test for an empty list first.
int Index(size_t count) {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->random().Range(0, static_cast<int>(count)) : 0;
}
float Now() { return engine::Time::time(); }
// Null means that there is no pool object or that the pool gave nothing; the routines take it as
// their signal to end.
engine::SceneObject* Spawn(const std::string& tag, engine::Vec2 at) {
    ObjectPooling* pools = ObjectPooling::Instance.Get();
    return pools ? pools->spawnObject(tag, at, 0) : nullptr;
}
}  // namespace

// With a screen edge at 3 and a top at 5, walls are drawn between x -5 and 5 and everything enters
// at y 6, one unit above the view.
void ObstaclesSpawner::Start() {
    screenMaxEdges = ScreenBounds::GetScreenMaxEdgePoint();
    wallMaxPos = screenMaxEdges + 2;
    screenMaxHeight = ScreenBounds::GetScreenMaxHeightPoint() + 1;
}

// The flag keeps a repeated enable from subscribing twice, which would start every stream twice.
void ObstaclesSpawner::OnEnable() {
    if (subscribed_) return;
    DifficultyManager::DIFFICULTY_CHANGE_EVENT.Subscribe(this, &ObstaclesSpawner::ChangeDifficulty);
    GameManager::GAME_POWER_EVENT.Subscribe(this, &ObstaclesSpawner::ChangeSpawners);
    GameManager::START_EVENT.Subscribe(this, &ObstaclesSpawner::StartSpawning);
    subscribed_ = true;
}

void ObstaclesSpawner::OnDisable() {
    if (!subscribed_) return;
    DifficultyManager::DIFFICULTY_CHANGE_EVENT.Unsubscribe(this, &ObstaclesSpawner::ChangeDifficulty);
    GameManager::GAME_POWER_EVENT.Unsubscribe(this, &ObstaclesSpawner::ChangeSpawners);
    GameManager::START_EVENT.Unsubscribe(this, &ObstaclesSpawner::StartSpawning);
    subscribed_ = false;
}

void ObstaclesSpawner::StartSpawning() { StartRoutine(DelaySpawner(1)); }

engine::Routine ObstaclesSpawner::DelaySpawner(float time) {
    co_await engine::Seconds{time};
    StartRoutine(ObstacleSpawner());
    StartRoutine(WallSpawner());
    StartRoutine(PowerSpawner());
    StartRoutine(SpawnTrappedPenguins());
}

// Compares the clock with a planned time, which starts at 0, so the first killer comes as soon as
// the routine runs. At time 10 a draw of 2.5 plans the next one for 12.5. In JumpUpwards and
// Reverse the plan stays as it is, so an overdue killer enters on the first frame after the mode
// ends.
engine::Routine ObstaclesSpawner::ObstacleSpawner() {
    while (true) {
        const float now = Now();
        const eGamePowerMode mode = GameManager::GAME_POWER_MODE();
        if (nextObstacleSpawn - now < 0 && mode != eGamePowerMode::JumpUpwards && mode != eGamePowerMode::Reverse &&
            !nameOfKillerObstacles.empty()) {
            const std::string& tag = nameOfKillerObstacles[static_cast<size_t>(Index(nameOfKillerObstacles.size()))];
            engine::SceneObject* killer = Spawn(tag, {screenMaxEdges, screenMaxHeight});
            if (!killer) co_return;
            lastTimeSpawned = now;
            // Obstacle::OnDisable takes the entry out again.
            GameManager::Obstacles.push_back(killer);
            nextObstacleSpawn = Uniform(_minTimeBetweenObstacles, _maxTimeBetweenObstacles) + now;
        }
        co_await engine::NextFrame{};
    }
}

// Measures from its own start, so unlike the killers the first wall waits a full interval. The
// interval is drawn once per wall and not per frame, since a fresh draw each frame would favour
// short waits.
engine::Routine ObstaclesSpawner::WallSpawner() {
    lastTimeWallSpawned = Now();
    float interval = Uniform(_minTimeBetweenWallObstacles, _maxTimeBetweenWallObstacles);
    while (true) {
        const float now = Now();
        if (now - lastTimeWallSpawned >= interval && !nameOfmidWallsObstacles.empty()) {
            const std::string& tag = nameOfmidWallsObstacles[static_cast<size_t>(Index(nameOfmidWallsObstacles.size()))];
            lastTimeWallSpawned = now;
            const float x = Uniform(wallMaxPos, -wallMaxPos);
            if (!Spawn(tag, {x, screenMaxHeight})) co_return;
            co_await engine::NextFrame{};
            interval = Uniform(_minTimeBetweenWallObstacles, _maxTimeBetweenWallObstacles);
            continue;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine ObstaclesSpawner::PowerSpawner() {
    // Gives a whole number of seconds from 17 to 24, or 17 without an engine.
    auto draw = [] {
        engine::Engine* e = engine::Engine::Current();
        return static_cast<float>(e ? e->random().Range(17, 25) : 17);
    };
    lastTimePowerSpawned = Now();
    float interval = draw();
    while (true) {
        const float now = Now();
        if (now - lastTimePowerSpawned >= interval) {
            // The range reaches a quarter unit past that of the walls on both sides: with
            // wallMaxPos 5 it is -5.25 to 5.25.
            const float x = Uniform(wallMaxPos + 0.25f, -0.25f - wallMaxPos);
            if (Powerup) engine().Instantiate(Powerup, {x, screenMaxHeight}, 0);
            // The clock restarts even when no template is set, so the stream keeps its rhythm.
            lastTimePowerSpawned = now;
            co_await engine::NextFrame{};
            interval = draw();
            continue;
        }
        co_await engine::NextFrame{};
    }
}

// The first penguin comes at least 7 seconds after this routine starts, later ones at least 4
// seconds apart. Reverse holds the stream back without ending it.
engine::Routine ObstaclesSpawner::SpawnTrappedPenguins() {
    co_await engine::Seconds{7};
    while (true) {
        while (GameManager::GAME_POWER_MODE() == eGamePowerMode::Reverse) co_await engine::NextFrame{};
        // Keeps a penguin a quarter second clear of the last spawn and of the planned one. With a
        // killer at 12 and the next planned for 14.5, it may enter from 12.25 to 14.25; at 14.3 it
        // waits until that killer is out and a quarter second has passed.
        while (std::fabs(Now() - lastTimeSpawned) < 0.25f || std::fabs(Now() - nextObstacleSpawn) < 0.25f)
            co_await engine::NextFrame{};
        engine::SceneObject* penguin = Spawn("Penguin", {screenMaxEdges, screenMaxHeight});
        if (!penguin) co_return;
        // The tutorial gets the penguin's first child, or null when it has none.
        if (GameManager* gm = GameManager::Instance.Get())
            gm->IsFirstTimeTutorial(2, penguin->transform().childCount() > 0 ? penguin->transform().GetChild(0)->gameObject() : nullptr);
        co_await engine::Seconds{4};
    }
}

// Adds streams for two modes only. Nothing is stopped here: the other routines read the mode
// themselves and pause or end.
void ObstaclesSpawner::ChangeSpawners() {
    if (!gameObject()->activeInHierarchy()) return;
    const eGamePowerMode mode = GameManager::GAME_POWER_MODE();
    if (mode == eGamePowerMode::IceCavePortal)
        StartRoutine(ObstacleSpawnerOnLava());
    else if (mode == eGamePowerMode::Reverse)
        StartRoutine(FishSpawner());
}

// Spawns one mirrored killer and then starts itself again, so the chain lasts as long as the mode.
// With the starting intervals of 2 and 3.25 the wait lies between 2.2 and about 4.4 seconds.
engine::Routine ObstaclesSpawner::ObstacleSpawnerOnLava() {
    const float r1 = Uniform(1.1f, 1.5f);
    const float r2 = Uniform(1.1f, 1.35f);
    co_await engine::Seconds{Uniform(_minTimeBetweenObstacles * r1, _maxTimeBetweenObstacles * r2)};
    // Tested after the wait, because the mode may have ended meanwhile; this is what breaks the
    // chain.
    if (GameManager::GAME_POWER_MODE() != eGamePowerMode::IceCavePortal || nameOfKillerObstacles.empty()) co_return;
    while (Now() - lastTimeSpawned < 0.5f) co_await engine::NextFrame{};
    const std::string& tag = nameOfKillerObstacles[static_cast<size_t>(Index(nameOfKillerObstacles.size()))];
    engine::SceneObject* killer = Spawn(tag, {-screenMaxEdges, screenMaxHeight});
    if (!killer) co_return;
    // It enters at the left edge, so it is turned half round to face the other way from an
    // ordinary killer.
    killer->transform().SetRotation(killer->transform().rotation() + 180);
    GameManager::Obstacles.push_back(killer);
    // Puts the next ordinary killer off by a full minimum interval, so the two sides don't close
    // in together.
    nextObstacleSpawn = Now() + _minTimeBetweenObstacles;
    StartRoutine(ObstacleSpawnerOnLava());
}

// Spawns a fish at once when Reverse begins, then starts itself again until the mode has changed.
// At the starting intervals the wait is between 1.5 and 1.95 seconds.
engine::Routine ObstaclesSpawner::FishSpawner() {
    if (GameManager::GAME_POWER_MODE() != eGamePowerMode::Reverse) co_return;
    const float x = Uniform(screenMaxEdges, -2 - screenMaxEdges);
    if (!Spawn("FrozenFish", {x, screenMaxHeight})) co_return;
    // Fish count as spawns too, so penguins keep their distance from the last fish once Reverse is
    // over.
    lastTimeSpawned = Now();
    co_await engine::Seconds{Uniform(_minTimeBetweenObstacles * 0.75f, _maxTimeBetweenObstacles * 0.6f)};
    StartRoutine(FishSpawner());
}

// The speed step uses the factor before it grows: the first call passes 0.9, the next about 1.0.
// The first call also takes the killer intervals from 2 and 3.25 to 1.69 and 2.87.
void ObstaclesSpawner::ChangeDifficulty() {
    GameManager::DIFFICULTY_SPEED(_speedChangeFactor);
    _minTimeBetweenObstacles -= _minTimeChangeFactorObstacles;
    _maxTimeBetweenObstacles -= _maxTimeChangeFactorObstacles;
    _minTimeBetweenWallObstacles -= _minTimeChangeFactorWalls;
    _maxTimeBetweenWallObstacles -= _maxTimeChangeFactorWalls;
    _speedChangeFactor += 0.1f;
}
