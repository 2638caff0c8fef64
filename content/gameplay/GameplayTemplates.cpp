#include "content/gameplay/GameplayTemplates.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "content/gameplay/GameplayValues.h"
#include "core/FloatingText.h"
#include "core/PreferenceKeys.h"
#include "hazards/CoinController.h"
#include "hazards/Obstacle.h"
#include "hazards/Powerup.h"
#include "hazards/WallObstacle.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/assets/AssetTypes.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "platform/ui/Image.h"
#include "player/PlayerAnimation.h"
#include "player/PlayerInput.h"
#include "player/PlayerMovement.h"
#include "rescue/TrappedPenguin.h"

namespace content::gameplay {

namespace {

using engine::Color;
using engine::Vec2;

engine::AssetCatalogue& Assets(engine::SceneObject& o) { return o.engine().Service<engine::AssetCatalogue>(); }

std::shared_ptr<engine::Sprite> LoadSprite(engine::SceneObject& o, const std::string& address) {
    return Assets(o).Load<engine::Sprite>(address);
}

engine::SpriteRenderer* AddSprite(engine::SceneObject& o, const std::string& address, int order) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = LoadSprite(o, address);
    r->sortingLayer = order;
    return r;
}

engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name, Vec2 local = {}) {
    engine::SceneObject* c = parent.engine().CreateObject(name, &parent);
    c->transform().SetLocalPosition(local);
    return c;
}

struct BurstSettings {
    const char* texture;
    Color color;
    int count;
    float lifetime;
    float speed;
    float size;
    float spread = 360;
    Vec2 gravity{0, -3};
    float radius = 0.1f;
};

engine::ParticleSystem* AddParticles(engine::SceneObject& o, const BurstSettings& s, bool burst) {
    auto* ps = o.AddComponent<engine::ParticleSystem>(burst ? s.count + 4 : 48);
    if (auto sprite = LoadSprite(o, s.texture)) ps->texture = sprite->texture;
    ps->startColor = s.color;
    ps->startLifetime = s.lifetime;
    ps->startSpeed = s.speed;
    ps->startSize = s.size;
    ps->spreadAngle = s.spread;
    ps->gravity = s.gravity;
    ps->radius = s.radius;
    ps->sortingLayer = kEffectSort;
    if (burst) {
        ps->burstCount = s.count;
        ps->emissionRate = 0;
        ps->loop = false;
        ps->duration = 0.05f;
        ps->destroyWhenDone = true;
    }
    return ps;
}

engine::Template Burst(const std::string& name, BurstSettings s) {
    return {name, [s](engine::SceneObject& root) { AddParticles(root, s, true); }};
}

// A looping emitter on a child, started and stopped by its owner.
engine::ParticleSystem* Emitter(engine::SceneObject& parent, const std::string& name, Vec2 at, const BurstSettings& s,
                                float rate) {
    engine::SceneObject* c = Child(parent, name, at);
    engine::ParticleSystem* ps = AddParticles(*c, s, false);
    ps->emissionRate = rate;
    ps->playOnAwake = false;
    return ps;
}

}  // namespace

void RegisterTemplateAssetType() {
    engine::AssetTypes::Register<engine::Template>(
        "template", [](const engine::AssetSource& source, std::string& error) -> std::shared_ptr<engine::Template> {
            const nlohmann::json* fields = source.entry.fields.get();
            auto text = [&](const char* key) {
                return fields && fields->contains(key) && (*fields)[key].is_string() ? (*fields)[key].get<std::string>()
                                                                                   : std::string();
            };
            const std::string kind = text("kind"), sprite = text("sprite");
            if (sprite.empty()) {
                error = "a template needs a \"sprite\"";
                return nullptr;
            }
            if (kind == "killer") return std::make_shared<engine::Template>(KillerTemplate(source.entry.address, sprite));
            if (kind == "wall") return std::make_shared<engine::Template>(WallTemplate(source.entry.address, sprite));
            error = "unknown template \"kind\" \"" + kind + "\" (killer or wall)";
            return nullptr;
        });
}

