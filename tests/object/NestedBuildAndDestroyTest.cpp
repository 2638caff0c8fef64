// The engine keeps its building and destroying lists across frames; hooks that build, destroy,
// flush or close a scene while those lists are in use must each get lists of their own.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/ScratchVectors.h"
#include "platform/object/Engine.h"

using namespace engine;

namespace {

std::vector<std::string>* gLog = nullptr;

// Logs its hooks; an action may be hung on Awake or OnDestroy.
class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    std::function<void(Probe&)> onAwake, onDestroy;
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    void Note(const char* what) {
        if (gLog) gLog->push_back(id_ + "." + what);
    }
    std::string id_;
};

class NestedLists : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log) n += e == entry;
        return n;
    }
    std::vector<std::string> log;
    Engine engine;
};

TEST_F(NestedLists, AnAwakeThatInstantiatesWakesBothTreesFully) {
    Template inner{"Inner", [](SceneObject& root) { root.AddComponent<Probe>("inner"); }};
    Template outer{"Outer", [&](SceneObject& root) {
                       auto* a = root.AddComponent<Probe>("a");
                       a->onAwake = [&](Probe& p) { p.engine().Instantiate(inner); };
                       root.AddComponent<Probe>("b");
                   }};
    for (int round = 0; round < 2; ++round) {  // the second time on kept lists
        log.clear();
        engine.Instantiate(outer);
        EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "inner.Awake", "inner.OnEnable", "b.Awake", "a.OnEnable",
                                                 "b.OnEnable"}));
    }
}

TEST_F(NestedLists, DestroyHooksThatDestroyFlushBuildAndCloseScenesLoseNothing) {
    Scene& main = engine.OpenScene(0, "Main", false);
    Template spawned{"Spawned", [](SceneObject& root) { root.AddComponent<Probe>("spawned"); }};

    for (int round = 0; round < 2; ++round) {  // the second time on kept lists
        log.clear();
        Scene& side = engine.OpenScene(1, "Side", true);
        engine.BeginBuild(&side);
        SceneObject* sideObject = engine.CreateObject("sideObject");
        sideObject->AddComponent<Probe>("side");
        engine.EndBuild();

        engine.BeginBuild(&main);
        SceneObject* first = engine.CreateObject("first");
        SceneObject* second = engine.CreateObject("second");
        SceneObject* third = engine.CreateObject("third");
        SceneObject* child = engine.CreateObject("child", first);
        engine.EndBuild();
        child->AddComponent<Probe>("child");
        auto* s = second->AddComponent<Probe>("second");
        third->AddComponent<Probe>("third");
        // The first one's end destroys the second and flushes at once, builds a new object, and
        // closes a whole scene, all while the outer destroy walks its own list.
        auto* f = first->AddComponent<Probe>("first");
        f->onDestroy = [&, second](Probe& p) {
            p.engine().Destroy(second);
            p.engine().FlushDestroyed();
            p.engine().Instantiate(spawned);
            p.engine().CloseScene(side);
        };
        s->onDestroy = [third](Probe& p) { p.engine().Destroy(third); };

        engine.Destroy(first);
        engine.RunFrame(1.0 / 60);
        for (const char* id : {"first", "child", "second", "third"}) {
            EXPECT_EQ(Count(std::string(id) + ".OnDestroy"), 1) << id << " in round " << round;
            EXPECT_EQ(Count(std::string(id) + ".OnDisable"), 1) << id << " in round " << round;
        }
        EXPECT_EQ(Count("side.OnDestroy"), 1);
        EXPECT_EQ(Count("spawned.OnEnable"), 1);
        EXPECT_EQ(engine.Find("first"), nullptr);
        EXPECT_EQ(engine.Find("second"), nullptr);
        EXPECT_EQ(engine.Find("third"), nullptr);
        EXPECT_EQ(engine.Find("child"), nullptr);
        EXPECT_NE(engine.Find("Spawned"), nullptr);
        EXPECT_EQ(engine.openScenes().size(), 1u);
        // Only the survivor of this round and the ones before are left among the components.
        size_t live = 0;
        for (Component* c : engine.allComponents()) live += c != nullptr;
        EXPECT_EQ(live, static_cast<size_t>(round + 1)) << "round " << round;
    }
}

TEST(ScratchVectors, NestedTakesGetTheirOwnListsAndReturnThemEmptyButGrown) {
    ScratchVectors<int> pool;
    const std::vector<int>* outerList = nullptr;
    {
        auto outer = pool.Take();
        outer->assign(100, 1);
        outerList = &*outer;
        {
            auto inner = pool.Take();
            EXPECT_NE(&*inner, outerList);
            EXPECT_TRUE(inner->empty());
            inner->push_back(2);
        }
        EXPECT_EQ(outer->size(), 100u);  // the nested use left the outer list alone
        EXPECT_EQ(pool.idle(), 1u);
    }
    EXPECT_EQ(pool.idle(), 2u);
    // The last one given back comes out first, empty, with the room it had.
    auto again = pool.Take();
    EXPECT_EQ(&*again, outerList);
    EXPECT_TRUE(again->empty());
    EXPECT_GE(again->capacity(), 100u);
}

}  // namespace
