#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/DailySession.h"
#include "game/core/GameManager.h"
#include "platform/object/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

class DailySessionTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::ResetClassFields(); }
    void TearDown() override { GameManager::ResetClassFields(); }
    engine::PreferenceStore& prefs() { return engine.Service<engine::PreferenceStore>(); }
    // Plays the end of a daily run of `day` scoring `score`.
    void End(const char* day, int score) {
        game::CivilDate d;
        ASSERT_TRUE(game::ParseDate(day, d));
        DailySession::FixDay(d);
        DailySession::Begin();
        DailySession::RunEnded(score);
    }
    engine::Engine engine;
};

// The day's best is the best of the latest day played: beaten only by a better run of that day,
// replaced by any run of a later day, never by a run of an earlier one. Each end is told to the
// records' hook with its own day and score, kept or not.
TEST_F(DailySessionTest, TheDaysBestKeepsTheLatestDaysBestRun) {
    std::vector<std::string> told;
    static std::vector<std::string>* sink;
    sink = &told;
    DailySession::DAILY_RUN_ENDED.Subscribe(+[](game::CivilDate d, int s) { sink->push_back(game::DateText(d) + "=" + std::to_string(s)); });
    struct Step {
        const char* day;
        int score;
        const char* storedDay;
        int storedBest;
    } steps[] = {
        {"2026-12-25", 10, "2026-12-25", 10},
        {"2026-12-25", 4, "2026-12-25", 10},   // worse, same day
        {"2026-12-25", 12, "2026-12-25", 12},  // better, same day
        {"2026-12-26", 0, "2026-12-26", 0},    // a new day starts again, even at 0
        {"2026-12-24", 99, "2026-12-26", 0},   // an earlier day's run leaves it alone
    };
    for (const Step& s : steps) {
        End(s.day, s.score);
        EXPECT_EQ(prefs().GetString("DailyBestDate"), s.storedDay) << s.day << " " << s.score;
        EXPECT_EQ(prefs().GetInt("DailyBest", -1), s.storedBest) << s.day << " " << s.score;
    }
    EXPECT_FALSE(prefs().HasKey("HighScore"));
    EXPECT_EQ(told, (std::vector<std::string>{"2026-12-25=10", "2026-12-25=4", "2026-12-25=12", "2026-12-26=0", "2026-12-24=99"}));
    game::CivilDate d;
    ASSERT_TRUE(game::ParseDate("2026-12-26", d));
    EXPECT_EQ(DailySession::BestOf(d), 0);
    ASSERT_TRUE(game::ParseDate("2026-12-25", d));
    EXPECT_EQ(DailySession::BestOf(d), 0);  // the stored best is another day's
}

// A damaged pair reads as none and is removed, the rest of the store kept; a half pair is damage too.
TEST_F(DailySessionTest, ADamagedDaysBestIsRemovedAndTheRestKept) {
    struct Case {
        const char* what;
        void (*store)(engine::PreferenceStore&);
    } cases[] = {
        {"a day that does not exist", [](engine::PreferenceStore& p) { p.SetString("DailyBestDate", "2026-02-30"); p.SetInt("DailyBest", 5); }},
        {"a day as a number", [](engine::PreferenceStore& p) { p.SetInt("DailyBestDate", 20261225); p.SetInt("DailyBest", 5); }},
        {"a negative best", [](engine::PreferenceStore& p) { p.SetString("DailyBestDate", "2026-12-25"); p.SetInt("DailyBest", -1); }},
        {"a best as text", [](engine::PreferenceStore& p) { p.SetString("DailyBestDate", "2026-12-25"); p.SetString("DailyBest", "5"); }},
        {"a best with no day", [](engine::PreferenceStore& p) { p.SetInt("DailyBest", 5); }},
    };
    for (const Case& c : cases) {
        prefs().DeleteAll();
        prefs().SetInt("HighScore", 77);
        c.store(prefs());
        game::CivilDate d;
        int score = -1;
        EXPECT_FALSE(DailySession::StoredBest(d, score)) << c.what;
        EXPECT_FALSE(prefs().HasKey("DailyBest")) << c.what;
        EXPECT_FALSE(prefs().HasKey("DailyBestDate")) << c.what;
        EXPECT_EQ(prefs().GetInt("HighScore"), 77) << c.what;
        End("2026-12-25", 3);  // and the next daily run stores its best afresh
        EXPECT_EQ(prefs().GetInt("DailyBest", -1), 3) << c.what;
    }
}

}  // namespace