std::string TemplateManifest() {
    // Per skin: the four killers first (the pools take the first four delivered), then the two
    // mid-walls, which also carry "Wall".
    nlohmann::json assets = nlohmann::json::array();
    for (int skin = 0; skin < kSkinCount; ++skin) {
        const std::string label = std::to_string(skin);
        for (int k = 1; k <= 4; ++k) {
            const std::string art = "obstacles/killer" + std::to_string(k) + "_" + label;
            assets.push_back({{"address", "Killer" + std::to_string(k) + "_" + label}, {"type", "template"},
                              {"path", "art/" + art + ".png"}, {"labels", {label}}, {"kind", "killer"}, {"sprite", art}});
        }
        for (int w = 1; w <= 2; ++w) {
            const std::string art = "obstacles/wall" + std::to_string(w) + "_" + label;
            assets.push_back({{"address", "WallObstacle" + std::to_string(w) + "_" + label}, {"type", "template"},
                              {"path", "art/" + art + ".png"}, {"labels", {label, "Wall"}}, {"kind", "wall"}, {"sprite", art}});
        }
    }
    return nlohmann::json{{"assets", assets}}.dump();
}

// --- the penguin ------------------------------------------------------------------------------

engine::Template PlayerTemplate() {
    return {"Player", [](engine::SceneObject& root) {
                root.SetTag("Player");
                root.SetLayer(kPlayerLayer);
                root.transform().SetLocalScale({kPenguinScale, kPenguinScale});
                root.AddComponent<PlayerInput>();
                auto* movement = root.AddComponent<PlayerMovement>();
                movement->jumpSpeed = kJumpSpeed;
                movement->sizeChangeSpeed = kSizeChangeSpeed;
                movement->WallsLayer = 1u << kWallLayer;
                movement->DeathEffect = DeathEffect();
                auto* animation = root.AddComponent<PlayerAnimation>();
                root.AddComponent<engine::BoxCollider>(Vec2{kPenguinColliderWidth, kPenguinColliderHeight});

                // The skeleton stands on its feet at its origin; centre it on the collider.
                engine::SceneObject* skin = Child(root, "PenguinSkin", {0, -0.48f});
                skin->transform().SetLocalScale({0.95f, 0.95f});
                auto* skeleton = skin->AddComponent<engine::WorldSkeleton>();
                skeleton->sortingLayer = kPlayerSort;
                const int equipped = engine::PlayerPrefs::GetInt(PreferenceKeys::Equipped, 0);
                skeleton->SetSkeletonData(Assets(root).Load<engine::SkeletonData>("skeletons/penguin"), std::to_string(equipped));
                animation->skeletonAnimation = skeleton;
                animation->penguinSkin = skin;

                engine::SceneObject* fire = Child(root, "FireballSkin");
                fire->transform().SetLocalScale({0.9f, 0.9f});
                AddSprite(*fire, "effects/fireball", kPlayerSort);
                fire->SetActive(false);
                animation->fireballSkin = fire;

                movement->IceEffect = Emitter(root, "IceEffect", {0, -0.4f},
                                              {"effects/snowflake", {0.85f, 0.95f, 1, 0.9f}, 0, 0.6f, 1.2f, 0.12f, 70, {0, -1}, 0.3f}, 10);
                movement->LavaEffect = Emitter(root, "LavaEffect", {0.3f, -0.3f},
                                               {"effects/spark", {1, 0.55f, 0.15f, 1}, 0, 0.5f, 1.6f, 0.14f, 60, {0, 1.5f}, 0.3f}, 22);
                auto* trail = Emitter(root, "TrailEffect", {0, -0.2f},
                                      {"effects/particle_soft", {0.8f, 0.92f, 1, 0.55f}, 0, 0.25f, 0.3f, 0.35f, 40, {0, 0}, 0.2f}, 30);
                trail->playOnAwake = true;
                movement->TrailEffect = trail;
                movement->FireTrailEffect = Emitter(root, "FireTrailEffect", {0, -0.2f},
                                                    {"effects/spark", {1, 0.45f, 0.1f, 1}, 0, 0.45f, 2.5f, 0.3f, 50, {0, 3}, 0.3f}, 60);
            }};
}

