#include "content/demo/Showcase.h"

#include <memory>
#include <string>

#include "content/demo/ShowcaseMotion.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/ArabicShaping.h"
#include "platform/text/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace content {

namespace {

using engine::Vec2;

// Sorting layers of the showcase's world, back to front.
enum Layer { kBackground = -10, kWalls = 0, kThings = 5, kEffects = 10 };

class Builder {
public:
    Builder() : e_(*engine::Engine::Current()), assets_(e_.Service<engine::AssetCatalogue>()) {}

    engine::SpriteRenderer* Sprite(const std::string& address, Vec2 at, float scale, int layer, int order = 0) {
        engine::SceneObject* o = e_.CreateObject(address);
        o->transform().SetPosition(at);
        o->transform().SetLocalScale({scale, scale});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = assets_.Load<engine::Sprite>(address);
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }

    // A strip whose texture repeats down its length and scrolls (the shaft's walls).
    engine::SpriteRenderer* Strip(const std::string& address, Vec2 at, Vec2 size, int layer) {
        engine::SpriteRenderer* r = Sprite(address, at, 1, layer);
        if (r->sprite && r->sprite->texture) r->sprite->texture->repeat = true;
        r->drawMode = engine::SpriteRenderer::DrawMode::Tiled;
        r->size = size;
        r->SetMaterial(engine::Material::Create(address));
        return r;
    }

    engine::SceneObject* Element(const char* name, engine::SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
        engine::SceneObject* o = e_.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return o;
    }

    engine::Image* Picture(const char* name, engine::SceneObject* parent, const std::string& address, Vec2 anchor,
                           Vec2 position, Vec2 size) {
        auto* image = Element(name, parent, anchor, position, size)->AddComponent<engine::Image>();
        image->sprite = assets_.Load<engine::Sprite>(address);
        image->raycastTarget = false;
        return image;
    }

    engine::Text* Label(const char* name, engine::SceneObject* parent, const std::string& text,
                        const std::shared_ptr<engine::Font>& font, float size, engine::Color color, Vec2 position,
                        Vec2 box) {
        auto* label = Element(name, parent, {0.5f, 0}, position, box)->AddComponent<engine::Text>();
        label->text = text;
        label->font = font;
        label->fontSize = size;
        label->color = color;
        label->alignment = engine::TextAnchor::MiddleCenter;
        label->wrap = false;
        label->bestFit = true;
        label->raycastTarget = false;
        return label;
    }

