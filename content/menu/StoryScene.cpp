#include <string>
#include <vector>

#include "content/kit/SceneKit.h"
#include "content/menu/MenuLook.h"
#include "content/menu/MenuScenes.h"
#include "content/menu/MenuTexts.h"
#include "platform/object/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "game/core/SceneIndexes.h"
#include "game/scenes/StoryboardController.h"

namespace content {

namespace {

using engine::Vec2;

// One picture of a story screen: a sprite (or, without one, a block of colour) placed in the
// screen's picture box.
struct Piece {
    const char* sprite;
    Vec2 at, size;
    engine::Color tint = engine::Color::White();
};

struct Screen {
    engine::Color sky;
    std::vector<Piece> pieces;
};

// Four comic panels on one page, told left to right, top to bottom: why the penguins are down
// there and who goes to get them.
const Screen kScreens[] = {
    {{0.55f, 0.8f, 0.97f, 1},
     {{nullptr, {0, -200}, {440, 100}, {0.9f, 0.97f, 1, 1}},
      {"penguin/penguin_0", {-130, -90}, {130, 150}},
      {"penguin/penguin_1", {0, -80}, {150, 170}},
      {"penguin/penguin_2", {130, -90}, {130, 150}},
      {"backgrounds/deco_snowflake", {-150, 170}, {70, 70}},
      {"backgrounds/deco_snowflake", {140, 130}, {50, 50}}}},
    {{0.35f, 0.1f, 0.08f, 1},
     {{"walls/lava_wall", {0, -170}, {440, 180}, {1, 0.8f, 0.7f, 1}},
      {"effects/fireball", {-110, 20}, {150, 150}},
      {"effects/fireball", {120, 90}, {110, 110}},
      {"obstacles/killer3_0", {0, 170}, {200, 120}},
      {"penguin/penguin_1", {150, 190}, {90, 100}}}},
    {{0.16f, 0.34f, 0.55f, 1},
     {{"walls/ice_wall", {-175, 0}, {90, 500}},
      {"walls/lava_wall", {175, 0}, {90, 500}},
      {"rescue/trapped_penguin", {-90, 120}, {150, 150}},
      {"rescue/trapped_penguin", {-80, -110}, {130, 130}},
      {"backgrounds/deco_crystal", {60, 10}, {80, 80}}}},
    {{0.1f, 0.22f, 0.42f, 1},
     {{"backgrounds/deco_bubbles", {0, 150}, {300, 200}},
      {"penguin/penguin_3", {-20, -40}, {260, 300}},
      {"pickups/fish", {140, 160}, {100, 100}},
      {"rescue/mini_penguin", {150, -170}, {80, 80}},
      {"rescue/mini_penguin", {-160, -170}, {80, 80}}}},
};

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    menu::AddSurvivors(kit);
    menu::Fonts fonts(kit);
    kit.MainCamera(5, menu::kDeepSea);
    engine::SceneObject* canvas = menu::FittedCanvas(kit, "StoryCanvas");
    menu::Backdrop(kit, canvas, "backgrounds/bg2");
    engine::SceneObject* group = kit.Element("StoryGroup", canvas, UIPlace::Fill());
    for (int i = 0; i < 4; ++i) {
        const Screen& s = kScreens[i];
        const Vec2 at{i % 2 == 0 ? -265.0f : 265.0f, i < 2 ? 470.0f : -430.0f};
        engine::SceneObject* screen = kit.Panel("StoryScreen" + std::to_string(i), group, {.position = at, .size = {510, 860}},
                                                {.sprite = "ui/panel"})
                                          ->gameObject();
        // A drawing of several pieces that lie over each other.
        engine::SceneObject* picture = menu::Layer(
            kit.Panel("Picture", screen, {.position = {0, 150}, .size = {440, 500}}, {.color = s.sky})->gameObject(), true);
        for (const Piece& p : s.pieces) {
            // A piece without a sprite is a block of colour (the ice floe).
            std::string sprite = p.sprite ? p.sprite : "";
            kit.Panel(p.sprite ? p.sprite : "Floe", picture, {.position = p.at, .size = p.size}, {.color = p.tint, .sprite = sprite})
                ->preserveAspect = true;
        }
        menu::LocalLabel(kit, fonts, "Caption", screen, {.position = {0, -265}, .size = {450, 280}},
                         menu::texts::kStory[i], 40);
        screen->transform().SetLocalScale({0, 0});  // each grows in when its turn comes
    }
    kit.Object("Story")->AddComponent<StoryboardController>()->StoryGroup = group;
    menu::AddFader(kit, canvas);
}

}  // namespace

void RegisterStoryScene(engine::SceneManager& scenes) { scenes.Register(ToIndex(SceneIndexes::STORY), "Story", Build); }

}  // namespace content
