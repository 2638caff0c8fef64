#include "content/gameplay/GameplayScene.h"

#include <memory>
#include <string>

#include "content/gameplay/Autoplay.h"
#include "content/gameplay/GameControl.h"
#include "content/kit/KeptStock.h"
#include "content/gameplay/GameplayHud.h"
#include "content/gameplay/GameplayTemplates.h"
#include "content/gameplay/GameplayValues.h"
#include "content/gameplay/ScrollingBackgrounds.h"
#include "content/gameplay/ShaftWalls.h"
#include "content/kit/SceneKit.h"
#include "game/core/DailySession.h"
#include "game/core/DifficultyManager.h"
#include "game/core/GameManager.h"
#include "game/hazards/DoorController.h"
#include "game/hazards/EdgeLayersController.h"
#include "game/core/ObjectPooling.h"
#include "game/hazards/ObstaclesSpawner.h"
#include "game/hazards/Powerup.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/object/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/core/ScreenBounds.h"
#include "game/rescue/PenguinsOnBar.h"

namespace content {

namespace {

using namespace gameplay;
using engine::Vec2;

const char* const kPoolTags[] = {"Killer1", "Killer2", "Killer3", "Killer4", "WallObstacle1", "WallObstacle2",
                                 "FrozenFish", "Penguin", "Fish", "FloatingText"};

// The shaft's side strips, the fog rising from the heat edge, and the rescue effects. The fog
// and the sparks rise straight up in a thin column over the lava wall's visible strip, behind
// the hazards, so they never veil the lane the penguin and the killers use; they start in the
// heat colours the edge layer gives them (it sets them again at every power-mode change).
const ParticlePreset kSmallFog{.texture = "effects/particle_soft", .color = {1, 0.55f, 0.2f, 0.4f}, .lifetime = 3.5f,
                               .speed = 3.2f, .size = 0.26f, .rate = 10, .spreadAngle = 0, .radius = 0.05f};
const ParticlePreset kBigFog{.texture = "effects/particle_soft", .color = {1, 0.35f, 0.12f, 0.25f}, .lifetime = 3.5f,
                             .speed = 3.2f, .size = 0.36f, .rate = 4, .spreadAngle = 0, .radius = 0.02f};
const ParticlePreset kHeatSparks{.texture = "effects/spark", .color = {1, 0.7f, 0.25f, 1}, .lifetime = 2.6f,
                                 .speed = 3.2f, .size = 0.12f, .rate = 9, .spreadAngle = 0, .radius = 0.12f};
const ParticlePreset kRescueSnow{.maxParticles = 40, .texture = "effects/snowflake", .color = {0.85f, 0.95f, 1, 1},
                                 .lifetime = 0.6f, .speed = 3, .rate = 0, .burst = 18, .spreadAngle = 360,
                                 .loop = false, .duration = 0.05f};
const ParticlePreset kFishSparks{.maxParticles = 30, .texture = "effects/spark", .color = {1, 0.85f, 0.3f, 1},
                                 .lifetime = 0.6f, .speed = 3.5f, .rate = 0, .burst = 14, .spreadAngle = 360,
                                 .loop = false, .duration = 0.05f};
// From the heat strip's centre to the middle of the lava wall's visible part (the strip's outer
// side is on the screen edge, and the wall shows 0.4 of itself inside it).
constexpr Vec2 kFogAt{kIceStripWidth / 2 - 0.2f, -5.5f};

// A burst the scene keeps and plays again each time (it outlives whatever triggered it).
engine::ParticleSystem* SceneBurst(SceneKit& kit, const std::string& name, const ParticlePreset& preset) {
    engine::ParticleSystem* ps = kit.Particles(name, preset, {}, 0, kEffectSort);
    ps->playOnAwake = false;
    return ps;
}

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    // The day's run is the same shaft for everyone, however long the menu was open before it.
    if (DailySession::active()) kit.engine().random().Seed(game::DailySeed(DailySession::day()));
    engine::Engine& e = kit.engine();

    // Only the penguin meets the other things; nothing else needs a contact test.
    auto& physics = e.Service<engine::Physics>();
    for (int a : {kKillerLayer, kWallLayer, kPickupLayer})
        for (int c : {kKillerLayer, kWallLayer, kPickupLayer}) physics.IgnoreLayerCollision(a, c);

    AddGameControl(e);

    // --- the shaft ---------------------------------------------------------------------------
    engine::Camera* camera = kit.MainCamera(kCameraSize, {0.04f, 0.12f, 0.24f, 1});
    const float halfWidth = kCameraSize * camera->aspect();
    AddScrollingBackgrounds(e, kit.assets(), kCameraSize, kBackgroundSort, halfWidth);

    // Ice on the left, lava on the right, laid out for the shape the run starts at; the edge
    // strips a sixth of their width in from each screen edge set where the penguin rests.
    const ShaftWallRenderers walls = AddShaftWalls(kit, halfWidth);
    engine::SpriteRenderer* ice = walls.ice;
    ice->gameObject()->SetTag("Ice Layer");
    engine::SpriteRenderer* heat = walls.heat;