    engine::Engine& e_;
    engine::AssetCatalogue& assets_;
};

void Build(engine::Scene&) {
    Builder b;
    engine::Engine& e = b.e_;
    auto& assets = b.assets_;

    // --- the world -------------------------------------------------------------------------
    engine::SceneObject* cameraObject = e.CreateObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 8;
    camera->backgroundColor = {0.05f, 0.16f, 0.29f, 1};

    engine::SceneObject* root = e.CreateObject("Showcase");
    auto* motion = root->AddComponent<ShowcaseMotion>();
    motion->camera = camera;

    b.Sprite("backgrounds/bg1", {0, 0}, 1, kBackground);
    b.Sprite("backgrounds/deco_crystal", {-2.4f, 6.6f}, 0.9f, kBackground, 1);
    b.Sprite("backgrounds/deco_snowflake", {2.6f, -6.2f}, 1.2f, kBackground, 1);
    motion->scrolling.push_back(b.Strip("walls/ice_wall", {-3.9f, 0}, {1.2f, 16.5f}, kWalls));
    motion->scrolling.push_back(b.Strip("walls/lava_wall", {3.9f, 0}, {1.2f, 16.5f}, kWalls));
    motion->scrolling.push_back(b.Strip("walls/heat_layer", {2.6f, 0}, {1.6f, 16.5f}, kWalls + 1));

    // The obstacles in four skins: one look per skin shows the palettes at work on them.
    const char* killers[] = {"obstacles/killer1_0", "obstacles/killer2_1", "obstacles/killer3_3", "obstacles/killer4_4"};
    for (int i = 0; i < 4; ++i) b.Sprite(killers[i], {-2.55f + 1.7f * static_cast<float>(i), 5.2f}, 0.6f, kThings);
    b.Sprite("obstacles/wall1_0", {-1.3f, 3.9f}, 0.5f, kThings);
    b.Sprite("obstacles/wall2_5", {1.3f, 3.9f}, 0.5f, kThings);

    // The penguin in all six skins; the right-hand column faces the other way.
    for (int skin = 0; skin < 6; ++skin) {
        const Vec2 at{-2.1f + 2.1f * static_cast<float>(skin % 3), skin < 3 ? 2.25f : 0.45f};
        engine::SpriteRenderer* penguin = b.Sprite("penguin/penguin_" + std::to_string(skin), at, 0.9f, kThings, 1);
        penguin->flipX = skin % 3 == 2;
        motion->bobbing.push_back(penguin);
    }
    motion->fireball = b.Sprite("effects/fireball", {3.0f, 6.75f}, 0.5f, kThings);

    const char* pickups[] = {"pickups/fish", "pickups/frozen_fish", "pickups/powerup", "rescue/trapped_penguin"};
    for (int i = 0; i < 4; ++i) b.Sprite(pickups[i], {-2.55f + 1.7f * static_cast<float>(i), -1.0f}, 0.55f, kThings);

    // Snow falling through the shaft, and sparks rising from the lava.
    engine::SceneObject* snowObject = e.CreateObject("Snow");
    snowObject->transform().SetPosition({0, 8.6f});
    snowObject->transform().SetRotation(180);
    auto* snow = snowObject->AddComponent<engine::ParticleSystem>(160);
    if (auto s = assets.Load<engine::Sprite>("effects/snowflake")) snow->texture = s->texture;
    snow->startColor = {1, 1, 1, 0.85f};
    snow->startLifetime = 9;
    snow->startSpeed = 1.6f;
    snow->startSize = 0.16f;
    snow->emissionRate = 14;
    snow->spreadAngle = 40;
    snow->radius = 4.2f;
    snow->sortingLayer = kEffects;

    engine::SceneObject* sparkObject = e.CreateObject("Sparks");
    sparkObject->transform().SetPosition({3.3f, -7.5f});
    auto* sparks = sparkObject->AddComponent<engine::ParticleSystem>(96);
    if (auto s = assets.Load<engine::Sprite>("effects/spark")) sparks->texture = s->texture;
    sparks->startColor = {1, 0.62f, 0.2f, 1};
    sparks->startLifetime = 2.2f;
    sparks->startSpeed = 4;
    sparks->startSize = 0.22f;
    sparks->emissionRate = 24;
    sparks->spreadAngle = 25;
    sparks->radius = 0.4f;
    sparks->gravity = {0, -1.2f};
    sparks->sortingLayer = kEffects;

    // --- sound -----------------------------------------------------------------------------
    auto* music = e.CreateObject("ShowcaseMusic", root)->AddComponent<engine::AudioSource>();
    music->channel = engine::AudioChannel::Music;
    music->loop = true;
    music->clip = assets.Load<engine::AudioClip>("BackgroundMusic");
    music->Play();
    motion->sfx = e.CreateObject("ShowcaseSfx", root)->AddComponent<engine::AudioSource>();
    for (const char* clip : {"UIclick", "PlayerJump", "Fish", "Pickup", "LevelUp", "CountdownBeep", "Door", "PlayerImpact"})
        if (auto c = assets.Load<engine::AudioClip>(clip)) motion->buttonSounds.push_back(c);

    // --- the interface ---------------------------------------------------------------------
    auto english = assets.Load<engine::Font>("Default_Font");
    auto latin = assets.Load<engine::Font>("OtherLanguageFont");
    auto arabic = assets.Load<engine::Font>("ArabicFont");
    // Digits and Latin letters in an Arabic line come from the Latin font.
    if (arabic && latin && arabic->fallbacks.empty()) arabic->fallbacks.push_back(latin);
    if (english && latin && english->fallbacks.empty()) english->fallbacks.push_back(latin);
    e.Service<engine::UISystem>().SetDefaultFont(english);

    engine::SceneObject* canvasObject = e.CreateObject("ShowcaseCanvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    canvasObject->AddComponent<engine::Canvas>();

    auto* logo = b.Picture("Logo", canvasObject, "logo/logo", {0.5f, 1}, {0, -150}, {440, 254});
    logo->preserveAspect = true;

    auto* panel = b.Picture("Panel", canvasObject, "ui/panel", {0.5f, 0}, {0, 400}, {1000, 760});
    panel->color = {1, 1, 1, 0.94f};

    const engine::Color ink{0.93f, 0.97f, 1, 1}, warm{1, 0.84f, 0.35f, 1};
    struct Line {
        const char* name;
        std::string text;
        const std::shared_ptr<engine::Font>& font;
    } lines[] = {
        {"HelloEnglish", "Hello, penguin! Tap to cross.", english},
        {"HelloFrench", "Bonjour, pingouin ! Ça glisse ?", latin},
        {"HelloPortuguese", "Olá, pinguim! Está frio aqui.", latin},
        {"HelloSpanish", "¡Hola, pingüino! ¿Saltamos?", latin},
        {"HelloGerman", "Hallo, Pinguin! Schön kühl hier.", latin},
        {"HelloArabic", engine::ArabicFixer::Fix("مرحبا أيها البطريق! 2024"), arabic},
    };
    float y = 676;
    for (const Line& l : lines) {
        // Arabic glyphs stand taller for the same size; its line gets more room.
        const bool tall = l.font == arabic;
        b.Label(l.name, canvasObject, l.text, l.font, tall ? 60 : 46, l.font == english ? warm : ink,
                {0, tall ? y - 8 : y}, {900, tall ? 84.0f : 62.0f});
        y -= 64;
    }

    engine::SceneObject* barObject = b.Element("ShowcaseBar", canvasObject, {0.5f, 0}, {0, 258}, {800, 100});
    auto* barBack = barObject->AddComponent<engine::Image>();
    barBack->sprite = assets.Load<engine::Sprite>("ui/bar_back");
    barBack->raycastTarget = false;
    auto* fill = b.Picture("ShowcaseBarFill", barObject, "ui/bar_fill", {0.5f, 0.5f}, {0, 0}, {770, 70});
    motion->bar = fill;
    motion->barLabel = b.Label("ShowcaseBarLabel", barObject, "50%", english, 44, {0.06f, 0.21f, 0.37f, 1}, {0, 50}, {300, 60});

    engine::SceneObject* button = b.Element("ShowcaseButton", canvasObject, {0.5f, 0}, {0, 120}, {520, 186});
    auto* buttonImage = button->AddComponent<engine::Image>();
    buttonImage->sprite = assets.Load<engine::Sprite>("ui/button_wide_orange");
    button->AddComponent<engine::Button>()->onClick.AddListener(*motion, [motion] { motion->OnButton(); });
    motion->buttonLabel = b.Label("ShowcaseButtonLabel", button, "Play a sound", english, 60, {0.35f, 0.12f, 0.02f, 1},
                                  {0, 98}, {460, 120});

    auto& report = e.Service<engine::RunnerReport>();
    for (const char* name : {"ShowcaseButton", "ShowcaseButtonLabel", "ShowcaseBarLabel"}) report.AddReportedUI(name);
}

}  // namespace

void RegisterShowcase(engine::SceneManager& scenes) { scenes.Register(kShowcaseScene, "Showcase", Build); }

}  // namespace content
