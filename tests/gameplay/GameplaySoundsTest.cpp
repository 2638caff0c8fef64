// Which sound a run plays at which moment, heard through the engine's recording mixer.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/core/AudioManager.h"
#include "game/core/ObjectPooling.h"
#include "game/hazards/ObstaclesSpawner.h"
#include "game/hazards/Powerup.h"
#include "game/hud/GameUIController.h"
#include "game/hud/ReviveOffer.h"
#include "game/rescue/TrappedPenguin.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/headless/RecordingMixer.h"
#include "platform/physics/Collider.h"
#include "tests/gameplay/GameplayFixture.h"

namespace {

using Sounds = std::vector<std::string>;

class RunSounds : public GameplayScene {
protected:
    // A run with nothing coming down the shaft, the penguin at rest, and the sounds so far taken.
    void QuietRun() {
        engine::PlayerPrefs::SetInt("FirstGame", 1);
        engine::PlayerPrefs::SetInt("FirstPenguin", 1);
        engine.Service<engine::SceneManager>().LoadSceneNow(5);
        if (auto* spawner = engine.FindObjectOfType<ObstaclesSpawner>()) spawner->gameObject()->SetActive(false);
        for (int i = 0; i < 200 && !Resting(); ++i) Frame();
        ASSERT_TRUE(Resting());
        opening = Played();
    }
    Sounds Played() { return engine.Service<engine::AudioSystem>().recorder()->TakePlayed(); }
    // The frames (counted from 1) in which each of the next n frames played the sound.
    std::vector<int> FramesWith(const std::string& sound, int n, Sounds* all = nullptr) {
        std::vector<int> at;
        for (int i = 1; i <= n; ++i) {
            Frame();
            for (const std::string& s : Played()) {
                if (s == sound) at.push_back(i);
                if (all) all->push_back(s);
            }
        }
        return at;
    }
    engine::Collider& PlayerCollider() { return *Player()->GetComponent<engine::Collider>(); }
    // Seeds the random source so that the power-up draws the mode.
    void TakePowerUp(eGamePowerMode mode) {
        auto* powerup = engine.CreateObject("Powerup")->AddComponent<Powerup>();
        for (uint64_t s = 1; s < 1000; ++s)
            if (engine::Random(s).Range(1, 5) == static_cast<int>(mode)) {
                engine.random().Seed(s);
                break;
            }
        powerup->OnTriggerEnter(PlayerCollider());
        ASSERT_EQ(GameManager::GAME_POWER_MODE(), mode);
    }
    static long Count(const Sounds& sounds, const std::string& s) { return std::count(sounds.begin(), sounds.end(), s); }

