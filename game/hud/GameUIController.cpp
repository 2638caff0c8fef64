#include "game/hud/GameUIController.h"

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/hazards/DoorController.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "game/player/ScreenBounds.h"
#include "game/rescue/PenguinsOnBar.h"
#include "game/scenes/SceneIndexes.h"

engine::Ref<GameUIController> GameUIController::Instance;
bool GameUIController::game_paused = false;

namespace {

constexpr int kMainMenuScene = ToIndex(SceneIndexes::MAIN_MENU);
constexpr int kGameplayScene = ToIndex(SceneIndexes::GAMEPLAY);

void SetText(engine::Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

void SetActive(engine::SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

// Replaces every open scene with the given one, at the end of this frame.
void LoadAlone(int scene) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes || !scenes->IsRegistered(scene)) {
        engine::Log::Warning("GameUIController: scene " + std::to_string(scene) + " is not part of this build; staying here");
        return;
    }
    scenes->LoadScene(scene, engine::LoadSceneMode::Single);
}

}  // namespace

// --- life -----------------------------------------------------------------------------------

void GameUIController::Awake() {
    Instance = this;
    SetText(ScoreUI.Get(), "0");
    SetText(CurrencyTextUI.Get(), "0");
    _highscore = engine::PlayerPrefs::GetInt(PreferenceKeys::HighScore, 0);
    // A player without a best score has nothing to beat.
    if (_highscore == 0) _passedHighscore = true;
    if (engine::Image* fill = progressBarIMG.Get()) fill->fillAmount = 0;
    if (engine::SceneObject* bar = levelProgressBar.Get())
        if (auto* rect = bar->GetComponent<engine::RectTransform>()) barWidth = rect->size().x;
    if (engine::RectTransform* pointer = progressPointer.Get()) pointer->anchoredPosition = {0, 50};
}

void GameUIController::OnEnable() { Subscribe(true); }

void GameUIController::OnDestroy() { Subscribe(false); }

void GameUIController::Subscribe(bool on) {
    if (on == subscribed_) return;
    subscribed_ = on;
    if (on) {
        GameManager::HIGHSCORE_EVENT.Subscribe(this, &GameUIController::UpdateEndGameScores);
        GameManager::END_EVENT.Subscribe(this, &GameUIController::EndScreen);
        GameManager::REVIVE_AD_EVENT.Subscribe(this, &GameUIController::UpdateWatchAdTimer);
        GameManager::EXTRA_SCORE_EVENT.Subscribe(this, &GameUIController::ExtraScore);
        GameManager::BONUS_TEXT_EVENT.Subscribe(this, &GameUIController::BonusText);
        GameManager::PAUSE_EVENT.Subscribe(this, &GameUIController::Paused);
        GameManager::CURRENCY_EVENT.Subscribe(this, &GameUIController::UpdateCurrencyUI);
        DoorController::DOOR_EVENT.Subscribe(this, &GameUIController::PauseButtonInteraction);
    } else {
        GameManager::HIGHSCORE_EVENT.Unsubscribe(this, &GameUIController::UpdateEndGameScores);
        GameManager::END_EVENT.Unsubscribe(this, &GameUIController::EndScreen);
        GameManager::REVIVE_AD_EVENT.Unsubscribe(this, &GameUIController::UpdateWatchAdTimer);
        GameManager::EXTRA_SCORE_EVENT.Unsubscribe(this, &GameUIController::ExtraScore);
        GameManager::BONUS_TEXT_EVENT.Unsubscribe(this, &GameUIController::BonusText);
        GameManager::PAUSE_EVENT.Unsubscribe(this, &GameUIController::Paused);
        GameManager::CURRENCY_EVENT.Unsubscribe(this, &GameUIController::UpdateCurrencyUI);
        DoorController::DOOR_EVENT.Unsubscribe(this, &GameUIController::PauseButtonInteraction);
    }
}

void GameUIController::Start() {
    game_paused = false;
    engine::Time::SetTargetFrameRate(60);
    GameManager::GAME_STATE(eGameState::playing);
    const int level = engine::PlayerPrefs::GetInt(PreferenceKeys::Level, 1);
    SetLevelLabel(1, level);
    SetLevelLabel(2, level + 1);
}

void GameUIController::Update() {
    // Read on every frame, paused or not, so no press is lost. On the pause page the back key
    // resumes, as the page's own button does (through the countdown).
    if (auto* input = engine().FindService<engine::Input>(); input && input->backPressed()) {
        engine::SceneObject* page = PausePanel.Get();
        if (!game_paused)
            Pause();
        else if (page && page->activeInHierarchy())
            ResumeFromPause();
    }
    // Outside play a refresh every 15th frame is enough.
    if (GameManager::GAME_STATE() != eGameState::playing && engine::Time::frameCount() % 15 != 0) return;
    UpdateScoreUI();
    UpdateProgressBar();
}

