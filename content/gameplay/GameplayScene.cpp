#include "content/gameplay/GameplayScene.h"

#include <memory>
#include <string>

#include "content/gameplay/Autoplay.h"
#include "content/gameplay/GameControl.h"
#include "content/gameplay/GameplayHud.h"
#include "content/gameplay/GameplayTemplates.h"
#include "content/gameplay/GameplayValues.h"
#include "content/gameplay/ScrollingBackgrounds.h"
#include "core/DifficultyManager.h"
#include "core/GameManager.h"
#include "hazards/DoorController.h"
#include "hazards/EdgeLayersController.h"
#include "hazards/ObjectPooling.h"
#include "hazards/ObstaclesSpawner.h"
#include "hazards/Powerup.h"
#include "hud/GameUIController.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "player/ScreenBounds.h"
#include "rescue/PenguinsOnBar.h"

namespace content {

namespace {

using namespace gameplay;
using engine::Vec2;

const char* const kPoolTags[] = {"Killer1", "Killer2", "Killer3", "Killer4", "WallObstacle1", "WallObstacle2",
                                 "FrozenFish", "Penguin", "Fish", "FloatingText"};

class Builder {
public:
    Builder() : e(*engine::Engine::Current()), assets(e.Service<engine::AssetCatalogue>()) {}

    engine::SpriteRenderer* Sprite(const std::string& name, const std::string& address, Vec2 at, float scale, int sort,
                                   engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = e.CreateObject(name, parent);
        if (parent)
            o->transform().SetLocalPosition(at);
        else
            o->transform().SetPosition(at);
        o->transform().SetLocalScale({scale, scale});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = assets.Load<engine::Sprite>(address);
        r->sortingLayer = sort;
        return r;
    }

    // A strip whose texture repeats along its length.
    engine::SpriteRenderer* Strip(const std::string& name, const std::string& address, Vec2 at, Vec2 size, int sort) {
        engine::SpriteRenderer* r = Sprite(name, address, at, 1, sort);
        if (r->sprite && r->sprite->texture) r->sprite->texture->repeat = true;
        r->drawMode = engine::SpriteRenderer::DrawMode::Tiled;
        r->size = size;
        return r;
    }

    engine::SceneObject* Element(const std::string& name, engine::SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        engine::SceneObject* o = e.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o;
    }

    engine::Text* Label(const std::string& name, engine::SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 box,
                        float size, engine::TextAnchor align) {
        auto* t = Element(name, parent, anchor, position, box)->AddComponent<engine::Text>();
        t->font = font;
        t->fontSize = size;
        t->color = {1, 1, 1, 1};
        t->alignment = align;
        t->wrap = false;
        t->raycastTarget = false;
        return t;
    }

    engine::Image* Picture(const std::string& name, engine::SceneObject* parent, const std::string& address, Vec2 anchor,
                           Vec2 position, Vec2 size) {
        auto* image = Element(name, parent, anchor, position, size)->AddComponent<engine::Image>();
        image->sprite = assets.Load<engine::Sprite>(address);
        image->raycastTarget = false;
        return image;
    }

