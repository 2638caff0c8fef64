#include "content/demo/RunnerDemo.h"

#include "content/demo/RunnerDemoController.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace content {

namespace {

engine::SceneObject* Element(engine::Engine& e, const char* name, engine::SceneObject* parent, engine::Vec2 position,
                             engine::Vec2 size) {
    engine::SceneObject* o = e.CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

void Build(engine::Scene&) {
    engine::Engine& e = *engine::Engine::Current();
    auto& assets = e.Service<engine::AssetCatalogue>();

    engine::SceneObject* root = e.CreateObject("RunnerDemo");
    auto* demo = root->AddComponent<RunnerDemoController>();
    demo->clickClip = assets.Load<engine::AudioClip>("UIclick");
    demo->jumpClip = assets.Load<engine::AudioClip>("PlayerJump");
    auto* music = e.CreateObject("DemoMusic", root)->AddComponent<engine::AudioSource>();
    music->channel = engine::AudioChannel::Music;
    music->loop = true;
    music->clip = assets.Load<engine::AudioClip>("BackgroundMusic");
    demo->music = music;
    demo->sfx = e.CreateObject("DemoSfx", root)->AddComponent<engine::AudioSource>();

    engine::SceneObject* canvasObject = e.CreateObject("DemoCanvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasObject->AddComponent<engine::Canvas>();

    // Upper half of the screen; the lower half is left to world taps.
    engine::SceneObject* button = Element(e, "DemoButton", canvasObject, {0, 600}, {500, 160});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>()->onClick.AddListener(*demo, [demo] { demo->OnButton(); });

    auto* counter = Element(e, "DemoCounter", canvasObject, {0, 800}, {600, 100})->AddComponent<engine::Text>();
    counter->raycastTarget = false;
    demo->counter = counter;

    engine::SceneObject* sliderObject = Element(e, "DemoSlider", canvasObject, {0, 400}, {700, 80});
    sliderObject->AddComponent<engine::Image>();
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    slider->SetValueWithoutNotify(1);
    slider->onValueChanged.AddListener(*demo, [demo](float v) { demo->OnSlider(v); });

    engine::SceneObject* toggleObject = Element(e, "DemoToggle", canvasObject, {-300, 200}, {120, 120});
    toggleObject->AddComponent<engine::Image>();
    toggleObject->AddComponent<engine::Toggle>()->onValueChanged.AddListener(*demo, [demo](bool on) { demo->OnToggle(on); });

    engine::SceneObject* link = Element(e, "DemoLink", canvasObject, {300, 200}, {300, 120});
    link->AddComponent<engine::Image>();
    link->AddComponent<engine::Button>()->onClick.AddListener(*demo, [demo] { demo->OnLink(); });

    auto& report = e.Service<engine::RunnerReport>();
    for (const char* name : {"DemoButton", "DemoCounter", "DemoSlider", "DemoToggle", "DemoLink"}) report.AddReportedUI(name);
}

}  // namespace

void RegisterRunnerDemo(engine::SceneManager& scenes) { scenes.Register(kRunnerDemoScene, "RunnerDemo", Build); }

}  // namespace content
