/*
 * Checks how the engine recycles copies of a template that asks for some to be kept. Destroying
 * such a copy disables it at the end of the frame and parks it on the template's shelf, and a
 * later Instantiate resets it and hands it out again. The tests tell reuse from a fresh build by
 * comparing pointers and by the hooks that a probe component writes to a shared log. They also
 * cover the ways a copy leaves for good: no room, a lost component, its scene closing, or a second
 * Destroy while parked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {

// Points at the running test's log. TearDown clears it before the fixture's engine is destroyed,
// so hooks run during that clean-up are not recorded.
std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    static void Note(const std::string& what) {
        if (gLog) gLog->push_back(what);
    }
};

class KeptCopies_ : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    void Frame() { engine.RunFrame(1.0 / 60); }
    // A root at half size with a child, as a template builds it; two copies are kept.
    Template Effect() {
        // The scale, the probe and the child are each something a reused copy must show exactly as
        // built: a scale of 0.5, no second Awake, and one child rather than two.
        Template t{"Effect", [](SceneObject& root) {
                       root.transform().SetLocalScale({0.5f, 0.5f});
                       root.AddComponent<Probe>();
                       root.engine().CreateObject("spark", &root);
                   }};
        return t.Keep(2);
    }
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(KeptCopies_, ADestroyedCopyIsParkedAndHandedOutAgainAsTheTemplateMadeIt) {
    Template t = Effect();
    SceneObject* first = engine.Instantiate(t, {1, 1});
    Frame();
    // Changes made during the first life, which must not show in the second.
    first->transform().SetLocalScale({3, 3});
    first->transform().SetRotation(40);
    log.clear();
    engine.Destroy(first);
    EXPECT_TRUE(log.empty()) << "a Destroy takes effect at the end of the frame";
    Frame();
    // OnDisable without OnDestroy is the sign of parking: the object stays alive and its destroy
    // mark is taken off again.
    EXPECT_EQ(log, (std::vector<std::string>{"OnDisable"}));
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(first->markedForDestroy());

    log.clear();
    Template copyOfTemplate = t;  // the shelf goes with every copy of the template value
    SceneObject* again = engine.Instantiate(copyOfTemplate, {4, -2}, 15);
    EXPECT_EQ(again, first);
    EXPECT_EQ(log, (std::vector<std::string>{"OnEnable"})) << "no second Awake or Start";
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().position(), (Vec2{4, -2}));
    EXPECT_FLOAT_EQ(again->transform().rotation(), 15);
    EXPECT_EQ(again->transform().localScale(), (Vec2{0.5f, 0.5f}));
    // A second run of the builder on the same object would have left two children.
    ASSERT_EQ(again->transform().children().size(), 1u);
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"OnEnable"}));
}

// Both callbacks belong to the first life: the delayed call is due after 0.5 s and the tween ends
// after 1 s. Parking has to cancel them, or they would act on whoever gets the copy next.
TEST_F(KeptCopies_, ThePreviousLifesTweensAndDelayedCallsDoNotReachTheNextOne) {
    Template t = Effect();
    SceneObject* o = engine.Instantiate(t);
    Frame();
    int calls = 0;
    o->GetComponent<Probe>()->Invoke([&] { ++calls; }, 0.5f);
    Tween::Move(o, {10, 0}, 1).OnComplete([&] { ++calls; });
    engine.Destroy(o);
    Frame();
    // The check means something only if the same object comes back, hence an assert.
    ASSERT_EQ(engine.Instantiate(t), o);
    // 90 frames are 1.5 s, past both the delayed call and the end of the tween.
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(o->transform().position(), (Vec2{0, 0}));
}

TEST_F(KeptCopies_, WhatIsNotKeptLeavesAsUsual) {
    struct Case {
        const char* name;
        int keep;
        int destroyed;  // copies destroyed in one frame
        bool loseComponent;
        int expectParked;
    };
    const Case cases[] = {
        {"not kept", 0, 1, false, 0},
        {"past the shelf's room", 2, 3, false, 2},
        {"a copy that lost a component", 2, 1, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Template t = Effect();
        t.name = c.name;
        t.Keep(c.keep);
        // A Ref turns null once its object is freed, so the Refs still set after the destroying
        // frame count the parked copies.
        std::vector<Ref<SceneObject>> copies;
        for (int i = 0; i < c.destroyed; ++i) copies.push_back(engine.Instantiate(t));
        Frame();
        if (c.loseComponent) {
            engine.Destroy(copies[0]->GetComponent<Probe>());
            Frame();
        }
        // Drops the OnDestroy of the component removed above, so that only the copies' own
        // departure is counted.
        log.clear();
        for (auto& o : copies) engine.Destroy(o.Get());
        Frame();
        int parked = 0, onDestroy = 0;
        for (auto& o : copies) parked += o ? 1 : 0;
        for (const std::string& s : log) onDestroy += s == "OnDestroy";
        EXPECT_EQ(parked, c.expectParked);
        // Copies that are not parked log one OnDestroy each: 3 destroyed with room for 2 gives 1.
        // The copy that lost its probe has nothing left to log, so its count is 1 - 0 - 1 = 0.
        EXPECT_EQ(onDestroy, c.destroyed - c.expectParked - (c.loseComponent ? 1 : 0));
    }
}

TEST_F(KeptCopies_, AParkedCopyLeavesWithItsSceneAndAUiRootGetsItsRectBack) {
    Template t{"Badge", [](SceneObject& root) {
                   auto* rect = root.AddComponent<RectTransform>();
                   rect->SetAnchors({0, 1}, {0, 1});
                   rect->SetSizeDelta({40, 20});
               }};
    t.Keep(1);
    Scene& scene = engine.OpenScene(1, "Level", false);
    SceneObject* canvas = engine.CreateObject("canvas");
    canvas->AddComponent<RectTransform>();
    SceneObject* badge = engine.Instantiate(t, {}, 0, &canvas->transform());
    Frame();
    auto* rect = badge->GetComponent<RectTransform>();
    // Moves the anchors and size away from the template's values, so the later checks can see them
    // restored.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({1, 1});
    engine.Destroy(badge);
    Frame();
    EXPECT_EQ(badge->transform().parent(), nullptr) << "parked off its parent";
    ASSERT_EQ(engine.Instantiate(t, {}, 0, &canvas->transform()), badge);
    EXPECT_EQ(badge->transform().parent(), &canvas->transform());
    EXPECT_EQ(rect->anchorMin(), (Vec2{0, 1}));
    EXPECT_EQ(rect->sizeDelta(), (Vec2{40, 20}));

    engine.Destroy(badge);
    Frame();
    // Taken while the copy is parked, to show that closing the scene frees it even though nothing
    // in the scene's tree holds it.
    Ref<SceneObject> parked = badge;
    engine.CloseScene(scene);
    EXPECT_FALSE(parked) << "a parked copy goes with its scene";
    engine.OpenScene(2, "Next", false);
    // The shelf must have forgotten the freed copy, or this would hand out a dangling pointer.
    SceneObject* fresh = engine.Instantiate(t);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(KeptCopies_, StockFillsTheShelfBeforePlayAndTheFirstLifeStartsWhenHandedOut) {
    Template t = Effect();
    engine.Stock(t, 5);  // more than the shelf's room of 2
    engine.Stock(t, 1);  // already stocked: nothing more is built
    int awake = 0;
    // Counts builds: a copy wakes once when built, so 2 means the request for 5 stopped at the
    // shelf's room and the second call added none.
    for (const std::string& s : log) awake += s == "Awake";
    EXPECT_EQ(awake, 2);
    log.clear();
    SceneObject* a = engine.Instantiate(t);
    SceneObject* b = engine.Instantiate(t);
    EXPECT_EQ(log, (std::vector<std::string>{"OnEnable", "OnEnable"})) << "no build in play";
    Frame();
    // Start was held back while the copies were in stock and runs in the first frame after they
    // are handed out.
    EXPECT_EQ(log, (std::vector<std::string>{"OnEnable", "OnEnable", "Start", "Start"}));
    EXPECT_NE(a, b);
    EXPECT_NE(engine.Instantiate(t), nullptr) << "past the stock, a copy is built as usual";
}

TEST_F(KeptCopies_, ACopyMadeInsideAnotherBuildIsBuiltFreshAndWakesWithThatTree) {
    Template effect = Effect();
    SceneObject* parked = engine.Instantiate(effect);
    Frame();
    engine.Destroy(parked);
    Frame();
    SceneObject* inner = nullptr;
    // The builder runs inside Instantiate(outer), so this inner call happens while another tree is
    // still being built, and its hooks wait for that tree to be complete. A parked copy has
    // already had its Awake and could not wake along with it.
    Template outer{"Outer", [&](SceneObject& root) { inner = root.engine().Instantiate(effect, {}, 0, &root.transform()); }};
    log.clear();
    engine.Instantiate(outer);
    EXPECT_NE(inner, parked);
    EXPECT_EQ(log, (std::vector<std::string>{"Awake", "OnEnable"}));
    EXPECT_EQ(engine.Instantiate(effect), parked) << "still on its shelf for a later Instantiate";
}

TEST_F(KeptCopies_, ACopyDestroyedWhileParkedLeavesForGood) {
    Template t = Effect();
    SceneObject* o = engine.Instantiate(t);
    Frame();
    engine.Destroy(o);
    Frame();
    Ref<SceneObject> parked = o;
    // The object is already on the shelf, so this call must take it off and free it rather than
    // park it a second time.
    engine.Destroy(o);  // someone still holding it lets it go again
    Frame();
    EXPECT_FALSE(parked);
    SceneObject* a = engine.Instantiate(t);
    SceneObject* b = engine.Instantiate(t);
    EXPECT_NE(a, b) << "never the same copy twice";
}

}  // namespace