// --- hazards ----------------------------------------------------------------------------------

engine::Template KillerTemplate(const std::string& name, const std::string& sprite) {
    return {name, [sprite](engine::SceneObject& root) {
                root.SetLayer(kKillerLayer);
                AddSprite(root, sprite, kHazardSort);
                root.AddComponent<engine::BoxCollider>(Vec2{1.0f, 1.0f});
                root.AddComponent<Obstacle>()->destroyEffect = ObstacleBreakEffect();
            }};
}

engine::Template WallTemplate(const std::string& name, const std::string& sprite) {
    return {name, [sprite](engine::SceneObject& root) {
                root.SetLayer(kWallLayer);
                // Taller than the penguin, so one of its two probes always finds a wall level
                // with it; narrowed to leave room beside it.
                root.transform().SetLocalScale({0.65f, 1});
                auto* r = root.AddComponent<engine::SpriteRenderer>();
                if (auto s = LoadSprite(root, sprite)) r->sprite = engine::Sprite::Create(s->texture, 120);
                r->sortingLayer = kHazardSort;
                const Vec2 size = r->sprite ? r->sprite->size() : Vec2{3.2f, 1.07f};
                root.AddComponent<engine::BoxCollider>(Vec2{size.x * 0.95f, size.y * 0.9f});
                root.AddComponent<WallObstacle>()->destroyEffect = WallBreakEffect();
            }};
}

engine::Template PowerupTemplate() {
    return {"Powerup", [](engine::SceneObject& root) {
                root.SetLayer(kPickupLayer);
                root.transform().SetLocalScale({0.23f, 0.23f});
                auto* r = root.AddComponent<engine::SpriteRenderer>();
                // Drawn large, so the pulse between 0.23 and 0.28 shows it at about one unit.
                if (auto s = LoadSprite(root, "pickups/powerup")) r->sprite = engine::Sprite::Create(s->texture, 50);
                r->sortingLayer = kHazardSort;
                auto* c = root.AddComponent<engine::BoxCollider>(Vec2{3.4f, 3.4f});
                c->isTrigger = true;
                root.AddComponent<Powerup>()->destroyEffect = PickupEffect();
            }};
}

engine::Template FrozenFishTemplate() {
    return {"FrozenFish", [](engine::SceneObject& root) {
                root.SetLayer(kPickupLayer);
                auto* c = root.AddComponent<engine::BoxCollider>(Vec2{0.8f, 0.8f});
                c->isTrigger = true;
                engine::SceneObject* fish = Child(root, "Fish");
                AddSprite(*fish, "pickups/frozen_fish", kHazardSort);
                root.AddComponent<CoinController>()->fishObj = fish;
            }};
}

engine::Template TrappedPenguinTemplate(engine::Ref<engine::ParticleSystem> rescueEffect,
                                        engine::Ref<engine::ParticleSystem> fishEffect) {
    return {"Penguin", [rescueEffect, fishEffect](engine::SceneObject& root) {
                root.SetLayer(kPickupLayer);
                auto* c = root.AddComponent<engine::BoxCollider>(Vec2{0.9f, 0.9f});
                c->isTrigger = true;
                engine::SceneObject* body = Child(root, "Body", {0, -0.45f});
                body->transform().SetLocalScale({0.85f, 0.85f});
                auto* skeleton = body->AddComponent<engine::WorldSkeleton>();
                skeleton->sortingLayer = kHazardSort;
                skeleton->SetSkeletonData(Assets(root).Load<engine::SkeletonData>("skeletons/trapped_penguin"), "0");
                engine::SceneObject* fish = Child(root, "Fish", {0.35f, 0.35f});
                fish->transform().SetLocalScale({0.5f, 0.5f});
                AddSprite(*fish, "pickups/fish", kHazardSort + 1);
                fish->SetActive(false);
                auto* trapped = root.AddComponent<TrappedPenguin>();
                trapped->skeletonAnimation = skeleton;
                trapped->fishObj = fish;
                trapped->penguins = {"shiver", "help", "knock", "doze"};
                trapped->destroyEffect = rescueEffect;
                trapped->fishEffect = fishEffect;
            }};
}

