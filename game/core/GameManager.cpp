/*
 * Runs the game's states, scoring, fish count and power modes, with the state in class-wide fields
 * and changes announced through class-wide events. GAME_STATE stores the old and new state and
 * raises GAME_STATE_CHANGED, which the live instance answers in GameStateChanged: it starts,
 * resumes, revives, pauses or ends the run. GAME_POWER_MODE does the same for power modes through
 * GAME_POWER_EVENT, and a timed routine or the camera's turn ends the mode. The instance reacts
 * only once Start has subscribed it.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/core/AudioManager.h"
#include "game/core/DailySession.h"
#include "game/core/FloatingText.h"
#include "game/core/ObjectPooling.h"
#include "game/core/PreferenceKeys.h"
#include "game/core/SceneIndexes.h"
#include "game/core/ScreenBounds.h"
#include "game/core/StoredCounts.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

namespace {
constexpr int kTutorialScene = ToIndex(SceneIndexes::TUTORIAL);
constexpr size_t kObstaclesListed = 32;
}  // namespace

engine::Ref<GameManager> GameManager::Instance;
std::vector<engine::Ref<engine::SceneObject>> GameManager::Obstacles;
bool GameManager::canVibrate = false;
GameManager::CallBallDelegate GameManager::GAME_STATE_CHANGED;
engine::Event<> GameManager::START_EVENT;
engine::Event<> GameManager::PAUSE_EVENT;
engine::Event<> GameManager::END_EVENT;
engine::Event<> GameManager::HIGHSCORE_EVENT;
engine::Event<> GameManager::EXTRA_SCORE_EVENT;
engine::Event<> GameManager::CURRENCY_EVENT;
engine::Event<> GameManager::DIFFICULTY_CHANGE_EVENT;
engine::Event<> GameManager::GAME_POWER_EVENT;
engine::Event<std::string> GameManager::BONUS_TEXT_EVENT;
engine::Event<> GameManager::REVIVE_AD_EVENT;
engine::Event<> GameManager::OPEN_DOOR_EVENT;
engine::Event<> GameManager::CLOSE_DOOR_EVENT;
engine::Event<> GameManager::PENGUINS_REVIVED_EVENT;
engine::Event<> GameManager::PENGUIN_ANIM_EVENT;
engine::Event<engine::Vec2> GameManager::SAVED_PENGUIN_EVENT;
engine::Event<> GameManager::SAVED_PENGUIN_UI_EVENT;
// While false, a move from gameOver to playing continues the ended run; while true, it starts a
// new one. Init sets it back to true.
bool GameManager::canRevive = true;
// The starting speed of 6 is repeated in ResetClassFields and Init, so the three must change
// together.
float GameManager::_difficultySpeed = 6;
eGameState GameManager::_preState = eGameState::none;
eGameState GameManager::_GAME_STATE = eGameState::mainMenu;
eGamePowerMode GameManager::_GameMode = eGamePowerMode::None;

void GameManager::ResetClassFields() {
    Instance.Reset();
    Obstacles.clear();
    canVibrate = false;
    // These events share one type and fit one loop; the two that carry a value are cleared on
    // their own below.
    for (engine::Event<>* e : {&GAME_STATE_CHANGED, &START_EVENT, &PAUSE_EVENT, &END_EVENT, &HIGHSCORE_EVENT,
                               &EXTRA_SCORE_EVENT, &CURRENCY_EVENT, &DIFFICULTY_CHANGE_EVENT, &GAME_POWER_EVENT,
                               &REVIVE_AD_EVENT, &OPEN_DOOR_EVENT, &CLOSE_DOOR_EVENT, &PENGUINS_REVIVED_EVENT,
                               &PENGUIN_ANIM_EVENT, &SAVED_PENGUIN_UI_EVENT})
        e->Clear();
    BONUS_TEXT_EVENT.Clear();
    SAVED_PENGUIN_EVENT.Clear();
    canRevive = true;
    DailySession::ResetClassFields();
    _difficultySpeed = 6;
    _preState = eGameState::none;
    _GAME_STATE = eGameState::mainMenu;
    _GameMode = eGamePowerMode::None;
}

// --- properties -----------------------------------------------------------------------------

void GameManager::GAME_STATE(eGameState value) {
    // Saved before the change, because GameStateChanged tells a resume, a revive and a new run
    // apart by the state that came before.
    _preState = _GAME_STATE;
    _GAME_STATE = value;
    GAME_STATE_CHANGED.Raise();
}

// A value other than None only asks for a mode: which one is drawn at random, whatever was passed.
// With no engine it is mode 1, JumpUpwards.
void GameManager::GAME_POWER_MODE(eGamePowerMode value) {
    if (value == eGamePowerMode::None) {
        _GameMode = eGamePowerMode::None;
    } else {
        engine::Engine* e = engine::Engine::Current();
        _GameMode = static_cast<eGamePowerMode>(e ? e->random().Range(1, 5) : 1);
        GameManager* gm = Instance.Get();
        // JumpUpwards and ChangeToLava get their timer here. Reverse gets its timing from
        // ReverseCamera, which answers the event below.
        if (_GameMode == eGamePowerMode::JumpUpwards) {
            if (gm) gm->StartRoutine(gm->StartPowerUp(5));
        } else if (_GameMode == eGamePowerMode::ChangeToLava) {
            engine::Time::SetTimeScale(2);
            if (gm) gm->StartRoutine(gm->StartPowerUp(10));
        }
    }
    // Raised after the mode is set, since ReverseCamera reads _GameMode. None is announced too,
    // which is what turns the camera level.
    GAME_POWER_EVENT.Raise();
}

void GameManager::DIFFICULTY_SPEED(float value) {
    // The argument is a change, not the new speed: 0.5 takes 6 to 6.5.
    _difficultySpeed += value;
    DIFFICULTY_CHANGE_EVENT.Raise();
}

// --- life -----------------------------------------------------------------------------------

void GameManager::Awake() {
    // The first instance stays in charge; a later copy goes without touching Instance.
    if (Instance && Instance.Get() != this) {
        engine().Destroy(gameObject());
        return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
    // Only the live instance subscribes, and only once; a second subscription would handle each
    // state change twice.
    if (!IsLive() || subscribed_) return;
    GAME_STATE_CHANGED.Subscribe(this, &GameManager::GameStateChanged);
    GAME_POWER_EVENT.Subscribe(this, &GameManager::ReverseCamera);
    subscribed_ = true;
}

void GameManager::OnDestroy() {
    // A copy that never subscribed has nothing to take back. The live one must unsubscribe,
    // because the events are static and outlive it.
    if (!subscribed_) return;
    GAME_STATE_CHANGED.Unsubscribe(this, &GameManager::GameStateChanged);
    GAME_POWER_EVENT.Unsubscribe(this, &GameManager::ReverseCamera);
    subscribed_ = false;
}

void GameManager::Update() {
    if (!IsLive() || _GAME_STATE != eGameState::playing || !gameState) return;
    // Survival earns one point per second of delta time: a frame of 0.02 adds 0.02 to both the
    // score and the progress.
    const float step = engine::Time::deltaTime();
    gameState->_score += step;
    gameState->currentProgress += step;
}

// --- state machine --------------------------------------------------------------------------

void GameManager::PlayerImpact() { GAME_STATE(eGameState::preEnd); }

void GameManager::GameStateChanged() {
    switch (_GAME_STATE) {
        case eGameState::mainMenu: engine::Time::SetTimeScale(1); break;
        case eGameState::playing:
            // A resume only lets time run again. Falling through would raise START_EVENT and reset
            // the score in Init.
            if (_preState == eGameState::paused) {
                engine::Time::SetTimeScale(1);
                break;
            }
            if (_preState == eGameState::gameOver && !canRevive) {
                // A revived run goes on where it ended: same record, same spawners; the doors
                // let a new penguin in and the rescued ones climb back onto the bar.
                OPEN_DOOR_EVENT.Raise();
                PENGUINS_REVIVED_EVENT.Raise();
                break;
            }
            if (OPEN_DOOR_EVENT.count() > 0)
                OPEN_DOOR_EVENT.Raise();
            else
                engine::Log::Warning("GameManager: a run starts with no door controller in the scene; no penguin will enter");
            // Raised before Init, so its listeners still find the previous run's values in
            // gameState.
            START_EVENT.Raise();
            Init();
            break;
        case eGameState::paused:
            engine::Time::SetTimeScale(0);
            PAUSE_EVENT.Raise();
            break;
        case eGameState::preEnd:
            // Time stops first and stays stopped: ending the power mode below does not touch the
            // time scale.
            engine::Time::SetTimeScale(0);
            CLOSE_DOOR_EVENT.Raise();
            ClearObstacles();
            // Also raises GAME_POWER_EVENT, which brings a turned camera back upright before the
            // end is announced.
            GAME_POWER_MODE(eGamePowerMode::None);
            END_EVENT.Raise();
            if (canVibrate)
                if (engine::Device* device = engine::Device::Current()) device->Vibrate(100);
            // The score is stored before the state becomes gameOver, so whoever reacts to that
            // state reads the updated best.
            CheckHighScore();
            // Kept last, because it changes the state again from inside this handler.
            CheckIfCanRevive();
            break;
        case eGameState::gameOver:
            // With canRevive false, the end is announced a second time, now in the gameOver state.
            if (!canRevive) END_EVENT.Raise();
            break;
        default: break;
    }
}

// Does not read canRevive: it plays the impact sound, if there is one, and moves on to gameOver
// either way.
void GameManager::CheckIfCanRevive() {
    if (AudioManager* audio = AudioManager::Instance.Get())
        if (audio->sfxSource && _SFX && _SFX->PlayerImpact) audio->sfxSource->PlayOneShot(_SFX->PlayerImpact);
    GAME_STATE(eGameState::gameOver);
}

void GameManager::Init() {
    if (gameState) gameState->ResetValues();
    // Set directly, so no GAME_POWER_EVENT is raised while a run is being set up.
    _GameMode = eGamePowerMode::None;
    // The threshold index lives outside gameState; without this line a new run would go on from
    // the last run's threshold.
    if (_bonuses) _bonuses->nextBonusIndex = 0;
    _difficultySpeed = 6;
    DIFFICULTY_CHANGE_EVENT.Raise();
    canRevive = true;
    Obstacles.clear();
    // Room for more killers than the pools can have out at once (four pools of five), so
    // listing one in play never grows the list.
    Obstacles.reserve(kObstaclesListed);
}

void GameManager::OnDoorOpened() {
    const float h = ScreenBounds::GetScreenMaxHeightPoint();
    engine::SceneObject* player = nullptr;
    // Placed 0.7 below the bottom edge, out of sight: with h at 5, y is -5.7.
    if (_VFX && _VFX->Player) player = engine().Instantiate(_VFX->Player, {0, -h - 0.7f}, 0);
    _player = player;
    // Looked up again each time, because this object outlives the scene that holds the camera.
    engine::Camera* main = engine::Camera::main();
    cam = main ? main->gameObject() : nullptr;

    // With the first game behind the player, time runs at once. This also ends the stop that
    // preEnd made, for a new run as for a revived one.
    if (engine::PlayerPrefs::HasKey(PreferenceKeys::FirstGame)) {
        engine::Time::SetTimeScale(1);
        return;
    }
    auto* scenes = engine::SceneManager::Current();
    if (!scenes || !scenes->IsRegistered(kTutorialScene)) {
        // Without a tutorial nothing would ever let time run again.
        engine::Log::Warning("GameManager: the tutorial scene (6) is not registered; the first game starts without it");
        engine::Time::SetTimeScale(1);
        return;
    }
    IsFirstTimeTutorial(1, nullptr);
}

// Index 1 is the first-game tutorial and 2 the first-penguin one; other values do nothing. A
// stored key means that tutorial is no longer due. The keys are only read here.
void GameManager::IsFirstTimeTutorial(int tutorialIndex, engine::SceneObject* obj) {
    float delay = 0;
    if (tutorialIndex == 2) {
        if (engine::PlayerPrefs::HasKey(PreferenceKeys::FirstPenguin)) return;
        delay = 0.5f;
    } else if (tutorialIndex == 1) {
        if (engine::PlayerPrefs::HasKey(PreferenceKeys::FirstGame)) return;
        delay = 0.1f;
    } else {
        return;
    }
    tutorialObj = obj;
    StartRoutine(Tutorial(delay));
}

engine::Routine GameManager::Tutorial(float delay) {
    // Waits in real time, because the time scale may be 0 at this point and a wait in game time
    // might not end.
    co_await engine::RealSeconds{delay};
    auto* scenes = engine::SceneManager::Current();
    // Checked after the wait, when the scene manager may have changed. For index 2 this is the
    // only check that the scene is registered.
    if (!scenes || !scenes->IsRegistered(kTutorialScene)) co_return;
    scenes->LoadSceneAsync(kTutorialScene, engine::LoadSceneMode::Additive);
}

void GameManager::ClearObstacles() {
    // Last first. A killer made inactive takes itself off the list (its OnDisable); one that is
    // gone or inactive already is taken off here, so every turn shortens the list.
    while (!Obstacles.empty()) {
        engine::SceneObject* o = Obstacles.back().Get();
        if (o) o->SetActive(false);
        // Pops only if the same entry is still last. With A and B listed, B may have removed
        // itself when made inactive; the last is then A, which must stay for the next turn.
        if (!Obstacles.empty() && Obstacles.back().Get() == o) Obstacles.pop_back();
    }
}

void GameManager::ChangePenguinAnim() { PENGUIN_ANIM_EVENT.Raise(); }

// --- scoring --------------------------------------------------------------------------------

std::string GameManager::AmountText(float amount) {
    char buffer[32];
    // The %g format drops trailing zeros, so 3.0 gives "3".
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(amount));
    return buffer;
}

void GameManager::AddScore(float s, float pos) {
    if (gameState) gameState->_score += s;
    AnimateExtraScore(AmountText(s), pos);
}

void GameManager::AddBonusScore(float pos) {
    // Read before CheckForBonus can raise it, so the bonus that reaches a threshold still pays the
    // old value: with bonusScore 1 and a first threshold of 5, the fifth pays 1 and the sixth 2.
    const float bonus = gameState ? gameState->bonusScore : 1;
    if (gameState) gameState->_score += bonus;
    AnimateExtraScore(AmountText(bonus), pos);
    CheckForBonus();
}

void GameManager::CheckForBonus() {
    if (!gameState) return;
    // Must grow by one at a time, because CheckIfReachedBonus looks for an exact match and a
    // skipped threshold would hold up the later ones.
    gameState->numOfBonuses += 1;
    if (_bonuses && _bonuses->CheckIfReachedBonus(gameState->numOfBonuses)) gameState->bonusScore += 1;
}

void GameManager::AnimateExtraScore(const std::string& s, float xPos) {
    if (ObjectPooling* pools = ObjectPooling::Instance.Get())
        if (engine::SceneObject* label = pools->spawnObject("FloatingText", {xPos, -3.5f}, 0)) {
            // Upright on the screen while the camera is upside down.
            if (_GameMode == eGamePowerMode::Reverse) label->transform().SetRotation(180);
            if (auto* text = label->GetComponent<FloatingText>()) {
                text->SetText("+" + s);
                // Whole on the screen: a score won at the edge would otherwise be cut in half.
                if (ScreenBounds::Instance && ScreenBounds::Instance->hasBox) {
                    // Furthest the centre may be from the middle: with a half screen of 3 and a
                    // half label of 0.4 it is 2.6, so a label at 2.9 moves to 2.6.
                    const float edge = ScreenBounds::BOUNDS().extents.x - text->halfWidth();
                    const engine::Vec2 at = label->transform().position();
                    // A label wider than the screen gives a negative edge, and std::clamp needs
                    // its low bound no higher than its high one.
                    if (edge > 0) label->transform().SetPosition({std::clamp(at.x, -edge, edge), at.y});
                }
            }
            // The bare pointer is enough (and fits the handler without a heap block): a tween on
            // the label ends without a word once the label is gone, and a destroyed object lives
            // on until the end of the frame, past its tween's last step.
            engine::Tween::MoveY(label, -2.5f, 0.5f).SetRealTime().OnComplete([label] { label->SetActive(false); });
        }
    // Raised even when no label could be shown, since the score has changed all the same.
    EXTRA_SCORE_EVENT.Raise();
}

// Changes no score itself: it shows the effect 0.5 beyond the screen's edge and tells the
// listeners, the first event carrying that position.
void GameManager::AddPenguinScore() {
    const float e = ScreenBounds::GetScreenMaxEdgePoint();
    const engine::Vec2 at{e + 0.5f, -3};
    if (destroyEffect)
        if (engine::SceneObject* fx = engine().Instantiate(destroyEffect, at, 0))
            if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    SAVED_PENGUIN_EVENT.Raise(at);
    SAVED_PENGUIN_UI_EVENT.Raise();
}

void GameManager::AddCurrency(float xPos) {
    // This counts the run's fish; the stored total below is separate and is kept even without a
    // gameState.
    if (gameState) gameState->_currency += 1;
    // Held at the top: one more fish must not turn the total negative.
    engine::PlayerPrefs::SetInt(PreferenceKeys::Coins, StoredCounts::Grown(StoredCounts::Coins(), 1));
    CURRENCY_EVENT.Raise();
    AudioManager::Play(&SFXData::FishCaught);
    // Exactly -50 is a marker, not a position: the fish is counted, announced and heard, but none
    // is shown flying.
    if (xPos == -50) return;
    ObjectPooling* pools = ObjectPooling::Instance.Get();
    engine::SceneObject* fish = pools ? pools->spawnObject("Fish", {xPos, -3.5f}, 0) : nullptr;
    if (!fish) return;
    const float e = ScreenBounds::GetScreenMaxEdgePoint();
    const float h = ScreenBounds::GetScreenMaxHeightPoint();
    engine::Vec2 target{-0.5f - e, h - 0.75f};
    float duration = 0.5f;
    // The camera is upside down, so the target is mirrored through the centre to stay in the same
    // corner for the player: with e at 3 and h at 5, (-3.5, 4.25) becomes (3.5, -4.25).
    if (_GameMode == eGamePowerMode::Reverse) {
        target = {0.5f + e, -(h - 0.75f)};
        duration = 0.25f;
    }
    engine::Ref<engine::SceneObject> keep = fish;
    engine::Tween::Move(fish, target, duration).OnComplete([keep] {
        if (engine::SceneObject* o = keep.Get()) o->SetActive(false);
    });
}

// Runs at each preEnd, so a revived run comes here again with its full score, as a revive does not
// reset gameState.
void GameManager::CheckHighScore() {
    const int best = StoredCounts::HighScore();
    const float factor = gameState ? gameState->_scoreMultiplayer : 1;
    // Kept as the whole number the end page shows for the same score, so the best is a score the
    // player has seen.
    const int s = GameState::WholeScore((gameState ? gameState->_score : 0) * factor);
    // A daily run has a best of its own; the all-time best is for normal runs.
    if (DailySession::active())
        DailySession::RunEnded(s);
    else if (s > best)
        engine::PlayerPrefs::SetInt(PreferenceKeys::HighScore, s);
    // Raised with or without a new best, so it is no sign of a record.
    HIGHSCORE_EVENT.Raise();
}

// --- power modes ----------------------------------------------------------------------------

engine::Routine GameManager::StartPowerUp(float time) {
    co_await engine::Seconds{time};
    // A leftover end finding no mode (one ended it already, or the run did) ends nothing audible.
    if (_GameMode != eGamePowerMode::None) AudioManager::Play(&SFXData::PowerUpEnd);
    engine::Time::SetTimeScale(1);
    // Cleared before the event, so that ReverseCamera takes its upright branch and does not start
    // a turn.
    _GameMode = eGamePowerMode::None;
    ClearObstacles();
    GAME_POWER_EVENT.Raise();
}

void GameManager::ReverseCamera() {
    engine::SceneObject* camera = cam.Get();
    // A leftover timer that ends after the gameplay scene has gone finds no camera to turn.
    if (!camera) return;
    if (_GameMode == eGamePowerMode::Reverse) {
        ClearObstacles();
        engine::Ref<engine::SceneObject> keep = camera;
        // The turn takes 0.5 seconds, the hold 10 and the way back 0.5, and the mode ends only
        // when the camera is upright again.
        engine::Tween::RotateZ(camera, 180, 0.5f).OnComplete([keep] {
            // The camera may have gone with its scene by now, so it is looked up through the
            // reference.
            engine::SceneObject* c = keep.Get();
            if (!c) return;
            engine::Tween::RotateZ(c, 0, 0.5f).SetDelay(10).OnComplete([] {
                if (_GameMode != eGamePowerMode::None) AudioManager::Play(&SFXData::PowerUpEnd);
                _GameMode = eGamePowerMode::None;
                ClearObstacles();
            });
        });
        return;
    }
    // Cancelled before the rotation is set, or a turn still running would write over it.
    engine::Tween::Cancel(camera);
    camera->transform().SetLocalRotation(0);
}
