/*
 * Connects the main menu's controls to the stored preferences, the audio and game managers and the
 * loading of scenes. Start shows the stored values without firing the change handlers; later
 * changes arrive through those handlers, which apply and store them. The static page flags are
 * shared with other menu code, and the back key reads them to pick the one page to close. Scene
 * changes go through the fader or the scene controller if there is one, else straight to the scene
 * manager.
 */
#include "game/menus/MainUIController.h"

#include "game/core/AudioManager.h"
#include "game/core/DailySession.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/Languages.h"
#include "game/core/StoredCounts.h"
#include "game/menus/AnimateMenuUI.h"
#include "game/menus/SkinShopController.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/Tween.h"
#include "game/scenes/SceneController.h"
#include "game/scenes/SceneFader.h"
#include "game/core/SceneIndexes.h"

engine::Ref<MainUIController> MainUIController::ins;
// Static, so the flags outlast any one menu object. Start does not reset them: code that closes a
// page has to clear its flag.
bool MainUIController::settings_opened = false;
bool MainUIController::store_opened = false;
bool MainUIController::About_opened = false;
bool MainUIController::Tutorial_opened = false;

void MainUIController::Start() {
    ins = this;
    // Set without their change handlers: showing the stored values writes nothing and clicks
    // nothing. The vibration setting is applied here instead, so a run vibrates as stored from
    // the first launch, not only after the switch has been flipped.
    if (musicSlider) musicSlider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(PreferenceKeys::MusicVolume, 1));
    if (sfxSlider) sfxSlider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(PreferenceKeys::SFXVolume, 1));
    if (highscoreText) highscoreText->text = std::to_string(StoredCounts::HighScore());
    if (currencyText) currencyText->text = std::to_string(StoredCounts::Coins());
    // The store holds 1 for vibration on, which is also the default, while the toggle is on when
    // vibration is off; hence the inversion. A stored value other than 1 counts as off.
    bool vibrationOff = engine::PlayerPrefs::GetInt(PreferenceKeys::Vibration, 1) != 1;
    if (vibrateToggle) vibrateToggle->SetIsOnWithoutNotify(vibrationOff);
    GameManager::canVibrate = !vibrationOff;
    Lang_Text();
}

// The event is static and outlives this object, so OnDisable has to undo this subscription;
// otherwise the event would go on calling a menu that is no longer enabled.
void MainUIController::OnEnable() { SkinShopController::CURRENCY_CHANGE.Subscribe(this, &MainUIController::CurrencyChanged); }

void MainUIController::OnDisable() {
    SkinShopController::CURRENCY_CHANGE.Unsubscribe(this, &MainUIController::CurrencyChanged);
}

void MainUIController::Update() {
    if (!engine().Service<engine::Input>().backPressed()) return;
    // The menu is on its way out: a page or the quit pop-up opened now would quit a game the
    // player has just started.
    if (SceneFader* fader = engine().FindObjectOfType<SceneFader>())
        if (fader->fadingIn()) return;
    BackKey();
}

// One press closes one page: the first open one in this order, else it offers to quit.
void MainUIController::BackKey() {
    AnimateMenuUI* menu = AnimateMenuUI::ins.Get();
    // The leaderboard sits over everything and has no flag of its own: it goes first.
    if (engine().Service<engine::SceneManager>().GetSceneByBuildIndex(ToIndex(SceneIndexes::LEADERBOARD))) {
        if (SceneController* controller = SceneController::Instance.Get())
            controller->UnloadExtraScene(ToIndex(SceneIndexes::LEADERBOARD));
        else
            engine().Service<engine::SceneManager>().UnloadSceneAsync(ToIndex(SceneIndexes::LEADERBOARD));
        return;
    }
    // An open page takes the press even if the object that should close it is not there; the press
    // then has no effect and does not go on to the quit pop-up.
    if (settings_opened) {
        if (menu) menu->CloseSettingsPage(true);
    } else if (store_opened) {
        // The shop may still be on its way in; the press then does nothing.
        if (SkinShopController* shop = SkinShopController::ins.Get()) shop->CloseShop();
    } else if (About_opened) {
        if (menu) menu->CloseAboutPage();
    } else if (Tutorial_opened) {
        if (menu) menu->CloseTutorialPage();
    } else {
        UIclickSFX();
        // The home layout stays in view behind the pop-up's backdrop; the settings page is
        // made sure to be away.
        if (menu) menu->CloseSettingsPage(false);
        // The pop-up is shown and hidden by its scale alone and is not activated here, so its
        // object must already be active. The backdrop is switched on and off instead.
        if (Quit_Popup) engine::Tween::Scale(Quit_Popup.Get(), engine::Vec2{kQuitPopupScale, kQuitPopupScale}, 0.25f);
        if (Quit_Ground) Quit_Ground->SetActive(true);
    }
}

void MainUIController::Hide_QuitPopup() {
    // The backdrop goes at once, while the pop-up takes 0.5 seconds to shrink, twice as long as it
    // took to grow.
    if (Quit_Ground) Quit_Ground->SetActive(false);
    if (Quit_Popup) engine::Tween::Scale(Quit_Popup.Get(), engine::Vec2{0, 0}, 0.5f);
}