engine::Template FlyingFishTemplate() {
    return {"Fish", [](engine::SceneObject& root) {
                root.transform().SetLocalScale({0.6f, 0.6f});
                AddSprite(root, "pickups/fish", kLabelSort);
            }};
}

engine::Template FloatingTextTemplate() {
    return {"FloatingText", [](engine::SceneObject& root) {
                auto* text = root.AddComponent<FloatingText>();
                const char* names[11] = {"plus", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
                for (int i = 0; i < 11; ++i) text->glyphs[static_cast<size_t>(i)] = LoadSprite(root, std::string("ui/glyph_") + names[i]);
                for (int i = 0; i < FloatingText::kMaxCharacters; ++i) {
                    engine::SceneObject* letter = Child(root, "Letter");
                    auto* r = letter->AddComponent<engine::SpriteRenderer>();
                    r->sortingLayer = kLabelSort;
                    r->SetEnabled(false);
                    text->letters[static_cast<size_t>(i)] = r;
                }
            }};
}

engine::Template MiniPenguinTemplate() {
    return {"MiniPenguin", [](engine::SceneObject& root) {
                auto* rect = root.AddComponent<engine::RectTransform>();
                rect->sizeDelta = {70, 70};
                root.transform().SetLocalScale({0.4f, 0.4f});
                auto* image = root.AddComponent<engine::Image>();
                image->sprite = LoadSprite(root, "rescue/mini_penguin");
                image->raycastTarget = false;
            }};
}

// --- effects ----------------------------------------------------------------------------------

engine::Template DeathEffect() {
    return {"DeathEffect", [](engine::SceneObject& root) {
                AddParticles(root, {"effects/shard", {0.75f, 0.9f, 1, 1}, 26, 0.9f, 5.5f, 0.28f, 360, {0, -6}, 0.2f}, true);
                engine::SceneObject* puff = Child(root, "Puff");
                AddParticles(*puff, {"effects/particle_soft", {1, 1, 1, 0.8f}, 12, 0.7f, 2.0f, 0.7f, 360, {0, 0}, 0.3f}, true);
            }};
}

engine::Template ObstacleBreakEffect() {
    return Burst("ObstacleBreak", {"effects/shard", {0.7f, 0.9f, 1, 1}, 18, 0.7f, 4.5f, 0.24f, 360, {0, -5}, 0.3f});
}

engine::Template WallBreakEffect() {
    return Burst("WallBreak", {"effects/shard", {0.9f, 0.97f, 1, 1}, 22, 0.8f, 4.0f, 0.22f, 360, {0, -5}, 0.6f});
}

engine::Template PickupEffect() {
    return Burst("PickupEffect", {"effects/spark", {1, 0.9f, 0.35f, 1}, 24, 0.7f, 4.0f, 0.22f, 360, {0, 0}, 0.2f});
}

engine::Template DoorEffect() {
    return {"DoorVFX", [](engine::SceneObject& root) {
                AddParticles(root, {"effects/snowflake", {1, 1, 1, 0.9f}, 40, 1.1f, 3.0f, 0.2f, 360, {0, -1}, 1.5f}, true)
                    ->sortingLayer = kDoorSort + 1;
            }};
}

engine::Template RescueEffect() {
    return Burst("RescueEffect", {"effects/snowflake", {0.85f, 0.95f, 1, 1}, 16, 0.6f, 3.0f, 0.18f, 360, {0, 0}, 0.2f});
}

engine::Template HighScoreEffect() {
    return Burst("HighScoreVFX", {"effects/spark", {1, 0.85f, 0.25f, 1}, 40, 1.2f, 5.0f, 0.25f, 360, {0, -3}, 0.4f});
}

}  // namespace content::gameplay
