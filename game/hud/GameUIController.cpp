#include "game/hud/GameUIController.h"

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/AudioManager.h"
#include "game/core/DailySession.h"
#include "game/core/GameManager.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/StoredCounts.h"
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
#include "game/core/ScreenBounds.h"
#include "game/rescue/PenguinsOnBar.h"
#include "game/core/SceneIndexes.h"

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
    _highscore = DailySession::active() ? DailySession::BestOf(DailySession::day()) : StoredCounts::HighScore();
    // A player without a best score has nothing to beat.
    if (_highscore == 0) _passedHighscore = true;
    if (engine::Image* fill = progressBarIMG.Get()) fill->fillAmount = 0;
    if (engine::SceneObject* bar = levelProgressBar.Get())
        if (auto* rect = bar->GetComponent<engine::RectTransform>()) barWidth = rect->size().x;
    if (engine::RectTransform* pointer = progressPointer.Get()) pointer->SetAnchoredPosition({0, 50});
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
        GameManager::SAVED_PENGUIN_UI_EVENT.Subscribe(this, &GameUIController::OnPenguinSaved);
        PenguinsOnBar::PENGUIN_LANDED_EVENT.Subscribe(this, &GameUIController::OnPenguinLanded);
    } else {
        GameManager::HIGHSCORE_EVENT.Unsubscribe(this, &GameUIController::UpdateEndGameScores);
        GameManager::END_EVENT.Unsubscribe(this, &GameUIController::EndScreen);
        GameManager::REVIVE_AD_EVENT.Unsubscribe(this, &GameUIController::UpdateWatchAdTimer);
        GameManager::EXTRA_SCORE_EVENT.Unsubscribe(this, &GameUIController::ExtraScore);
        GameManager::BONUS_TEXT_EVENT.Unsubscribe(this, &GameUIController::BonusText);
        GameManager::PAUSE_EVENT.Unsubscribe(this, &GameUIController::Paused);
        GameManager::CURRENCY_EVENT.Unsubscribe(this, &GameUIController::UpdateCurrencyUI);
        DoorController::DOOR_EVENT.Unsubscribe(this, &GameUIController::PauseButtonInteraction);
        GameManager::SAVED_PENGUIN_UI_EVENT.Unsubscribe(this, &GameUIController::OnPenguinSaved);
        PenguinsOnBar::PENGUIN_LANDED_EVENT.Unsubscribe(this, &GameUIController::OnPenguinLanded);
    }
}

void GameUIController::Start() {
    game_paused = false;
    engine::Time::SetTargetFrameRate(60);
    GameManager::GAME_STATE(eGameState::playing);
    const int level = GameState::StartLevel();
    SetLevelLabel(1, level);
    SetLevelLabel(2, StoredCounts::Grown(level, 1, StoredCounts::kMaxLevel));
}

void GameUIController::Update() {
    PauseIfLeftWhileOpening();
    engine::Input* input = engine().FindService<engine::Input>();
    // On the pause page the back key resumes, as the page's own button does (through the
    // countdown); read on every frame there, so that no press on the page is lost.
    if (input && input->backPressed() && game_paused) {
        engine::SceneObject* page = PausePanel.Get();
        if (page && page->activeInHierarchy()) ResumeFromPause();
    }
    // Outside play a refresh every 15th frame is enough.
    if (GameManager::GAME_STATE() != eGameState::playing && engine::Time::frameCount() % 15 != 0) return;
    UpdateScoreUI();
    UpdateProgressBar();
    if (input && input->backPressed() && !game_paused) Pause();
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
    const int32_t shown = GameState::WholeScore(gameState->_score);
    SetText(ScoreUI.Get(), std::to_string(shown));
    // Passed when the number on the screen is above the best, as the best is kept as that number.
    if (!_passedHighscore && shown > _highscore) {
        _passedHighscore = true;
        AudioManager::Play(&SFXData::NewBest);
        StartRoutine(NewHighScoreReached());
        if (GameManager* gm = GameManager::Instance.Get())
            if (gm->_VFX && gm->_VFX->HighScoreVFX)
                engine().Instantiate(gm->_VFX->HighScoreVFX, {0, ScreenBounds::GetScreenMaxHeightPoint() - 1}, 0);
    }
    if (gameState->currentProgress >= gameState->progressToNextLevel) {
        AudioManager::Play(&SFXData::LevelUp);
        if (PenguinsOnBar* bar = penguinsOnBar.Get()) bar->OnLevelEnded();
        // Held at the top level rather than overflowing into labels nobody could reach.
        gameState->_level = StoredCounts::Grown(gameState->_level, 1, StoredCounts::kMaxLevel);
        // A daily run's levels are its own: it starts at 1 for everyone.
        if (!DailySession::active()) engine::PlayerPrefs::SetInt(PreferenceKeys::Level, gameState->_level);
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
            pointer->SetAnchoredPosition({engine::Mathf::Lerp(0, barWidth, engine::Mathf::Clamp01(v)), 50});
    });
}

