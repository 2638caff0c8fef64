#pragma once
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/RectTransform.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

// Moves the main menu's pieces: the home layout (logo, play button, top players, best-score
// label, the row of buttons) and the settings, about, tutorial and reward pages, which slide or
// scale in and out to fixed places. Places are anchored positions in UI units; every tween runs
// on game time. The about and tutorial pages open from the settings page and return to it; the
// settings page opens from the home layout and returns to it. The page flags the back key reads
// live on MainUIController.
class AnimateMenuUI : public engine::Component {
public:
    static engine::Ref<AnimateMenuUI> ins;
    // Breathes (pulses in scale) while the home layout shows.
    engine::Ref<engine::SceneObject> playButton;
    engine::Ref<engine::RectTransform> Logo;
    std::vector<engine::Ref<engine::SceneObject>> topPlayers;
    std::vector<engine::Ref<engine::RectTransform>> bounceButtons;
    engine::Ref<engine::RectTransform> TopHighScoreText;
    engine::Ref<engine::RectTransform> settingsCloseBTN, aboutCloseBTN, tutCloseBTN, dailyrewardCloseBTN;
    engine::Ref<engine::RectTransform> rewardIcon, currencyIcon;
    std::vector<engine::Ref<engine::RectTransform>> settingsElements, aboutElements, tutElements;
    engine::Ref<engine::SceneObject> rewardPage;

    // Where things go.
    static constexpr float kBreathScale = 0.85f;
    static constexpr float kLogoScale = 0.55f;
    static constexpr float kHighScoreShownY = -200, kHighScoreHiddenY = 300;
    static constexpr float kButtonsShownY = 150, kButtonsHiddenY = -300;
    static constexpr float kCloseShownX = -150, kCloseHiddenX = 150;
    static constexpr float kPageShownX = 0, kPageHiddenX = -2000;
    static constexpr float kRewardIconHomeY = -225, kRewardIconAwayY = 300;
    static constexpr float kCurrencyIconHomeY = -50, kCurrencyIconPageY = 125;

    void Start() override;
    void OpenHomeMenu();
    void CloseHomeMenu();
    void OpenSettingsPage();
    void CloseSettingsPage(bool openMenu);
    void OpenAboutPage();
    void CloseAboutPage();
    void OpenTutorialPage();
    void CloseTutorialPage();
    void OpenRewards();
    void CloseRewards();

    // Item i of a page moves over 0.2 + 0.1 i seconds, all starting at once.
    static float SlideSeconds(size_t i) { return 0.2f + 0.1f * static_cast<float>(i); }

private:
    void Breathe();
    void Slide(const std::vector<engine::Ref<engine::RectTransform>>& items, float x);
    static void MoveX(const engine::Ref<engine::RectTransform>& rect, float x, float seconds);
    static void MoveY(const engine::Ref<engine::RectTransform>& rect, float y, float seconds);
    static void ScaleTo(engine::SceneObject* object, engine::Vec2 scale, float seconds);
};
