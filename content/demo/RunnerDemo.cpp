/*
 * Builds a one-screen test scene in code: a controller object with two audio sources under it,
 * then a canvas whose controls report to that controller. Build makes the controller first,
 * because the later steps fill its fields or bind a control to one of its methods. Registration
 * only hands Build to the scene manager under the scene's number.
 */
#include "content/demo/RunnerDemo.h"

#include "content/demo/RunnerDemoController.h"
#include "content/kit/SceneKit.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Text.h"

namespace content {

namespace {

constexpr engine::Color kInk{0.12f, 0.16f, 0.3f, 1};
constexpr engine::Color kSnow{0.95f, 0.97f, 1, 1};

void Build(engine::Scene& scene) {
    SceneKit kit(scene);

    // The controller keeps both clips and plays them later as one-shots through its sfx source.
    auto* demo = kit.Object("RunnerDemo")->AddComponent<RunnerDemoController>();
    demo->clickClip = kit.Load<engine::AudioClip>("UIclick");
    demo->jumpClip = kit.Load<engine::AudioClip>("PlayerJump");
    // Music has a source of its own, so the slider can change its volume without touching the
    // one-shot effects. It stays silent until the controller's Start plays it.
    auto* music = kit.Object("DemoMusic", {}, demo->gameObject())->AddComponent<engine::AudioSource>();
    music->channel = engine::AudioChannel::Music;
    music->loop = true;
    music->clip = kit.Load<engine::AudioClip>("BackgroundMusic");
    demo->music = music;
    demo->sfx = kit.Object("DemoSfx", {}, demo->gameObject())->AddComponent<engine::AudioSource>();

    engine::SceneObject* canvas = kit.Canvas("DemoCanvas");
    // Set before the first text is made, since none of the labels and captions below names a font
    // of its own.
    kit.engine().Service<engine::UISystem>().SetDefaultFont(kit.Load<engine::Font>("Default_Font"));
    kit.Panel("DemoBackdrop", canvas, UIPlace::Fill(), {.color = {0.1f, 0.2f, 0.36f, 1}});

    // Upper half of the screen; the lower half is left to world taps.
    auto* button = kit.Button("DemoButton", canvas, {.position = {0, 600}, .size = {500, 160}},
                              {.color = {1, 0.62f, 0.2f, 1}}, "Play a sound", {.size = 56, .color = kInk});
    SceneKit::Listen(button->onClick, *demo, &RunnerDemoController::OnButton);

    // Created empty; the controller's Start fills in the stored count.
    demo->counter = kit.Label("DemoCounter", canvas, {.position = {0, 800}, .size = {600, 100}}, "",
                              {.size = 64, .color = kSnow});

    auto* slider = kit.Slider("DemoSlider", canvas, {.position = {0, 400}, .size = {700, 80}},
                              {.color = {0.55f, 0.68f, 0.85f, 1}}, {.color = {0.3f, 0.75f, 1, 1}}, 1);
    kit.Caption(slider->gameObject(), "Volume", {.size = 44, .color = kInk});
    SceneKit::Listen(slider->onValueChanged, *demo, &RunnerDemoController::OnSlider);

    auto* toggle = kit.Toggle("DemoToggle", canvas, {.position = {-300, 200}, .size = {120, 120}}, {.color = kSnow},
                              {.color = {0.2f, 0.7f, 0.35f, 1}}, {70, 70});
    SceneKit::Listen(toggle->onValueChanged, *demo, &RunnerDemoController::OnToggle);

    auto* link = kit.Button("DemoLink", canvas, {.position = {300, 200}, .size = {300, 120}},
                            {.color = {0.35f, 0.85f, 0.8f, 1}}, "Open link", {.size = 44, .color = kInk});
    SceneKit::Listen(link->onClick, *demo, &RunnerDemoController::OnLink);
}

}  // namespace

void RegisterRunnerDemo(engine::SceneManager& scenes) { scenes.Register(kRunnerDemoScene, "RunnerDemo", Build); }

}  // namespace content
