#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/menu/JoinAsk.h"
#include "content/menu/KeptRuns.h"
#include "content/menu/MenuScenes.h"
#include "content/menu/WorldBoard.h"
#include "content/menu/WorldListsView.h"
#include "game/core/GameManager.h"
#include "game/localization/LocalizationManager.h"
#include "platform/assets/AssetCatalogue.h"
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
TEST_F(MenuScenesTest, TheLogoPictureReadWhileTheWindowOpensIsTheOneTheLogoSceneDraws) {
    const engine::AssetEntry* logo = engine.Service<engine::AssetCatalogue>().Find("logo/studio");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->path, content::kLogoPictureFile);
}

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

// The records page with a world board: asked for its lists when it opens and again when a
// list's tab is shown after a while, not on every tap; and, while the front end still asks
// whether there is a server, built with its title, the tabs coming once the board is enabled.
class WorldPageTest : public MenuScenesTest {
protected:
    void OpenRecords() {
        engine.Service<engine::PreferenceStore>().SetString("LeaderboardJoin", "yes");
        board().refresh = [this] { ++asked; };
        scenes().LoadSceneNow(3);
        Frames(2);
        ASSERT_TRUE(MainUIController::ins);
        MainUIController::ins.Get()->OpenLeaderboard();
        Frames(60);
    }
    content::WorldBoard& board() { return engine.Service<content::WorldBoard>(); }
    content::WorldListsView* View() {
        engine::SceneObject* panel = engine.Service<engine::UISystem>().FindActive("LeaderboardPanel");
        return panel ? panel->GetComponent<content::WorldListsView>() : nullptr;
    }
    bool Shown(const char* name) { return engine.Service<engine::UISystem>().FindActive(name) != nullptr; }
    int asked = 0;
};

TEST_F(WorldPageTest, ListsAreAskedForAgainWhenATabIsShownAfterAWhile) {
    board().enabled = true;
    OpenRecords();
    content::WorldListsView* view = View();
    ASSERT_TRUE(view);
    EXPECT_EQ(asked, 1);
    view->Show(content::WorldListsView::Tab::World);
    view->Show(content::WorldListsView::Tab::Today);
    EXPECT_EQ(asked, 1);  // just asked: the answers are on their way
    Frames(static_cast<int>(content::WorldListsView::kStaleSeconds * 60) + 10);
    view->Show(content::WorldListsView::Tab::Mine);
    EXPECT_EQ(asked, 1);  // the player's own rows need no server
    view->Show(content::WorldListsView::Tab::World);
    EXPECT_EQ(asked, 2);
}

// With a best run to watch, the close button stands beside Watch on the player's own tab; a
// world list has no Watch below it, so there the close button is centred on the page.
TEST_F(WorldPageTest, TheCloseButtonIsCentredWhereWatchIsNotShown) {
    board().enabled = true;
    engine.Service<content::KeptRuns>().hasBest = [] { return true; };
    OpenRecords();
    content::WorldListsView* view = View();
    ASSERT_TRUE(view && view->close);
    auto centreX = [&](const char* name) {
        engine::SceneObject* o = engine.Service<engine::UISystem>().FindActive(name);
        auto* canvas = engine::Canvas::RootOf(*o);
        canvas->UpdateLayout();
        return canvas->FindNode(*o)->canvasRect.center().x;
    };
    ASSERT_TRUE(Shown("WatchButton"));
    EXPECT_GT(centreX("LeaderboardClose"), centreX("LeaderboardPanel") + 100);
    for (auto tab : {content::WorldListsView::Tab::World, content::WorldListsView::Tab::Today}) {
        view->Show(tab);
        EXPECT_FALSE(Shown("WatchButton"));
        EXPECT_NEAR(centreX("LeaderboardClose"), centreX("LeaderboardPanel"), 1);
    }
    view->Show(content::WorldListsView::Tab::Mine);
    EXPECT_GT(centreX("LeaderboardClose"), centreX("LeaderboardPanel") + 100);
}

// The pop-up asking to take part: a tap on the name empties it for one of the player's own. Only what a
// name may hold is taken (no leading space, no '!'), 16 characters at most; Backspace takes
// back whole characters; Enter ends it; a name typed away to nothing goes back to the last one;
// the answer stores what was typed.
TEST_F(WorldPageTest, ANameOfThePlayersOwnIsTypedIntoTheQuestion) {
    board().enabled = true;
    board().refresh = [this] { ++asked; };
    scenes().LoadSceneNow(3);
    Frames(2);
    MainUIController::ins.Get()->OpenLeaderboard();
    Frames(60);
    content::JoinAsk* ask = board().asking;
    ASSERT_TRUE(ask && Shown("JoinNameField"));
    auto& input = engine.Service<engine::Input>();
    const std::string generated = ask->name();
    ask->Edit();
    EXPECT_TRUE(input.textWanted());
    EXPECT_EQ(ask->name(), "");
    input.QueueEnter();
    Frames(1);
    EXPECT_EQ(ask->name(), generated);  // left empty: the generated name again
    ask->Edit();
    input.QueueText("  Zo\xc3\xab_7!\xc3\xa9");
    Frames(1);
    EXPECT_EQ(ask->name(), "Zo\xc3\xab_7\xc3\xa9");
    input.QueueBackspace();
    input.QueueBackspace();
    Frames(1);
    EXPECT_EQ(ask->name(), "Zo\xc3\xab_");
    input.QueueText("abcdefghijklmnopqrstuvwxyz");
    input.QueueEnter();
    Frames(1);
    EXPECT_EQ(ask->name(), "Zo\xc3\xab_abcdefghijkl");
    EXPECT_FALSE(ask->editing());
    EXPECT_FALSE(input.textWanted());

    ask->Edit();
    for (int i = 0; i < 20; ++i) input.QueueBackspace();
    input.QueueEnter();
    Frames(1);
    EXPECT_EQ(ask->name(), "Zo\xc3\xab_abcdefghijkl");  // nothing left: the name it had

    ask->Edit();
    input.QueueText("Ice Fan ");
    Frames(1);
    ask->Answer(true);  // an answer ends the typing
    EXPECT_FALSE(input.textWanted());
    EXPECT_EQ(engine.Service<engine::PreferenceStore>().GetString("LeaderboardName"), "Ice Fan");  // the end's space trimmed
}

TEST_F(WorldPageTest, APageBuiltWhileTheServerIsUnknownShowsItsTabsOnceItIsKnown) {
    board().pending = true;
    OpenRecords();
    EXPECT_TRUE(Shown("LeaderboardTitle"));
    EXPECT_FALSE(Shown("RecordsTabWorld"));
    EXPECT_TRUE(Shown("LeaderboardBest"));
    EXPECT_EQ(asked, 0);
    board().pending = false;
    board().enabled = true;
    Frames(2);
    EXPECT_FALSE(Shown("LeaderboardTitle"));
    EXPECT_TRUE(Shown("RecordsTabWorld"));
    EXPECT_TRUE(Shown("LeaderboardBest"));  // on the first tab, the player's own
    EXPECT_EQ(asked, 1);
}

}  // namespace
