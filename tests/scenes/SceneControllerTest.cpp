/*
 * Checks SceneController, which opens and closes extra scenes over a main scene and lives on
 * through loads, and the fixed scene numbers it is called with. Main scenes 0 and 3 each build a
 * controller when they open, so going from one to the other brings the survivor and a second copy
 * together. The controller tests load a main scene first, because that is what gives
 * SceneController::Instance a value, and then run frames to let requests take effect.
 */
#include <string>

#include "platform/core/Log.h"
#include "platform/object/SceneObject.h"
#include "game/scenes/SceneController.h"
#include "game/core/SceneIndexes.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class SceneControllerTest : public SceneFixture {
protected:
    void SetUp() override {
        // Every main scene brings its own controller, as the menu does.
        for (int n : {0, 3}) Register(n, "Main" + std::to_string(n), [this] { Controller(); });
        Register(ToIndex(SceneIndexes::LEADERBOARD), "Leaderboard");
        Register(ToIndex(SceneIndexes::SKINS), "Shop");
    }
    SceneController* Controller() {
        return engine.CreateObject("SceneController")->AddComponent<SceneController>();
    }
};

TEST(SceneIndexesTest, NumbersAreTheBuildNumbers) {
    // Written as plain numbers so that reordering the enum fails here; tests in this file also
    // load scenes by a bare 3 or 7.
    EXPECT_EQ(ToIndex(SceneIndexes::SPLASH), 1);
    EXPECT_EQ(ToIndex(SceneIndexes::STORY), 2);
    EXPECT_EQ(ToIndex(SceneIndexes::MAIN_MENU), 3);
    EXPECT_EQ(ToIndex(SceneIndexes::LEADERBOARD), 4);
    EXPECT_EQ(ToIndex(SceneIndexes::GAMEPLAY), 5);
    EXPECT_EQ(ToIndex(SceneIndexes::TUTORIAL), 6);
    EXPECT_EQ(ToIndex(SceneIndexes::SKINS), 7);
}

TEST_F(SceneControllerTest, TheFirstSurvivesSceneLoadsAndALaterCopyRemovesOnlyItsComponent) {
    scenes().LoadSceneNow(0);
    // Remembered so that the checks after the load can tell the first controller from the menu's.
    SceneController* first = SceneController::Instance.Get();
    ASSERT_NE(first, nullptr);
    scenes().LoadScene(3);
    Frame();
    EXPECT_EQ(MainScene(), 3);
    EXPECT_EQ(SceneController::Instance.Get(), first);
    EXPECT_EQ(first->gameObject()->scene(), &engine.persistentScene());
    // The menu's copy: its object moved to the survivors too, but it carries no controller.
    int objects = 0, controllers = 0;
    for (auto& o : engine.persistentScene().objects()) {
        ++objects;
        if (o->GetComponent<SceneController>()) ++controllers;
    }
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(controllers, 1);
}

TEST_F(SceneControllerTest, ExtraScenesOpenOverTheMenuWithTheirCallbackAndClose) {
    scenes().LoadSceneNow(3);
    int called = 0;
    SceneController::Instance->LoadExtraScene(ToIndex(SceneIndexes::SKINS), [&] { ++called; });
    SceneController::Instance->LoadExtraScene(ToIndex(SceneIndexes::LEADERBOARD), nullptr);
    Frame();
    EXPECT_EQ(called, 0);  // asynchronous: not on the frame that asked
    // Three frames after the request the load has landed and its callback has run once. Open then
    // lists 7 before 4, the order of the requests rather than of the numbers.
    Frames(2);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Open(), (std::vector<int>{3, 7, 4}));
    SceneController::Instance->UnloadExtraScene(ToIndex(SceneIndexes::SKINS));
    Frame();
    EXPECT_EQ(Open(), (std::vector<int>{3, 4}));
}

// A shop button tapped on two frames in a row, before the first load lands.
TEST_F(SceneControllerTest, AnExtraSceneAlreadyOpenOrLoadingIsNotOpenedTwice) {
    scenes().LoadSceneNow(3);
    engine::LogCapture log;
    SceneController::Instance->LoadExtraScene(7, nullptr);
    Frame();
    SceneController::Instance->LoadExtraScene(7, nullptr);
    Frames(3);
    // The second request came while the first was loading; this one comes with the shop open. Both
    // are turned down with the same log text, hence the count of 2.
    SceneController::Instance->LoadExtraScene(7, nullptr);
    Frames(3);
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));
    EXPECT_EQ(log.Count("already open"), 2);
    // Once closed it opens again.
    SceneController::Instance->UnloadExtraScene(7);
    Frame();
    SceneController::Instance->LoadExtraScene(7, nullptr);
    Frames(3);
    EXPECT_EQ(Open(), (std::vector<int>{3, 7}));
}

}  // namespace
