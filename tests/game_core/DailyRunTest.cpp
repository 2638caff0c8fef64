/*
 * Checks the calendar behind the daily run: turning seconds since 1970 into a UTC date, reading
 * dates strictly, and deriving a repeatable seed from a date.
 */
#include <gtest/gtest.h>

#include "game/core/DailyRun.h"

using game::CivilDate;

TEST(DailyRun, DatesOfMomentsAroundTheEdgesOfDaysYearsAndLeapDays) {
    struct Case {
        std::int64_t seconds;
        const char* date;
    } cases[] = {
        {0, "1970-01-01"},          {86399, "1970-01-01"},       {86400, "1970-01-02"},
        {-1, "1969-12-31"},         {951782400, "2000-02-29"},   {951868800, "2000-03-01"},
        {1798156800, "2026-12-25"}, {1798243199, "2026-12-25"},  {4107542400, "2100-03-01"},
    };
    // A day has 86400 seconds, so -1 must round down to the day before and not towards zero. The
    // last row is day 47541, which is 1 March because 2100 is not a leap year.
    for (const auto& c : cases) EXPECT_EQ(game::DateText(game::UtcDate(c.seconds)), c.date) << c.seconds;
}

TEST(DailyRun, ReadsOnlyRealDaysWrittenInFull) {
    CivilDate d;
    ASSERT_TRUE(game::ParseDate("2024-02-29", d));
    EXPECT_EQ(d, (CivilDate{2024, 2, 29}));
    for (const char* bad : {"2023-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-1-01", "2026-01-01 ",
                            "0000-01-01", "2026/01/01", "", "２０26-01-01"})
        EXPECT_FALSE(game::ParseDate(bad, d)) << bad;
}

TEST(DailyRun, OneSeedADayTheSameForEveryoneAndUnlikeTheNext) {
    const std::uint64_t christmas = game::DailySeed({2026, 12, 25});
    EXPECT_EQ(christmas, game::DailySeed({2026, 12, 25}));
    EXPECT_NE(christmas, game::DailySeed({2026, 12, 26}));
    EXPECT_NE(christmas, game::DailySeed({2025, 12, 25}));
    EXPECT_GT(christmas, 1'000'000u);
}
