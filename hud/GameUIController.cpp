/*
 * Polls the shared game state each frame and mirrors it into the labels and the level bar, while
 * score and currency events bring the changes that come between frames. UpdateScoreUI does more
 * than display: it also detects a passed high score and carries out the level-up. It runs before
 * UpdateProgressBar so that the bar already sees the reset progress and the new goal. Widgets and
 * gameState may be absent, so methods check them before use.
 */
#include "hud/GameUIController.h"

#include <string>

#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "platform/object/Engine.h"
#include "platform/object/RectTransform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ScreenBounds.h"
#include "rescue/PenguinsOnBar.h"

engine::Ref<GameUIController> GameUIController::Instance;
bool GameUIController::game_paused = false;

void GameUIController::Awake() {
    Instance = this;
    if (auto* t = ScoreUI.Get()) t->text = "0";
    if (auto* t = CurrencyTextUI.Get()) t->text = "0";
    _highscore = engine::PlayerPrefs::GetInt(PreferenceKeys::HighScore, 0);
    // A stored score of 0 means there is no record to beat, so the notice is switched off from the
    // start; otherwise the first point would announce a new high score.
    if (_highscore == 0) _passedHighscore = true;
    if (auto* fill = progressBarIMG.Get()) fill->fillAmount = 0;
    // UpdateProgressBar moves the pointer between 0 and this width; with no rectangle to measure,
    // barWidth stays 0 and so does the pointer's x.
    if (engine::SceneObject* bar = levelProgressBar.Get())
        if (auto* rect = bar->GetComponent<engine::RectTransform>()) barWidth = rect->sizeDelta.x;
    if (auto* pointer = progressPointer.Get()) pointer->anchoredPosition = {0, 50};
}

void GameUIController::OnEnable() {
    // Enabling again must not subscribe twice, or one extra-score event could add 2 to the level
    // progress. The subscriptions are dropped in OnDestroy.
    if (subscribed_) return;
    GameManager::EXTRA_SCORE_EVENT.Subscribe(this, &GameUIController::ExtraScore);
    GameManager::CURRENCY_EVENT.Subscribe(this, &GameUIController::UpdateCurrencyUI);
    subscribed_ = true;
}

void GameUIController::OnDestroy() {
    if (!subscribed_) return;
    GameManager::EXTRA_SCORE_EVENT.Unsubscribe(this, &GameUIController::ExtraScore);
    GameManager::CURRENCY_EVENT.Unsubscribe(this, &GameUIController::UpdateCurrencyUI);
    subscribed_ = false;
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
    // Outside play, only every 15th frame refreshes the HUD, about four times a second at the 60
    // frames asked for in Start.
    if (GameManager::GAME_STATE() != eGameState::playing && engine::Time::frameCount() % 15 != 0) return;
    UpdateScoreUI();
    UpdateProgressBar();
}

void GameUIController::SetLevelLabel(int child, int value) {
    engine::SceneObject* bar = levelProgressBar.Get();
    // The index must exist: label 2 needs at least three children under the bar.
    if (!bar || bar->transform().childCount() <= child) return;
    if (auto* label = bar->transform().GetChild(child)->gameObject()->GetComponent<engine::Text>())
        label->text = std::to_string(value);
}

