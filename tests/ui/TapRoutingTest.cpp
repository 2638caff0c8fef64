#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

class TapRouting : public UiFixture {
protected:
    Button* MakeButton(const std::string& name, Vec2 position, float side, SceneObject* parent = nullptr) {
        Image* image = Box(name, position, side, parent);
        auto* button = image->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    std::vector<std::string> clicks;
};

// Screen point of a canvas-centre offset at the reference screen size.
Vec2 Centre(Vec2 offset = {}) { return Vec2{540, 960} + offset; }

TEST_F(TapRouting, TheTopmostControlTakesThePressAndTheWorldDoesNotSeeIt) {
    MakeButton("under", {0, 0}, 400);
    MakeButton("over", {100, 0}, 200);  // later sibling: on top
    TapAt(Centre({100, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"over"});
    EXPECT_TRUE(input().primaryPressed());
    EXPECT_FALSE(input().primaryPressedForWorld());

    TapAt(Centre({-150, 0}));  // only the lower one is there
    EXPECT_EQ(clicks.back(), "under");

    TapAt({50, 50});  // empty screen: a tap for the world
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(input().primaryPressedForWorld());
}

TEST_F(TapRouting, ALabelOnAButtonPassesTheTapUpToIt) {
    Button* button = MakeButton("play", {0, 0}, 300);
    auto* label = Element("label", button->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    label->AddComponent<Text>()->text = "Play";
    TapAt(Centre());
    EXPECT_EQ(clicks, std::vector<std::string>{"play"});
}

TEST_F(TapRouting, WhatBlocksAndWhatLetsThrough) {
    MakeButton("button", {0, 0}, 200);

    // A panel over the button without raycasting lets the tap through.
    Image* glass = Box("glass", {0, 0}, 1000);
    glass->raycastTarget = false;
    TapAt(Centre());
    EXPECT_EQ(clicks.size(), 1u);

    // A raycast target over it stops the tap, though the world still gets it...
    glass->raycastTarget = true;
    TapAt(Centre());
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_TRUE(input().primaryPressedForWorld());

    // ...unless it is a modal panel, which blocks the world too.
    glass->blocksWorldTaps = true;
    TapAt(Centre({450, 450}));
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(input().primaryPressedForWorld());

    // An inactive panel is not there at all.
    glass->gameObject()->SetActive(false);
    TapAt(Centre());
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(TapRouting, ANonInteractableButtonTakesThePressButDoesNothing) {
    Button* b = MakeButton("locked", {0, 0}, 200);
    b->interactable = false;
    TapAt(Centre());
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(input().primaryPressedForWorld());
    b->interactable = true;
    b->SetEnabled(false);  // a disabled control is no control: the tap goes to the world
    TapAt(Centre());
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(input().primaryPressedForWorld());
}

TEST_F(TapRouting, CanvasSortOrderComesBeforeHierarchyOrder) {
    SceneObject* top = engine.CreateObject("TopCanvas");
    top->AddComponent<RectTransform>();
    top->AddComponent<CanvasScaler>();
    auto* topCanvas = top->AddComponent<Canvas>();
    topCanvas->sortingOrder = 10;
    MakeButton("onTop", {0, 0}, 200, top);
    MakeButton("below", {0, 0}, 200);  // created later, on a lower canvas
    TapAt(Centre());
    EXPECT_EQ(clicks, std::vector<std::string>{"onTop"});
    topCanvas->sortingOrder = -10;
    TapAt(Centre());
    EXPECT_EQ(clicks.back(), "below");
}

TEST_F(TapRouting, SliderAndToggleTakeTapsAndReportChanges) {
    auto* sliderObject = Element("musicSlider", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 50});
    sliderObject->AddComponent<Image>();
    auto* slider = sliderObject->AddComponent<Slider>();
    auto* fill = Element("fill", sliderObject, {0, 0}, {1, 1}, {0, 0.5f}, {}, {})->GetComponent<RectTransform>();
    slider->fillRect = fill;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    TapAt(Centre({100, 0}));  // three quarters across
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.75f, 1e-4);
    EXPECT_NEAR(fill->anchorMax().x, 0.75f, 1e-4);
    EXPECT_FALSE(input().primaryPressedForWorld());
    slider->SetValue(0.75f);  // no change, no report
    EXPECT_EQ(values.size(), 1u);
    slider->SetValue(7);  // clamped
    EXPECT_EQ(values.back(), 1.0f);

    auto* toggleObject = Box("vibrateToggle", {0, 300}, 100);
    auto* toggle = toggleObject->gameObject()->AddComponent<Toggle>();
    auto* check = Box("check", {}, 80, toggleObject->gameObject());
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> states;
    toggle->onValueChanged.AddListener([&](bool on) { states.push_back(on); });
    TapAt(Centre({0, 300}));
    TapAt(Centre({0, 300}));
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_FALSE(check->enabled());
}

// A switch's knob slides to the side it shows after a tap, on real time (a paused screen too),
// and is placed at once when the value is set from code; an inverted switch shows the opposite
// of its value.
TEST_F(TapRouting, ASwitchSlidesItsKnobToTheSideItShows) {
    engine.clock().SetTimeScale(0);
    auto* back = Box("switch", {0, 0}, 160);
    auto* toggle = back->gameObject()->AddComponent<Toggle>();
    auto* lit = Box("lit", {}, 160, back->gameObject());
    toggle->graphic = lit;
    toggle->knob = Box("knob", {}, 60, lit->gameObject())->rectTransform();
    toggle->knobTravelTime = 0.1f;  // six frames
    auto knobAt = [&] { return toggle->knob->anchorMin().x; };
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FLOAT_EQ(knobAt(), toggle->knobOffX);

    TapAt(Centre({0, 0}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(lit->enabled());
    const float first = knobAt();
    EXPECT_GT(first, toggle->knobOffX);  // on its way
    EXPECT_LT(first, toggle->knobOnX);
    for (int i = 0; i < 6; ++i) engine.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(knobAt(), toggle->knobOnX);

    toggle->SetIsOnWithoutNotify(false);  // from code: no slide
    EXPECT_FLOAT_EQ(knobAt(), toggle->knobOffX);
    toggle->showInverted = true;
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(toggle->showsOn());
    EXPECT_TRUE(lit->enabled());
    EXPECT_FLOAT_EQ(knobAt(), toggle->knobOnX);
}

TEST_F(TapRouting, RunnerHandlesFindClickSlideAndToggleByName) {
    MakeButton("PlayButton", {-200, 0}, 100);
    Button* second = MakeButton("PlayButton", {200, 0}, 100);  // the topmost of two
    auto* sliderObject = Box("sfxSlider", {0, -400}, 300)->gameObject();
    auto* slider = sliderObject->AddComponent<Slider>();
    auto* toggle = Box("vibrateToggle", {0, 400}, 100)->gameObject()->AddComponent<Toggle>();
    auto* label = Element("ScoreUI", nullptr, {0, 1}, {0, 1}, {0, 1}, {}, {200, 80})->AddComponent<Text>();
    label->text = "42";
    Box("Decor", {300, 300}, 50);

    EXPECT_EQ(ui().FindActive("PlayButton"), second->gameObject());
    std::string error;
    EXPECT_TRUE(ui().Click("PlayButton", error));
    EXPECT_TRUE(clicks.empty());  // it is a press for the next frame's input
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(clicks, std::vector<std::string>{"PlayButton"});
    EXPECT_FALSE(input().primaryPressedForWorld());

    EXPECT_TRUE(ui().Slide("sfxSlider", 0.25f, error));
    EXPECT_EQ(ui().TextOf(*sliderObject), "0.25");
    EXPECT_TRUE(ui().Toggle("vibrateToggle", error));
    EXPECT_EQ(ui().TextOf(*toggle->gameObject()), "on");
    EXPECT_EQ(ui().TextOf(*label->gameObject()), "42");
    EXPECT_EQ(ui().TextOf(*canvasObject), std::nullopt);

    second->gameObject()->SetActive(false);
    slider->interactable = false;
    struct Case {
        std::function<bool(std::string&)> call;
        std::string expected;
    };
    const Case cases[] = {
        {[&](std::string& e) { return ui().Click("Nothing", e); }, "no active UI object named 'Nothing'"},
        {[&](std::string& e) { return ui().Click("Decor", e); }, "UI object 'Decor' has no button or other control to click"},
        {[&](std::string& e) { return ui().Slide("ScoreUI", 0.5f, e); }, "UI object 'ScoreUI' has no slider"},
        {[&](std::string& e) { return ui().Slide("sfxSlider", 0.5f, e); }, "slider 'sfxSlider' is not interactable"},
        {[&](std::string& e) { return ui().Slide("sfxSlider", 2, e); }, "slider value for 'sfxSlider' must be between 0 and 1"},
        {[&](std::string& e) { return ui().Toggle("PlayButton", e); }, "UI object 'PlayButton' has no toggle"},
    };
    for (const Case& c : cases) {
        std::string e;
        EXPECT_FALSE(c.call(e)) << c.expected;
        EXPECT_EQ(e, c.expected);
    }
    // The other PlayButton is still there and clickable.
    EXPECT_TRUE(ui().Click("PlayButton", error));
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(TapRouting, ListenersOfDestroyedOwnersAreDropped) {
    Button* button = MakeButton("b", {0, 0}, 100);
    SceneObject* owner = engine.CreateObject("listener");
    auto* ownerComponent = owner->AddComponent<RectTransform>();
    int calls = 0;
    button->onClick.AddListener(*ownerComponent, [&] { ++calls; });
    // A listener that removes itself while the list is raised still lets the rest run.
    int self = 0;
    self = button->onClick.AddListener([&] { button->onClick.RemoveListener(self); });
    button->Press();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(button->onClick.listenerCount(), 2);
    engine.Destroy(owner);
    engine.RunFrame(1.0 / 60);
    button->Press();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(button->onClick.listenerCount(), 1);
}

TEST_F(TapRouting, AListenerMayClearTheListWhileADestroyedOwnersListenerIsSkipped) {
    Button* button = MakeButton("b", {0, 0}, 100);
    SceneObject* owner = engine.CreateObject("listener");
    button->onClick.AddListener(*owner->AddComponent<RectTransform>(), [] {});
    int calls = 0;
    // A one-shot button: its first tap takes every listener off.
    button->onClick.AddListener([&] {
        ++calls;
        button->onClick.RemoveAllListeners();
    });
    engine.Destroy(owner);
    engine.RunFrame(1.0 / 60);
    button->Press();
    button->Press();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

// A component made this frame starts before any input reaches it: a tap on its button and an
// app pause queued for the same frame both come after its Start.
class StartsFirst : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back("Start"); }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnClick() { log->push_back("click"); }
};

TEST_F(TapRouting, InputReachesAComponentOnlyAfterItsStart) {
    std::vector<std::string> log;
    auto* controller = engine.CreateObject("controller")->AddComponent<StartsFirst>();
    controller->log = &log;
    Button* button = MakeButton("button", {0, 0}, 200);
    button->onClick.AddListener(*controller, [controller] { controller->OnClick(); });
    input().QueueAppPause(true);
    TapAt(Centre());
    EXPECT_EQ(log, (std::vector<std::string>{"Start", "pause", "click"}));
}

}  // namespace
