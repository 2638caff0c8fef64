/*
 * Builds small scenes through the content kit and checks what comes out: where objects land, what
 * listeners reach, what values template copies carry and what a kept stock does to the random
 * source. Every test makes its own engine, so nothing passes from one to the next. The components
 * defined here only record what happened to them, and the tests read those records after a call, a
 * frame or an Instantiate.
 */
#include <gtest/gtest.h>

#include "content/kit/KeptStock.h"
#include "content/kit/SceneKit.h"
#include "content/kit/TemplateOf.h"
#include "content/templates/Effect.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace {

// Receives the button's and the slider's events. The last value starts at -1, which the slider
// test never sends, so it cannot be mistaken for a delivered one.
class ClickCounter : public engine::Component {
public:
    void OnClick() { ++clicks; }
    void OnValue(float v) { last = v; }
    int clicks = 0;
    float last = -1;
};

// The values a crate template is made with. The test passes others than these defaults, so a copy
// built from the defaults would show 3 hits where 5 are expected.
struct Crate {
    engine::Vec2 size{1, 1};
    int hits = 3;
};

class Hits : public engine::Component {
public:
    int left = 0;
};

TEST(SceneKit, BuildsIntoTheSceneItIsGivenNotTheMainOne) {
    engine::Engine e;
    e.OpenScene(1, "main", false);
    engine::Scene& added = e.OpenScene(2, "added", true);
    // The kit is bound to the second scene while "main" stays open, so an object made in the wrong
    // scene would show up in the checks below.
    content::SceneKit kit(added);
    engine::SceneObject* canvas = kit.Canvas("Canvas");
    engine::Text* label = kit.Label("Label", canvas, {.position = {0, 10}}, "hi", {.size = 30});
    EXPECT_EQ(canvas->scene(), &added);
    EXPECT_EQ(label->gameObject()->scene(), &added);
    EXPECT_EQ(label->text, "hi");
    EXPECT_FALSE(label->raycastTarget);  // a press goes through to what is beneath
}

TEST(SceneKit, ListenersReachTheirOwnerUntilItIsDestroyed) {
    engine::Engine e;
    e.Service<engine::Screen>().SetSize(1080, 1920);
    content::SceneKit kit(e.OpenScene(1, "ui", false));
    auto* owner = kit.Object("Owner")->AddComponent<ClickCounter>();
    engine::SceneObject* canvas = kit.Canvas("Canvas");
    auto* button = kit.Button("Button", canvas, {.size = {200, 100}}, {}, "Press", {});
    auto* slider = kit.Slider("Slider", canvas, {.position = {0, 300}, .size = {400, 60}}, {}, {}, 0.5f);
    // Listen takes the owner along with the method, which lets the event find out later that the
    // owner is gone.
    content::SceneKit::Listen(button->onClick, *owner, &ClickCounter::OnClick);
    content::SceneKit::Listen(slider->onValueChanged, *owner, &ClickCounter::OnValue);
    // The kit names the parts after the control: "Button" gets a "ButtonLabel" and "Slider" a
    // "SliderFill".
    EXPECT_EQ(e.Find("ButtonLabel")->GetComponent<engine::Text>()->text, "Press");
    EXPECT_EQ(e.Find("SliderFill")->transform().parent(), &slider->gameObject()->transform());

    std::string error;
    EXPECT_TRUE(e.Service<engine::UISystem>().Click("Button", error)) << error;
    e.RunFrame(1.0 / 60);
    // SetValue raises the event within the call, so the value is checked without another frame.
    // The click is checked only after a frame has run.
    slider->SetValue(0.75f);
    EXPECT_EQ(owner->clicks, 1);
    EXPECT_FLOAT_EQ(owner->last, 0.75f);

    // The owner pointer must not be used from here on, so the checks below look at the event
    // instead.
    e.Destroy(owner->gameObject());
    e.RunFrame(1.0 / 60);
    button->onClick.Invoke();  // the owner is gone: skipped, not reached through a dangling pointer
    slider->SetValue(0.25f);
    // The dead listener is not just skipped: by now it has left the list.
    EXPECT_EQ(button->onClick.listenerCount(), 0);
}

