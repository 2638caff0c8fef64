/*
 * Checks how bonuses, the best score, the level goal, the run speed and the drawn power-up mode
 * are worked out by a GameManager in an otherwise empty engine. No scene is loaded, so the fixture
 * hands it a fresh game state and bonus table itself. The static fields are reset before and after
 * each test, so that one test's speed or mode does not carry over into the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/BonusScoreData.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

class Scoring : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetClassFields();
        gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->gameState = std::make_shared<GameState>();
        gm->_bonuses = std::make_shared<BonusScoreData>();
    }
    void TearDown() override { GameManager::ResetClassFields(); }
    engine::Engine engine;
    GameManager* gm = nullptr;
};

TEST_F(Scoring, BonusValueRisesAtEachThresholdAndThenStays) {
    // Bonuses 1 to 3 pay 1 point, 4 to 8 pay 2, and from the 9th on they pay 3, since no further
    // threshold follows.
    gm->_bonuses->CumilativeNumForBonus = {3, 8};
    gm->gameState->ResetValues();
    std::vector<float> paid;
    for (int i = 0; i < 12; ++i) {
        const float before = gm->gameState->_score;
        gm->AddBonusScore(0);
        paid.push_back(gm->gameState->_score - before);
    }
    EXPECT_EQ(paid, (std::vector<float>{1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3}));
}

// The best is kept as the number the HUD and the end page show for the score (the fraction
// dropped): a first run of 2.6 is "SCORE 2, BEST 2", never a best of 3 no score ever showed.
TEST_F(Scoring, TheBestScoreIsTheShownWholeScoreAndNeverLowered) {
    // A stored 5 with a score of 5.6 stays 5 because the fraction is dropped before comparing,
    // while 6.99 gives 6. 3e9 is more than an int holds and ends at the int maximum.
    struct Case {
        int stored;
        float score;
        int expected;
    } cases[] = {{0, 2.6f, 2},   {0, 10.5f, 10}, {0, 11.5f, 11}, {0, 10.4f, 10},      {12, 12.0f, 12},
                 {20, 11.5f, 20}, {5, 5.6f, 5},  {5, 6.99f, 6},  {0, 3e9f, INT32_MAX}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetInt("HighScore", c.stored);
        gm->gameState->_score = c.score;
        int raised = 0;
        struct Counter : engine::Component {
            int* n = nullptr;
            void Count() { ++*n; }
        };
        auto* counter = engine.CreateObject("c")->AddComponent<Counter>();
        counter->n = &raised;
        GameManager::HIGHSCORE_EVENT.Subscribe(counter, &Counter::Count);
        gm->CheckHighScore();
        // The counter points at this round's local variable, so it must be unsubscribed before the
        // round ends.
        GameManager::HIGHSCORE_EVENT.Unsubscribe(counter, &Counter::Count);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("HighScore"), c.expected) << c.score << " over " << c.stored;
        EXPECT_EQ(raised, 1) << "raised whether or not a new best was stored";
    }
}

TEST_F(Scoring, ARunStartsAtTheStoredLevelWithItsGoal) {
    gm->gameState->ResetValues();
    EXPECT_EQ(gm->gameState->_level, 1);
    // The goal is level * 2 + 20: 22 at level 1, 30 at level 5.
    EXPECT_EQ(gm->gameState->progressToNextLevel, 22);
    engine::PlayerPrefs::SetInt("Level", 5);
    gm->gameState->_score = 9;
    gm->gameState->ResetValues();
    EXPECT_EQ(gm->gameState->progressToNextLevel, 30);
    EXPECT_EQ(gm->gameState->_score, 0);
}

TEST_F(Scoring, SpeedWritesAddAndTheRunStartPutsItBackToSix) {
    // The setter adds to the current speed: 6 + 0.9 = 6.9.
    GameManager::DIFFICULTY_SPEED(0.9f);
    EXPECT_FLOAT_EQ(GameManager::DIFFICULTY_SPEED(), 6.9f);
    gm->Init();
    EXPECT_FLOAT_EQ(GameManager::DIFFICULTY_SPEED(), 6);
}

TEST_F(Scoring, EachPowerUpDrawsEveryModeAboutAQuarterOfTheTime) {
    int counts[5] = {};
    for (int i = 0; i < 4000; ++i) {
        // The mode passed in does not decide the result; the setter draws one of modes 1 to 4.
        // With 4000 draws each is expected 1000 times, and 120 is over four standard deviations.
        GameManager::GAME_POWER_MODE(eGamePowerMode::Reverse);
        ++counts[static_cast<int>(GameManager::GAME_POWER_MODE())];
    }
    EXPECT_EQ(counts[0], 0);
    for (int m = 1; m <= 4; ++m) EXPECT_NEAR(counts[m], 1000, 120) << m;
    engine.random().Seed(1);
}

}  // namespace
