#include "content/demo/SkeletonDemo.h"

#include <string>
#include <vector>

#include "content/demo/SkeletonDemoReplay.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/skeleton/AnimationAsset.h"
#include "platform/skeleton/UISkeleton.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "platform/text/Font.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

using engine::Vec2;

constexpr float kColumns5[5] = {-4.32f, -2.16f, 0, 2.16f, 4.32f};
constexpr float kColumns4[4] = {-4.05f, -1.35f, 1.35f, 4.05f};
// One world unit is 100 reference pixels (the camera shows 19.2 units of height).
constexpr float kPixelsPerUnit = 100;

engine::WorldSkeleton* World(engine::Engine& e, const std::string& name,
                             const std::shared_ptr<engine::SkeletonData>& data, const std::string& skin, Vec2 at,
                             float scale) {
    engine::SceneObject* o = e.CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale({scale, scale});
    auto* s = o->AddComponent<engine::WorldSkeleton>();
    s->SetSkeletonData(data, skin);
    return s;
}

void Replay(engine::SceneObject& o, engine::AnimationTracks& tracks, float pause = 0.6f) {
    auto* r = o.AddComponent<SkeletonDemoReplay>();
    r->tracks = &tracks;
    r->pause = pause;
}

void Label(engine::Engine& e, engine::SceneObject* canvas, const std::shared_ptr<engine::Font>& font,
           const std::string& text, Vec2 world, float size = 26) {
    engine::SceneObject* o = e.CreateObject("Label " + text, canvas);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = world * kPixelsPerUnit;
    rt->sizeDelta = {260, 40};
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->font = font;
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = {1, 1, 1, 0.85f};
    label->raycastTarget = false;
}

void Build(engine::Scene&) {
    engine::Engine& e = *engine::Engine::Current();
    auto& assets = e.Service<engine::AssetCatalogue>();

    auto* camera = e.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    camera->gameObject()->SetTag("MainCamera");
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = {0.13f, 0.22f, 0.36f, 1};

    engine::SceneObject* canvas = e.CreateObject("SkeletonDemoCanvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    auto font = assets.Load<engine::Font>("Default_Font");

    // The player's penguin: a row per skin, a column per animation, each loaded under its label.
    auto penguin = assets.Load<engine::SkeletonData>("skeletons/penguin");
    const char* names[5] = {"leftdeflection", "rightdeflection", "bump", "idle", "feetoutside"};
    for (int c = 0; c < 5; ++c) Label(e, canvas, font, names[c], {kColumns5[c], 9.15f});
    for (int skin = 0; skin < 6 && penguin; ++skin) {
        std::string label = std::to_string(skin);
        std::vector<std::shared_ptr<engine::AnimationAsset>> set = assets.LoadAll<engine::AnimationAsset>(
            {label}, engine::MergeMode::Union);
        float y = 7.1f - 1.92f * static_cast<float>(skin);
        for (int c = 0; c < 5; ++c) {
            auto* s = World(e, "Penguin " + label + " " + names[c], penguin, label, {kColumns5[c], y}, 1.35f);
            for (const auto& a : set)
                if (a->name() == names[c]) s->SetAnimation(0, a.get(), false);
            // As in play: the idle runs four times faster than it is written.
            if (std::string(names[c]) == "idle") s->SetTimeScale(4);
            // Rows start a little apart and wait differently, so a still frame shows several
            // moments of each animation.
            s->tracks().Update(0.07f * static_cast<float>(skin));
            Replay(*s->gameObject(), s->tracks(), 0.25f + 0.15f * static_cast<float>(skin));
        }
    }

    // The trapped penguin's looks, each looping.
    auto trapped = assets.Load<engine::SkeletonData>("skeletons/trapped_penguin");
    const char* looks[4] = {"shiver", "help", "knock", "doze"};
    for (int c = 0; c < 4 && trapped; ++c) {
        auto* s = World(e, std::string("Trapped ") + looks[c], trapped, "0", {kColumns4[c], -5.0f}, 1.55f);
        s->SetAnimation(0, looks[c], true);
        Label(e, canvas, font, looks[c], {kColumns4[c], -5.45f});
    }

    // The rescue bar's small penguins, in the canvas: a jump, then the walk queued behind it.
    auto mini = assets.Load<engine::SkeletonData>("skeletons/mini_penguin");
    for (int c = 0; c < 2 && mini; ++c) {
        engine::SceneObject* o = e.CreateObject(c == 0 ? "Mini jump" : "Mini walk", canvas);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->pivot = {0.5f, 0};
        rt->anchoredPosition = Vec2{kColumns4[c], -8.3f} * kPixelsPerUnit;
        auto* s = o->AddComponent<engine::UISkeleton>();
        s->SetSkeletonData(mini, std::to_string(c + 2));
        // At the size the rescue bar shows them.
        if (c == 0) {
            s->SetAnimation(0, "jump", false);
            Replay(*o, s->tracks());
        } else {
            s->SetAnimation(0, "jump", false);
            s->AddAnimation(0, "walk", true, 0);
        }
    }
    Label(e, canvas, font, "jump", {kColumns4[0], -8.75f});
    Label(e, canvas, font, "jump, walk", {kColumns4[1], -8.75f});

    // The menu's penguins: a second track blinks over the first.
    auto wave = assets.Load<engine::SkeletonData>("skeletons/menu_wave_penguin");
    if (wave) {
        auto* s = World(e, "Menu wave", wave, "4", {kColumns4[2], -8.35f}, 1.0f);
        s->SetAnimation(0, "wave", true);
        s->AddAnimation(1, "blink", true, 0);
        Label(e, canvas, font, "wave + blink", {kColumns4[2], -8.75f});
    }
    auto slide = assets.Load<engine::SkeletonData>("skeletons/menu_slide_penguin");
    if (slide) {
        auto* s = World(e, "Menu slide", slide, "5", {kColumns4[3] - 0.4f, -8.05f}, 1.05f);
        s->SetAnimation(0, "slide", true);
        s->AddAnimation(1, "blink", true, 0);
        Label(e, canvas, font, "slide + blink", {kColumns4[3], -8.75f});
    }
}

}  // namespace

void RegisterSkeletonDemo(engine::SceneManager& scenes) { scenes.Register(kSkeletonDemoScene, "SkeletonDemo", Build); }

}  // namespace content
