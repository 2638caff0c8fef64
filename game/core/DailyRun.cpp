/*
 * Turns clock time into a UTC calendar date, dates into text and back, and a date into a random
 * seed. The functions keep no state, so the same input gives the same result, apart from TodayUtc,
 * which reads the system clock.
 */
#include "game/core/DailyRun.h"

#include <chrono>
#include <cstdio>

namespace game {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

CivilDate UtcDate(std::int64_t unixSeconds) {
    // Days to civil date (Howard Hinnant's algorithm): exact for any day, no time zone database.
    std::int64_t z = (unixSeconds >= 0 ? unixSeconds : unixSeconds - 86399) / 86400 + 719468;
    // An era is 400 years, or 146097 days. Years here begin on 1 March, which puts the leap day
    // last. For second 0, z is 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10, which gives
    // 1 January 1970.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilDate date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March-based year before, so they need one year added.
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

CivilDate TodayUtc() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return UtcDate(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

std::string DateText(const CivilDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

bool ParseDate(std::string_view text, CivilDate& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    auto number = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CivilDate d;
    if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return false;
    // The month is checked before DaysIn, which uses it as an array index.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return false;
    // Written only after every check, so a failed parse leaves the caller's date as it was.
    date = d;
    return true;
}

std::uint64_t DailySeed(const CivilDate& date) {
    // splitmix64 of the date's number, so neighbouring days get unrelated seeds.
    std::uint64_t x = static_cast<std::uint64_t>(date.year) * 10000u + static_cast<std::uint64_t>(date.month) * 100u +
                      static_cast<std::uint64_t>(date.day) + 0x5045'4e47'5549'4e00ull;
    // Unsigned overflow wraps by definition, so a date gives the same seed on every platform.
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace game
