#pragma once
#include <memory>
#include <string>

#include "game/core/GameState.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Routine.h"

namespace engine {
class Text;
class Image;
class RectTransform;
class ParticleSystem;
}  // namespace engine

class PenguinsOnBar;

// The gameplay HUD, one per gameplay scene. Its first frame starts the run. It shows the
// score, the run's fish, the level bar with its two level labels and pointer, and the short
// feedback animations, and owns the level-up rule. Its flow side pauses the game (button, back
// key, going to the background), shows the pause and end pages, runs the revive offer's
// countdown, and leaves or restarts the run.
//
// Event subscriptions are made on the first enabling and removed when it is destroyed, not
// when it is disabled, so a HUD hidden for a moment still hears the end of the run.
class GameUIController : public engine::Component {
public:
    static engine::Ref<GameUIController> Instance;
    // True from Pause until the pause page is left; it only keeps the back key from pausing
    // again.
    static bool game_paused;

    // --- set in the scene -----------------------------------------------------------------
    std::shared_ptr<GameState> gameState;
    engine::Ref<engine::SceneObject> EndPanel;
    engine::Ref<engine::SceneObject> PausePanel;
    engine::Ref<engine::Text> ScoreUI;
    engine::Ref<engine::Text> FinalScoreUI;
    engine::Ref<engine::Text> HighScoreUI;
    engine::Ref<engine::Text> ReviveAdTextUI;
    engine::Ref<engine::Text> BonusTextUI;
    engine::Ref<engine::Text> CurrencyTextUI;
    engine::Ref<engine::SceneObject> NewHighScoreText;
    engine::Ref<engine::SceneObject> WatchAdButton;
    engine::Ref<engine::SceneObject> pauseButton;
    engine::Ref<engine::SceneObject> currencyIMG;
    engine::Ref<engine::ParticleSystem> currencyEFX;
    // Its children 1 and 2 carry the current and the next level's labels.
    engine::Ref<engine::SceneObject> levelProgressBar;
    // Anchored at (x, 50), x from 0 to barWidth.
    engine::Ref<engine::RectTransform> progressPointer;
    engine::Ref<engine::Image> progressBarIMG;
    engine::Ref<PenguinsOnBar> penguinsOnBar;
    // The 3-2-1 countdown that ends a pause or starts a revived run (made active to start).
    engine::Ref<engine::SceneObject> resumeCountdown;

    // --- kept by the HUD ------------------------------------------------------------------
    float barWidth = 0;
    int _highscore = 0;
    bool _passedHighscore = false;
    bool restarted = false;

    // Seconds the revive offer stays up, one pulse each.
    static constexpr int kReviveOfferSeconds = 5;

    // --- display --------------------------------------------------------------------------
    void UpdateScoreUI();
    void UpdateProgressBar();
    void UpdateLevel();
    void UpdateCurrencyUI();
    void ExtraScore();
    void BonusText(std::string bonusText);
    // A penguin off the bar landed in the counter: one fish more.
    void BumpCurrency();
    void OnSavePenguin();

    // --- flow -----------------------------------------------------------------------------
    void Pause();
    void Paused();
    void Not_Paused();
    // The pause page's resume control: hides the page and counts 3-2-1 back into play.
    void ResumeFromPause();
    void PauseButtonInteraction(bool setactive);
    void EndScreen();
    void UpdateEndGameScores();
    void UpdateWatchAdTimer();
    // The revive was granted: the end page and the offer close; the run may not revive again.
    void Revive();
    void Home();
    void Restart();
    void Reload();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;

private:
    // The controller's and the rescue bar's word, acted on by the live HUD only.
    void OnPenguinSaved();
    void OnPenguinLanded();
    engine::Routine NewHighScoreReached();
    void SetLevelLabel(int child, int value);
    // Going to the background stops a running 3-2-1 and shows the pause page instead.
    void HoldCountdown();
    // A revive's countdown was stopped that way: the pause page's resume starts it again.
    bool countdownHeld_ = false;
    // The app went to the background while the doors were opening and is still away: pause
    // once they are open.
    void PauseIfLeftWhileOpening();
    bool pauseOnceOpen_ = false;
    void Subscribe(bool on);
    bool subscribed_ = false;
};
