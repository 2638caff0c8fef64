#pragma once
#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/text/Font.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

// The main menu's logic: fills the settings controls and the best-score and fish labels from
// the store, applies and stores the volumes and the vibration switch, starts a game, opens the
// leaderboard and the shop over the menu, answers the back key (closing the topmost page, else
// offering to quit), keeps the fish label current when the shop spends fish, and runs the
// language chooser.
class MainUIController : public engine::Component {
public:
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> sfxSlider;
    // On means vibration is switched off.
    engine::Ref<engine::Toggle> vibrateToggle;
    engine::Ref<engine::Text> highscoreText;
    engine::Ref<engine::Text> currencyText;
    engine::Ref<engine::Text> languageText;
    std::shared_ptr<engine::Font> OtherLanguageFont;
    std::shared_ptr<engine::Font> Default_Font;
    static engine::Ref<MainUIController> ins;
    engine::Ref<engine::SceneObject> Quit_Popup;
    engine::Ref<engine::SceneObject> Quit_Ground;
    // Which page is open, for the back key.
    static bool settings_opened;
    static bool store_opened;
    static bool About_opened;
    static bool Tutorial_opened;

    static constexpr float kQuitPopupScale = 1.5325f;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void CurrencyChanged();
    // A normal run.
    void StartGame();
    // The day's run (DailySession): the same seed and start for everyone that UTC day.
    void StartDailyRun();
    void OpenLeaderboard();
    void OpenSkinsShop();
    void OnChangeMusicVolume(float v);
    void OnChangeSFXVolume(float v);
    void OnToggleVibration(bool value);
    void UIclickSFX();
    void Hide_QuitPopup();
    void Quit_Game();

    // The language chooser: its place is the language name its label shows.
    void Lang_Text();
    void ChangeLang_Right();
    void ChangeLang_Left();
    void ChangeLanguage(const std::string& lang);

private:
    void OpenRun();
    void StepLanguage(int step);
    void BackKey();
};