    Sounds opening;
};

TEST_F(RunSounds, DoorsOpenAndCloseAroundARunAndTheImpactComesAfterTheClosing) {
    QuietRun();
    EXPECT_EQ(opening, Sounds{"DoorOpen"});
    GameManager::Instance->PlayerImpact();
    // No fish for an offer: the closing doors, then the impact, always the last thing.
    EXPECT_EQ(Played(), (Sounds{"DoorClose", "PlayerImpact"}));
    EXPECT_TRUE(FramesWith("DoorOpen", 120).empty()) << "the closed doors stay quiet";
}

// One moment of a run and the sounds it alone plays.
TEST_F(RunSounds, EachMomentOfARunPlaysItsOwnSound) {
    struct Case {
        const char* moment;
        std::function<void()> act;
        Sounds heard;
    };
    const Case cases[] = {
        {"a fish pickup reaches the run", [] { GameManager::Instance->AddCurrency(0); }, {"FishCaught"}},
        {"a penguin of the bar pays its fish", [] { GameManager::Instance->AddCurrency(-50); }, {"FishCaught"}},
        {"a trapped penguin is touched",
         [this] {
             engine::SceneObject* penguin = ObjectPooling::Instance->spawnObject("Penguin", {-2, 0}, 0);
             auto* trapped = penguin->GetComponent<TrappedPenguin>();
             trapped->hasFish = false;
             trapped->OnTriggerEnter(PlayerCollider());
             trapped->OnTriggerEnter(PlayerCollider());  // a second contact rescues nothing more
         },
         {"Rescue"}},
        {"a trapped penguin with a fish is touched",
         [this] {
             auto* trapped = ObjectPooling::Instance->spawnObject("Penguin", {-2, 0}, 0)->GetComponent<TrappedPenguin>();
             trapped->hasFish = true;
             trapped->OnTriggerEnter(PlayerCollider());
         },
         {"Rescue", "FishCaught"}},
        {"the level's progress fills up",
         [this] {
             GameManager::Instance->gameState->currentProgress = GameManager::Instance->gameState->progressToNextLevel;
             Frame();
         },
         {"LevelUp"}},
        {"a power-up is taken", [this] { TakePowerUp(eGamePowerMode::ChangeToLava); }, {"PowerUp"}},
        {"the pause page's resume is pressed", [] {
             GameUIController::Instance->Pause();
             GameUIController::Instance->ResumeFromPause();
         },
         {"CountdownTick"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        QuietRun();
        c.act();
        EXPECT_EQ(Played(), c.heard);
    }
}

TEST_F(RunSounds, PassingTheBestScoreSoundsOnceAndOnlyWhenThereIsOneToBeat) {
    engine::PlayerPrefs::SetInt("HighScore", 4);
    QuietRun();
    // About 60 frames a point: the best of 4 is passed once, in the frame the score goes over it.
    std::vector<int> at = FramesWith("NewBest", 600);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_GT(GameManager::Instance->gameState->_score, 4);

    engine::PlayerPrefs::DeleteKey("HighScore");
    QuietRun();
    EXPECT_TRUE(FramesWith("NewBest", 300).empty()) << "a first run has no best to pass";
}

// Each mode ends in its own way (two timed ends, the camera's silent turn back, the ice layer's
// routine); each end is heard once, and an end that finds the mode already over is not.
TEST_F(RunSounds, APowerModeRunningOutSoundsOnce) {
    for (eGamePowerMode mode : {eGamePowerMode::JumpUpwards, eGamePowerMode::Reverse, eGamePowerMode::ChangeToLava,
                                eGamePowerMode::IceCavePortal}) {
        SCOPED_TRACE(static_cast<int>(mode));
        QuietRun();
        TakePowerUp(mode);
        EXPECT_EQ(Count(Played(), "PowerUp"), 1);
        Sounds all;
        std::vector<int> ends = FramesWith("PowerUpEnd", 60 * 13, &all);
        EXPECT_EQ(GameManager::GAME_POWER_MODE(), eGamePowerMode::None);
        EXPECT_EQ(ends.size(), 1u);
        EXPECT_EQ(Count(all, "PowerUp"), 0);
    }

    // A second lava mode drawn 2 game seconds into the first: the first timer ends the mode, the
    // second then finds nothing left to end.
    QuietRun();
    TakePowerUp(eGamePowerMode::ChangeToLava);
    Frames(60);
    TakePowerUp(eGamePowerMode::ChangeToLava);
    Played();
    EXPECT_EQ(FramesWith("PowerUpEnd", 60 * 10).size(), 1u);
    EXPECT_EQ(GameManager::GAME_STATE(), eGameState::playing) << "both timers ran out in play";

    // A death ends the mode without its end sound.
    QuietRun();
    TakePowerUp(eGamePowerMode::Reverse);
    Played();
    GameManager::Instance->PlayerImpact();
    EXPECT_EQ(Count(Played(), "PowerUpEnd"), 0);
}

TEST_F(RunSounds, TheResumeCountsThreeTicksASecondApart) {
    QuietRun();
    GameUIController::Instance->Pause();
    GameUIController::Instance->ResumeFromPause();
    EXPECT_EQ(Played(), Sounds{"CountdownTick"});  // the 3 comes with the press
    EXPECT_EQ(FramesWith("CountdownTick", 200), (std::vector<int>{60, 120}));
    EXPECT_EQ(GameManager::GAME_STATE(), eGameState::playing);
}

TEST_F(RunSounds, TheReviveOfferTicksFromFiveToNoughtAndAGrantedReviveIsHeard) {
    engine::PlayerPrefs::SetInt("Coins", 40);
    QuietRun();
    GameManager::Instance->PlayerImpact();
    // The offer's 5 shows with the end page, under the impact.
    EXPECT_EQ(Played(), (Sounds{"DoorClose", "CountdownTick", "PlayerImpact"}));
    EXPECT_EQ(FramesWith("CountdownTick", 400), (std::vector<int>{60, 120, 180, 240, 300}));  // 4, 3, 2, 1, 0
    EXPECT_EQ(GameManager::GAME_STATE(), eGameState::gameOver);

    QuietRun();
    GameManager::Instance->PlayerImpact();
    Played();
    Frames(90);
    EXPECT_EQ(Played(), Sounds{"CountdownTick"});  // the 4
    engine.FindObjectOfType<ReviveOffer>()->Take();
    // Granted: the revive, then the resume countdown's 3; no further tick of the offer.
    EXPECT_EQ(Played(), (Sounds{"Revive", "CountdownTick"}));
    Sounds after;
    EXPECT_EQ(FramesWith("CountdownTick", 200, &after), (std::vector<int>{60, 120}));
    EXPECT_EQ(Count(after, "DoorOpen"), 1) << "the run goes on behind opening doors";
}

}  // namespace
