#include "content/demo/SkeletonDemo.h"

#include <string>
#include <vector>

#include "content/demo/SkeletonDemoReplay.h"
#include "content/kit/SceneKit.h"
#include "platform/scene/SceneManager.h"
#include "platform/skeleton/AnimationAsset.h"
#include "platform/skeleton/UISkeleton.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "platform/text/Font.h"

namespace content {

namespace {

using engine::Vec2;

constexpr float kColumns5[5] = {-4.32f, -2.16f, 0, 2.16f, 4.32f};
constexpr float kColumns4[4] = {-4.05f, -1.35f, 1.35f, 4.05f};
// One world unit is 100 reference pixels (the camera shows 19.2 units of height).
constexpr float kPixelsPerUnit = 100;

void Replay(engine::SceneObject& o, engine::AnimationTracks& tracks, float pause = 0.6f) {
    auto* r = o.AddComponent<SkeletonDemoReplay>();
    r->tracks = &tracks;
    r->pause = pause;
}

// A caption under a skeleton, placed in world units.
void Label(SceneKit& kit, engine::SceneObject* canvas, const std::shared_ptr<engine::Font>& font,
           const std::string& text, Vec2 world, float size = 26) {
    kit.Label("Label " + text, canvas, {.position = world * kPixelsPerUnit, .size = {260, 40}}, text,
              {.size = size, .color = {1, 1, 1, 0.85f}, .font = font});
}

void Build(engine::Scene& scene) {
    SceneKit kit(scene);
    kit.MainCamera(9.6f, {0.13f, 0.22f, 0.36f, 1});
    engine::SceneObject* canvas = kit.Canvas("SkeletonDemoCanvas");
    auto font = kit.Load<engine::Font>("Default_Font");

    // The player's penguin: a row per skin, a column per animation, each loaded under its label.
    auto penguin = kit.Load<engine::SkeletonData>("skeletons/penguin");
    const char* names[5] = {"leftdeflection", "rightdeflection", "bump", "idle", "feetoutside"};
    for (int c = 0; c < 5; ++c) Label(kit, canvas, font, names[c], {kColumns5[c], 9.15f});
    for (int skin = 0; skin < 6 && penguin; ++skin) {
        std::string label = std::to_string(skin);
        std::vector<std::shared_ptr<engine::AnimationAsset>> set =
            kit.assets().LoadAll<engine::AnimationAsset>({label}, engine::MergeMode::Union);
        float y = 7.1f - 1.92f * static_cast<float>(skin);
        for (int c = 0; c < 5; ++c) {
            auto* s = kit.Skeleton("Penguin " + label + " " + names[c], penguin, label, {kColumns5[c], y}, 1.35f);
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
    auto trapped = kit.Load<engine::SkeletonData>("skeletons/trapped_penguin");
    const char* looks[4] = {"shiver", "help", "knock", "doze"};
    for (int c = 0; c < 4 && trapped; ++c) {
        kit.Skeleton(std::string("Trapped ") + looks[c], trapped, "0", {kColumns4[c], -5.0f}, 1.55f)
            ->SetAnimation(0, looks[c], true);
        Label(kit, canvas, font, looks[c], {kColumns4[c], -5.45f});
    }

    // The rescue bar's small penguins, in the canvas at the size the bar shows them: a jump,
    // then the walk queued behind it.
    auto mini = kit.Load<engine::SkeletonData>("skeletons/mini_penguin");
    for (int c = 0; c < 2 && mini; ++c) {
        auto* s = kit.UISkeleton(c == 0 ? "Mini jump" : "Mini walk", canvas,
                                 {.position = Vec2{kColumns4[c], -8.3f} * kPixelsPerUnit, .pivot = {0.5f, 0}}, mini,
                                 std::to_string(c + 2));
        s->SetAnimation(0, "jump", false);
        if (c == 0)
            Replay(*s->gameObject(), s->tracks());
        else
            s->AddAnimation(0, "walk", true, 0);
    }
    Label(kit, canvas, font, "jump", {kColumns4[0], -8.75f});
    Label(kit, canvas, font, "jump, walk", {kColumns4[1], -8.75f});

    // The menu's penguins: a second track blinks over the first.
    if (auto* s = kit.Skeleton("Menu wave", kit.Load<engine::SkeletonData>("skeletons/menu_wave_penguin"), "4",
                               {kColumns4[2], -8.35f}, 1.0f)) {
        s->SetAnimation(0, "wave", true);
        s->AddAnimation(1, "blink", true, 0);
        Label(kit, canvas, font, "wave + blink", {kColumns4[2], -8.75f});
    }
    if (auto* s = kit.Skeleton("Menu slide", kit.Load<engine::SkeletonData>("skeletons/menu_slide_penguin"), "5",
                               {kColumns4[3] - 0.4f, -8.05f}, 1.05f)) {
        s->SetAnimation(0, "slide", true);
        s->AddAnimation(1, "blink", true, 0);
        Label(kit, canvas, font, "slide + blink", {kColumns4[3], -8.75f});
    }
}

}  // namespace

void RegisterSkeletonDemo(engine::SceneManager& scenes) { scenes.Register(kSkeletonDemoScene, "SkeletonDemo", Build); }

}  // namespace content