    auto* edge = heat->gameObject()->AddComponent<EdgeLayersController>();
    edge->heatLayerSprite = heat->sprite;
    edge->heatLayerMaterial = heat->sharedMaterial();
    edge->iceLayerSprite = ice->sprite;
    edge->iceLayerMaterial = ice->sharedMaterial();
    edge->smallFogEFX = kit.Particles("SmallFog", kSmallFog, kFogAt, 0, kWallSort + 2, heat->gameObject());
    edge->bigFogEFX = kit.Particles("BigFog", kBigFog, kFogAt, 0, kWallSort + 2, heat->gameObject());
    edge->SparksEFX = kit.Particles("Sparks", kHeatSparks, kFogAt, 0, kWallSort + 2, heat->gameObject());

    kit.Object("ScreenBounds")->AddComponent<ScreenBounds>()->zScale = kScreenDepth;

    // The doors meet at the centre; each panel hangs on the far side of its door's origin.
    engine::SceneObject* lavaDoor = kit.Object("LavaDoor");
    const float door = walls.doorScale;
    kit.Sprite("doors/lava_door", {1.5f * door, 0}, 1, kDoorSort, 0, lavaDoor)->transform()->SetLocalScale({door, 1.05f});
    engine::SceneObject* iceDoor = kit.Object("IceDoor");
    kit.Sprite("doors/ice_door", {-1.5f * door, 0}, 1, kDoorSort, 0, iceDoor)->transform()->SetLocalScale({door, 1.05f});
    auto* doors = kit.Object("Doors")->AddComponent<DoorController>();
    doors->LavaDoor = lavaDoor;
    doors->IceDoor = iceDoor;
    doors->DoorVFX = DoorEffect();

    kit.Object("DifficultyManager")->AddComponent<DifficultyManager>();

    // --- what comes down ---------------------------------------------------------------------
    engine::ParticleSystem* rescue = SceneBurst(kit, "RescueEffect", kRescueSnow);
    engine::ParticleSystem* fishBurst = SceneBurst(kit, "FishEffect", kFishSparks);
    auto* pools = kit.Object("ObjectPooling")->AddComponent<ObjectPooling>();
    pools->pools = {
        {"FrozenFish", FrozenFishTemplate(), kFrozenFishPool},
        {"Penguin", TrappedPenguinTemplate(rescue, fishBurst), kPenguinPool},
        {"Fish", FlyingFishTemplate(), kFishPool},
        {"FloatingText", FloatingTextTemplate(), kFloatingTextPool},
    };
    // The killers and mid-walls of the equipped skin come from the catalogue by its label.
    auto* spawner = kit.Object("ObstaclesSpawner")->AddComponent<ObstaclesSpawner>();
    spawner->nameOfKillerObstacles = {"Killer1", "Killer2", "Killer3", "Killer4"};
    spawner->nameOfmidWallsObstacles = {"WallObstacle1", "WallObstacle2"};
    spawner->Powerup = PowerupTemplate();

    // The effects and the power-up, built before play rather than on their first appearance. A
    // power-up copy draws its speed as it appears, so its building leaves the random source as
    // it was: the run's draws stay the same.
    kit.Object("KeptStock")->AddComponent<KeptStock>()->entries = {
        {ObstacleBreakEffect(), kEffectsReady}, {WallBreakEffect(), kEffectsReady}, {PickupEffect(), 1},
        {RescueEffect(), 1}, {DoorEffect(), 1}, {HighScoreEffect(), 1}, {DeathEffect(), 1},
        {PowerupTemplate(), kPowerupsKept, true},
    };

    BuildGameplayHud(scene);
}

void FillFacts(engine::RunnerGameFacts& facts) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    facts.state = GameStateName(GameManager::GAME_STATE());
    facts.power = PowerModeName(GameManager::GAME_POWER_MODE());
    facts.speed = GameManager::DIFFICULTY_SPEED();
    facts.difficulty = DifficultyManager::difficultyScale;
    if (const GameState* run = gm->gameState.get()) {
        facts.score = run->_score;
        facts.currency = run->_currency;
        facts.level = run->_level;
        facts.progress = run->currentProgress;
        facts.progressGoal = run->progressToNextLevel;
    }
    if (engine::SceneObject* player = gm->_player.Get())
        if (!player->markedForDestroy()) {
            engine::RunnerGameFacts::Player p;
            p.x = player->transform().position().x;
            p.y = player->transform().position().y;
            p.scale = player->transform().localScale().x;
            if (auto* input = player->GetComponent<PlayerInput>()) p.dir = input->preDir();
            if (auto* movement = player->GetComponent<PlayerMovement>()) {
                p.resting = movement->isEndOfMovement();
                p.onWall = movement->isOnWall;
            }
            facts.player = p;
        }
    facts.obstacles = static_cast<int>(GameManager::Obstacles.size());
    ObjectPooling* pools = ObjectPooling::Instance.Get();
    if (!pools) return;
    facts.active.clear();
    for (const char* tag : kPoolTags) facts.active.emplace_back(tag, pools->ActiveCount(tag));
    facts.active.emplace_back("Powerup", Powerup::LiveCount());
    PenguinsOnBar* bar = PenguinsOnBar::Instance.Get();
    facts.active.emplace_back("MiniPenguin", bar ? bar->count() : 0);
}

}  // namespace

void RegisterGameplay(engine::SceneManager& scenes) {
    scenes.Register(kGameplayScene, "Gameplay", Build);
    engine::Engine& e = scenes.engine();
    RegisterTemplateAssetType();
    e.Service<engine::AssetCatalogue>().AddManifest(TemplateManifest(), "gameplay templates");
    auto& report = e.Service<engine::RunnerReport>();
    report.SetGameProbe(FillFacts);
    report.SetAutoplayBot(MakeAutoplayBot());
}

}  // namespace content
