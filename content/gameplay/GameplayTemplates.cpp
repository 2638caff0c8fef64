/*
 * Builds the templates for what appears in a run: the penguin, hazards, pickups, floating text and
 * effects. Objects with tunable values hand TemplateOf a values struct and a builder, which
 * dresses an empty root through a SceneKit and links the components to the child parts they drive.
 * Killers and walls can also be reached through the catalogue: TemplateManifest lists them per
 * skin as JSON, and the loader set up by RegisterTemplateAssetType turns such an entry back into
 * KillerTemplate or WallTemplate. Breakable and collectable objects mostly carry an effect
 * template of their own, while trapped penguins share two particle systems that the scene owns.
 */
#include "content/gameplay/GameplayTemplates.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "content/gameplay/GameplayValues.h"
#include "content/kit/KeepInView.h"
#include "content/kit/SceneKit.h"
#include "content/kit/TemplateOf.h"
#include "content/templates/Effect.h"
#include "game/core/FloatingText.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/StoredCounts.h"
#include "game/hazards/CoinController.h"
#include "game/hazards/CoinPicture.h"
#include "game/hazards/Obstacle.h"
#include "game/hazards/Powerup.h"
#include "game/hazards/WallObstacle.h"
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
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/rescue/TrappedPenguin.h"

