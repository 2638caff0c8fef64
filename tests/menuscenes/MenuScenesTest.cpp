#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "game/core/GameManager.h"
#include "game/localization/LocalizationManager.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/object/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UISystem.h"
#include "game/scenes/SceneController.h"

namespace {

// The real start-up and menu scenes on a headless engine.
class MenuScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetClassFields();
        engine.Service<engine::Screen>().SetSize(1080, 1920);
        engine.Service<engine::Input>();
        engine.Service<engine::UISystem>();
        content::RegisterScenes(scenes());
    }
    void TearDown() override { GameManager::ResetClassFields(); }
    engine::SceneManager& scenes() { return engine.Service<engine::SceneManager>(); }
    size_t Survivors() { return engine.persistentScene().objects().size(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60);
    }
    engine::Engine engine;
};

// Every scene a player can start in brings the app's keepers; going round the scenes keeps one
// set of them and leaves nothing else behind.
TEST_F(MenuScenesTest, SceneLoadsKeepOneSetOfTheAppsKeepersAndNoLeftovers) {
    scenes().LoadSceneNow(3);
    Frames(2);
    SceneController* controller = SceneController::Instance.Get();
    LocalizationManager* language = LocalizationManager::Instance.Get();
    ASSERT_TRUE(controller && language && GameManager::Instance);
    size_t survivors = Survivors();
    for (int scene : {1, 2, 3, 5, 3}) {
        scenes().LoadScene(scene);
        Frames(3);
        EXPECT_EQ(scenes().GetActiveScene()->buildIndex(), scene);
    }
    EXPECT_EQ(SceneController::Instance.Get(), controller);
    EXPECT_EQ(LocalizationManager::Instance.Get(), language);
    EXPECT_EQ(Survivors(), survivors);
}

}  // namespace
