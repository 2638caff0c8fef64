/*
 * Turns a submitted run record into a plan the server can replay itself. PlanReplay parses the
 * text, then checks the replay command, takes over the few stored values that matter, rebuilds the
 * input script and settles the seed and day. Nothing from the record's script is copied as text:
 * each command is written anew from its parsed form. The first check that fails puts its reason in
 * error and ends the work, and the plan may then be partly filled, so it is usable only after a
 * true result.
 */
#include "server/RecordCheck.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/core/PreferenceKeys.h"
#include "game/core/SceneIndexes.h"
#include "game/core/StoredCounts.h"
#include "platform/backend/headless/Script.h"

namespace server {

namespace {

// The stored values that shape a run, with the values the game itself could have written.
// Everything else a header carries (the best score, the volumes, the language, the owned skins,
// the story marker) changes only what is shown, and is dropped.
struct TakenKey {
    // Both bounds are inclusive; a key with 1 and 1 can only be given as 1.
    const char* key;
    int lowest;
    int highest;
};
constexpr TakenKey kTakenKeys[] = {
    {PreferenceKeys::Level, 1, StoredCounts::kMaxLevel},
    {PreferenceKeys::Coins, 0, INT32_MAX},
    {PreferenceKeys::Equipped, 0, StoredCounts::kSkinCount - 1},
    {PreferenceKeys::FirstGame, 1, 1},
    {PreferenceKeys::FirstPenguin, 1, 1},
};

// Nine significant digits are enough to read a float back unchanged. The caller has already
// refused infinities and NaN, which would not print as plain numbers.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Appends the accepted values to plan.prefs, which must be empty at the start because it also
// serves to find duplicates.
bool TakePrefs(const Options& options, Board board, ReplayPlan& plan, std::string& error) {
    for (const Options::Pref& pref : options.prefs) {
        const TakenKey* taken = nullptr;
        for (const TakenKey& k : kTakenKeys)
            if (pref.key == k.key) taken = &k;
        // A key outside the table is dropped without an error, whatever its type or value.
        if (!taken) continue;
        const std::string name = "the stored value " + pref.key;
        if (pref.type != Options::Pref::Type::Int) {
            error = name + " is not a whole number";
            return false;
        }
        if (pref.intValue < taken->lowest || pref.intValue > taken->highest) {
            error = name + " is " + std::to_string(pref.intValue) + ", outside " + std::to_string(taken->lowest) +
                    " to " + std::to_string(taken->highest);
            return false;
        }
        for (const auto& [key, value] : plan.prefs)
            if (key == pref.key) {
                error = name + " is given twice";
                return false;
            }
        if (board == Board::Daily) {
            // The daily run starts the same for everyone: level 1, and no stored fish, so no
            // revive can be bought with fish from earlier runs.
            if (pref.key == PreferenceKeys::Level && pref.intValue != 1) {
                error = "a daily run starts at level 1, the record starts at level " + std::to_string(pref.intValue);
                return false;
            }
            // Comes after the type and range checks, so a daily record with a bad fish count is
            // refused, while a valid count is left out of the plan.
            if (pref.key == PreferenceKeys::Coins) continue;
        }
        plan.prefs.emplace_back(pref.key, pref.intValue);
    }
    return true;
}

bool CheckHeader(const Options& o, std::string& error) {
    // Returns false so that each check below can set the message and leave in one statement.
    auto refuse = [&](const std::string& what) {
        error = "the record's replay command " + what;
        return false;
    };
    if (!o.headless) return refuse("is not a --headless one");
    if (o.autoplay) return refuse("leaves the play to the built-in bot (--autoplay): its taps are not in the record");
    if (o.fps != 60) return refuse("steps " + std::to_string(o.fps) + " frames a second, not 60");
    // -1 stands for no --frames given.
    if (o.frames != -1) return refuse("gives --frames; a record ends at its own quit");
    if (!o.dataDir.empty()) return refuse("gives a --data-dir");
    if (!o.out.empty() || !o.record.empty()) return refuse("writes files (--out, --record)");
    if (o.startScene != ToIndex(SceneIndexes::GAMEPLAY))
        return refuse("starts in scene " + std::to_string(o.startScene) + ", not the gameplay scene " +
                      std::to_string(ToIndex(SceneIndexes::GAMEPLAY)));
    return true;
}

// Reads the body into the server's own script: taps, the back key, the background, and one
// dump and quit at the end. Line numbers are the record's.
bool BuildScript(const RunRecord& record, long long frameCap, ReplayPlan& plan, std::string& error) {
    engine::Script script;
    if (!ParseRecordScript(record, script, error)) return false;
    if (!script.dumpEvery.empty()) {
        error = "a record has no `every N dump` lines";
        return false;
    }
    std::string out;
    bool quit = false;
    for (const engine::ScriptCommand& c : script.commands) {
        const std::string line = "line " + std::to_string(c.line) + ": ";
        // Tested before the kind is looked at, so even a dump after the quit is refused, and so is
        // a second quit.
        if (quit) {
            error = line + "a command after the record's quit";
            return false;
        }
        // Applies to the quit as well, so plan.lastFrame is between 1 and frameCap and the length
        // of the replay is bounded.
        if (c.frame < 1 || c.frame > frameCap) {
            error = line + "frame " + std::to_string(c.frame) + " is past the " + std::to_string(frameCap) +
                    " frames a record may last";
            return false;
        }
        const std::string at = "at " + std::to_string(c.frame) + " ";
        switch (c.kind) {
        case engine::ScriptCommand::Kind::Tap:
            // Only a tap with a point is tested; one without a point is written as a bare "tap".
            if (c.hasPoint && (!std::isfinite(c.x) || !std::isfinite(c.y))) {
                error = line + "a tap off the screen";
                return false;
            }
            out += at + "tap" + (c.hasPoint ? " " + Number(c.x) + " " + Number(c.y) : std::string()) + "\n";
            break;
        case engine::ScriptCommand::Kind::Back: out += at + "back\n"; break;
        case engine::ScriptCommand::Kind::Background:
            out += at + "background " + (c.on ? "on" : "off") + "\n";
            break;
        case engine::ScriptCommand::Kind::Dump: break;  // the server's own dump comes at the end
        case engine::ScriptCommand::Kind::Quit:
            quit = true;
            // The quit is not written here: the lines added after the loop need its frame.
            plan.lastFrame = c.frame;
            break;
        // Kinds not named above end here, so a new script command stays refused until it gets a
        // case of its own.
        default:
            error = line + "a record holds taps, the back key and the background only, not clicks, slides or toggles";
            return false;
        }
    }
    if (!quit) {
        error = "the record has no quit line, so it is not a finished run";
        return false;
    }
    // The dump goes before the quit of the same frame. A tap at frame 30 on 100 200 and a quit at
    // 95 give "at 30 tap 100 200", "at 95 dump" and "at 95 quit", each on its own line.
    out += "at " + std::to_string(plan.lastFrame) + " dump\nat " + std::to_string(plan.lastFrame) + " quit\n";
    plan.script = std::move(out);
    return true;
}

}  // namespace

// Goes through a count of days, so month ends, year ends and leap years come out right: 2024-03-01
// gives 2024-02-29, and 1 January gives 31 December of the year before.
game::CivilDate DayBefore(const game::CivilDate& date) {
    using namespace std::chrono;
    const sys_days day{year{date.year} / month{static_cast<unsigned>(date.month)} / static_cast<unsigned>(date.day)};
    const year_month_day before{day - days{1}};
    return {static_cast<int>(before.year()), static_cast<int>(static_cast<unsigned>(before.month())),
            static_cast<int>(static_cast<unsigned>(before.day()))};
}

bool PlanReplay(std::string_view recordText, Board board, const game::CivilDate& today, long long frameCap,
                ReplayPlan& plan, std::string& error) {
    // Clears what an earlier call left; old prefs would otherwise look like duplicates in
    // TakePrefs.
    plan = ReplayPlan{};
    RunRecord record;
    if (!ReadRunRecord(recordText, record, error)) return false;
    if (!CheckHeader(record.options, error)) return false;
    // A record that names a day follows the daily rules for stored values even when it is sent to
    // the other board.
    if (!TakePrefs(record.options, board != Board::Daily && record.options.daily.empty() ? Board::All : Board::Daily,
                   plan, error))
        return false;
    if (!BuildScript(record, frameCap, plan, error)) return false;
    plan.seed = record.options.seed;
    plan.startScene = record.options.startScene;
    plan.screenWidth = record.options.screenWidth;
    plan.screenHeight = record.options.screenHeight;
    plan.claimed = record.claimed;
    const std::string& headerDaily = record.options.daily;
    if (!headerDaily.empty()) {
        // A daily run names its day; the game seeds the run with that day's seed whatever --seed
        // says, so the day is what is checked and the seed is the day's.
        game::CivilDate day;
        if (!game::ParseDate(headerDaily, day)) {
            error = "the record's daily run date " + headerDaily + " is not a YYYY-MM-DD day";
            return false;
        }
        plan.dailyDate = day;
        // Replaces the seed copied from the header above, so this has to come after that copy.
        plan.seed = game::DailySeed(day);
    } else if (board == Board::Daily) {
        error = "a daily run's record gives its day (--daily YYYY-MM-DD) in its replay command";
        return false;
    }
    if (board == Board::Daily) {
        const game::CivilDate yesterday = DayBefore(today);
        // dailyDate is set here, because a daily submission without a day has already been
        // refused. With today at 2024-03-01, both that day and 2024-02-29 pass, so a run finished
        // just before midnight can still be sent after it. On the other board the day may be any
        // valid date.
        if (!(*plan.dailyDate == today) && !(*plan.dailyDate == yesterday)) {
            error = "the record is the daily run of " + headerDaily + ", not the daily run's of " +
                    game::DateText(today) + " (or of " + game::DateText(yesterday) + ")";
            return false;
        }
    }
    // A recorded random state is carried over only without a day; a daily plan leaves it unset and
    // relies on the day's seed.
    if (!plan.dailyDate) plan.randomState = record.options.randomState;
    return true;
}

}  // namespace server