// --- display --------------------------------------------------------------------------------

void GameUIController::SetLevelLabel(int child, int value) {
    engine::SceneObject* bar = levelProgressBar.Get();
    if (!bar || bar->transform().childCount() <= child) return;
    if (auto* label = bar->transform().GetChild(child)->gameObject()->GetComponent<engine::Text>())
        SetText(label, std::to_string(value));
}

void GameUIController::UpdateScoreUI() {
    if (!gameState) return;
    SetText(ScoreUI.Get(), std::to_string(static_cast<int32_t>(gameState->_score)));
    if (!_passedHighscore && gameState->_score > static_cast<float>(_highscore)) {
        _passedHighscore = true;
        StartRoutine(NewHighScoreReached());
        if (GameManager* gm = GameManager::Instance.Get())
            if (gm->_VFX && gm->_VFX->HighScoreVFX)
                engine().Instantiate(gm->_VFX->HighScoreVFX, {0, ScreenBounds::GetScreenMaxHeightPoint() - 1}, 0);
    }
    if (gameState->currentProgress >= gameState->progressToNextLevel) {
        if (PenguinsOnBar* bar = penguinsOnBar.Get()) bar->OnLevelEnded();
        gameState->_level += 1;
        engine::PlayerPrefs::SetInt(PreferenceKeys::Level, gameState->_level);
        gameState->currentProgress = 0;
        gameState->progressToNextLevel = GameState::ProgressGoalFor(gameState->_level);
        UpdateLevel();
    }
}

engine::Routine GameUIController::NewHighScoreReached() {
    SetActive(NewHighScoreText.Get(), true);
    co_await engine::Seconds{2};
    SetActive(NewHighScoreText.Get(), false);
}

void GameUIController::UpdateProgressBar() {
    engine::Image* fill = progressBarIMG.Get();
    if (!gameState || !fill || gameState->progressToNextLevel <= 0) return;
    const float target = gameState->currentProgress / gameState->progressToNextLevel;
    engine::Tween::Value(fill->gameObject(), fill->fillAmount, target, 0.1f, [this](float v) {
        if (engine::Image* f = progressBarIMG.Get()) f->fillAmount = v;
        if (engine::RectTransform* pointer = progressPointer.Get())
            pointer->anchoredPosition = {engine::Mathf::Lerp(0, barWidth, engine::Mathf::Clamp01(v)), 50};
    });
}

void GameUIController::UpdateLevel() {
    if (!gameState) return;
    SetLevelLabel(1, gameState->_level);
    SetLevelLabel(2, gameState->_level + 1);
}

void GameUIController::UpdateCurrencyUI() {
    if (gameState) SetText(CurrencyTextUI.Get(), GameManager::AmountText(gameState->_currency));
}

void GameUIController::ExtraScore() {
    if (engine::Text* t = ScoreUI.Get()) {
        t->transform()->SetLocalScale({1, 1});
        engine::Tween::Scale(t->gameObject(), engine::Vec2{1.5f, 1.5f}, 0.5f).SetEase(engine::Ease::Punch);
    }
    if (gameState) gameState->currentProgress += 1;
}

void GameUIController::BonusText(std::string bonusText) {
    engine::Text* banner = BonusTextUI.Get();
    if (!banner) return;
    banner->text = std::move(bonusText);
    banner->gameObject()->SetActive(true);
    engine::Ref<engine::Text> keep = banner;
    engine::Tween::Scale(banner->gameObject(), engine::Vec2{1.15f, 1.15f}, 1).SetRealTime().OnComplete([keep] {
        if (engine::Text* b = keep.Get()) {
            b->transform()->SetLocalScale({1, 1});
            b->gameObject()->SetActive(false);
        }
    });
}

void GameUIController::BumpCurrency() {
    if (engine::SceneObject* icon = currencyIMG.Get())
        engine::Tween::Scale(icon, engine::Vec2{1.25f, 1.25f}, 0.15f).SetEase(engine::Ease::Punch);
    if (GameManager* gm = GameManager::Instance.Get()) gm->AddCurrency(-50);
    if (engine::ParticleSystem* fx = currencyEFX.Get()) fx->Play();
}