void MainUIController::Quit_Game() {
    if (engine::Device* device = engine::Device::Current()) device->Quit();
}

void MainUIController::CurrencyChanged() {
    // Reads the count back from the store, so whoever raises the event must have stored the new
    // count first.
    if (currencyText) currencyText->text = std::to_string(StoredCounts::Coins());
}

void MainUIController::StartGame() {
    // The session is settled before OpenRun starts the scene change: ended here, begun in
    // StartDailyRun. The two kinds of run differ in nothing else here.
    DailySession::End();
    OpenRun();
}

void MainUIController::StartDailyRun() {
    DailySession::Begin();
    OpenRun();
}

void MainUIController::OpenRun() {
    UIclickSFX();
    int scene = ToIndex(SceneIndexes::GAMEPLAY);
    // The fader gets the scene index and makes the change itself; while it fades in, Update
    // ignores the back key. The fallback loads with Single, which replaces the menu.
    if (SceneFader* fader = engine().FindObjectOfType<SceneFader>()) {
        fader->FadeInToScene(scene);
    } else {
        engine::Log::Warning("MainUIController: no SceneFader in the menu; loading the game without a fade");
        engine().Service<engine::SceneManager>().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    }
}

namespace {
// Puts a page's scene over the menu. The fallback loads additively, so the menu stays loaded
// beneath it.
void OpenExtra(engine::Engine& engine, SceneIndexes scene) {
    if (SceneController* controller = SceneController::Instance.Get()) {
        controller->LoadExtraScene(ToIndex(scene), nullptr);
    } else {
        engine::Log::Warning("MainUIController: no SceneController; opening scene " + std::to_string(ToIndex(scene)) +
                             " directly");
        engine.Service<engine::SceneManager>().LoadSceneAsync(ToIndex(scene), engine::LoadSceneMode::Additive);
    }
}
}  // namespace

void MainUIController::OpenLeaderboard() {
    UIclickSFX();
    OpenExtra(engine(), SceneIndexes::LEADERBOARD);
}

void MainUIController::OpenSkinsShop() {
    // Set before the load starts, so a back press while the shop is still loading counts for the
    // shop and does not bring up the quit pop-up. CloseShop clears it.
    store_opened = true;
    UIclickSFX();
    OpenExtra(engine(), SceneIndexes::SKINS);
}

void MainUIController::OnChangeMusicVolume(float v) {
    // Applied only if there is an audio manager, but stored either way, so the next Start shows
    // the chosen value.
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetMusicVolume(v);
    engine::PlayerPrefs::SetFloat(PreferenceKeys::MusicVolume, v);
}

void MainUIController::OnChangeSFXVolume(float v) {
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->SetSFXVolume(v);
    engine::PlayerPrefs::SetFloat(PreferenceKeys::SFXVolume, v);
}

void MainUIController::OnToggleVibration(bool value) {
    // value is the switch's position, where on means no vibration: true stores 0 and sets
    // canVibrate to false, matching how Start reads the setting.
    engine::PlayerPrefs::SetInt(PreferenceKeys::Vibration, value ? 0 : 1);
    GameManager::canVibrate = !value;
    UIclickSFX();
}

void MainUIController::UIclickSFX() {
    GameManager* game = GameManager::Instance.Get();
    AudioManager* audio = AudioManager::Instance.Get();
    // Stays silent unless both managers and the sound set exist, so callers need no checks of
    // their own.
    if (game && audio && game->_SFX) audio->PlaySFX(game->_SFX->UIclick);
}

void MainUIController::Lang_Text() {
    int language = LanguageIndexOfCode(engine::PlayerPrefs::GetString(PreferenceKeys::Language));
    // A negative index means the stored code matched no language; the label then keeps the text
    // and font it has.
    if (language < 0 || !languageText) return;
    const LanguageEntry& entry = kLanguages[static_cast<size_t>(language)];
    languageText->font = entry.otherFont ? OtherLanguageFont : Default_Font;
    languageText->text = std::string(entry.name);
}

void MainUIController::StepLanguage(int step) {
    if (!languageText) return;
    // The label's text is the chooser's only record of its place. If it is not a name the table
    // knows, the arrows do nothing.
    int current = LanguageIndexOfName(languageText->text);
    if (current < 0) return;
    int count = static_cast<int>(kLanguages.size());
    // Adding count before the remainder keeps the index from going negative. With 5 languages, a
    // step of -1 from 0 gives (0 - 1 + 5) % 5 = 4, and a step of 1 from 4 gives 10 % 5 = 0.
    const LanguageEntry& next = kLanguages[static_cast<size_t>((current + step + count) % count)];
    languageText->font = next.otherFont ? OtherLanguageFont : Default_Font;
    languageText->text = std::string(next.name);
    // The code is stored, not the name; Lang_Text turns it back into a name and font at the next
    // Start.
    engine::PlayerPrefs::SetString(PreferenceKeys::Language, std::string(next.code));
}

void MainUIController::ChangeLang_Right() { StepLanguage(1); }

void MainUIController::ChangeLang_Left() { StepLanguage(-1); }

void MainUIController::ChangeLanguage(const std::string& lang) {
    // Changes the label only, not its font or the stored language. The new text is also the place
    // the next arrow press starts from.
    if (languageText) languageText->text = lang;
}