void GameUIController::UpdateLevel() {
    if (!gameState) return;
    SetLevelLabel(1, gameState->_level);
    SetLevelLabel(2, StoredCounts::Grown(gameState->_level, 1, StoredCounts::kMaxLevel));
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

void GameUIController::OnPenguinSaved() {
    if (Instance.Get() == this) OnSavePenguin();
}

void GameUIController::OnPenguinLanded() {
    if (Instance.Get() == this) BumpCurrency();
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
    // A revived run held back by the background waits in the game-over state, not paused.
    const bool held = countdownHeld_ && GameManager::GAME_STATE() == eGameState::gameOver;
    if (GameManager::GAME_STATE() != eGameState::paused && !held) return;
    countdownHeld_ = false;
    SetActive(PausePanel.Get(), false);
    Not_Paused();
    SetActive(resumeCountdown.Get(), true);
}

void GameUIController::OnApplicationPause(bool pause) {
    // Back before the doors have opened: nothing went on meanwhile, so nothing to pause.
    if (!pause) pauseOnceOpen_ = false;
    if (pause && !restarted) HoldCountdown();
    if (pause && !restarted && GameManager::GAME_STATE() == eGameState::playing) {
        // Not while the doors are still opening, as for the pause button (their opening lets
        // time run again): if the app is still away when they are open, it pauses then.
        if (engine::SceneObject* button = pauseButton.Get())
            if (!button->activeSelf()) {
                pauseOnceOpen_ = true;
                return;
            }
        GameManager::GAME_STATE(eGameState::paused);
    }
}

void GameUIController::PauseIfLeftWhileOpening() {
    if (!pauseOnceOpen_) return;
    if (GameManager::GAME_STATE() != eGameState::playing) {
        pauseOnceOpen_ = false;
        return;
    }
    engine::SceneObject* button = pauseButton.Get();
    // Open, and time let run (a first game's tutorial holds it until it is done).
    if (!button || !button->activeSelf() || engine::Time::timeScale() <= 0) return;
    pauseOnceOpen_ = false;
    GameManager::GAME_STATE(eGameState::paused);
}

void GameUIController::HoldCountdown() {
    engine::SceneObject* countdown = resumeCountdown.Get();
    if (!countdown || !countdown->activeSelf()) return;
    // The count runs on real time, which goes on while the app is away: it would start the run
    // with nobody watching. Back to the pause page; resuming counts from the top again.
    countdown->SetActive(false);
    if (GameManager::GAME_STATE() == eGameState::gameOver) countdownHeld_ = true;
    SetActive(PausePanel.Get(), true);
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
    if (gameState) SetText(FinalScoreUI.Get(), std::to_string(GameState::WholeScore(gameState->_score)));
    SetText(HighScoreUI.Get(), std::to_string(DailySession::active() ? DailySession::BestOf(DailySession::day())
                                                                       : StoredCounts::HighScore()));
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
    AudioManager::Play(&SFXData::CountdownTick);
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
            AudioManager::Play(&SFXData::CountdownTick);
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
    AudioManager::Play(&SFXData::Revive);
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
