/*
 * Checks that counts read from the preference store stay in range, whatever was stored. One test
 * plants a value under a key, reads it through StoredCounts and then looks at the result, the log
 * and the store; the other pushes coins, score and level to the limits through GameManager and
 * GameState. Both use the store of the fixture's engine, so planted values and game code meet
 * there.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <variant>

#include "game/core/BonusScoreData.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/StoredCounts.h"
#include "platform/core/Log.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

class StoredCountsTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::ResetClassFields(); }
    void TearDown() override { GameManager::ResetClassFields(); }
    engine::PreferenceStore& prefs() { return engine.Service<engine::PreferenceStore>(); }
    engine::Engine engine;
};

// A value the game could not have written reads as the key's default, once on the log, is
// stored back as that default, and leaves the other keys alone; sound values read as they are.
TEST_F(StoredCountsTest, AValueTheGameNeverWritesReadsAsTheDefaultOfThatKeyAlone) {
    using Value = engine::PreferenceStore::Value;
    // One planted value, the reader for its key, and whether that value counts as damage, which
    // decides if a log line is expected.
    struct Case {
        const char* key;
        Value stored;
        int (*read)();
        int expected;
        bool damaged;
    };
    // Level 1073741814 is refused because its goal would be 2147483628 + 20 = 2147483648, one more
    // than an int holds. The highest accepted values appear as undamaged cases, so a limit set one
    // too low also fails.
    const Case cases[] = {
        {"Coins", Value{-5}, &StoredCounts::Coins, 0, true},
        {"Coins", Value{INT_MAX}, &StoredCounts::Coins, INT_MAX, false},
        {"Coins", Value{2.5f}, &StoredCounts::Coins, 0, true},
        {"HighScore", Value{-1}, &StoredCounts::HighScore, 0, true},
        {"HighScore", Value{INT_MAX}, &StoredCounts::HighScore, INT_MAX, false},
        {"Level", Value{-3}, &StoredCounts::Level, 1, true},
        {"Level", Value{0}, &StoredCounts::Level, 1, true},
        {"Level", Value{1073741814}, &StoredCounts::Level, 1, true},
        {"Level", Value{StoredCounts::kMaxLevel}, &StoredCounts::Level, StoredCounts::kMaxLevel, false},
        {"Level", Value{std::string("7")}, &StoredCounts::Level, 1, true},
        {"Equipped", Value{99}, &StoredCounts::Equipped, 0, true},
        {"Equipped", Value{-1}, &StoredCounts::Equipped, 0, true},
        {"Equipped", Value{StoredCounts::kSkinCount - 1}, &StoredCounts::Equipped, StoredCounts::kSkinCount - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " case " + std::to_string(&c - cases));
        prefs().DeleteAll();
        // An unrelated key that must survive the repair of the damaged one.
        prefs().SetString("Skins", "110000");
        // Each alternative goes through the setter of its own type, so that a float or a string
        // really lies under a key that is read as an int.
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) prefs().SetInt(c.key, v);
            else if constexpr (std::is_same_v<T, float>) prefs().SetFloat(c.key, v);
            else prefs().SetString(c.key, v);
        }, c.stored);
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        // The second read finds the repaired value, so the log must still hold a single line for
        // the key.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.Count(std::string("\"") + c.key + "\""), c.damaged ? 1 : 0) << log.Text();
        // The unusual fallback tells a default that was written back from a key that is merely
        // missing.
        EXPECT_EQ(prefs().GetInt(c.key, -999), c.expected);
        EXPECT_EQ(prefs().GetString("Skins"), "110000");
    }
    prefs().DeleteAll();
    engine::LogCapture quiet;
    EXPECT_EQ(StoredCounts::Level(), 1);
    EXPECT_EQ(StoredCounts::Coins(), 0);
    EXPECT_EQ(quiet.Text(), "") << "a missing key is no damage";
    EXPECT_FALSE(prefs().HasKey("Level"));
}

TEST_F(StoredCountsTest, CountsThatGrowStopAtTheTopAndALevelPastTheCapStartsAtOne) {
    auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->gameState = std::make_shared<GameState>();
    gm->_bonuses = std::make_shared<BonusScoreData>();
    engine::PlayerPrefs::SetInt("Coins", INT_MAX - 1);
    // Each call adds one coin: the first reaches INT_MAX and the next two must stay there instead
    // of wrapping.
    for (int i = 0; i < 3; ++i) gm->AddCurrency(-50);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins"), INT_MAX);

    // A score beyond what the store holds is stored as its top.
    gm->gameState->_score = 3e9f;
    gm->CheckHighScore();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HighScore"), INT_MAX);

    // Its goal of level * 2 + 20 would not fit the int the level is kept in.
    engine::PlayerPrefs::SetInt("Level", 1073741814);
    gm->gameState->ResetValues();
    EXPECT_EQ(gm->gameState->_level, 1);
    EXPECT_EQ(gm->gameState->progressToNextLevel, 22);
}

}  // namespace
