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
#include "game/menus/MainUIController.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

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

// The settings page's controls show what their labels say: the vibration switch is on while
// vibration is on (the toggle's value keeps meaning "vibration off"), and a slider's knob
// stands at its value.
TEST_F(MenuScenesTest, TheSettingsControlsShowWhatTheySay) {
    engine.Service<engine::PreferenceStore>().SetFloat("MusicVolume", 0.25f);
    scenes().LoadSceneNow(3);
    Frames(2);
    auto* ui = MainUIController::ins.Get();
    ASSERT_TRUE(ui && ui->vibrateToggle && ui->musicSlider);
    EXPECT_FALSE(ui->vibrateToggle->isOn());
    EXPECT_TRUE(ui->vibrateToggle->showsOn());
    ui->vibrateToggle->SetIsOn(true);
    EXPECT_EQ(engine.Service<engine::PreferenceStore>().GetInt("Vibration", 1), 0);
    EXPECT_FALSE(ui->vibrateToggle->showsOn());

    engine::Slider* slider = ui->musicSlider.Get();
    engine::SceneObject* knob = engine.Service<engine::UISystem>().FindActive("musicSliderKnob");
    ASSERT_TRUE(knob);
    auto* canvas = engine::Canvas::RootOf(*knob);
    canvas->UpdateLayout();
    const engine::Rect track = canvas->FindNode(*slider->gameObject())->canvasRect;
    const engine::Rect at = canvas->FindNode(*knob)->canvasRect;
    EXPECT_NEAR(at.center().x, track.x + 0.25f * track.width, 1);
    slider->SetValue(0.8f);
    canvas->UpdateLayout();
    EXPECT_NEAR(canvas->FindNode(*knob)->canvasRect.center().x, track.x + 0.8f * track.width, 1);
}

}  // namespace
