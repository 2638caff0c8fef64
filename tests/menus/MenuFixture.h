/*
 * Builds the menu and shop scenes in code and gives tests short helpers to drive them frame by
 * frame. SetUp only registers the builders; they run when a scene is loaded and leave their
 * controllers in menu, animate and shop. A test therefore sets preferences, prices and fonts
 * first, then calls OpenMenu and, if needed, OpenShop, which goes through the menu. After that it
 * acts on the controllers or on named controls, runs frames, and reads back open scenes, sounds
 * and stored values.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/menus/AnimateMenuUI.h"
#include "game/menus/MainUIController.h"
#include "game/menus/SkinButton.h"
#include "game/menus/SkinShopController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UISystem.h"
#include "game/scenes/SceneController.h"
#include "game/scenes/SceneFader.h"

// The menu (3) over which the shop (7) and the leaderboard (4) open, with the app's survivors
// (controller, audio, scene controller) made by the menu as the real one does. Tile prices and
// the stored values are set by each test before the scene opens.
class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // These are static fields and outlive a test, so without the reset a page left open by one
        // test would still count as open in the next.
        GameManager::ResetClassFields();
        MainUIController::settings_opened = MainUIController::store_opened = false;
        MainUIController::About_opened = MainUIController::Tutorial_opened = false;
        // The builder reads the fixture's fields when the scene loads, not now, so values a test
        // sets after SetUp still count.
        scenes().Register(3, "Menu", [this](engine::Scene&) { BuildMenu(); });
        // The leaderboard and the game stay empty because the tests ask only whether these scenes
        // are open.
        scenes().Register(4, "Leaderboard", [](engine::Scene&) {});
        scenes().Register(5, "Game", [](engine::Scene&) {});
        scenes().Register(7, "Shop", [this](engine::Scene&) { BuildShop(); });
    }
    void TearDown() override { GameManager::ResetClassFields(); }

    engine::SceneObject* Canvas(const std::string& name) {
        engine::SceneObject* o = engine.CreateObject(name);
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<engine::CanvasScaler>();
        o->AddComponent<engine::Canvas>();
        return o;
    }
    // Without a position and size the object is 100 by 100 at the origin, so objects made with the
    // defaults under one parent lie on top of each other.
    engine::SceneObject* Rect(const std::string& name, engine::SceneObject* parent, engine::Vec2 at = {},
                              engine::Vec2 size = {100, 100}) {
        engine::SceneObject* o = engine.CreateObject(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
        return o;
    }
    engine::Text* Label(const std::string& name, engine::SceneObject* parent) {
        auto* label = Rect(name, parent)->AddComponent<engine::Text>();
        // A label must not catch a press meant for the control it lies on, such as the price on a
        // shop tile.
        label->raycastTarget = false;
        return label;
    }

    // Runs at each load of scene 3. A test that opens the menu twice gets a second set of objects,
    // and menu and animate then point to the newer ones.
    void BuildMenu() {
        engine::SceneObject* survivors = engine.CreateObject("Game");
        auto* game = survivors->AddComponent<GameManager>();
        // kFields pairs each name with a pointer to the clip member, so the loop fills the fields
        // without naming them. A clip has 441 samples at 44100 Hz, which is 10 ms. The data is
        // complete before AudioManager is added.
        game->_SFX = std::make_shared<SFXData>();
        // Silent clips named as the game names them, so the recorder tells which one played.
        for (const SFXData::Field& field : SFXData::kFields)
            (*game->_SFX).*field.clip = engine::AudioClip::Create(std::string(field.name), 44100, 1, std::vector<float>(441, 0.f));
        survivors->AddComponent<AudioManager>();
        survivors->AddComponent<SceneController>();

        engine::SceneObject* canvas = Canvas("MenuCanvas");
        engine::SceneObject* fade = Rect("Fade", canvas);
        auto* overlay = fade->AddComponent<engine::Image>();
        overlay->raycastTarget = false;
        fade->AddComponent<SceneFader>()->fadeIMG = overlay;

        menu = engine.CreateObject("Menu")->AddComponent<MainUIController>();
        menu->musicSlider = Rect("musicSlider", canvas)->AddComponent<engine::Slider>();
        menu->sfxSlider = Rect("sfxSlider", canvas)->AddComponent<engine::Slider>();
        menu->vibrateToggle = Rect("vibrateToggle", canvas)->AddComponent<engine::Toggle>();
        // The listeners copy the pointer instead of capturing this: the field menu changes at the
        // next load, and an old slider would then call the new controller.
        menu->musicSlider->onValueChanged.AddListener(*menu, [m = menu](float v) { m->OnChangeMusicVolume(v); });
        menu->sfxSlider->onValueChanged.AddListener(*menu, [m = menu](float v) { m->OnChangeSFXVolume(v); });
        menu->vibrateToggle->onValueChanged.AddListener(*menu, [m = menu](bool on) { m->OnToggleVibration(on); });
        menu->highscoreText = Label("highscoreText", canvas);
        menu->currencyText = Label("currencyText", canvas);
        menu->languageText = Label("languageText", canvas);
        // A marker that no language uses. If it is still there after the start, the controller has
        // left the label alone.
        menu->languageText->text = "as built";
        // Both fonts are null unless a test has loaded them before opening the menu.
        menu->Default_Font = defaultFont;
        menu->OtherLanguageFont = otherFont;
        menu->Quit_Popup = Rect("Quit_Popup", canvas);
        // The popup waits at scale 0 and grows when shown, while the ground is switched on and
        // off. Find passes over inactive objects, so finding Quit_Ground by name means the quit
        // offer is up.
        menu->Quit_Popup->transform().SetLocalScale({0, 0});
        menu->Quit_Ground = Rect("Quit_Ground", canvas);
        menu->Quit_Ground->SetActive(false);

        animate = engine.CreateObject("Animate")->AddComponent<AnimateMenuUI>();
        // The positions given below are where the animations start from. The settings items, for
        // example, wait at x = -2000 and slide to 0.
        animate->playButton = Rect("PlayButton", canvas);
        animate->Logo = Rect("Logo", canvas)->GetComponent<engine::RectTransform>();
        animate->TopHighScoreText = Rect("TopHighScore", canvas, {0, 300})->GetComponent<engine::RectTransform>();
        animate->bounceButtons = {Rect("Bounce", canvas, {0, -300})->GetComponent<engine::RectTransform>()};
        animate->settingsCloseBTN = Rect("SettingsClose", canvas, {150, 0})->GetComponent<engine::RectTransform>();
        animate->aboutCloseBTN = Rect("AboutClose", canvas, {150, 0})->GetComponent<engine::RectTransform>();
        animate->tutCloseBTN = Rect("TutorialClose", canvas, {150, 0})->GetComponent<engine::RectTransform>();
        animate->currencyIcon = Rect("CurrencyIcon", canvas, {0, -50})->GetComponent<engine::RectTransform>();
        animate->rewardIcon = Rect("RewardIcon", canvas, {0, -225})->GetComponent<engine::RectTransform>();
        for (int i = 0; i < 5; ++i)
            animate->settingsElements.push_back(
                Rect("Setting" + std::to_string(i), canvas, {-2000, 0})->GetComponent<engine::RectTransform>());
        animate->aboutElements = {Rect("About0", canvas, {-2000, 0})->GetComponent<engine::RectTransform>()};
        animate->tutElements = {Rect("Tutorial0", canvas, {-2000, 0})->GetComponent<engine::RectTransform>()};
    }

    void BuildShop() {
        engine::SceneObject* canvas = Canvas("ShopCanvas");
        shop = engine.CreateObject("Shop")->AddComponent<SkinShopController>();
        shop->PanelToAnimate = Rect("Panel", canvas);
        shop->mainCurrencyText = Label("mainCurrencyText", canvas);
        engine::SceneObject* confirm = Rect("ConfirmBuyScreen", canvas);
        engine::SceneObject* confirmPart = Rect("ConfirmPart", confirm);
        Rect("ConfirmPicture", confirmPart)->AddComponent<engine::Image>();
        shop->buyScreenPriceText = Label("buyScreenPriceText", confirmPart);
        // Both screens start inactive, so a test can tell which one is up by whether Find sees it.
        confirm->SetActive(false);
        shop->ConfirmBuyScreen = confirm;
        engine::SceneObject* none = Rect("NoCurrencyScreen", canvas);
        Rect("NoCurrencyPart", none);
        none->SetActive(false);
        shop->NoCurrencyScreen = none;
        for (size_t id = 0; id < prices.size(); ++id) {
            // Tiles are 150 wide and 160 apart, from x = -400 for ID 0 to x = 400 for ID 5. The
            // gap of 10 keeps a press on one tile from touching its neighbour.
            engine::SceneObject* tile = Rect("Skin" + std::to_string(id), shop->PanelToAnimate.Get(),
                                             {-400.0f + 160 * static_cast<float>(id), 0}, {150, 150});
            tile->AddComponent<engine::Image>();
            auto* button = tile->AddComponent<SkinButton>();
            shop->Subscribe(button);
            // The ID is the index in prices and also the place of the skin's character in the
            // stored "Skins" string, so changing the order of the prices changes which skin a
            // place means.
            button->ID = static_cast<int>(id);
            button->price = prices[id];
            // The price label hangs under the badge, so hiding the badge of an owned skin takes
            // the price with it.
            button->buyInfoIcon = Rect("Badge" + std::to_string(id), tile);
            button->equippedIcon = Rect("Mark" + std::to_string(id), tile);
            button->priceText = Label("Price" + std::to_string(id), button->buyInfoIcon.Get());
        }
    }

    void OpenMenu() {
        scenes().LoadSceneNow(3);
        // The load itself is immediate; the frame lets the new components start and fill their
        // labels from the preferences.
        Frame();
    }
    // Opens the shop over the menu as the shop button does, and lets it land.
    void OpenShop() {
        // Needs the menu to be open. The scene is not there at once, hence the frames. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        menu->OpenSkinsShop();
        Frames(3);
        ASSERT_NE(shop, nullptr);
    }
    // Needs the shop to be open and an id below prices.size(), as the found object is used at
    // once.
    SkinButton* Tile(int id) { return engine.Find("Skin" + std::to_string(id))->GetComponent<SkinButton>(); }
    // Texts come in ID order, so one comparison covers the whole shop.
    std::vector<std::string> TileTexts() {
        std::vector<std::string> out;
        for (size_t id = 0; id < prices.size(); ++id) out.push_back(Tile(static_cast<int>(id))->UIText());
        return out;
    }
    // As the runner's commands do; true when the control was there.
    bool Click(const std::string& name) {
        std::string error;
        return ui().Click(name, error);
    }
    bool Toggle(const std::string& name) {
        std::string error;
        return ui().Toggle(name, error);
    }
    bool Slide(const std::string& name, float value) {
        std::string error;
        return ui().Slide(name, value, error);
    }
    // Hands over the names played since the last call and empties the record. Calling it and
    // dropping the result clears what came before.
    std::vector<std::string> Sounds() { return engine.Service<engine::AudioSystem>().recorder()->TakePlayed(); }

    engine::SceneManager& scenes() { return engine.Service<engine::SceneManager>(); }
    engine::PreferenceStore& prefs() { return engine.Service<engine::PreferenceStore>(); }
    engine::UISystem& ui() { return engine.Service<engine::UISystem>(); }
    // Build indices in the order in which the scenes were opened, so {3, 7} is the shop over the
    // menu.
    std::vector<int> Open() {
        std::vector<int> out;
        for (int i = 0; i < scenes().sceneCount(); ++i) out.push_back(scenes().GetSceneAt(i)->buildIndex());
        return out;
    }
    // The step is fixed, which lets tests turn seconds into frames: 0.5 s is 30 frames.
    void Frame() { engine.RunFrame(1.0 / 60); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // The length decides how many tiles the shop gets. The values include a free skin, two of
    // equal price and one with a fraction, for the rounding test.
    std::vector<float> prices = {0, 100, 150, 150, 250, 99.9f};
    std::shared_ptr<engine::Font> defaultFont, otherFont;
    // Members are destroyed in reverse order, so the engine goes before the prices and fonts that
    // its scene builders read.
    engine::Engine engine;
    MainUIController* menu = nullptr;
    AnimateMenuUI* animate = nullptr;
    // Like menu and animate, a plain pointer to a component the engine owns. It is not cleared
    // when the shop closes, so use it only while scene 7 is open.
    SkinShopController* shop = nullptr;
};
