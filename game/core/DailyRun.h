#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// A day of the proleptic Gregorian calendar, as UTC names it.
struct CivilDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// The UTC date a moment falls on (seconds since 1970-01-01 00:00 UTC; negative is before).
CivilDate UtcDate(std::int64_t unixSeconds);
// Today's date in UTC, from the system clock.
CivilDate TodayUtc();
// "YYYY-MM-DD".
std::string DateText(const CivilDate& date);
// Reads exactly "YYYY-MM-DD" with a real day of that month (leap years included), years 1..9999.
bool ParseDate(std::string_view text, CivilDate& date);
// The daily run's seed: the same for everyone on that UTC day, different from day to day, and
// never one a player would type by chance (it does not look like a small number).
std::uint64_t DailySeed(const CivilDate& date);

}  // namespace game