namespace content::gameplay {

namespace {

using engine::Vec2;

// A sprite on the object itself (a template's root, or a part made by the kit).
engine::SpriteRenderer* AddSprite(SceneKit& kit, engine::SceneObject& o, const std::string& address, int layer,
                                  float pixelsPerUnit = 0) {
    auto* r = o.AddComponent<engine::SpriteRenderer>();
    r->sprite = kit.Load<engine::Sprite>(address);
    // A positive density makes a new sprite over the same texture, so the loaded sprite keeps its
    // own size for other users. Zero keeps the loaded sprite as it is, and a failed load leaves
    // the renderer with a null sprite, which callers that measure it must test for.
    if (r->sprite && pixelsPerUnit > 0) r->sprite = engine::Sprite::Create(r->sprite->texture, pixelsPerUnit);
    r->sortingLayer = layer;
    return r;
}

// A part of a template: an empty child placed and scaled.
engine::SceneObject* Part(SceneKit& kit, const std::string& name, Vec2 at, float scale = 1,
                         engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = kit.Object(name, at, parent);
    if (scale != 1) o->transform().SetLocalScale({scale, scale});
    return o;
}

// A stream on a part of its own, off until its owner starts it.
engine::ParticleSystem* Stream(SceneKit& kit, const std::string& name, Vec2 at, const ParticlePreset& preset) {
    // The flag is cleared after the stream is built, so a caller that wants it running from the
    // start sets it back, as the penguin's trail does.
    engine::ParticleSystem* ps = kit.Particles(name, preset, at, 0, kEffectSort);
    ps->playOnAwake = false;
    return ps;
}

// Effects are short-lived and come again and again: a few finished ones are kept for reuse.
engine::Template Effect(const std::string& name, const ParticlePreset& preset, int layer = kEffectSort) {
    // The preset and the layer are the sole differences between these effects. Keep applies to the
    // returned template, so callers of the one-line functions below get the reuse without asking
    // for it.
    return EffectTemplate(name, {.particles = preset, .sortingLayer = layer}).Keep(kEffectsKept);
}

}  // namespace

// RegisterGameplay calls this before it adds the manifest, whose entries are of the type named
// here.
void RegisterTemplateAssetType() {
    // The loader reports failure by filling in the error text and returning null. A template is
    // built from the entry's fields alone; the source's image path is not read here.
    engine::AssetTypes::Register<engine::Template>(
        "template", [](const engine::AssetSource& source, std::string& error) -> std::shared_ptr<engine::Template> {
            const nlohmann::json* fields = source.entry.fields.get();
            // Missing fields, an absent key and a value that is not a string all come back as an
            // empty string, so a number given as "sprite" is reported as if it were missing.
            auto text = [&](const char* key) {
                return fields && fields->contains(key) && (*fields)[key].is_string() ? (*fields)[key].get<std::string>()
                                                                                   : std::string();
            };
            const std::string kind = text("kind"), sprite = text("sprite");
            // The sprite is tested before the kind, so an entry lacking both is told about the
            // sprite first.
            if (sprite.empty()) {
                error = "a template needs a \"sprite\"";
                return nullptr;
            }
            // The catalogue address becomes the template's name: "Killer2_0" yields a template of
            // that name drawn with "obstacles/killer2_0".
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
    // Labels run from 0 to kSkinCount - 1, and the equipped number from the store has to be one of
    // them. The build stops if the two counts drift apart.
    static_assert(kSkinCount == StoredCounts::kSkinCount, "the store reads \"Equipped\" against the skins made here");
    for (int skin = 0; skin < kSkinCount; ++skin) {
        // The skin number serves twice: as the suffix that keeps addresses unique, and as the
        // label by which a whole skin is found.
        const std::string label = std::to_string(skin);
        for (int k = 1; k <= 4; ++k) {
            // For skin 1 and k = 3 this gives the address "Killer3_1", the sprite
            // "obstacles/killer3_1" and the path "art/obstacles/killer3_1.png". The sprite must
            // match the address of a loadable sprite, since the builder looks it up by that text.
            const std::string art = "obstacles/killer" + std::to_string(k) + "_" + label;
            assets.push_back({{"address", "Killer" + std::to_string(k) + "_" + label}, {"type", "template"},
                              {"path", "art/" + art + ".png"}, {"labels", {label}}, {"kind", "killer"}, {"sprite", art}});
        }
        for (int w = 1; w <= 2; ++w) {
            const std::string art = "obstacles/wall" + std::to_string(w) + "_" + label;
            // With two labels the walls answer to their skin number and to "Wall"; the killers
            // carry the number alone. The inner braces make a JSON array in both cases, so
            // "labels" is a list even with one entry.
            assets.push_back({{"address", "WallObstacle" + std::to_string(w) + "_" + label}, {"type", "template"},
                              {"path", "art/" + art + ".png"}, {"labels", {label, "Wall"}}, {"kind", "wall"}, {"sprite", art}});
        }
    }
    // The double braces make an object with the single key "assets", not an array holding a pair.
    return nlohmann::json{{"assets", assets}}.dump();
}

// --- the penguin ------------------------------------------------------------------------------

engine::Template PlayerTemplate() {
    // Input, movement, animation and the collider sit on the root, while the two looks are child
    // parts, so a look can be switched off without stopping the penguin itself.
    return TemplateOf<PenguinValues>("Player", {}, [](SceneKit& kit, engine::SceneObject& root, const PenguinValues& v) {
        root.SetTag("Player");
        root.SetLayer(kPlayerLayer);
        root.transform().SetLocalScale({v.scale, v.scale});
        root.AddComponent<PlayerInput>();
        auto* movement = root.AddComponent<PlayerMovement>();
        movement->jumpSpeed = v.jumpSpeed;
        movement->sizeChangeSpeed = v.sizeChangeSpeed;
        // This is a bit mask, not a layer number: layer 3, for instance, would be written as 8.
        movement->WallsLayer = 1u << kWallLayer;
        // What is stored is the template, not a running burst; nothing plays until a copy is made
        // from it.
        movement->DeathEffect = DeathEffect();
        auto* animation = root.AddComponent<PlayerAnimation>();
        kit.Collider(root, v.collider);

        // In the skin the player has equipped in the shop.
        engine::SceneObject* skin = Part(kit, "PenguinSkin", v.skinAt, v.skinScale);
        auto* skeleton = skin->AddComponent<engine::WorldSkeleton>();
        skeleton->sortingLayer = kPlayerSort;
        // Read inside the builder, so the choice is taken when a penguin is built and not when
        // PlayerTemplate is called. The number is passed on as text, so skin 2 is asked for as
        // "2".
        const int equipped = StoredCounts::Equipped();
        skeleton->SetSkeletonData(kit.Load<engine::SkeletonData>(v.skeleton), std::to_string(equipped));
        animation->skeletonAnimation = skeleton;
        animation->penguinSkin = skin;

        engine::SceneObject* fire = Part(kit, "FireballSkin", v.fireballAt, v.fireballScale);
        AddSprite(kit, *fire, v.fireball, kPlayerSort);
        // The fireball starts inactive, leaving the penguin skin as the look on show. The
        // animation component holds both objects.
        fire->SetActive(false);
        animation->fireballSkin = fire;

        movement->IceEffect = Stream(kit, "IceEffect", v.iceEffectAt, v.iceEffect);
        movement->LavaEffect = Stream(kit, "LavaEffect", v.lavaEffectAt, v.lavaEffect);
        engine::ParticleSystem* trail = Stream(kit, "TrailEffect", v.trailAt, v.trail);
        // Undoes what Stream has just set: the ordinary trail runs from the start, while the ice,
        // lava and fire streams wait to be played. Both trails sit at the same point, so one can
        // take over from the other in place.
        trail->playOnAwake = true;
        movement->TrailEffect = trail;
        movement->FireTrailEffect = Stream(kit, "FireTrailEffect", v.trailAt, v.fireTrail);
    });
}

// --- hazards ----------------------------------------------------------------------------------

engine::Template KillerTemplate(const std::string& name, const std::string& sprite) {
    // Just the sprite differs between killers; the collider and other values keep their defaults
    // from KillerValues, so a change there reaches the killers of every skin.
    return TemplateOf<KillerValues>(name, {.sprite = sprite}, [](SceneKit& kit, engine::SceneObject& root, const KillerValues& v) {
        root.SetLayer(kKillerLayer);
        AddSprite(kit, root, v.sprite, kHazardSort);
        kit.Collider(root, v.collider);
        root.AddComponent<Obstacle>()->destroyEffect = ObstacleBreakEffect();
    });
}

engine::Template WallTemplate(const std::string& name, const std::string& sprite) {
    return TemplateOf<WallValues>(name, {.sprite = sprite}, [](SceneKit& kit, engine::SceneObject& root, const WallValues& v) {
        root.SetLayer(kWallLayer);
        // Stretches the width alone; the height stays at scale 1.
        root.transform().SetLocalScale({v.widthScale, 1});
        engine::SpriteRenderer* r = AddSprite(kit, root, v.sprite, kHazardSort, v.pixelsPerUnit);
        // Measured after AddSprite has applied the wall's own density, so the collider follows the
        // size actually used. If the sprite failed to load, 3.2 by 1.07 stands in and the wall can
        // still be hit. With fractions of 0.5 and 0.5, that fallback would give a collider of 1.6
        // by 0.535.
        const Vec2 size = r->sprite ? r->sprite->size() : Vec2{3.2f, 1.07f};
        kit.Collider(root, {size.x * v.colliderFraction.x, size.y * v.colliderFraction.y});
        root.AddComponent<WallObstacle>()->destroyEffect = WallBreakEffect();
    });
}

engine::Template PowerupTemplate() {
    engine::Template t = TemplateOf<PowerupValues>("Powerup", {}, [](SceneKit& kit, engine::SceneObject& root, const PowerupValues& v) {
        root.SetLayer(kPickupLayer);
        root.transform().SetLocalScale({v.scale, v.scale});
        AddSprite(kit, root, v.sprite, kHazardSort, v.pixelsPerUnit);
        kit.Collider(root, v.collider, true);
        root.AddComponent<Powerup>()->destroyEffect = PickupEffect();
    });
    // The same constant sets how many power-ups the scene's KeptStock prepares before play, so the
    // number built ahead and the number kept stay equal.
    return t.Keep(kPowerupsKept);
}

engine::Template FrozenFishTemplate() {
    return TemplateOf<FrozenFishValues>("FrozenFish", {}, [](SceneKit& kit, engine::SceneObject& root, const FrozenFishValues& v) {
        root.SetLayer(kPickupLayer);
        kit.Collider(root, v.collider, true);
        // The picture is a child so that it can turn on its own while the collider on the root
        // stays as it was set.
        engine::SceneObject* fish = Part(kit, "Fish", {});
        engine::SpriteRenderer* r = AddSprite(kit, *fish, v.sprite, kHazardSort);
        auto* coin = root.AddComponent<CoinController>();
        coin->fishObj = fish;
        // The view's edge is told to the picture's object, not to the root.
        fish->AddComponent<CoinPicture>()->coin = coin;
        // It wobbles about its centre: at any turn it reaches at most half its diagonal.
        auto* inView = root.AddComponent<KeepInView>();
        inView->art = fish;
        // A sprite of 0.6 by 0.8 has a diagonal of 1, giving a half width of 0.5. Without a sprite
        // the component's own default remains.
        if (r->sprite) inView->halfWidth = 0.5f * r->sprite->size().Length();
    });
}

namespace {
// The builder captures nothing and receives a single values object, so the look and the scene's
// two effects travel together in this struct.
struct TrappedPenguinSetup {
    TrappedPenguinValues look;
    engine::Ref<engine::ParticleSystem> rescueEffect, fishEffect;
};
}  // namespace

engine::Template TrappedPenguinTemplate(engine::Ref<engine::ParticleSystem> rescueEffect,
                                        engine::Ref<engine::ParticleSystem> fishEffect) {
    return TemplateOf<TrappedPenguinSetup>(
        "Penguin", {.look = {}, .rescueEffect = rescueEffect, .fishEffect = fishEffect},
        [](SceneKit& kit, engine::SceneObject& root, const TrappedPenguinSetup& setup) {
            const TrappedPenguinValues& v = setup.look;
            root.SetLayer(kPickupLayer);
            kit.Collider(root, v.collider, true);
            // One look for the body and its fish, kept whole on the screen together.
            engine::SceneObject* look = Part(kit, "Look", {});
            auto* inView = root.AddComponent<KeepInView>();
            inView->art = look;
            inView->halfWidth = v.drawnHalfWidth;
            // Body and fish hang from the shared look, so moving that one object into view shifts
            // both and keeps their spacing.
            engine::SceneObject* body = Part(kit, "Body", v.bodyAt, v.bodyScale, look);
            auto* skeleton = body->AddComponent<engine::WorldSkeleton>();
            skeleton->sortingLayer = kHazardSort;
            // Trapped penguins wear skin "0" whatever the player has equipped.
            skeleton->SetSkeletonData(kit.Load<engine::SkeletonData>(v.skeleton), "0");
            engine::SceneObject* fish = Part(kit, "Fish", v.fishAt, v.fishScale, look);
            // One step above the body's sorting layer, so the two never compete for the same draw
            // order.
            AddSprite(kit, *fish, v.fish, kHazardSort + 1);
            fish->SetActive(false);
            auto* trapped = root.AddComponent<TrappedPenguin>();
            trapped->skeletonAnimation = skeleton;
            trapped->fishObj = fish;
            trapped->penguins = v.animations;
            // These are references to systems in the scene, not templates, so the pooled penguins
            // share the same two bursts, and returning a penguin to its pool leaves a burst
            // playing.
            trapped->destroyEffect = setup.rescueEffect;
            trapped->fishEffect = setup.fishEffect;
        });
}

// A picture alone: no collider, physics layer or behaviour is added here, and it is drawn at the
// sorting layer used for labels.
engine::Template FlyingFishTemplate() {
    return TemplateOf<FlyingFishValues>("Fish", {}, [](SceneKit& kit, engine::SceneObject& root, const FlyingFishValues& v) {
        root.transform().SetLocalScale({v.scale, v.scale});
        AddSprite(kit, root, v.sprite, kLabelSort);
    });
}

engine::Template FloatingTextTemplate() {
    return {"FloatingText", [](engine::SceneObject& root) {
                SceneKit kit(root);
                auto* text = root.AddComponent<FloatingText>();
                // The plus sign takes index 0, which moves the digits up by one: digit 7 is
                // glyphs[8], loaded from "ui/glyph_7". Code that turns a number into glyphs
                // depends on this order.
                const char* names[11] = {"plus", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
                for (size_t i = 0; i < 11; ++i) text->glyphs[i] = kit.Load<engine::Sprite>(std::string("ui/glyph_") + names[i]);
                // One renderer per character, shown as the label needs them.
                for (size_t i = 0; i < static_cast<size_t>(FloatingText::kMaxCharacters); ++i) {
                    // The objects share one name, so a letter is reached through its slot in the
                    // letters array and not by searching for it.
                    auto* r = kit.Object("Letter")->AddComponent<engine::SpriteRenderer>();
                    r->sortingLayer = kLabelSort;
                    r->SetEnabled(false);
                    text->letters[i] = r;
                }
            }};
}

engine::Template MiniPenguinTemplate() {
    // Built from interface parts, a RectTransform and an Image, unlike the world sprites above, so
    // it belongs on a canvas.
    return TemplateOf<MiniPenguinValues>("MiniPenguin", {}, [](SceneKit& kit, engine::SceneObject& root, const MiniPenguinValues& v) {
        root.AddComponent<engine::RectTransform>()->SetSizeDelta(v.size);
        root.transform().SetLocalScale({v.scale, v.scale});
        auto* image = root.AddComponent<engine::Image>();
        image->sprite = kit.Load<engine::Sprite>(v.sprite);
        // Keeps the little penguin from catching pointer presses meant for controls beneath it.
        image->raycastTarget = false;
    });
}

// --- effects ----------------------------------------------------------------------------------

engine::Template DeathEffect() {
    engine::Template t{"DeathEffect", [](engine::SceneObject& root) {
                // The run stops at once; the burst plays on in front of the closing doors.
                SceneKit kit(root);
                // Unscaled time keeps both parts moving when the game's time scale is zero. The
                // shards are drawn one step in front of the puff, and both are in front of the
                // door panels at kDoorSort.
                kit.AddParticles(root, kDeathShards, kDoorSort + 2)->useUnscaledTime = true;
                kit.Particles("Puff", kDeathPuff, {}, 0, kDoorSort + 1)->useUnscaledTime = true;
            }};
    return t.Keep(1);  // one death a run
}

engine::Template ObstacleBreakEffect() { return Effect("ObstacleBreak", kObstacleBreak); }
engine::Template WallBreakEffect() { return Effect("WallBreak", kWallBreak); }
engine::Template PickupEffect() { return Effect("PickupEffect", kPickupBurst); }
// Raised one step above the door panels, since the default effect layer is not tied to theirs.
engine::Template DoorEffect() { return Effect("DoorVFX", kDoorSnow, kDoorSort + 1); }
// A separate one-shot template: the trapped penguin's burst of the same name is the scene's own
// particle system, so changing this one does not alter that.
engine::Template RescueEffect() { return Effect("RescueEffect", kRescueBurst); }
engine::Template HighScoreEffect() { return Effect("HighScoreVFX", kHighScoreBurst); }

}  // namespace content::gameplay
