#include "content/demo/RunnerDemo.h"

#include "content/demo/RunnerDemoController.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/audio/AudioSource.h"
#include "platform/backend/headless/RunnerReport.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"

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

// A caption that does not take taps, so a press on it reaches the control beneath.
engine::Text* Caption(engine::Engine& e, engine::SceneObject* parent, const std::string& text, float size,
                      engine::Color color) {
    engine::SceneObject* o = e.CreateObject(parent->name() + "Label", parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    auto* label = o->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

constexpr engine::Color kInk{0.12f, 0.16f, 0.3f, 1};
constexpr engine::Color kSnow{0.95f, 0.97f, 1, 1};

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
    e.Service<engine::UISystem>().SetDefaultFont(assets.Load<engine::Font>("Default_Font"));
    engine::SceneObject* backdrop = e.CreateObject("DemoBackdrop", canvasObject);
    backdrop->AddComponent<engine::RectTransform>()->Stretch();
    auto* backdropImage = backdrop->AddComponent<engine::Image>();
    backdropImage->color = {0.1f, 0.2f, 0.36f, 1};
    backdropImage->raycastTarget = false;

    // Upper half of the screen; the lower half is left to world taps.
    engine::SceneObject* button = Element(e, "DemoButton", canvasObject, {0, 600}, {500, 160});
    button->AddComponent<engine::Image>()->color = {1, 0.62f, 0.2f, 1};
    Caption(e, button, "Play a sound", 56, kInk);
    button->AddComponent<engine::Button>()->onClick.AddListener(*demo, [demo] { demo->OnButton(); });

    auto* counter = Element(e, "DemoCounter", canvasObject, {0, 800}, {600, 100})->AddComponent<engine::Text>();
    counter->raycastTarget = false;
    counter->fontSize = 64;
    counter->color = kSnow;
    counter->alignment = engine::TextAnchor::MiddleCenter;
    demo->counter = counter;

    engine::SceneObject* sliderObject = Element(e, "DemoSlider", canvasObject, {0, 400}, {700, 80});
    sliderObject->AddComponent<engine::Image>()->color = {0.55f, 0.68f, 0.85f, 1};
    auto* slider = sliderObject->AddComponent<engine::Slider>();
    engine::SceneObject* fill = e.CreateObject("DemoSliderFill", sliderObject);
    auto* fillRect = fill->AddComponent<engine::RectTransform>();
    fillRect->Stretch();
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->color = {0.3f, 0.75f, 1, 1};
    fillImage->raycastTarget = false;
    slider->fillRect = fillRect;
    Caption(e, sliderObject, "Volume", 44, kInk);
    slider->SetValueWithoutNotify(1);
    slider->onValueChanged.AddListener(*demo, [demo](float v) { demo->OnSlider(v); });

    engine::SceneObject* toggleObject = Element(e, "DemoToggle", canvasObject, {-300, 200}, {120, 120});
    toggleObject->AddComponent<engine::Image>()->color = kSnow;
    auto* toggle = toggleObject->AddComponent<engine::Toggle>();
    engine::SceneObject* check = e.CreateObject("DemoToggleCheck", toggleObject);
    check->AddComponent<engine::RectTransform>()->sizeDelta = {70, 70};
    auto* checkImage = check->AddComponent<engine::Image>();
    checkImage->color = {0.2f, 0.7f, 0.35f, 1};
    checkImage->raycastTarget = false;
    toggle->graphic = checkImage;
    toggle->onValueChanged.AddListener(*demo, [demo](bool on) { demo->OnToggle(on); });

    engine::SceneObject* link = Element(e, "DemoLink", canvasObject, {300, 200}, {300, 120});
    link->AddComponent<engine::Image>()->color = {0.35f, 0.85f, 0.8f, 1};
    Caption(e, link, "Open link", 44, kInk);
    link->AddComponent<engine::Button>()->onClick.AddListener(*demo, [demo] { demo->OnLink(); });

    auto& report = e.Service<engine::RunnerReport>();
    for (const char* name : {"DemoButton", "DemoCounter", "DemoSlider", "DemoToggle", "DemoLink"}) report.AddReportedUI(name);
}

}  // namespace

void RegisterRunnerDemo(engine::SceneManager& scenes) { scenes.Register(kRunnerDemoScene, "RunnerDemo", Build); }

}  // namespace content
