/*
 * Lays out a display scene in three passes: world sprites and particles, then sound, then the
 * interface. Build creates ShowcaseMotion early and hands it whatever must move or change later:
 * the camera, wall strips, penguins, fireball, bar, labels and button sounds. Sprites it does not
 * hand over stay as placed. After building, the motion component's Update runs the animation and
 * its OnButton answers the one button.
 */
#include "content/demo/Showcase.h"

#include <memory>
#include <string>
#include <vector>

#include "content/demo/ShowcaseMotion.h"
#include "content/kit/SceneKit.h"
#include "content/templates/Effect.h"
#include "game/core/SFXData.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/ArabicShaping.h"
#include "platform/text/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace content {

namespace {

using engine::Vec2;

// Sorting layers of the showcase's world, back to front.
enum Layer { kBackground = -10, kWalls = 0, kThings = 5, kEffects = 10 };

constexpr engine::Color kInk{0.93f, 0.97f, 1, 1};
constexpr engine::Color kWarm{1, 0.84f, 0.35f, 1};

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    engine::Engine& e = kit.engine();

    // --- the world -------------------------------------------------------------------------
    engine::Camera* camera = kit.MainCamera(8, {0.05f, 0.16f, 0.29f, 1});
    auto* motion = kit.Object("Showcase")->AddComponent<ShowcaseMotion>();
    motion->camera = camera;

    kit.Sprite("backgrounds/bg1", {0, 0}, 1, kBackground);
    kit.Sprite("backgrounds/deco_crystal", {-2.4f, 6.6f}, 0.9f, kBackground, 1);
    kit.Sprite("backgrounds/deco_snowflake", {2.6f, -6.2f}, 1.2f, kBackground, 1);
    // The strips themselves stay put; the motion component shifts their texture offset to make
    // them appear to move.
    motion->scrolling.push_back(kit.Strip("walls/ice_wall", {-3.9f, 0}, {1.2f, 16.5f}, kWalls));
    motion->scrolling.push_back(kit.Strip("walls/lava_wall", {3.9f, 0}, {1.2f, 16.5f}, kWalls));
    // The heat spans x 1.8 to 3.4 and the lava wall begins at 3.3, so one extra layer puts the
    // heat in front where they overlap.
    motion->scrolling.push_back(kit.Strip("walls/heat_layer", {2.6f, 0}, {1.6f, 16.5f}, kWalls + 1));

    // The obstacles in four skins: one look per skin shows the palettes at work on them.
    const char* killers[] = {"obstacles/killer1_0", "obstacles/killer2_1", "obstacles/killer3_3", "obstacles/killer4_4"};
    // Four across, 1.7 apart and centred on zero: x is -2.55, -0.85, 0.85 and 2.55.
    for (int i = 0; i < 4; ++i) kit.Sprite(killers[i], {-2.55f + 1.7f * static_cast<float>(i), 5.2f}, 0.6f, kThings);
    kit.Sprite("obstacles/wall1_0", {-1.3f, 3.9f}, 0.5f, kThings);
    kit.Sprite("obstacles/wall2_5", {1.3f, 3.9f}, 0.5f, kThings);

    // The penguin in all six skins; the right-hand column faces the other way.
    for (int skin = 0; skin < 6; ++skin) {
        // Three columns by two rows: skin 4 has 4 % 3 = 1, so x is 0, and falls in the lower row
        // at y 0.45.
        const Vec2 at{-2.1f + 2.1f * static_cast<float>(skin % 3), skin < 3 ? 2.25f : 0.45f};
        engine::SpriteRenderer* penguin = kit.Sprite("penguin/penguin_" + std::to_string(skin), at, 0.9f, kThings, 1);
        penguin->flipX = skin % 3 == 2;
        // The place in this list sets a penguin's phase in the bobbing, and its height here
        // becomes the level it bobs about, so position it before the first Update.
        motion->bobbing.push_back(penguin);
    }
    motion->fireball = kit.Sprite("effects/fireball", {3.0f, 6.75f}, 0.5f, kThings);

    const char* pickups[] = {"pickups/fish", "pickups/frozen_fish", "pickups/powerup", "rescue/trapped_penguin"};
    // Uses the same four columns as the obstacles above.
    for (int i = 0; i < 4; ++i) kit.Sprite(pickups[i], {-2.55f + 1.7f * static_cast<float>(i), -1.0f}, 0.55f, kThings);

    // Snow falling through the shaft (the emitter points down), and sparks rising from the lava.
    e.Instantiate(EffectTemplate("Snow", {presets::kSnowfall, kEffects}), {0, 8.6f}, 180);
    e.Instantiate(EffectTemplate("Sparks", {presets::kLavaSparks, kEffects}), {3.3f, -7.5f});

