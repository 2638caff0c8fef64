#pragma once
#include <memory>

#include "core/GameState.h"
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

// The gameplay HUD. Its first frame starts the run. It shows the score, the run's fish and the
// level bar, and owns the level-up rule.
class GameUIController : public engine::Component {
public:
    static engine::Ref<GameUIController> Instance;
    static bool game_paused;

    std::shared_ptr<GameState> gameState;
    engine::Ref<engine::Text> ScoreUI;
    engine::Ref<engine::Text> CurrencyTextUI;
    engine::Ref<engine::SceneObject> NewHighScoreText;
    engine::Ref<engine::SceneObject> pauseButton;
    engine::Ref<engine::SceneObject> currencyIMG;
    engine::Ref<engine::ParticleSystem> currencyEFX;
    // Its children 1 and 2 carry the current and the next level's labels.
    engine::Ref<engine::SceneObject> levelProgressBar;
    engine::Ref<engine::RectTransform> progressPointer;
    float barWidth = 0;
    engine::Ref<engine::Image> progressBarIMG;
    int _highscore = 0;
    bool _passedHighscore = false;
    engine::Ref<PenguinsOnBar> penguinsOnBar;

    void UpdateScoreUI();
    void UpdateProgressBar();
    void UpdateLevel();
    void UpdateCurrencyUI();
    void ExtraScore();
    void BumpCurrency();
    void OnSavePenguin();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine NewHighScoreReached();
    void SetLevelLabel(int child, int value);
    bool subscribed_ = false;
};