void GameUIController::OnSavePenguin() {
    if (engine::SceneObject* bar = levelProgressBar.Get()) {
        bar->transform().SetLocalScale({1, 1});
        engine::Tween::Scale(bar, engine::Vec2{1.2f, 1.2f}, 0.1f).SetPingPong(1);
    }
}

// --- flow -----------------------------------------------------------------------------------

void GameUIController::Pause() {
    // Only a run in play pauses: pausing again while paused, or from the end page, would leave
    // the state machine resuming a run that is not there.
    if (GameManager::GAME_STATE() != eGameState::playing) return;
    // Nor while the doors open: their opening lets time run again, pause page or not.
    if (engine::SceneObject* button = pauseButton.Get())
        if (!button->activeSelf()) return;
    GameManager::GAME_STATE(eGameState::paused);
    game_paused = true;
}

void GameUIController::Paused() { SetActive(PausePanel.Get(), true); }

void GameUIController::Not_Paused() { game_paused = false; }

void GameUIController::ResumeFromPause() {
    if (GameManager::GAME_STATE() != eGameState::paused) return;
    SetActive(PausePanel.Get(), false);
    Not_Paused();
    SetActive(resumeCountdown.Get(), true);
}

void GameUIController::OnApplicationPause(bool pause) {
    if (pause && !restarted && GameManager::GAME_STATE() == eGameState::playing) {
        // The same guard as the pause button: not while the doors are still opening.
        if (engine::SceneObject* button = pauseButton.Get())
            if (!button->activeSelf()) return;
        GameManager::GAME_STATE(eGameState::paused);
    }
}

void GameUIController::PauseButtonInteraction(bool setactive) {
    SetActive(pauseButton.Get(), setactive);
    if (engine::Text* score = ScoreUI.Get()) score->gameObject()->SetActive(setactive);
    if (setactive) {
        SetActive(currencyIMG.Get(), true);
        SetActive(levelProgressBar.Get(), true);
    }
}

void GameUIController::EndScreen() { SetActive(EndPanel.Get(), true); }

void GameUIController::UpdateEndGameScores() {
    if (gameState) SetText(FinalScoreUI.Get(), std::to_string(static_cast<int32_t>(gameState->_score)));
    SetText(HighScoreUI.Get(), std::to_string(engine::PlayerPrefs::GetInt(PreferenceKeys::HighScore, 0)));
}

void GameUIController::UpdateWatchAdTimer() {
    engine::SceneObject* button = WatchAdButton.Get();
    if (!button) return;
    // One record per offer, so a tick of an earlier offer cannot count down this one.
    struct Offer {
        int TimeToResume = kReviveOfferSeconds;
        engine::Ref<GameUIController> hud;
    };
    auto offer = std::make_shared<Offer>();
    offer->hud = this;
    SetText(ReviveAdTextUI.Get(), std::to_string(offer->TimeToResume));
    button->SetActive(true);
    engine::Tween::Cancel(button);
    button->transform().SetLocalScale({1, 1});
    engine::Tween::Scale(button, engine::Vec2{1.2f, 1.2f}, 1)
        .SetEase(engine::Ease::Punch)
        .SetLoops(kReviveOfferSeconds)
        .SetRealTime()
        .OnComplete([offer] {
            GameUIController* hud = offer->hud.Get();
            if (!hud) return;
            offer->TimeToResume -= 1;
            SetText(hud->ReviveAdTextUI.Get(), std::to_string(offer->TimeToResume));
            if (offer->TimeToResume <= 0) {
                GameManager::GAME_STATE(eGameState::gameOver);
                SetActive(hud->WatchAdButton.Get(), false);
            }
        }, /*everyLoop=*/true);
}

void GameUIController::Revive() {
    if (engine::SceneObject* button = WatchAdButton.Get()) engine::Tween::Cancel(button);
    SetActive(EndPanel.Get(), false);
    SetActive(WatchAdButton.Get(), false);
    GameManager::canRevive = false;
}

void GameUIController::Home() {
    GameManager::GAME_STATE(eGameState::mainMenu);
    engine::Tween::CancelAll();
    LoadAlone(kMainMenuScene);
}

void GameUIController::Restart() {
    engine::Tween::CancelAll();
    restarted = true;
    // The run being left is over: a paused one would otherwise be "resumed" by the new scene
    // (no doors, no penguin), and a revived one continued.
    if (GameManager::GAME_STATE() == eGameState::paused) GameManager::GAME_STATE(eGameState::mainMenu);
    GameManager::canRevive = true;
    Reload();
}

void GameUIController::Reload() {
    if (restarted) LoadAlone(kGameplayScene);
}