    // --- sound -----------------------------------------------------------------------------
    auto* music = kit.Object("ShowcaseMusic", {}, motion->gameObject())->AddComponent<engine::AudioSource>();
    music->channel = engine::AudioChannel::Music;
    music->loop = true;
    music->clip = kit.Load<engine::AudioClip>("BackgroundMusic");
    // Started here because ShowcaseMotion has no Start to do it.
    music->Play();
    motion->sfx = kit.Object("ShowcaseSfx", {}, motion->gameObject())->AddComponent<engine::AudioSource>();
    // The click and the jump first, then every other effect of the game in turn.
    std::vector<std::string> effects = {"UIclick", "PlayerJump"};
    // The two clips already at the front are skipped so they do not come round twice, and the
    // music is left out because it loops on its own source.
    for (const SFXData::Field& field : SFXData::kFields)
        if (field.name != "BackgroundMusic" && field.name != "UIclick" && field.name != "PlayerJump")
            effects.emplace_back(field.name);
    // Clips that fail to load are dropped here, so the button never picks an empty entry. The
    // order of this list is the order in which presses play the sounds.
    for (const std::string& clip : effects)
        if (auto c = kit.Load<engine::AudioClip>(clip)) motion->buttonSounds.push_back(c);

    // --- the interface ---------------------------------------------------------------------
    auto english = kit.Load<engine::Font>("Default_Font");
    auto latin = kit.Load<engine::Font>("OtherLanguageFont");
    auto arabic = kit.Load<engine::Font>("ArabicFont");
    // Digits and Latin letters in an Arabic line come from the Latin font.
    if (arabic && latin && arabic->fallbacks.empty()) arabic->fallbacks.push_back(latin);
    // This changes the loaded font itself, not just this scene's use of it. The test for an empty
    // list keeps a repeated build from adding the Latin font again when the same font object comes
    // back.
    if (english && latin && english->fallbacks.empty()) english->fallbacks.push_back(latin);
    e.Service<engine::UISystem>().SetDefaultFont(english);

    engine::SceneObject* canvas = kit.Canvas("ShowcaseCanvas", 0.5f);
    // The logo hangs from the top edge, while the panel, texts, bar and button stand on the bottom
    // edge, so each group keeps its distance from its own edge when the canvas height changes.
    kit.Panel("Logo", canvas, {.position = {0, -150}, .size = {440, 254}, .anchor = {0.5f, 1}}, {.sprite = "logo/logo"})
        ->preserveAspect = true;
    kit.Panel("Panel", canvas, {.position = {0, 400}, .size = {1000, 760}, .anchor = {0.5f, 0}},
              {.color = {1, 1, 1, 0.94f}, .sprite = "ui/panel"});

    // Each entry refers to one of the three font pointers above instead of copying it, so the
    // table must not outlive this function. The loop compares these pointers to tell the kinds of
    // line apart.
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
    // Lines step down by 64 from here: 676, 612, 548, 484, 420, and 356 for the Arabic one.
    float y = 676;
    for (const Line& l : lines) {
        // Arabic glyphs stand taller for the same size; its line gets more room.
        const bool tall = l.font == arabic;
        // The Arabic box is 84 high, more than the step of 64, so it also sits 8 lower, at 348, to
        // make room below the previous line.
        kit.Label(l.name, canvas, {.position = {0, tall ? y - 8 : y}, .size = {900, tall ? 84.0f : 62.0f}, .anchor = {0.5f, 0}},
                  l.text, {.size = tall ? 60.0f : 46.0f, .color = l.font == english ? kWarm : kInk, .font = l.font,
                           .wrap = false, .bestFit = true});
        y -= 64;
    }

    // The fill is 30 smaller than the back in both directions, which leaves a rim of 15 on each
    // side when centred. Only the fill goes to the motion component; the back never changes.
    SceneKit::Bar bar = kit.FillBar("ShowcaseBar", canvas, {.position = {0, 258}, .size = {800, 100}, .anchor = {0.5f, 0}},
                                    {.sprite = "ui/bar_back"}, {.sprite = "ui/bar_fill"}, {770, 70});
    motion->bar = bar.fill;
    // The text is a first value only; Update rewrites it from the fill each frame.
    motion->barLabel = kit.Label("ShowcaseBarLabel", bar.object,
                                 {.position = {0, 50}, .size = {300, 60}, .anchor = {0.5f, 0}}, "50%",
                                 {.size = 44, .color = {0.06f, 0.21f, 0.37f, 1}, .font = english, .wrap = false, .bestFit = true});

    auto* button = kit.Button("ShowcaseButton", canvas, {.position = {0, 120}, .size = {520, 186}, .anchor = {0.5f, 0}},
                              {.sprite = "ui/button_wide_orange"});
    SceneKit::Listen(button->onClick, *motion, &ShowcaseMotion::OnButton);
    // The caption is a label of its own so that the motion component can hold it and replace the
    // text with the number of presses.
    motion->buttonLabel = kit.Label("ShowcaseButtonLabel", button->gameObject(),
                                    {.position = {0, 98}, .size = {460, 120}, .anchor = {0.5f, 0}}, "Play a sound",
                                    {.size = 60, .color = {0.35f, 0.12f, 0.02f, 1}, .font = english, .wrap = false, .bestFit = true});
}

}  // namespace

void RegisterShowcase(engine::SceneManager& scenes) { scenes.Register(kShowcaseScene, "Showcase", Build); }

}  // namespace content
