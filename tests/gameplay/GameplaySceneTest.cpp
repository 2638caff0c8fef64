/*
 * Plays the real gameplay scene frame by frame and checks movement, deaths, bonuses, pools, skins,
 * power-ups and the drawing after a death. Most tests start from QuietRun, which leaves a resting
 * penguin in a shaft without obstacles, then place what they need by hand and count frames, 60 to
 * a second. Durations are bracketed by a check shortly before and one shortly after the expected
 * end. Power-up modes are drawn at random, so tests first pick a seed that gives the wanted one.
 * Event order is recorded through plain functions that write to a shared list.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/core/DifficultyManager.h"
#include "game/core/FloatingText.h"
#include "game/hazards/DoorController.h"
#include "game/hazards/EdgeLayersController.h"
#include "game/core/ObjectPooling.h"
#include "game/hazards/ObstaclesSpawner.h"
#include "game/hazards/WallObstacle.h"
#include "game/hazards/Obstacle.h"
#include "game/hud/DeathMark.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerInput.h"
#include "game/player/PlayerMovement.h"
#include "game/core/ScreenBounds.h"
#include "game/hud/GameUIController.h"
#include "game/rescue/PenguinsOnBar.h"
#include "platform/object/RectTransform.h"
#include "platform/skeleton/WorldSkeleton.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

// Points at the list of the running test, or is null, in which case the handlers record nothing. A
// test must set it back to null before its list goes out of scope.
std::vector<std::string>* gEvents = nullptr;
void Note(const char* what) {
    if (gEvents) gEvents->push_back(what);
}
void OnDoor(bool open) { Note(open ? "door open" : "door close"); }
void OnPower() { Note("power"); }
void OnEnd() { Note("end"); }
void OnHighscore() { Note("highscore"); }

class Run : public GameplayScene {
protected:
    // The shaft with nothing coming down it.
    void QuietRun() {
        // Marks the first game as done; otherwise time would stay stopped for the tutorial after
        // the doors.
        engine::PlayerPrefs::SetInt("FirstGame", 1);
        engine.Service<engine::SceneManager>().LoadSceneNow(5);
        // Switched off before the first frame runs, so the spawner has no chance to send an
        // obstacle.
        if (auto* spawner = engine.FindObjectOfType<ObstaclesSpawner>()) spawner->gameObject()->SetActive(false);
        for (int i = 0; i < 200 && !Resting(); ++i) Frame();
        ASSERT_TRUE(Resting());
    }
    PlayerMovement* Movement() { return Player() ? Player()->GetComponent<PlayerMovement>() : nullptr; }
    // Seeds the random source so the next power-up draws the mode.
    void ForceNextPower(eGamePowerMode mode) {
        // Range(1, 5) yields 1 to 4, the same draw the mode setter makes. The first seed whose
        // first draw matches is given to the engine, so the mode must be set next, before anything
        // else draws a number. If no seed matched, the engine would keep its old one.
        for (uint64_t s = 1; s < 1000; ++s) {
            engine::Random r(s);
            if (r.Range(1, 5) == static_cast<int>(mode)) {
                engine.random().Seed(s);
                return;
            }
        }
    }
    // Steps first and asks afterwards, so a condition that is still true from before a tap does
    // not end the wait at once. Returns the number of frames run, or -1 when the limit passes.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (done()) return i;
        }
        return -1;
    }
};

TEST_F(Run, DoorsHoldTimeForOneRealSecondThenThePenguinEnters) {
    engine::PlayerPrefs::SetInt("FirstGame", 1);
    engine.Service<engine::SceneManager>().LoadSceneNow(5);
    Frame();
    EXPECT_EQ(GameManager::GAME_STATE(), eGameState::playing);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(Player(), nullptr);
    // This makes 59 frames, one short of a second. Time scale is 0 meanwhile, so the doors must
    // count real time.
    Frames(58);
    EXPECT_EQ(Player(), nullptr) << "the doors take one real second";
    Frames(2);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_LT(Player()->transform().position().y, -ScreenBounds::GetScreenMaxHeightPoint()) << "it enters from below";
    Frames(60);
    // One second of game time adds about one point, and the doors added none because time stood
    // still.
    EXPECT_NEAR(GameManager::Instance->gameState->_score, 1.0f, 0.05f);
    EXPECT_TRUE(Resting());
    EXPECT_FLOAT_EQ(Player()->transform().position().y, -4.5f);
}

TEST_F(Run, FirstGameEverKeepsTimeStoppedAndOpensTheTutorial) {
    int tutorialOpened = 0;
    // Replaces the tutorial scene with a counter, so the test sees that it is opened once and
    // nothing of it runs.
    engine.Service<engine::SceneManager>().Register(6, "Tutorial", [&](engine::Scene&) { ++tutorialOpened; });
    engine.Service<engine::SceneManager>().LoadSceneNow(5);
    // FirstGame is not set here. 61 frames take the run just past the doors' second, when a
    // penguin is in but time has not started.
    Frames(61);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    Frames(10);
    EXPECT_EQ(tutorialOpened, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST_F(Run, ACrossingTakesAQuarterSecondAndEndsExactlyOnTheLine) {
    QuietRun();
    PlayerMovement* m = Movement();
    // Read before the tap, as the side the penguin leaves from; the landing place is its negative.
    const float line = m->screenMaxEdges;
    Tap();
    const int frames = FramesUntil([&] { return m->isEndOfMovement(); }, 60);
    // A quarter of a second is 15 frames; the range leaves room for the frame that takes the tap
    // and for rounding.
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 17);
    // Compared exactly, so the movement has to end by setting the position to the line and not by
    // stopping near it.
    EXPECT_EQ(Player()->transform().position().x, -line);
    EXPECT_EQ(Player()->GetComponent<PlayerInput>()->preDir(), 1);
}

TEST_F(Run, AFullSizePenguinMeltsInAboutThreeSecondsOnTheLavaSide) {
    QuietRun();
    Tap();
    FramesUntil([&] { return Movement()->isEndOfMovement(); }, 60);
    // Counting starts when the crossing is over. The penguin loses 0.99 of its size at 2 * 0.165 =
    // 0.33 a second, which takes 3 seconds or 180 frames; the tolerance is 3 frames.
    const int frames = FramesUntil([&] { return GameManager::GAME_STATE() != eGameState::playing; }, 400);
    EXPECT_NEAR(frames / 60.0, (1 - 0.01) / (2 * 0.165), 0.05);
    EXPECT_EQ(GameManager::GAME_STATE(), eGameState::gameOver);
}

TEST_F(Run, AWallStopsACrossingAndReleasesItWhenItHasGone) {
    QuietRun();
    const float y = Player()->transform().position().y;
    // Placed at the penguin's own height and then stopped, so that it stays in the way for as long
    // as the test needs.
    engine::SceneObject* wall = ObjectPooling::Instance->spawnObject("WallObstacle1", {0.6f, y}, 0);
    ASSERT_NE(wall, nullptr);
    wall->GetComponent<WallObstacle>()->Speed = 0;
    Tap();
    // Twice the time of a free crossing, so a penguin that is still short of the far side was held
    // by the wall.
    Frames(30);
    EXPECT_TRUE(Movement()->isOnWall);
    // Being held by a wall also counts as the end of a movement, although the far side is not
    // reached.
    EXPECT_TRUE(Movement()->isEndOfMovement());
    EXPECT_LT(Player()->transform().position().x, 0.6f - 1.0f);
    // Lifting the wall clears the path, and the crossing has to go on without a second tap.
    wall->transform().SetPosition({0.6f, y + 5});
    Frames(30);
    EXPECT_FALSE(Movement()->isOnWall);
    EXPECT_EQ(Player()->transform().position().x, -Movement()->screenMaxEdges);
}

TEST_F(Run, LeavingCloseToAKillerPaysTheNearMissBonus) {
    QuietRun();
    const engine::Vec2 p = Player()->transform().position();
    // Distance 3.4 is inside the threshold 1 + 1 + 1.5; 3.6 would not be.
    engine::SceneObject* killer = ObjectPooling::Instance->spawnObject("Killer1", {p.x, p.y + 3.4f}, 0);
    ASSERT_NE(killer, nullptr);
    killer->GetComponent<Obstacle>()->Speed = 0;
    // The killer comes straight from the pool, so the test enters it in the list of obstacles in
    // play itself.
    GameManager::Obstacles.push_back(killer);
    const float before = GameManager::Instance->gameState->_score;
    Tap();
    Frame();
    // The tolerance covers the points for running time in that one frame, about 1/60.
    EXPECT_NEAR(GameManager::Instance->gameState->_score - before, 1.0f, 0.05f);
    EXPECT_EQ(ObjectPooling::Instance->ActiveCount("FloatingText"), 1);
}

TEST_F(Run, AScoreLabelWonAtTheEdgeStaysWholeOnTheScreen) {
    QuietRun();
    const float half = ScreenBounds::BOUNDS().extents.x;
    // The outer two positions lie so close to the edges that a label centred there would stick
    // out; the middle one has room and must not be moved.
    for (float x : {-2.6f, 0.5f, 2.7f}) {
        GameManager::Instance->AnimateExtraScore("25", x);
        std::vector<FloatingText*> labels;
        engine.FindObjectsOfType(labels);
        FloatingText* label = nullptr;
        for (FloatingText* l : labels)
            if (l->text() == "+25") label = l;
        ASSERT_NE(label, nullptr);
        const float at = label->transform()->position().x;
        // Measures the drawn bounds of each visible letter and not the label's centre, because a
        // centre inside the screen can still leave the outer letters cut off. Letters that are
        // disabled take no part.
        for (const auto& letter : label->letters)
            if (letter && letter->enabled()) {
                const engine::Rect r = letter->WorldBounds();
                EXPECT_GE(r.x, -half - 1e-4f) << x;
                EXPECT_LE(r.xMax(), half + 1e-4f) << x;
            }
        if (std::fabs(x) < 1) {
            EXPECT_FLOAT_EQ(at, x) << "a label inside the screen stays where it was won";
        }
        // Put away before the next position is tried, which uses the same text.
        label->gameObject()->SetActive(false);
    }
}

TEST_F(Run, ADeathRaisesDoorsPowerEndAndHighscoreInThatOrder) {
    QuietRun();
    std::vector<std::string> events;
    gEvents = &events;
    DoorController::DOOR_EVENT.Subscribe(&OnDoor);
    GameManager::GAME_POWER_EVENT.Subscribe(&OnPower);
    GameManager::END_EVENT.Subscribe(&OnEnd);
    GameManager::HIGHSCORE_EVENT.Subscribe(&OnHighscore);
    // The events are raised inside this call; no frame is run before the list is compared.
    GameManager::Instance->PlayerImpact();
    gEvents = nullptr;
    // The door event belongs to DoorController and not to GameManager, so the handler is taken off
    // here.
    DoorController::DOOR_EVENT.Unsubscribe(&OnDoor);
    EXPECT_EQ(events, (std::vector<std::string>{"door close", "power", "end", "highscore"}));
    EXPECT_EQ(GameManager::GAME_STATE(), eGameState::gameOver);
    // The state before gameOver must be preEnd, which shows that the death passed through it.
    EXPECT_EQ(GameManager::_preState, eGameState::preEnd);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

// The controller only raises its events; the player, the rescue bar and the HUD must each hear them
// in the scene as it is built.
TEST_F(Run, ARescueAndARevivedRunReachThePlayerTheRescueBarAndTheHud) {
    QuietRun();
    auto* anim = Player()->GetComponent<PlayerAnimation>();
    ASSERT_TRUE(anim->loaded());
    GameManager::Instance->ChangePenguinAnim();
    engine::TrackEntry* playing = anim->skeletonAnimation->tracks().GetCurrent(0);
    ASSERT_NE(playing, nullptr);
    // The event has to reach the player's animation within the call, since no frame runs between
    // raising it and this check.
    EXPECT_EQ(playing->animationName(), "bump");

    PenguinsOnBar* bar = PenguinsOnBar::Instance.Get();
    ASSERT_NE(bar, nullptr);
    GameManager::Instance->AddPenguinScore();
    // The bar counts the penguin at once, but its flight takes time, so its resting place is
    // checked 60 frames later.
    EXPECT_EQ(bar->count(), 1) << "a small penguin flies onto the bar";
    Frame();
    EXPECT_GT(GameUIController::Instance->levelProgressBar->transform().localScale().x, 1.0f) << "the level bar pulses";
    Frames(60);
    ASSERT_EQ(bar->penguins.size(), 1u);
    engine::RectTransform* small = bar->penguins[0].Get();
    EXPECT_NEAR(small->anchoredPosition().y, PenguinsOnBar::kRestY, 0.5f);

    GameManager::Instance->PlayerImpact();
    // Game time stands still after the impact, so the drop has to run on real time.
    Frames(30);
    EXPECT_LT(small->anchoredPosition().y, PenguinsOnBar::kRestY - 20) << "it drops at the end of the run";
    GameManager::canRevive = false;  // the revive was granted
    GameManager::GAME_STATE(eGameState::playing);
    // 60 of these frames go to the doors; the other 30 let the penguin on the bar come back to
    // rest.
    Frames(90);
    EXPECT_NEAR(small->anchoredPosition().y, PenguinsOnBar::kRestY, 0.5f) << "the revived run brings it back";
    EXPECT_NE(Player(), nullptr) << "the doors opened again and let a penguin in";
}

TEST_F(Run, FishTakenAddToTheRunAndToTheStoredTotalAtOnce) {
    QuietRun();
    engine::PlayerPrefs::SetInt("Coins", 10);
    // The argument is where the fish was taken, not an amount: one fish is added either way.
    GameManager::Instance->AddCurrency(-1.0f);
    EXPECT_EQ(GameManager::Instance->gameState->_currency, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 11);
    EXPECT_EQ(ObjectPooling::Instance->ActiveCount("Fish"), 1);
    // -50 marks a fish that comes from the bar. It is counted like any other, but the single fish
    // in flight is still the first one.
    GameManager::Instance->AddCurrency(-50);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), 12);
    EXPECT_EQ(ObjectPooling::Instance->ActiveCount("Fish"), 1) << "a fish from the bar needs no flight";
    Frames(40);
    EXPECT_EQ(ObjectPooling::Instance->ActiveCount("Fish"), 0);
}

TEST_F(Run, PoolsHandOutTheirCopiesInStrictRotation) {
    QuietRun();
    std::vector<engine::SceneObject*> got;
    // None of the copies is put back, so the sixth request can be met by reusing the first or by
    // refusing; this pool reuses. It therefore holds five copies.
    for (int i = 0; i < 6; ++i) got.push_back(ObjectPooling::Instance->spawnObject("Killer2", {0, 0}, 0));
    EXPECT_EQ(got[5], got[0]) << "the sixth request takes the first copy again, still active";
    EXPECT_NE(got[1], got[0]);
    // An unknown tag gives null, so callers that build tags must check the result.
    EXPECT_EQ(ObjectPooling::Instance->spawnObject("NoSuchPool", {0, 0}, 0), nullptr);
}

TEST_F(Run, ThePenguinWearsTheEquippedSkinLoadedByItsLabel) {
    // Stored before the scene is loaded, because the penguin is dressed while the run is being set
    // up.
    engine::PlayerPrefs::SetInt("Equipped", 3);
    QuietRun();
    auto* anim = Player()->GetComponent<PlayerAnimation>();
    ASSERT_TRUE(anim->loaded());
    // All five animations have to arrive, not just the idle one whose skin is compared below.
    ASSERT_TRUE(anim->idle && anim->bump && anim->feetoutside && anim->deflectLeft && anim->deflectRight);
    EXPECT_EQ(anim->idle->skin, "3");
}

// Repeats the same run for each stored skin number that has no skin: far too high, negative and 6.
class EquippedOutOfRange : public Run, public ::testing::WithParamInterface<int> {};

TEST_P(EquippedOutOfRange, IsWornAsSkinZeroWithItsObstacles) {
    engine::PlayerPrefs::SetInt("Equipped", GetParam());
    QuietRun();
    auto* anim = Player()->GetComponent<PlayerAnimation>();
    ASSERT_TRUE(anim->loaded());
    ASSERT_TRUE(anim->idle);
    EXPECT_EQ(anim->idle->skin, "0");
    auto* skeleton = Player()->transform().Find("PenguinSkin")->gameObject()->GetComponent<engine::WorldSkeleton>();
    EXPECT_EQ(skeleton->skinName(), "0") << "the penguin has a look";
    // Without its killers and walls nothing could end the run.
    for (const char* tag : {"Killer1", "Killer4", "WallObstacle1", "WallObstacle2"})
        EXPECT_NE(ObjectPooling::Instance->spawnObject(tag, {0, 20}, 0), nullptr) << tag;
    // The fallback of -7 would show up if the key had been removed; 0 proves that the repaired
    // number was stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Equipped", -7), 0);
}

INSTANTIATE_TEST_SUITE_P(Run, EquippedOutOfRange, ::testing::Values(99, -1, 6));

TEST_F(Run, AFishPickupThatFallsOutOfViewGoesBackToItsPool) {
    QuietRun();
    engine::SceneObject* fish = ObjectPooling::Instance->spawnObject("FrozenFish", {1.5f, 2}, 0);
    ASSERT_NE(fish, nullptr);
    // It falls at 7 to 9 units a second: well out of the bottom of the view within three.
    Frames(180);
    EXPECT_FALSE(fish->activeSelf()) << "still in play at y " << fish->transform().position().y;
    EXPECT_EQ(ObjectPooling::Instance->ActiveCount("FrozenFish"), 0);
}

TEST_F(Run, JumpUpwardsBouncesByItselfAndEndsAfterFiveSeconds) {
    QuietRun();
    ForceNextPower(eGamePowerMode::JumpUpwards);
    // The mode named here is not the one that starts; the setter draws, and the seed chosen above
    // settles the result.
    GameManager::GAME_POWER_MODE(eGamePowerMode::IceCavePortal);
    ASSERT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::JumpUpwards);
    const float before = GameManager::Instance->gameState->_score;
    Frames(60);
    // Running for a second gives about one point by itself, so more than two means that the
    // bounces paid as well, without any tap.
    EXPECT_GT(GameManager::Instance->gameState->_score - before, 2.0f) << "a point per wall reached";
    // Together with the first 60 frames this makes 300, which is five seconds.
    Frames(240);
    EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::None);
}

TEST_F(Run, ChangeToLavaParksAFireballAtDoubleSpeedForTenGameSeconds) {
    QuietRun();
    ForceNextPower(eGamePowerMode::ChangeToLava);
    GameManager::GAME_POWER_MODE(eGamePowerMode::IceCavePortal);
    ASSERT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::ChangeToLava);
    EXPECT_EQ(engine::Time::timeScale(), 2);
    // Time for the change to settle: the penguin sits in the middle with its collider off, so
    // nothing can hit it while it is a fireball.
    Frames(30);
    EXPECT_EQ(Player()->transform().position().x, 0);
    EXPECT_FALSE(Player()->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(Player()->transform().Find("FireballSkin")->gameObject()->activeSelf());
    // At double speed a frame is 1/30 of a game second. 298 frames are 9.93 seconds, still inside
    // the ten; the next 4 bring it to 10.07 and end the mode.
    Frames(268);
    EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::ChangeToLava);
    Frames(4);
    EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::None);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // The collider and the skin are looked at two frames after the mode has ended, not in the same
    // frame.
    Frames(2);
    EXPECT_TRUE(Player()->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(Player()->transform().Find("FireballSkin")->gameObject()->activeSelf());
}

TEST_F(Run, ReverseTurnsTheViewAndTurnsItBackSilentlyAfterElevenSeconds) {
    QuietRun();
    ForceNextPower(eGamePowerMode::Reverse);
    GameManager::GAME_POWER_MODE(eGamePowerMode::IceCavePortal);
    ASSERT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::Reverse);
    engine::Camera* cam = engine::Camera::main();
    Frames(35);
    EXPECT_FLOAT_EQ(cam->rotation(), 180);
    // 635 frames so far are 10.6 seconds, and the mode must still hold. The last 30 bring it to
    // 11.1, by when the mode is over and the camera is upright again.
    Frames(600);
    EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::Reverse);
    Frames(30);
    EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::None);
    EXPECT_FLOAT_EQ(cam->rotation(), 0);
}

TEST_F(Run, ALeftoverLavaTimerEndsWhateverModeTheNextRunIsIn) {
    QuietRun();
    ForceNextPower(eGamePowerMode::ChangeToLava);
    GameManager::GAME_POWER_MODE(eGamePowerMode::IceCavePortal);
    Frames(90);  // 3 s of game time at double speed
    GameManager::Instance->PlayerImpact();
    // The death clears the mode but not the timer behind it, which still has 7 of its 10 game
    // seconds left.
    EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::None);
    GameManager::GAME_STATE(eGameState::playing);
    // Time is stopped while the doors are shut, so the old timer does not advance during these
    // frames.
    Frames(60);  // the doors
    ASSERT_EQ(engine::Time::timeScale(), 1);
    ForceNextPower(eGamePowerMode::IceCavePortal);
    GameManager::GAME_POWER_MODE(eGamePowerMode::IceCavePortal);
    ASSERT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::IceCavePortal);
    int events = 0;
    std::vector<std::string> log;
    gEvents = &log;
    GameManager::GAME_POWER_EVENT.Subscribe(&OnPower);
    // At normal speed the 7 seconds left are 420 frames. The portal's own ten seconds would need
    // 600, so a mode that is over after 422 was ended by the old timer.
    Frames(7 * 60 + 2);
    GameManager::GAME_POWER_EVENT.Unsubscribe(&OnPower);
    gEvents = nullptr;
    events = static_cast<int>(log.size());
    EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::None) << "the old run's timer ended the mode";
    EXPECT_GE(events, 1);
}

TEST_F(Run, IceCavePortalTurnsTheHeatLayerToIceForTenSeconds) {
    QuietRun();
    ForceNextPower(eGamePowerMode::IceCavePortal);
    GameManager::GAME_POWER_MODE(eGamePowerMode::IceCavePortal);
    auto* edge = engine.FindObjectOfType<EdgeLayersController>();
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->isIce());
    // Ten seconds are 600 frames at normal speed: checked 2 frames before the end and 2 after it.
    Frames(598);
    EXPECT_TRUE(edge->isIce());
    Frames(4);
    EXPECT_FALSE(edge->isIce());
    EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::None);
}

}  // namespace

// What a death shows is drawing on real time: the mark on what ended the run (the killer, cleared
// from play at once, or the spot where the penguin melted), a held picture and a short shake,
// and none of it moves game time or what the run reads.
TEST_F(Run, ADeathMarksWhatEndedItAndShakesOnlyThePicture) {
    struct Case {
        const char* name;
        bool killer;
    };
    // Both ways to die run in one test; QuietRun loads the scene again, so the second case starts
    // with a new run.
    for (const Case& c : {Case{"killer", true}, Case{"melt", false}}) {
        SCOPED_TRACE(c.name);
        QuietRun();
        engine::SceneObject* killer = nullptr;
        if (c.killer) {
            // Close enough to overlap the penguin, so the run ends by a hit within a few frames.
            killer = ObjectPooling::Instance->spawnObject("Killer2", Player()->transform().position() + engine::Vec2{0, 0.3f}, 0);
            ASSERT_NE(killer, nullptr);
            GameManager::Obstacles.push_back(killer);
        } else {
            // Crosses to the lava side, where the penguin melts in about three seconds, well
            // within the 400 frames below.
            Tap();
        }
        engine::Vec2 lastAt{};
        for (int i = 0; i < 400 && GameManager::GAME_STATE() == eGameState::playing; ++i) {
            // Noted before every frame, because the penguin may be gone once the frame that kills
            // it has run.
            if (Player()) lastAt = Player()->transform().position();
            Frame();
        }
        ASSERT_EQ(GameManager::GAME_STATE(), eGameState::gameOver);
        // With a killer the mark belongs on the killer and not on the penguin. Its position can
        // still be read although it has been put back.
        if (killer) lastAt = killer->transform().position();
        EXPECT_TRUE(GameManager::Obstacles.empty());
        if (killer) {
            EXPECT_FALSE(killer->activeSelf()) << "the killer itself is cleared as before";
        }

        std::vector<DeathMark*> marks;
        engine.FindObjectsOfType(marks);
        ASSERT_EQ(marks.size(), 1u);
        DeathMark* mark = marks[0];
        EXPECT_EQ(mark->showsKiller(), c.killer);
        if (killer) {
            // The mark draws the killer's sprite on a renderer of its own, so it stays visible
            // after the killer has been cleared.
            EXPECT_EQ(mark->body->sprite, killer->GetComponent<engine::SpriteRenderer>()->sprite);
            EXPECT_TRUE(mark->body->enabled());
        }
        const engine::Vec2 at = mark->transform()->position();
        EXPECT_NEAR(at.x, lastAt.x, 0.2f);
        EXPECT_NEAR(at.y, lastAt.y, 0.2f);

        auto& render = engine.Service<engine::RenderSystem>();
        EXPECT_TRUE(render.pictureHeld());
        // Taken after the death, when the time scale is 0, so it can be compared exactly later on.
        const double time = engine.clock().time();
        bool shook = false;
        // 12 frames are 0.2 seconds. In that time the picture must have moved at least once, by no
        // more than 0.06 sideways, and the hold must be over.
        for (int i = 0; i < 12; ++i) {
            Frame();
            const engine::Vec2 o = engine::Camera::main()->pictureOffset;
            shook = shook || o.x != 0 || o.y != 0;
            EXPECT_LE(std::fabs(o.x), 0.06f);
        }
        EXPECT_TRUE(shook);
        EXPECT_FALSE(render.pictureHeld());
        Frames(12);
        // After 0.4 seconds in all, the offset must be back at exactly zero; a remainder would
        // leave the picture shifted.
        EXPECT_EQ(engine::Camera::main()->pictureOffset.x, 0);
        EXPECT_EQ(engine::Camera::main()->pictureOffset.y, 0);
        EXPECT_EQ(engine.clock().time(), time) << "game time stands still after a death, shake or not";
        // Brings the total to 64 frames, just over a second of real time, by which the mark has to
        // be gone.
        Frames(40);
        marks.clear();
        engine.FindObjectsOfType(marks);
        EXPECT_TRUE(marks.empty()) << "the mark leaves by itself";
        EXPECT_EQ(GameManager::GAME_STATE(), eGameState::gameOver);
    }
}
