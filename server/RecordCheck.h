#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/RunRecord.h"
#include "game/core/DailyRun.h"

namespace server {

enum class Board { All, Daily };

// What a replay runs, taken from a record and nothing else of it: numbers and known keys that
// were checked one by one. The script is written by the server from the parsed commands, so no
// text of the client's reaches the game.
struct ReplayPlan {
    std::uint64_t seed = 1;
    // The random source's state where the run found it, for a run that began mid-session (the
    // game's kept records give it); not for a daily run, which is the day's seed alone.
    std::optional<std::array<std::uint64_t, 4>> randomState;
    int startScene = 0;
    int screenWidth = 1080;  // the play area the run was played at; taps are its pixels
    int screenHeight = 1920;
    std::vector<std::pair<std::string, int>> prefs;  // key, value; only the keys that shape a run
    std::optional<game::CivilDate> dailyDate;        // set for the daily board
    std::string script;                              // ends with a dump and a quit on lastFrame
    long long lastFrame = 0;
    std::optional<RunResult> claimed;
};

// Checks a record sent for a board and turns it into a replay. today is the UTC date the server
// goes by; a daily run must be of today or of yesterday (a run finished after midnight), and is
// listed on its own day's board. False with the reason, naming the record's line where there is
// one.
bool PlanReplay(std::string_view recordText, Board board, const game::CivilDate& today, long long frameCap,
                ReplayPlan& plan, std::string& error);

// The day before date.
game::CivilDate DayBefore(const game::CivilDate& date);

}  // namespace server
