// A frame of a menu-sized canvas: 60 controls (buttons with captions, sliders with fills,
// toggles with checks, labels), drawn, with a tap on a button every tenth frame and one panel
// sliding. Counts heap allocations in steady frames too (the goal is none).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "platform/assets/AssetCatalogue.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/render/RenderSystem.h"
#include "platform/text/Font.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// Lives on the canvas object and gathers the clicks of all twenty buttons.
class Counter : public Component {
public:
    int clicks = 0;
};

// Builds the whole menu in its constructor and warms it up there, so a caller can measure from its
// first Step(). The engine member is initialised before the constructor body, which Element and
// Caption depend on.
struct Menu {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    int frame = 0;

    SceneObject* Element(const std::string& name, SceneObject* parent, Vec2 at, Vec2 size) {
        SceneObject* o = engine->CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
        return o;
    }
    // The label stretches over its parent and is not a raycast target, which leaves the parent's
    // own Image to receive the pointer.
    Text* Caption(SceneObject* parent, const std::string& text) {
        SceneObject* o = engine->CreateObject(parent->name() + "Label", parent);
        o->AddComponent<RectTransform>()->Stretch();
        auto* t = o->AddComponent<Text>();
        t->text = text;
        t->fontSize = 40;
        t->alignment = TextAnchor::MiddleCenter;
        t->raycastTarget = false;
        return t;
    }

    Menu() {
        Engine& e = *engine;
        // The size is set before any canvas exists, so the first layout already works from 1080 by
        // 1920.
        e.Service<Screen>().SetSize(1080, 1920);
        // The returned service is not used here; the call is made for its effect of bringing the
        // renderer up before drawing is enabled.
        e.Service<RenderSystem>();
        e.SetDrawEnabled(true);
        // Set before the first Text is created, since no caption or label below names a font of
        // its own.
        e.Service<UISystem>().SetDefaultFont(e.Service<AssetCatalogue>().Load<Font>("Default_Font"));
        SceneObject* canvas = e.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<CanvasScaler>();
        canvas->AddComponent<Canvas>();
        auto* counter = canvas->AddComponent<Counter>();
        SceneObject* panel = Element("Panel", canvas, {0, 0}, {1000, 1800});
        panel->AddComponent<Image>()->raycastTarget = false;
        for (int i = 0; i < 20; ++i) {
            // Four columns at x -360, -120, 120 and 360, and five rows from y 100 to 820. Button
            // 6, for example, sits at (120, 280).
            SceneObject* b = Element("Button" + std::to_string(i), panel, {float(i % 4) * 240 - 360, float(i / 4) * 180 + 100}, {220, 150});
            b->AddComponent<Image>();
            Caption(b, "Button " + std::to_string(i));
            // All the listeners share one Counter, passed both as the listener's owner and as the
            // pointer the lambda captures.
            b->AddComponent<Button>()->onClick.AddListener(*counter, [counter] { ++counter->clicks; });
        }
        for (int i = 0; i < 10; ++i) {
            // Ten rows from y -800 to -80. The toggles below use the same rows at x 300, to the
            // right of the sliders.
            SceneObject* s = Element("Slider" + std::to_string(i), panel, {-200, float(i) * 80 - 800}, {500, 60});
            s->AddComponent<Image>();
            auto* slider = s->AddComponent<Slider>();
            SceneObject* fill = engine->CreateObject("Fill", s);
            auto* fillRect = fill->AddComponent<RectTransform>();
            fillRect->Stretch();
            fill->AddComponent<Image>()->raycastTarget = false;
            slider->fillRect = fillRect;
            // Values run from 0 to 0.9, so the fills differ from row to row.
            slider->SetValueWithoutNotify(0.1f * float(i));
        }
        for (int i = 0; i < 10; ++i) {
            SceneObject* t = Element("Toggle" + std::to_string(i), panel, {300, float(i) * 80 - 800}, {60, 60});
            t->AddComponent<Image>();
            auto* toggle = t->AddComponent<Toggle>();
            SceneObject* check = engine->CreateObject("Check", t);
            check->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
            auto* mark = check->AddComponent<Image>();
            mark->raycastTarget = false;
            // The toggle is given the inner mark, not its own background Image, as the graphic
            // that shows its state.
            toggle->graphic = mark;
        }
        for (int i = 0; i < 20; ++i) {
            // Two columns, ten rows from y -900 to -450. These overlap the slider and toggle rows,
            // so the labels are kept out of raycasts to leave the controls beneath reachable.
            SceneObject* l = Element("Label" + std::to_string(i), panel, {float(i % 2) * 500 - 250, float(i / 2) * 50 - 900}, {480, 50});
            auto* t = l->AddComponent<Text>();
            t->text = "Line " + std::to_string(i) + ": fish 1234";
            t->raycastTarget = false;
        }
        // One panel slides, as a menu's pages do.
        Tween::MoveX(Element("Sliding", canvas, {0, 900}, {300, 80}), 200, 1.0f).SetPingPong();
        // Two seconds of frames, enough for the one-second slide to go out and back and for twelve
        // presses, so first-time work is done before measuring starts.
        for (int i = 0; i < 120; ++i) Step();
    }

    void Step() {
        // The counter rises before the test, so presses come on frames 10, 20 and so on. Queued
        // ahead of RunFrame, a press is there for that same frame to handle.
        if (++frame % 10 == 0) engine->Service<Input>().QueuePress({300, 1100});
        engine->RunFrame(1.0 / 60);
    }
};

void BM_MenuFrame(benchmark::State& state) {
    Menu menu;
    // Each measured frame goes through Step(), so the regular presses are part of the cost.
    bench::CountFrames(state, [&] { menu.Step(); });
}
BENCHMARK(BM_MenuFrame);

}  // namespace

BENCHMARK_MAIN();
