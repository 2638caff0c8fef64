#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/core/BonusScoreData.h"
#include "game/core/Colors.h"
#include "game/core/GameEnums.h"
#include "game/core/GameState.h"
#include "game/core/SFXData.h"
#include "game/core/VFXData.h"
#include "platform/core/Math.h"
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Routine.h"

// The game's central controller: the game state machine, the hub of class-wide events, the run
// record's scoring and the power modes. One lives for the whole process (it survives scene
// loads); a second copy brought by a later scene removes itself.
class GameManager : public engine::Component {
public:
    // Handlers of the state-change event take nothing.
    using CallBallDelegate = engine::Event<>;

    // --- class-wide -----------------------------------------------------------------------
    static engine::Ref<GameManager> Instance;
    // Killer obstacles in play, in the order they entered.
    static std::vector<engine::Ref<engine::SceneObject>> Obstacles;
    static bool canVibrate;
    static CallBallDelegate GAME_STATE_CHANGED;
    static engine::Event<> START_EVENT;
    static engine::Event<> PAUSE_EVENT;
    static engine::Event<> END_EVENT;
    static engine::Event<> HIGHSCORE_EVENT;
    static engine::Event<> EXTRA_SCORE_EVENT;
    static engine::Event<> CURRENCY_EVENT;
    static engine::Event<> DIFFICULTY_CHANGE_EVENT;
    static engine::Event<> GAME_POWER_EVENT;
    static engine::Event<std::string> BONUS_TEXT_EVENT;
    static engine::Event<> REVIVE_AD_EVENT;
    // What the controller needs of the rooms above it, told rather than called: each is raised
    // at the step where that room acts, so the steps of a run's start, a death and a rescue
    // keep their order. The live door controller opens or closes the doors; the live rescue bar
    // brings its penguins back for a revived run; the player the controller made bumps; a
    // rescued penguin flies onto the live bar from the world point given, and then the live
    // HUD's level bar pulses.
    static engine::Event<> OPEN_DOOR_EVENT;
    static engine::Event<> CLOSE_DOOR_EVENT;
    static engine::Event<> PENGUINS_REVIVED_EVENT;
    static engine::Event<> PENGUIN_ANIM_EVENT;
    static engine::Event<engine::Vec2> SAVED_PENGUIN_EVENT;
    static engine::Event<> SAVED_PENGUIN_UI_EVENT;
    static bool canRevive;
    static float _difficultySpeed;
    static eGameState _preState;
    static eGameState _GAME_STATE;
    static eGamePowerMode _GameMode;

    // Writing runs the state handler, even for the current state.
    static eGameState GAME_STATE() { return _GAME_STATE; }
    static void GAME_STATE(eGameState value);
    // Writing anything but None draws one of the four modes at random and starts it.
    static eGamePowerMode GAME_POWER_MODE() { return _GameMode; }
    static void GAME_POWER_MODE(eGamePowerMode value);
    // Writing adds to the speed (it does not replace it).
    static float DIFFICULTY_SPEED() { return _difficultySpeed; }
    static void DIFFICULTY_SPEED(float value);

    // The values of a fresh process, with every subscription dropped (tests start from here).
    static void ResetClassFields();

    // --- set in the scene -----------------------------------------------------------------
    std::shared_ptr<GameState> gameState;
    std::shared_ptr<Colors> _colors;
    std::shared_ptr<BonusScoreData> _bonuses;
    std::shared_ptr<SFXData> _SFX;
    std::shared_ptr<VFXData> _VFX;
    engine::Template destroyEffect;

    // --- set at run time ------------------------------------------------------------------
    engine::Ref<engine::SceneObject> _player;
    engine::Ref<engine::SceneObject> cam;
    engine::Ref<engine::SceneObject> tutorialObj;

    const Colors& GAME_COLORS() const { return *_colors; }

    // --- state machine --------------------------------------------------------------------
    void PlayerImpact();
    void OnDoorOpened();
    void IsFirstTimeTutorial(int tutorialIndex, engine::SceneObject* obj);
    // Makes every listed killer inactive and empties the list.
    static void ClearObstacles();
    void ChangePenguinAnim();
    void Init();
    void GameStateChanged();
    void CheckIfCanRevive();

    // --- scoring --------------------------------------------------------------------------
    void AddScore(float s, float pos);
    void AddBonusScore(float pos);
    void AnimateExtraScore(const std::string& s, float xPos);
    void CheckForBonus();
    void AddPenguinScore();
    // xPos -50: the fish comes from the progress bar and needs no flight.
    void AddCurrency(float xPos);
    void CheckHighScore();

    // --- power modes ----------------------------------------------------------------------
    engine::Routine StartPowerUp(float time);
    void ReverseCamera();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The shortest decimal text of an amount ("2", "1.5").
    static std::string AmountText(float amount);

private:
    engine::Routine Tutorial(float delay);
    bool IsLive() const { return Instance.Get() == this; }
    bool subscribed_ = false;
};
