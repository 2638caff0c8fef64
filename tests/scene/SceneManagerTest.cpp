/*
 * Drives a real engine frame by frame and checks when scenes open, close and report it. The
 * fixture registers three scenes whose builders create objects with a Probe; probes and the two
 * scene events write to one journal, so a test can compare the order of what happened.
 * LoadSceneNow acts at once, while the other loads and the unloads are requests that need Frame
 * before Open shows a change. The later tests cover requests that clash or cannot be met.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/scene/SceneManager.h"

namespace {

using engine::LoadSceneMode;

// Writes its life into a shared journal.
class Probe : public engine::Component {
public:
    // Set by the builder after AddComponent returns. Awake uses it unchecked, so it depends on
    // waking being held back until the builder has finished.
    std::vector<std::string>* journal = nullptr;
    void Awake() override { journal->push_back("Awake " + name()); }
    void OnEnable() override { journal->push_back("OnEnable " + name()); }
    void OnDestroy() override { journal->push_back("OnDestroy " + name()); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Register(0, "Logo", {"Logo"});
        Register(3, "Menu", {"MenuA", "MenuB"});
        Register(7, "Shop", {"Shop"});
        scenes().sceneLoaded.Subscribe(this, &SceneTest::OnLoaded);
        scenes().sceneUnloaded.Subscribe(this, &SceneTest::OnUnloaded);
    }
    void Register(int number, const std::string& name, std::vector<std::string> objects) {
        // objects is captured by copy because the builder runs later, at a load, when Register's
        // parameter is gone.
        scenes().Register(number, name, [this, objects](engine::Scene&) {
            for (const std::string& o : objects)
                engine.CreateObject(o)->AddComponent<Probe>()->journal = &journal;
        });
    }
    void OnLoaded(engine::Scene& s, LoadSceneMode mode) {
        journal.push_back("loaded " + s.name() + (mode == LoadSceneMode::Additive ? " added" : ""));
    }
    void OnUnloaded(int number, std::string name) { journal.push_back("unloaded " + std::to_string(number) + " " + name); }

    engine::SceneManager& scenes() { return engine.Service<engine::SceneManager>(); }
    // Build numbers of the open scenes in the manager's order, with the main scene first in these
    // tests.
    std::vector<int> Open() {
        std::vector<int> out;
        for (int i = 0; i < scenes().sceneCount(); ++i) out.push_back(scenes().GetSceneAt(i)->buildIndex());
        return out;
    }
    void Frame() { engine.RunFrame(1.0 / 60); }

    std::vector<std::string> journal;  // outlives the engine: scenes close when it goes
    engine::Engine engine;
};

TEST_F(SceneTest, LoadingTakesEffectAtTheEndOfTheFrameAndABuilderWakesTogether) {
    scenes().LoadSceneNow(0);
    // Drops the entries from opening Logo, leaving just those of the switch.
    journal.clear();
    scenes().LoadScene("Menu");
    EXPECT_EQ(Open(), std::vector<int>{0});
    Frame();
    EXPECT_EQ(Open(), std::vector<int>{3});
    EXPECT_EQ(scenes().GetActiveScene()->name(), "Menu");
    // The old scene is destroyed and reported closed before the new objects wake, and both Awakes
    // come before either OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDestroy Logo", "unloaded 0 Logo", "Awake MenuA", "Awake MenuB",
                                                 "OnEnable MenuA", "OnEnable MenuB", "loaded Menu"}));
}

TEST_F(SceneTest, AdditiveScenesOpenOverTheMainOneAndSingleClosesThemButNotSurvivors) {
    scenes().LoadSceneNow(3);
    engine::SceneObject* keeper = engine.CreateObject("Keeper");
    // Takes the object out of reach of the single load below, which closes scenes 3 and 7 with
    // what they hold.
    engine.DontDestroyOnLoad(keeper);
    scenes().LoadScene(7, LoadSceneMode::Additive);
    Frame();
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));
    EXPECT_EQ(scenes().GetActiveScene()->buildIndex(), 3);
    EXPECT_EQ(scenes().GetSceneByName("Shop"), scenes().GetSceneAt(1));
    EXPECT_EQ(scenes().GetSceneAt(2), nullptr);

    scenes().LoadScene(0);
    Frame();
    EXPECT_EQ(Open(), std::vector<int>{0});
    EXPECT_EQ(engine.Find("Keeper"), keeper);
    EXPECT_EQ(engine.Find("Shop"), nullptr);
}

// A second copy of a survivor removes itself in Awake; when another load in the same end of
// frame replaces its scene, the copy is gone before its destroy comes due.
class RemovesItself : public engine::Component {
public:
    void Awake() override { engine().Destroy(gameObject()); }
};

TEST_F(SceneTest, TwoLoadsInOneFrameAfterAnObjectRemovedItselfOnWaking) {
    scenes().Register(5, "Game", [this](engine::Scene&) { engine.CreateObject("Copy")->AddComponent<RemovesItself>(); });
    scenes().LoadSceneNow(0);
    scenes().LoadScene(5);
    scenes().LoadScene(3);
    Frame();
    EXPECT_EQ(Open(), std::vector<int>{3});
    EXPECT_EQ(engine.Find("Copy"), nullptr);
    // One more frame, so that a destroy still queued for the copy would come due here.
    Frame();
    EXPECT_EQ(Open(), std::vector<int>{3});
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    scenes().LoadSceneNow(0);
    auto op = scenes().LoadSceneAsync(3);
    // Set before any frame runs. Progress then stays at 0.9 through the five frames below, and
    // once activation is allowed a single frame completes the load.
    op->allowSceneActivation = false;
    int completions = 0;
    op->OnCompleted([&] { ++completions; });
    EXPECT_FLOAT_EQ(op->progress(), 0);
    for (int i = 0; i < 5; ++i) {
        Frame();
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(Open(), std::vector<int>{0});
    }
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Open(), std::vector<int>{3});
    EXPECT_EQ(op->scene(), scenes().GetActiveScene());
}

TEST_F(SceneTest, AsyncLoadTakesAtLeastOneFrameAndUnloadClosesAnAddedScene) {
    scenes().LoadSceneNow(3);
    auto load = scenes().LoadSceneAsync("Shop", LoadSceneMode::Additive);
    Frame();
    EXPECT_FALSE(load->isDone());
    // An async load needs two ends of frame; the unload further down needs one.
    Frame();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));

    journal.clear();
    auto unload = scenes().UnloadSceneAsync(7);
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));
    Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(unload->failed());
    EXPECT_EQ(Open(), std::vector<int>{3});
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDestroy Shop", "unloaded 7 Shop"}));
}

TEST_F(SceneTest, UnknownScenesAndImpossibleUnloadsAreLoggedAndChangeNothing) {
    scenes().LoadSceneNow(3);
    engine::LogCapture log;
    scenes().LoadScene(42);
    scenes().LoadScene("Nowhere", LoadSceneMode::Additive);
    auto load = scenes().LoadSceneAsync(43);
    auto byName = scenes().LoadSceneAsync("Elsewhere");
    auto notOpen = scenes().UnloadSceneAsync(7);
    auto onlyOne = scenes().UnloadSceneAsync("Menu");
    EXPECT_EQ(scenes().LoadSceneNow(44), nullptr);
    Frame();
    Frame();
    EXPECT_EQ(Open(), std::vector<int>{3});
    // A count of 1 means each refusal is logged when it happens and not again as the frames run.
    for (const char* fragment : {"42", "\"Nowhere\"", "43", "\"Elsewhere\"", "number 7 is not open", "only open scene", "44"})
        EXPECT_EQ(log.Count(fragment), 1) << fragment << "\n" << log.Text();
    // The operations still finish, so nothing waits on them for ever.
    for (auto* op : {static_cast<engine::AsyncOperation*>(load.get()), static_cast<engine::AsyncOperation*>(byName.get()),
                     static_cast<engine::AsyncOperation*>(notOpen.get()), static_cast<engine::AsyncOperation*>(onlyOne.get())})
        EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(onlyOne->failed());
    EXPECT_EQ(load->scene(), nullptr);
}

// Each unload was possible when asked; together they would close every scene.
TEST_F(SceneTest, TwoUnloadsInOneFrameStillLeaveTheLastSceneOpen) {
    scenes().LoadSceneNow(3);
    scenes().LoadSceneNow(7, LoadSceneMode::Additive);
    engine::LogCapture log;
    auto shop = scenes().UnloadSceneAsync(7);
    // Two scenes are still open when this is asked, so it is not refused yet. At the end of the
    // frame the requests run in order: 7 closes, 3 is then the last one, and its unload fails.
    auto menu = scenes().UnloadSceneAsync(3);
    Frame();
    EXPECT_EQ(Open(), std::vector<int>{3});
    EXPECT_TRUE(shop->isDone());
    EXPECT_FALSE(shop->failed());
    EXPECT_TRUE(menu->isDone());
    EXPECT_TRUE(menu->failed());
    EXPECT_EQ(log.Count("only open scene"), 1) << log.Text();
}

TEST_F(SceneTest, AnUnloadForAClosedSceneLeavesTheSceneOpenedAfterIt) {
    scenes().LoadSceneNow(3);
    scenes().LoadSceneNow(7, LoadSceneMode::Additive);
    // Tied to the shop that is open now, not to the number 7. When it runs, that shop is gone, so
    // it finishes without closing the new scene that has the same number.
    auto unload = scenes().UnloadSceneAsync(7);
    // The shop closes with a single load and opens again before the unload runs.
    scenes().LoadSceneNow(3);
    scenes().LoadSceneNow(7, LoadSceneMode::Additive);
    Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));
}

}  // namespace
