/*
 * Pins down the order in which the engine calls component hooks and when objects really go away.
 * Probe components write each hook to a log that the tests compare line by line, so both a missing
 * call and a changed order fail. Awake and OnEnable run when an object is made, Start waits for
 * the next frame in which it is active, and Destroy waits for the end of the frame. Later tests
 * cover scene changes, lookups, the clock, and services created while a phase is running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/object/Engine.h"

using namespace engine;

namespace {

// Set only while a test body runs. TearDown clears it before the fixture's engine is destroyed, so
// the hooks of that clean-up are not written.
std::vector<std::string>* gLog = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Lines read "id.Hook", so one log can show how the hooks of several probes interleave.
    void Note(const char* what) {
        if (gLog) gLog->push_back(id_ + "." + what);
    }
    std::string id_;
};

class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(LifeCycle, InstantiateWakesWholeTreeBeforeReturning) {
    Template t{"Pair", [](SceneObject& root) {
                   root.AddComponent<Probe>("a");
                   SceneObject* child = root.engine().CreateObject("child", &root);
                   child->AddComponent<Probe>("b");
                   // Hooks wait until the whole tree is built, so by then the child is inactive:
                   // it still gets its Awake, but no OnEnable, Start or Update.
                   child->SetActive(false);
               }};
    SceneObject* o = engine.Instantiate(t, {1, 2}, 90);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable"}));
    EXPECT_EQ(o->transform().position(), (Vec2{1, 2}));
    log.clear();
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

// A probe whose Update runs an action once, to change the cast in the middle of the pass.
class Actor : public Component {
public:
    std::string id;
    std::function<void()> act;
    void Update() override {
        if (gLog) gLog->push_back(id + ".Update");
        // The exchange empties act before the call, so the action runs once and a later Update
        // finds nothing to do.
        if (act) std::exchange(act, nullptr)();
    }
};

// Update is called in creation order on what is enabled when the walk reaches it: a component
// enabled during the pass after the current one is called, one before it waits, one disabled
// is skipped, one made during the pass waits for its Start next frame; a class without an
// Update of its own is never called.
TEST_F(LifeCycle, UpdateReachesWhatIsEnabledWhenTheWalkGetsThere) {
    SceneObject* o = engine.CreateObject("o");
    auto make = [&](const char* id) {
        auto* a = o->AddComponent<Actor>();
        a->id = id;
        return a;
    };
    Actor* early = make("early");
    Actor* a = make("a");
    Actor* b = make("b");
    Actor* c = make("c");
    o->AddComponent<Component>();  // no Update: never in the walk
    // Gets every actor's Start out of the way, so in the next frame only being enabled decides who
    // is updated.
    engine.RunFrame(1.0 / 60);
    early->SetEnabled(false);
    c->SetEnabled(false);
    log.clear();
    // Runs while the walk stands at "a". "early" is already behind it and misses this frame, "b"
    // is skipped, "c" is still ahead and is called, and "made" has yet to have its Start.
    a->act = [&] {
        early->SetEnabled(true);
        b->SetEnabled(false);
        c->SetEnabled(true);
        make("made");
    };
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "c.Update"}));
    log.clear();
    engine.RunFrame(1.0 / 60);
    // Creation order again, with "made" at the end; "b" is still disabled.
    EXPECT_EQ(log, (std::vector<std::string>{"early.Update", "a.Update", "c.Update", "made.Update"}));
}

TEST_F(LifeCycle, SetActiveRunsHooksDownTheHierarchyAtOnce) {
    SceneObject* parent = engine.CreateObject("p");
    parent->AddComponent<Probe>("p");
    SceneObject* child = engine.CreateObject("c", parent);
    child->AddComponent<Probe>("c");
    log.clear();
    parent->SetActive(false);
    // The parent comes before its child, and both hooks have run by the time SetActive returns.
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    // Only the parent's own flag was changed, so the child comes back with it, without a call of
    // its own.
    EXPECT_TRUE(child->activeSelf());
    log.clear();
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(log.empty());  // inactive: no Start, no Update
    parent->SetActive(true);
    engine.RunFrame(1.0 / 60);
    // Each phase finishes for all components before the next begins. The Starts held back while
    // inactive come in this frame, ahead of the first Update.
    EXPECT_EQ(log, (std::vector<std::string>{"p.OnEnable", "c.OnEnable", "p.Start", "c.Start", "p.Update",
                                             "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifeCycle, DestroyIsDeferredToTheEndOfTheFrameAndClearsRefs) {
    SceneObject* o = engine.CreateObject("o");
    Probe* p = o->AddComponent<Probe>("x");
    Ref<SceneObject> ro = o;
    Ref<Probe> rp = p;
    engine.RunFrame(1.0 / 60);
    log.clear();
    engine.Destroy(o);
    EXPECT_TRUE(ro);  // still here until the frame ends
    engine.RunFrame(1.0 / 60);
    // An object marked before the frame still gets its full Update and LateUpdate; OnDisable and
    // OnDestroy follow at the end.
    EXPECT_EQ(log, (std::vector<std::string>{"x.Update", "x.LateUpdate", "x.OnDisable", "x.OnDestroy"}));
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_EQ(engine.Find("o"), nullptr);
}

// A scene closed at once takes with it what was already marked for the end of the frame: the
// end of the frame must not reach back into the freed objects.
TEST_F(LifeCycle, ClosingASceneDropsItsPendingDestroys) {
    Scene& scene = engine.OpenScene(1, "closing", false);
    SceneObject* marked = engine.CreateObject("marked");
    marked->AddComponent<Probe>("m");
    SceneObject* holder = engine.CreateObject("holder");
    Probe* lone = holder->AddComponent<Probe>("lone");
    holder->AddComponent<Probe>("kept");
    // One whole object and one single component are marked, as both kinds of pending destroy must
    // be dropped with the scene.
    engine.Destroy(marked);
    engine.Destroy(lone);
    log.clear();
    engine.CloseScene(scene);
    // Everything is disabled before anything is destroyed, so an OnDisable can still reach its
    // neighbours. Marked objects get their hooks once, like the rest.
    EXPECT_EQ(log, (std::vector<std::string>{"m.OnDisable", "lone.OnDisable", "kept.OnDisable", "m.OnDestroy",
                                             "lone.OnDestroy", "kept.OnDestroy"}));
    log.clear();
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(log.empty());
}

// Parenting across scenes moves the child into its parent's scene: closing the child's old scene
// leaves it alone, and it goes (with its hooks) when its parent's scene closes.
TEST_F(LifeCycle, AChildParentedIntoAnotherSceneLivesAndDiesWithThatScene) {
    Scene& main = engine.OpenScene(5, "main", false);
    SceneObject* canvas = engine.CreateObject("canvas");
    Scene& added = engine.OpenScene(6, "added", true);
    // Objects made between BeginBuild and EndBuild belong to the given scene; otherwise the popup
    // could land in "main" and the move below would prove nothing.
    engine.BeginBuild(&added);
    SceneObject* popup = engine.CreateObject("popup");
    popup->AddComponent<Probe>("popup");
    engine.CreateObject("label", popup)->AddComponent<Probe>("label");
    engine.EndBuild();
    popup->transform().SetParent(&canvas->transform(), false);
    EXPECT_EQ(popup->scene(), &main);
    // The label was never parented by hand: a whole subtree changes scene with its root.
    EXPECT_EQ(engine.Find("label")->scene(), &main);

    engine.CloseScene(added);
    log.clear();
    engine.RunFrame(1.0 / 60);
    // Start and Update still reach both objects after their first scene has closed, so they were
    // not freed with it.
    EXPECT_EQ(log, (std::vector<std::string>{"popup.Start", "label.Start", "popup.Update", "label.Update",
                                             "popup.LateUpdate", "label.LateUpdate"}));
    log.clear();
    engine.CloseScene(main);
    EXPECT_EQ(log, (std::vector<std::string>{"popup.OnDisable", "label.OnDisable", "popup.OnDestroy", "label.OnDestroy"}));
}

TEST_F(LifeCycle, SurvivorsOutliveSceneChanges) {
    engine.OpenScene(0, "first", false);
    SceneObject* keep = engine.CreateObject("keep");
    engine.DontDestroyOnLoad(keep);
    SceneObject* gone = engine.CreateObject("gone");
    Ref<SceneObject> rk = keep, rg = gone;
    // Passing false replaces the open scene, which frees "gone"; "keep" had been moved to the
    // persistent scene and stays.
    engine.OpenScene(1, "second", false);
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rg);
    EXPECT_EQ(keep->scene(), &engine.persistentScene());
}

TEST_F(LifeCycle, FindsByTypeAndTagAmongActiveObjects) {
    SceneObject* a = engine.CreateObject("a");
    a->SetTag("Player");
    a->AddComponent<Probe>("a");
    SceneObject* b = engine.CreateObject("b");
    b->SetTag("Player");
    b->SetActive(false);
    // Both objects carry the tag, but the inactive one is passed over.
    EXPECT_EQ(engine.FindWithTag("Player"), a);
    a->SetActive(false);
    EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
    // Passing true takes inactive objects into the search as well.
    EXPECT_NE(engine.FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(LifeCycle, ClockScalesAndClampsTheStep) {
    engine.clock().SetTimeScale(2);
    engine.RunFrame(0.1);
    EXPECT_NEAR(engine.clock().deltaTime(), 0.2, 1e-6);
    engine.RunFrame(5.0);  // a stall
    // A step is cut to a third of a second before the time scale applies, so the 5 s stall adds 2
    // * 1/3 = 0.667 s of game time and the total is 0.2 + 0.667 = 0.867 s.
    EXPECT_NEAR(engine.clock().unscaledDeltaTime(), 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(engine.clock().time(), 0.2 + 2.0 / 3.0, 1e-6);
    EXPECT_EQ(engine.clock().frameCount(), 2);
}

}  // namespace

namespace {

// Its order of -5 puts it ahead of SpawningService at 5, so creating it in the middle of a phase
// inserts it before the service now running.
struct LateService : EngineService {
    explicit LateService(Engine&) {}
    int Order() const override { return -5; }
    // Adds 1 for the Input phase and 0 for the others, so runs counts frames in which this service
    // took part.
    void OnPhase(FramePhase p) override { runs += p == FramePhase::Input; }
    int runs = 0;
};

struct SpawningService : EngineService {
    explicit SpawningService(Engine& e) : engine(e) {}
    int Order() const override { return 5; }
    void OnPhase(FramePhase p) override {
        if (p != FramePhase::Input) return;
        ++runs;
        // Creates the service in the first frame; later calls return the same one, whose count
        // goes on.
        engine.Service<LateService>();  // sorts before this one
    }
    Engine& engine;
    int runs = 0;
};

// Inserting a service ahead of the running one shifts the list. A walk by plain position would
// then meet the spawner twice and count 2 in the first frame.
TEST(EngineServices, ServiceCreatedDuringAPhaseDoesNotRerunTheCurrentOne) {
    Engine engine;
    auto& spawner = engine.Service<SpawningService>();
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(spawner.runs, 1);
    // The newcomer's place had already been passed, so it joins from the next frame.
    EXPECT_EQ(engine.Service<LateService>().runs, 0);
    engine.RunFrame(1.0 / 60);
    EXPECT_EQ(spawner.runs, 2);
    EXPECT_EQ(engine.Service<LateService>().runs, 1);
}

}  // namespace