    engine::Engine& e;
    engine::AssetCatalogue& assets;
    std::shared_ptr<engine::Font> font;
};

engine::ParticleSystem* Fog(engine::SceneObject* parent, const std::string& name, const std::string& texture, float size,
                            float rate, engine::AssetCatalogue& assets) {
    engine::SceneObject* o = parent->engine().CreateObject(name, parent);
    o->transform().SetLocalPosition({0, -5.5f});
    auto* ps = o->AddComponent<engine::ParticleSystem>(64);
    if (auto s = assets.Load<engine::Sprite>(texture)) ps->texture = s->texture;
    ps->startLifetime = 3.5f;
    ps->startSpeed = 3.2f;
    ps->startSize = size;
    ps->emissionRate = rate;
    ps->spreadAngle = 10;
    ps->radius = 0.6f;
    ps->sortingLayer = kWallSort + 2;
    return ps;
}

void Build(engine::Scene& scene) {
    Builder b;
    engine::Engine& e = b.e;
    auto& assets = b.assets;

    // Only the penguin meets the other things; nothing else needs a contact test.
    auto& physics = e.Service<engine::Physics>();
    for (int a : {kKillerLayer, kWallLayer, kPickupLayer})
        for (int c : {kKillerLayer, kWallLayer, kPickupLayer}) physics.IgnoreLayerCollision(a, c);

    AddGameControl();

    // --- the world -----------------------------------------------------------------------
    engine::SceneObject* cameraObject = e.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = kCameraSize;
    camera->backgroundColor = {0.04f, 0.12f, 0.24f, 1};

    AddScrollingBackgrounds(e, assets, kCameraSize, kBackgroundSort);

    const float halfWidth = kCameraSize * 0.5625f;
    const float stripX = halfWidth - kIceStripWidth / 2;
    b.Strip("IceWall", "walls/ice_wall", {-halfWidth + 0.15f, 0}, {0.5f, 10.5f}, kWallSort);
    b.Strip("LavaWall", "walls/lava_wall", {halfWidth - 0.15f, 0}, {0.5f, 10.5f}, kWallSort);
    engine::SpriteRenderer* ice = b.Strip("IceLayer", "walls/ice_layer", {-stripX, 0}, {kIceStripWidth, 10.5f}, kWallSort + 1);
    ice->gameObject()->SetTag("Ice Layer");
    engine::SpriteRenderer* heat = b.Strip("HeatLayer", "walls/heat_layer", {stripX, 0}, {kIceStripWidth, 10.5f}, kWallSort + 1);
    heat->SetMaterial(engine::Material::Create("walls/heat_layer"));
    auto* edge = heat->gameObject()->AddComponent<EdgeLayersController>();
    edge->heatLayerSprite = heat->sprite;
    edge->heatLayerMaterial = heat->sharedMaterial() ? heat->sharedMaterial() : engine::Material::Create("walls/heat_layer");
    edge->iceLayerSprite = ice->sprite;
    edge->iceLayerMaterial = engine::Material::Create("walls/ice_layer");
    edge->smallFogEFX = Fog(heat->gameObject(), "SmallFog", "effects/particle_soft", 0.5f, 10, assets);
    edge->bigFogEFX = Fog(heat->gameObject(), "BigFog", "effects/particle_soft", 1.2f, 4, assets);
    engine::ParticleSystem* sparks = Fog(heat->gameObject(), "Sparks", "effects/spark", 0.14f, 9, assets);
    sparks->startColor = {1, 0.7f, 0.25f, 1};
    sparks->startLifetime = 2.6f;
    edge->SparksEFX = sparks;

    e.CreateObject("ScreenBounds")->AddComponent<ScreenBounds>()->zScale = kScreenDepth;

    // The doors meet at the centre; each is drawn on the far side of its own origin.
    engine::SceneObject* lavaDoor = e.CreateObject("LavaDoor");
    b.Sprite("LavaDoorPanel", "doors/lava_door", {1.5f, 0}, 1, kDoorSort, lavaDoor)->gameObject()->transform().SetLocalScale({1, 1.05f});
    engine::SceneObject* iceDoor = e.CreateObject("IceDoor");
    b.Sprite("IceDoorPanel", "doors/ice_door", {-1.5f, 0}, 1, kDoorSort, iceDoor)->gameObject()->transform().SetLocalScale({1, 1.05f});
    auto* doors = e.CreateObject("Doors")->AddComponent<DoorController>();
    doors->LavaDoor = lavaDoor;
    doors->IceDoor = iceDoor;
    doors->DoorVFX = DoorEffect();

    e.CreateObject("DifficultyManager")->AddComponent<DifficultyManager>();

    // Scene-wide rescue effects, so they play on after the trapped penguin has left play.
    engine::SceneObject* rescueFx = e.CreateObject("RescueEffect");
    auto* rescue = rescueFx->AddComponent<engine::ParticleSystem>(40);
    if (auto s = assets.Load<engine::Sprite>("effects/snowflake")) rescue->texture = s->texture;
    rescue->startColor = {0.85f, 0.95f, 1, 1};
    rescue->burstCount = 18;
    rescue->emissionRate = 0;
    rescue->loop = false;
    rescue->duration = 0.05f;
    rescue->playOnAwake = false;
    rescue->startSpeed = 3;
    rescue->spreadAngle = 360;
    rescue->startLifetime = 0.6f;
    rescue->sortingLayer = kEffectSort;
    engine::SceneObject* fishFx = e.CreateObject("FishEffect");
    auto* fishBurst = fishFx->AddComponent<engine::ParticleSystem>(30);
    if (auto s = assets.Load<engine::Sprite>("effects/spark")) fishBurst->texture = s->texture;
    fishBurst->startColor = {1, 0.85f, 0.3f, 1};
    fishBurst->burstCount = 14;
    fishBurst->emissionRate = 0;
    fishBurst->loop = false;
    fishBurst->duration = 0.05f;
    fishBurst->playOnAwake = false;
    fishBurst->startSpeed = 3.5f;
    fishBurst->spreadAngle = 360;
    fishBurst->startLifetime = 0.6f;
    fishBurst->sortingLayer = kEffectSort;

    auto* pools = e.CreateObject("ObjectPooling")->AddComponent<ObjectPooling>();
    pools->pools = {
        {"FrozenFish", FrozenFishTemplate(), kFrozenFishPool},
        {"Penguin", TrappedPenguinTemplate(rescue, fishBurst), kPenguinPool},
        {"Fish", FlyingFishTemplate(), kFishPool},
        {"FloatingText", FloatingTextTemplate(), kFloatingTextPool},
    };

    auto* spawner = e.CreateObject("ObstaclesSpawner")->AddComponent<ObstaclesSpawner>();
    spawner->nameOfKillerObstacles = {"Killer1", "Killer2", "Killer3", "Killer4"};
    spawner->nameOfmidWallsObstacles = {"WallObstacle1", "WallObstacle2"};
    spawner->Powerup = PowerupTemplate();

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
    if (engine::Engine* e = engine::Engine::Current()) {
        RegisterTemplateAssetType();
        e->Service<engine::AssetCatalogue>().AddManifest(TemplateManifest(), "gameplay templates");
        auto& report = e->Service<engine::RunnerReport>();
        report.SetGameProbe(FillFacts);
        report.SetAutoplayBot(MakeAutoplayBot());
    }
}

}  // namespace content