TEST(Templates, CopiesTakeTheValuesTheTemplateWasMadeWith) {
    engine::Engine e;
    e.OpenScene(1, "level", false);
    // The values are given once, here, and handed to the builder for each copy, so Instantiate
    // needs only a position.
    engine::Template crate = content::TemplateOf<Crate>(
        "Crate", {.size = {2, 1}, .hits = 5}, [](content::SceneKit& kit, engine::SceneObject& root, const Crate& values) {
            kit.Collider(root, values.size, true);
            root.AddComponent<Hits>()->left = values.hits;
            kit.Object("Shadow", {0, -0.5f});
        });
    engine::SceneObject* a = e.Instantiate(crate, {3, 4});
    engine::SceneObject* b = e.Instantiate(crate, {-3, 4});
    for (engine::SceneObject* copy : {a, b}) {
        EXPECT_EQ(copy->name(), "Crate");
        EXPECT_EQ(copy->GetComponent<Hits>()->left, 5);
        ASSERT_EQ(copy->transform().children().size(), 1u);  // kit objects go under the root
        EXPECT_EQ(copy->transform().children()[0]->gameObject()->name(), "Shadow");
        EXPECT_TRUE(copy->GetComponent<Hits>()->isActiveAndEnabled());  // woken by Instantiate
    }
    // The shadow's place is relative to its root: 0 across from a crate at -3 is -3 in the world.
    EXPECT_FLOAT_EQ(b->transform().children()[0]->position().x, -3);

    // The 7 comes back as the particle system's sorting layer, and the preset supplies the rest.
    engine::SceneObject* snow = e.Instantiate(content::EffectTemplate("Snow", {content::presets::kSnowfall, 7}));
    auto* particles = snow->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->maxParticles(), content::presets::kSnowfall.maxParticles);
    EXPECT_FLOAT_EQ(particles->startLifetime, content::presets::kSnowfall.lifetime);
    EXPECT_EQ(particles->sortingLayer, 7);
}

}  // namespace

namespace {
// Draws from the engine's random source each time it is enabled, as the power-up draws its speed.
class Draws : public engine::Component {
public:
    // Drawing on enable, not on construction, means that a stocked copy draws again when it is
    // brought into play.
    void OnEnable() override { drawn = engine().random().NextU64(); }
    uint64_t drawn = 0;
};
}  // namespace

// Runs the same scene with and without keepRandom, each on a fresh engine seeded with 11, and
// compares the number drawn by the first copy in play with the first number of an untouched source
// of that seed.
TEST(KeptStock, StockingCanLeaveTheRandomSourceAsItWasSoPlayDrawsTheSame) {
    for (bool keepRandom : {true, false}) {
        SCOPED_TRACE(keepRandom ? "random kept" : "random drawn");
        engine::Engine e;
        e.random().Seed(11);
        engine::Template t{"Drawer", [](engine::SceneObject& root) { root.AddComponent<Draws>(); }};
        // Allows two copies to be kept, the same number the stock entry below asks for.
        t.Keep(2);
        e.CreateObject("Stock")->AddComponent<content::KeptStock>()->entries = {{t, 2, keepRandom}};
        engine::Random untouched(11);
        // Must come before Instantiate, or there would be no stock yet and the copy would draw the
        // first number in both passes.
        e.RunFrame(1.0 / 60);  // the stock fills as the scene starts
        engine::SceneObject* copy = e.Instantiate(t);
        ASSERT_NE(copy, nullptr);
        const uint64_t first = untouched.NextU64();
        // With the random source kept, the draws made while stocking are undone and the copy gets
        // the first number of seed 11. Otherwise stocking has used that number up and the copy
        // gets a later one.
        if (keepRandom)
            EXPECT_EQ(copy->GetComponent<Draws>()->drawn, first) << "the first copy in play draws what a fresh build would";
        else
            EXPECT_NE(copy->GetComponent<Draws>()->drawn, first) << "building the stock draws, unless told not to";
    }
}