void GameUIController::UpdateScoreUI() {
    if (!gameState) return;
    if (auto* t = ScoreUI.Get()) {
        // The cast drops the fraction, so 12.9 shows as 12, and the label is written only when the
        // visible text changes.
        const std::string shown = std::to_string(static_cast<int32_t>(gameState->_score));
        if (t->text != shown) t->text = shown;
    }
    // Equalling the record is not enough. The flag is set at once so that later frames do not
    // repeat the notice.
    if (!_passedHighscore && gameState->_score > static_cast<float>(_highscore)) {
        _passedHighscore = true;
        StartRoutine(NewHighScoreReached());
        if (GameManager* gm = GameManager::Instance.Get())
            if (gm->_VFX && gm->_VFX->HighScoreVFX)
                engine().Instantiate(gm->_VFX->HighScoreVFX, {0, ScreenBounds::GetScreenMaxHeightPoint() - 1}, 0);
    }
    // OnLevelEnded is called while the state still holds the finished level; the new level is then
    // stored, so the next Start reads it.
    if (gameState->currentProgress >= gameState->progressToNextLevel) {
        if (PenguinsOnBar* bar = penguinsOnBar.Get()) bar->OnLevelEnded();
        gameState->_level += 1;
        engine::PlayerPrefs::SetInt(PreferenceKeys::Level, gameState->_level);
        // Progress beyond the goal is not carried over: 12 against a goal of 10 restarts at 0, not
        // 2.
        gameState->currentProgress = 0;
        gameState->progressToNextLevel = GameState::ProgressGoalFor(gameState->_level);
        UpdateLevel();
    }
}

engine::Routine GameUIController::NewHighScoreReached() {
    if (engine::SceneObject* notice = NewHighScoreText.Get()) notice->SetActive(true);
    co_await engine::Seconds{2};
    // Looked up afresh, since the notice may have gone during the two-second wait.
    if (engine::SceneObject* notice = NewHighScoreText.Get()) notice->SetActive(false);
}

void GameUIController::UpdateProgressBar() {
    engine::Image* fill = progressBarIMG.Get();
    // A goal of 0 or less would make the division below meaningless.
    if (!gameState || !fill || gameState->progressToNextLevel <= 0) return;
    const float target = gameState->currentProgress / gameState->progressToNextLevel;
    // Starts from the fill now shown, so the bar glides instead of jumping. With 5 of 20 and a
    // width of 400, the fill heads for 0.25 and the pointer for x = 100.
    engine::Tween::Value(fill->gameObject(), fill->fillAmount, target, 0.1f, [this](float v) {
        if (engine::Image* f = progressBarIMG.Get()) f->fillAmount = v;
        if (engine::RectTransform* pointer = progressPointer.Get())
            pointer->anchoredPosition = {engine::Mathf::Lerp(0, barWidth, v), 50};
    });
}

void GameUIController::UpdateLevel() {
    if (!gameState) return;
    SetLevelLabel(1, gameState->_level);
    SetLevelLabel(2, gameState->_level + 1);
}

void GameUIController::UpdateCurrencyUI() {
    if (!gameState) return;
    if (auto* t = CurrencyTextUI.Get()) t->text = GameManager::AmountText(gameState->_currency);
}

void GameUIController::ExtraScore() {
    if (engine::Text* t = ScoreUI.Get()) {
        // Back to normal size first, so that quick repeats do not punch from a half-enlarged
        // scale.
        t->transform()->SetLocalScale({1, 1});
        engine::Tween::Scale(t->gameObject(), engine::Vec2{1.5f, 1.5f}, 0.5f).SetEase(engine::Ease::Punch);
    }
    // Only counts; the next UpdateScoreUI decides whether this completes the level.
    if (gameState) gameState->currentProgress += 1;
}

void GameUIController::BumpCurrency() {
    if (engine::SceneObject* icon = currencyIMG.Get())
        engine::Tween::Scale(icon, engine::Vec2{1.25f, 1.25f}, 0.15f).SetEase(engine::Ease::Punch);
    // Spending is a negative addition. The label is left to UpdateCurrencyUI.
    if (GameManager* gm = GameManager::Instance.Get()) gm->AddCurrency(-50);
    if (auto* fx = currencyEFX.Get()) fx->Play();
}

void GameUIController::OnSavePenguin() {
    if (engine::SceneObject* bar = levelProgressBar.Get()) {
        bar->transform().SetLocalScale({1, 1});
        engine::Tween::Scale(bar, engine::Vec2{1.2f, 1.2f}, 0.1f).SetPingPong(1);
    }
}
