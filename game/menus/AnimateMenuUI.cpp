/*
 * Moves the menu between its home view and its pages by tweening elements to fixed shown and
 * hidden places. Opening settings closes the home menu; the about and tutorial pages replace
 * settings and return to it when closed, so home is reached again only through
 * CloseSettingsPage(true). The rewards page opens over whatever is showing. The page flags on
 * MainUIController change as soon as a move starts, not when its tweens end.
 */
#include "game/menus/AnimateMenuUI.h"

#include "game/menus/MainUIController.h"
#include "platform/tween/Tween.h"

engine::Ref<AnimateMenuUI> AnimateMenuUI::ins;

void AnimateMenuUI::MoveX(const engine::Ref<engine::RectTransform>& rect, float x, float seconds) {
    if (rect) engine::Tween::MoveAnchoredX(rect.Get(), x, seconds);
}

void AnimateMenuUI::MoveY(const engine::Ref<engine::RectTransform>& rect, float y, float seconds) {
    if (rect) engine::Tween::MoveAnchoredY(rect.Get(), y, seconds);
}

void AnimateMenuUI::ScaleTo(engine::SceneObject* object, engine::Vec2 scale, float seconds) {
    if (object) engine::Tween::Scale(object, scale, seconds);
}

// Each item's travel time comes from its place in the list, through SlideSeconds, while the target
// x is the same for the whole list.
void AnimateMenuUI::Slide(const std::vector<engine::Ref<engine::RectTransform>>& items, float x) {
    for (size_t i = 0; i < items.size(); ++i) MoveX(items[i], x, SlideSeconds(i));
}

// Pulses the play button back and forth until its tweens are cancelled, so whoever scales the
// button otherwise must cancel first, as OpenHomeMenu and CloseHomeMenu do.
void AnimateMenuUI::Breathe() {
    if (!playButton) return;
    engine::Tween::ScaleX(playButton.Get(), kBreathScale, 0.5f).SetEase(engine::Ease::InBack).SetPingPong(-1);
    engine::Tween::ScaleY(playButton.Get(), kBreathScale, 0.5f).SetEase(engine::Ease::InBack).SetPingPong(-1);
}

void AnimateMenuUI::Start() {
    ins = this;
    for (const auto& entry : topPlayers)
        if (entry) {
            // Shrunk to nothing first, so that the entries visibly grow in when the menu appears.
            entry->transform().SetLocalScale({0, 0});
            ScaleTo(entry.Get(), {1, 1}, 0.5f);
        }
    Breathe();
    MoveY(TopHighScoreText, kHighScoreShownY, 0.5f);
    for (const auto& button : bounceButtons) MoveY(button, kButtonsShownY, 0.5f);
}

void AnimateMenuUI::OpenHomeMenu() {
    // Empty entries arrive as null, which ScaleTo skips.
    for (const auto& entry : topPlayers) ScaleTo(entry.Get(), {1, 1}, 0.5f);
    if (playButton) {
        // A grow-back still under way would otherwise start a second breathing when it ends.
        engine::Tween::Cancel(playButton.Get());
        // Breathing waits for the growth to end, so the two do not drive the scale at once and the
        // pulse starts from full size.
        engine::Tween::Scale(playButton.Get(), engine::Vec2{1, 1}, 0.5f).OnComplete([this] { Breathe(); });
    }
    if (Logo) ScaleTo(Logo->gameObject(), {kLogoScale, kLogoScale}, 0.5f);
    MoveY(TopHighScoreText, kHighScoreShownY, 0.5f);
    for (const auto& button : bounceButtons) MoveY(button, kButtonsShownY, 0.5f);
}

void AnimateMenuUI::CloseHomeMenu() {
    for (const auto& entry : topPlayers) ScaleTo(entry.Get(), {0, 0}, 0.5f);
    if (playButton) {
        // Must come before the shrink, or the endless pulse would go on setting the scale and the
        // button would not stay hidden.
        engine::Tween::Cancel(playButton.Get());  // ends the breathing
        ScaleTo(playButton.Get(), {0, 0}, 0.5f);
    }
    if (Logo) ScaleTo(Logo->gameObject(), {0, 0}, 0.5f);
    MoveY(TopHighScoreText, kHighScoreHiddenY, 0.5f);
    for (const auto& button : bounceButtons) MoveY(button, kButtonsHiddenY, 0.5f);
}

void AnimateMenuUI::OpenSettingsPage() {
    MainUIController::settings_opened = true;
    MoveX(settingsCloseBTN, kCloseShownX, 0.3f);
    MoveY(rewardIcon, kRewardIconAwayY, 0.5f);
    MoveY(currencyIcon, kCurrencyIconPageY, 0.5f);
    // When coming back from the about or tutorial page the home menu is already closed, and this
    // only sends its parts to where they are.
    CloseHomeMenu();
    Slide(settingsElements, kPageShownX);
}

// With openMenu false only the settings page leaves: the home menu stays closed and the two icons
// keep their page positions, ready for the next page.
void AnimateMenuUI::CloseSettingsPage(bool openMenu) {
    MainUIController::settings_opened = false;
    MoveX(settingsCloseBTN, kCloseHiddenX, 0.3f);
    Slide(settingsElements, kPageHiddenX);
    if (!openMenu) return;
    OpenHomeMenu();
    MoveY(currencyIcon, kCurrencyIconHomeY, 0.3f);
    MoveY(rewardIcon, kRewardIconHomeY, 0.3f);
}

void AnimateMenuUI::OpenAboutPage() {
    MainUIController::About_opened = true;
    MoveX(aboutCloseBTN, kCloseShownX, 0.3f);
    // Also clears settings_opened, so during the about page only About_opened is set of the two.
    CloseSettingsPage(false);
    Slide(aboutElements, kPageShownX);
}

void AnimateMenuUI::CloseAboutPage() {
    MainUIController::About_opened = false;
    MoveX(aboutCloseBTN, kCloseHiddenX, 0.5f);
    Slide(aboutElements, kPageHiddenX);
    // Goes back one level, to settings, which sets settings_opened again.
    OpenSettingsPage();
}

void AnimateMenuUI::OpenTutorialPage() {
    MainUIController::Tutorial_opened = true;
    MoveX(tutCloseBTN, kCloseShownX, 0.3f);
    // Passing false keeps the home menu from growing back behind the tutorial page.
    CloseSettingsPage(false);
    Slide(tutElements, kPageShownX);
}

void AnimateMenuUI::CloseTutorialPage() {
    MainUIController::Tutorial_opened = false;
    MoveX(tutCloseBTN, kCloseHiddenX, 0.3f);
    Slide(tutElements, kPageHiddenX);
    OpenSettingsPage();
}

// Neither closes the home menu nor sets a page flag, so CloseRewards has only the button and the
// page to put back.
void AnimateMenuUI::OpenRewards() {
    MoveX(dailyrewardCloseBTN, kCloseShownX, 0.3f);
    if (rewardPage) {
        engine::Tween::ScaleX(rewardPage.Get(), 1, 0.25f);
        engine::Tween::ScaleY(rewardPage.Get(), 1, 0.25f);
    }
}

void AnimateMenuUI::CloseRewards() {
    MoveX(dailyrewardCloseBTN, kCloseHiddenX, 0.3f);
    if (rewardPage) {
        // Scales the page to zero but leaves it active, so OpenRewards only has to scale it up
        // again.
        engine::Tween::ScaleX(rewardPage.Get(), 0, 0.25f);
        engine::Tween::ScaleY(rewardPage.Get(), 0, 0.25f);
    }
}
