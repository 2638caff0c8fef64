// The leaderboard server against real requests: a server process started on 127.0.0.1, the game
// binary replaying, SQLite or (PS_SERVER_BACKEND=postgres) a PostgreSQL cluster of the test's own.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "ServerHarness.h"
#include "game/core/DailyRun.h"

using namespace servertest;
using nlohmann::json;

namespace {

// FAIL and GTEST_SKIP return from the function they stand in, so this has to be a macro: in a
// helper function they would leave only the helper and the test would go on. The failure is
// checked first, so a cluster that is installed but broken is not reported as a skip.
#define SKIP_WITHOUT_BACKEND()                                      \
    do {                                                            \
        if (const std::string why = SetUpFailure(); !why.empty()) { \
            FAIL() << why;                                          \
        }                                                           \
        if (const std::string why = SkipReason(); !why.empty()) {   \
            GTEST_SKIP() << why;                                    \
        }                                                           \
    } while (0)

// GameRecord passes the same two values, so runs built here and runs played by the bot start from
// the same stored values.
const std::vector<std::string> kMarkers = {"FirstGame=int:1", "FirstPenguin=int:1"};
// A short run of seed 7: three taps, then the penguin is hit; the record ends on the end page.
const std::string kTaps = "at 60 tap\nat 140 tap\nat 200 tap 300 900\n";
// This frame must lie after the hit that ends the run of seed 7. The tests assert that the state
// is gameOver here, so a change to the game that moves the hit shows up there first.
constexpr int kEnd = 330;

std::string Today() { return game::DateText(game::TodayUtc()); }

game::CivilDate DaysAgo(int days) {
    // Widening before the multiplication keeps large day counts from overflowing int. Five days
    // take 432000 seconds off the current time, and the date is then read in UTC.
    return game::UtcDate(static_cast<std::int64_t>(std::time(nullptr)) - static_cast<std::int64_t>(days) * 86400);
}

// Where the command line has --daily (the daily run's own option), a daily record names its day
// with it, as the game's recorder writes it; the game then seeds the run with the day's seed.
template <typename O>
constexpr bool kTakesDaily = requires(const O& o) { o.daily; };

// The text starts with a space because Record appends it straight to the command. It is empty when
// the command line has no such option, and the record is then told apart by its seed alone.
std::string DailyHeader(const game::CivilDate& day) {
    return kTakesDaily<Options> ? " --daily " + game::DateText(day) : std::string();
}

// The end page's revive button, on the reference screen, and how long after the death it takes
// presses (its entrance is over).
constexpr const char* kReviveTap = " tap 540 1500\n";
constexpr int kReviveAfter = 65;

struct Row {
    std::string what;
    int status;
    std::string answer;
};

// Prints a Markdown table to standard output. It checks nothing, so a test must make its own
// assertions on the same answers.
void PrintTable(const std::string& title, const std::vector<Row>& rows) {
    std::printf("\n%s (%s)\n| case | status | answer |\n|---|---|---|\n", title.c_str(),
                UsingPostgres() ? "PostgreSQL" : "SQLite");
    for (const Row& r : rows) std::printf("| %s | %d | %s |\n", r.what.c_str(), r.status, r.answer.c_str());
}

std::string ErrorOf(const httplib::Result& r) {
    if (!r) return "(no answer)";
    // With exceptions off, a body that is not JSON parses to a discarded value, which is not an
    // object, so the first 120 characters of the body are returned instead. An accepted run has no
    // "error" field and takes the same way out.
    const json j = json::parse(r->body, nullptr, false);
    if (j.is_object() && j.contains("error")) return j["error"];
    return r->body.substr(0, 120);
}

// Follows runs through the whole server: posted, replayed, ranked, fetched by id and listed. The
// steps share one database, so the places and counts below depend on the order of the posts.
TEST(Server, AcceptsAValidRunWithTheReplayedNumbersAndListsIt) {
    SKIP_WITHOUT_BACKEND();
    ServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto client = server.Client();
    // A record as the game writes it: the bot plays about 13 s and is hit; the record ends on the
    // end page, before the bot presses "play again".
    const std::string record = GameRecord(7, 12, 860);
    RunRecord parsed;
    std::string error;
    ASSERT_TRUE(ReadRunRecord(record, parsed, error)) << error;
    ASSERT_TRUE(parsed.claimed);
    // The claim must leave room for the lower run below, which has to come second.
    ASSERT_GT(parsed.claimed->score, 5) << record;

    auto r = PostRun(client, "Pingu", "all", record);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    const json answer = json::parse(r->body);
    EXPECT_EQ(answer["score"], parsed.claimed->score);
    EXPECT_EQ(answer["level"], parsed.claimed->level);
    EXPECT_EQ(answer["fish"], parsed.claimed->fish);
    EXPECT_EQ(answer["place"], 1);
    const long long id = answer["id"];

    // Stored values that only change what is shown ride along and are dropped; without a result
    // line the replay's numbers are taken as they are; a lower run comes second.
    const std::vector<std::string> prefs = {"FirstGame=int:1", "FirstPenguin=int:1", "HighScore=int:99999",
                                            "MusicVolume=float:0.5", "Language=string:fr"};
    // Played with the two markers alone, while the record sent below also carries a high score, a
    // volume and a language. Equal scores then show that those three values do not touch the
    // replay.
    const Played shorter = Play(7, kMarkers, kTaps, kEnd);
    ASSERT_EQ(shorter.state, "gameOver");
    ASSERT_LT(shorter.result.score, parsed.claimed->score);
    // The name is sent as e followed by the combining accent U+0301, 7 bytes in all. It comes back
    // with the single letter U+00E9, which makes 6 bytes.
    r = PostRun(client, "Pe\xcc\x81ngu", "all", Record(7, prefs, kTaps, kEnd, std::nullopt));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    EXPECT_EQ(json::parse(r->body)["score"], shorter.result.score);
    EXPECT_EQ(json::parse(r->body)["place"], 2);
    EXPECT_EQ(json::parse(r->body)["name"], "P\xc3\xa9ngu") << "names are stored composed (NFC)";

    r = client.Get("/runs/" + std::to_string(id));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    EXPECT_EQ(json::parse(r->body)["record"], record) << "the record comes back as it was sent, to be watched";

    r = client.Get("/top?board=all&limit=5");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    const json top = json::parse(r->body)["runs"];
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0]["id"], id);
    EXPECT_EQ(top[0]["name"], "Pingu");
    EXPECT_EQ(top[1]["place"], 2);
    r = client.Get("/top?board=daily");
    ASSERT_TRUE(r);
    EXPECT_EQ(json::parse(r->body)["runs"].size(), 0u) << "an all-time run is not on the daily board";

    // A daily run of today's seed is listed on today's board.
    const std::uint64_t seed = game::DailySeed(game::TodayUtc());
    // Today's seed differs from day to day, so the frame of the hit is not known as it is for seed
    // 7. The run gets 200 more frames, up to 530, to reach its end.
    const Played daily = Play(seed, kMarkers, kTaps, kEnd + 200);
    ASSERT_EQ(daily.state, "gameOver");
    r = PostRun(client, "Daily", "daily",
                Record(seed, kMarkers, kTaps, kEnd + 200, daily, DailyHeader(game::TodayUtc())));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    EXPECT_EQ(json::parse(r->body)["date"], Today());
    r = client.Get("/top?board=daily&date=" + Today());
    ASSERT_TRUE(r);
    ASSERT_EQ(json::parse(r->body)["runs"].size(), 1u);

    r = client.Get("/health");
    ASSERT_TRUE(r);
    // The three are the bot's run, the shorter run and the daily run: the count covers both
    // boards.
    EXPECT_EQ(json::parse(r->body)["runs"], 3);
}

// Each forged record must be refused with 422 and with a phrase that names its own fault, so a
// case cannot pass because the record was refused for something else. The runs played first supply
// honest numbers to forge from.
TEST(Server, RefusesForgedRecords) {
    SKIP_WITHOUT_BACKEND();
    ServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto client = server.Client();
    const Played honest = Play(7, kMarkers, kTaps, kEnd);
    ASSERT_EQ(honest.state, "gameOver");

    // A run revived with fish: the revive tap comes after the death.
    const std::vector<std::string> rich = {"FirstGame=int:1", "FirstPenguin=int:1", "Coins=int:100"};
    // The same taps are played with 100 fish in store to find the frame of the death, which the
    // revive tap has to follow.
    const int death = Play(7, rich, kTaps, kEnd).firstGameOver;
    ASSERT_GT(death, 0);
    // A death first seen at frame 255, for example, puts the tap on frame 320. The tap depends on
    // the measured death, so it moves along if the run changes.
    const std::string revive = kTaps + "at " + std::to_string(death + kReviveAfter) + kReviveTap;
    const Played revived = Play(7, rich, revive, 1200);
    ASSERT_EQ(revived.state, "gameOver");
    // Without this check a tap that missed the button would leave both runs equal, and the cases
    // built on the revive would test nothing.
    ASSERT_GT(revived.score, honest.score) << "the revive tap did not revive: the fixture is stale";
    const std::uint64_t dailySeed = game::DailySeed(game::TodayUtc());
    const int dailyDeath = Play(dailySeed, rich, kTaps, 600).firstGameOver;
    ASSERT_GT(dailyDeath, 0);
    const std::string dailyRevive = kTaps + "at " + std::to_string(dailyDeath + kReviveAfter) + kReviveTap;
    const Played dailyRevived = Play(dailySeed, rich, dailyRevive, 1500);
    ASSERT_EQ(dailyRevived.state, "gameOver");

    // Only the numbers of the claim change; the input stays honest. The replay therefore ends 50
    // points below what the result line says.
    Played edited = honest;
    edited.result.score += 50;
    struct Case {
        std::string what, board, record, expect;
    };
    const std::vector<Case> cases = {
        {"score edited in the result line", "all", Record(7, kMarkers, kTaps, kEnd, edited), "claims"},
        {"a tap added after death (no fish to revive with), the revived run claimed", "all",
         Record(7, kMarkers, revive, 1200, revived), "claims"},
        {"frames out of order", "all", Record(7, kMarkers, "at 140 tap\nat 60 tap\n", kEnd, std::nullopt), "line 4"},
        {"a run that has not ended", "all", Record(7, kMarkers, "at 60 tap\n", 100, std::nullopt), "does not end in game over"},
        {"no quit", "all", "#   penguin-shaft --headless --seed 7 --start-scene 5 --script x\nat 5 tap\n", "no quit"},
        {"input after the quit", "all",
         "#   penguin-shaft --headless --seed 7 --start-scene 5 --script x\nat 5 quit\nat 9 tap\n", "after the record's quit"},
        {"a click instead of taps", "all", Record(7, kMarkers, "at 280 click WatchAdButton\n", kEnd, std::nullopt), "taps"},
        {"Level 0", "all", Record(7, {"Level=int:0"}, kTaps, kEnd, std::nullopt), "Level is 0"},
        {"Level past the last", "all", Record(7, {"Level=int:1000001"}, kTaps, kEnd, std::nullopt), "Level is 1000001"},
        {"negative fish", "all", Record(7, {"Coins=int:-1"}, kTaps, kEnd, std::nullopt), "Coins is -1"},
        {"a skin that does not exist", "all", Record(7, {"Equipped=int:6"}, kTaps, kEnd, std::nullopt), "Equipped is 6"},
        {"a marker with another value", "all", Record(7, {"FirstGame=int:2"}, kTaps, kEnd, std::nullopt), "FirstGame is 2"},
        {"a level that is not a number", "all", Record(7, {"Level=string:9"}, kTaps, kEnd, std::nullopt), "not a whole number"},
        {"a key given twice", "all", Record(7, {"Level=int:2", "Level=int:3"}, kTaps, kEnd, std::nullopt), "twice"},
        {"a daily run with a revive bought with stored fish", "daily",
         Record(dailySeed, rich, dailyRevive, 1500, dailyRevived, DailyHeader(game::TodayUtc())), "claims"},
        {"a daily run started above level 1", "daily",
         Record(dailySeed, {"Level=int:4"}, kTaps, kEnd, std::nullopt, DailyHeader(game::TodayUtc())), "level 1"},
        {"a daily run of another day's seed", "daily",
         Record(game::DailySeed(DaysAgo(5)), kMarkers, kTaps, kEnd, std::nullopt, DailyHeader(DaysAgo(5))),
         "not the daily run's"},
        kTakesDaily<Options>
            ? Case{"a daily run whose record does not name its day", "daily",
                   Record(dailySeed, kMarkers, kTaps, kEnd, std::nullopt), "--daily"}
            : Case{"a daily run of an everyday seed", "daily", Record(7, kMarkers, kTaps, kEnd, std::nullopt),
                   "not the daily run's"},
        {"the bot plays", "all", Record(7, kMarkers, "", kEnd, std::nullopt, " --autoplay"), "bot"},
        {"another start scene", "all",
         "#   penguin-shaft --headless --seed 7 --start-scene 3 --script x\nat 5 dump\nat 5 quit\n", "scene 3"},
        {"another frame rate", "all",
         "#   penguin-shaft --headless --seed 7 --start-scene 5 --fps 30 --script x\nat 5 quit\n", "30 frames"},
        {"no replay command", "all", "at 5 tap\nat 9 quit\n", "line"},
        {"a bad option in the command", "all", "#   penguin-shaft --headless --seed x --script y\nat 9 quit\n", "line 1"},
        {"longer than the frame cap", "all", Record(7, kMarkers, kTaps, 300000, std::nullopt), "past the"},
    };
    std::vector<Row> rows;
    for (const Case& c : cases) {
        auto r = PostRun(client, "Forger", c.board, c.record);
        // Without an answer there is no status to read, so the test has to stop here and not just
        // note a failure.
        ASSERT_TRUE(r) << c.what;
        rows.push_back({c.what, r->status, ErrorOf(r)});
        // The request itself is well formed in these cases, which is why the status is 422 and not
        // the 400 used for a bad body.
        EXPECT_EQ(r->status, 422) << c.what << ": " << r->body;
        EXPECT_NE(ErrorOf(r).find(c.expect), std::string::npos) << c.what << ": " << r->body;
    }
    PrintTable("Forged records", rows);

    // The same revive is a fair run on the all-time board when the fish were there to pay.
    auto r = PostRun(client, "Rich", "all", Record(7, rich, revive, 1200, revived));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 201) << r->body;
    r = client.Get("/top?board=all&limit=100");
    ASSERT_TRUE(r);
    // The one run listed is the fair one just posted, which means that the refused all-time
    // records left nothing behind.
    EXPECT_EQ(json::parse(r->body)["runs"].size(), 1u) << "no refused run was stored";
}

// Sends bad bodies, fields, names and addresses to one server and expects a fixed status and
// phrase for each. Three good names at the end of the first table show that the name rules do not
// refuse too much.
TEST(Server, HostileInputTable) {
    SKIP_WITHOUT_BACKEND();
    ServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    auto client = server.Client();
    const Played played = Play(7, kMarkers, kTaps, kEnd);
    const std::string record = Record(7, kMarkers, kTaps, kEnd, played);
    // Everything but the name is valid here, so in the cases built with this the name alone
    // decides the answer.
    const auto body = [&](const std::string& name) {
        return json{{"name", name}, {"board", "all"}, {"record", record}}.dump();
    };
    struct Case {
        std::string what, body, type;
        int status;
        std::string expect;
    };
    // At 100000 bytes this stays under the size limit that the 300 KB body breaks. It gets as far
    // as the JSON parser, which has to refuse it without running out of stack.
    std::string deep(100000, '[');
    // Two bodies are written as raw text because the json type cannot make them: an object holds a
    // key once, and dump throws on invalid UTF-8. The names test both sides of the length limit,
    // 17 letters refused and 16 characters stored. The record with a NUL gets 422 and not 400,
    // since the request is sound and only the record's text is at fault.
    const std::vector<Case> cases = {
        // bodies
        {"an empty body", "", "application/json", 400, "not JSON"},
        {"not JSON", "name=Pingu", "application/json", 400, "not JSON"},
        {"a JSON list", "[1,2]", "application/json", 400, "not a JSON object"},
        {"a body of 300 KB", json{{"name", "a"}, {"board", "all"}, {"record", std::string(300000, 'a')}}.dump(),
         "application/json", 413, "too large"},
        {"form data", body("Pingu"), "application/x-www-form-urlencoded", 415, "JSON"},
        {"nesting 100000 deep", deep, "application/json", 400, "not JSON"},
        {"bytes that are not UTF-8", "{\"name\":\"\xff\xfe\",\"board\":\"all\",\"record\":\"x\"}", "application/json", 400, "not JSON"},
        // JSON fields
        {"no name", json{{"board", "all"}, {"record", record}}.dump(), "application/json", 400, "\"name\" is missing"},
        {"a number for the name", json{{"name", 5}, {"board", "all"}, {"record", record}}.dump(), "application/json", 400, "not a string"},
        {"an object for the record", json{{"name", "a"}, {"board", "all"}, {"record", json::object()}}.dump(),
         "application/json", 400, "not a string"},
        {"an unknown field", json{{"name", "a"}, {"board", "all"}, {"record", record}, {"score", 1e9}}.dump(),
         "application/json", 400, "unknown field \"score\""},
        {"a field given twice", "{\"name\":\"a\",\"name\":\"b\",\"board\":\"all\",\"record\":\"x\"}", "application/json", 400, "twice"},
        {"another board", json{{"name", "a"}, {"board", "weekly"}, {"record", record}}.dump(), "application/json", 400, "board"},
        {"an empty record", json{{"name", "a"}, {"board", "all"}, {"record", ""}}.dump(), "application/json", 400, "empty"},
        {"a record with a NUL", json{{"name", "a"}, {"board", "all"}, {"record", record + std::string(1, '\0') + "x"}}.dump(),
         "application/json", 422, "line"},
        // names
        {"an empty name", body(""), "application/json", 400, "empty"},
        {"17 letters", body("abcdefghijklmnopq"), "application/json", 400, "17 characters"},
        {"a control character", body("Pin\x07gu"), "application/json", 400, "U+0007"},
        {"a bidi override", body("\xe2\x80\xae" "ugnip"), "application/json", 400, "U+202E"},
        {"an emoji", body("Pingu \xf0\x9f\x90\xa7"), "application/json", 400, "U+1F427"},
        {"Chinese, which the fonts lack", body("\xe4\xbc\x81\xe9\xb9\x85"), "application/json", 400, "U+4F01"},
        {"a space in front", body(" Pingu"), "application/json", 400, "space"},
        {"16 letters, digits, space, _ and -", body("Pingu_the-2nd 01"), "application/json", 201, ""},
        {"Arabic", body("\xd8\xa8\xd8\xb7\xd8\xb1\xd9\x8a\xd9\x82"), "application/json", 201, ""},
        {"a decomposed accent (NFC makes it one letter)", body("Zoe\xcc\x88"), "application/json", 201, ""},
    };
    std::vector<Row> rows;
    for (const Case& c : cases) {
        auto r = client.Post("/runs", c.body, c.type);
        ASSERT_TRUE(r) << c.what;
        rows.push_back({c.what, r->status, r->status == 201 ? "stored as " + json::parse(r->body)["name"].dump() : ErrorOf(r)});
        EXPECT_EQ(r->status, c.status) << c.what << ": " << r->body;
        // Accepted cases expect an empty phrase, which find reports at position 0, so the same
        // check holds for them.
        EXPECT_NE(ErrorOf(r).find(c.expect), std::string::npos) << c.what << ": " << r->body;
        // This runs for refusals too: an error must also be answered as JSON.
        EXPECT_EQ(r->get_header_value("Content-Type"), "application/json") << c.what;
    }
    struct Query {
        std::string what, path;
        int status;
        std::string expect;
    };
    // 2026-02-30 has the right shape, so only a check against the calendar can refuse it. The
    // escapes decode before the server looks at them: the id in the "OR" case arrives as "1 OR
    // 1=1" and must be refused as a whole, not read as run 1.
    const std::vector<Query> queries = {
        {"limit 0", "/top?limit=0", 400, "1 to 100"},
        {"limit 101", "/top?limit=101", 400, "1 to 100"},
        {"limit -1", "/top?limit=-1", 400, "1 to 100"},
        {"limit abc", "/top?limit=abc", 400, "1 to 100"},
        {"limit given twice", "/top?limit=5&limit=6", 400, "twice"},
        {"a day that does not exist", "/top?board=daily&date=2026-02-30", 400, "YYYY-MM-DD"},
        {"an unknown board", "/top?board=weekly", 400, "board"},
        {"an unknown parameter", "/top?sql=1", 400, "unknown parameter"},
        {"SQL in the date", "/top?board=daily&date=2026-01-01%27%3B%20DROP%20TABLE%20runs%3B--", 400, "YYYY-MM-DD"},
        {"a run id that is not a number", "/runs/1%20OR%201=1", 400, "whole number"},
        {"a run that does not exist", "/runs/999999", 404, "no run"},
        {"an unknown address", "/admin", 404, "no such address"},
    };
    for (const Query& q : queries) {
        auto r = client.Get(q.path);
        ASSERT_TRUE(r) << q.what;
        rows.push_back({"GET " + q.path + " (" + q.what + ")", r->status, ErrorOf(r)});
        EXPECT_EQ(r->status, q.status) << q.what << ": " << r->body;
        EXPECT_NE(ErrorOf(r).find(q.expect), std::string::npos) << q.what << ": " << r->body;
    }
    auto r = client.Get("/top?limit=100");
    ASSERT_TRUE(r);
    // These are the three cases of the first table that expect 201. A count above that would mean
    // that a refused body was stored after all.
    EXPECT_EQ(json::parse(r->body)["runs"].size(), 3u) << "only the three good names were stored";
    PrintTable("Hostile input", rows);
}

// Tries three limits, each on a server of its own with settings that make the limit easy to reach.
// Each block ends its server before the next one starts.
TEST(Server, FloodsAreHeldBack) {
    SKIP_WITHOUT_BACKEND();
    std::vector<Row> rows;
    {
        // The token bucket: three in a burst, then one every 1000 s.
        ServerProcess server({"--rate", "0.001", "--burst", "3"});
        ASSERT_TRUE(server.running()) << server.startError();
        auto client = server.Client();
        for (int i = 0; i < 4; ++i) {
            auto r = client.Post("/runs", "{}", "application/json");
            ASSERT_TRUE(r);
            rows.push_back({"submission " + std::to_string(i + 1) + " of 4 in a burst of 3", r->status, ErrorOf(r)});
            // An empty object is refused with 400 but still uses up a token, so the bucket can be
            // emptied without a replay. Submissions 1 to 3 get 400, and the fourth gets 429 before
            // its body matters.
            EXPECT_EQ(r->status, i < 3 ? 400 : 429) << r->body;
            if (i == 3) {
                // A rate of 0.001 a second means 1000 s for a new token. Asking for at least 900
                // allows for what refilled while the test ran.
                EXPECT_GE(std::stoi(r->get_header_value("Retry-After")), 900);
            }
        }
        auto r = client.Get("/top");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << "reading the lists is not held back";
    }
    {
        // One worker, one place in the queue, eight runs at once: the rest are told to come back.
        ServerProcess server({"--workers", "1", "--queue", "1", "--burst", "100"});
        ASSERT_TRUE(server.running()) << server.startError();
        // The record runs to frame 1500 and not 330, so each replay keeps the worker busy for
        // longer and the eight runs overlap.
        const std::string record = Record(7, kMarkers, kTaps, 1500, std::nullopt);
        std::mutex mutex;
        std::vector<int> statuses;
        std::vector<std::string> retry;
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] {
                // Each thread has its own client, so the runs arrive over separate connections and
                // do not wait for each other on one.
                auto client = server.Client();
                auto r = PostRun(client, "Crowd", "all", record);
                std::lock_guard lock(mutex);
                // A run without an answer counts as 0, which matches neither 201 nor 503 and so
                // breaks the sum of 8 below.
                statuses.push_back(r ? r->status : 0);
                if (r && r->status == 503) retry.push_back(r->get_header_value("Retry-After"));
            });
        for (auto& t : threads) t.join();
        // The threads are joined by now, so the list can be read without the lock.
        const auto count = [&](int s) { return std::count(statuses.begin(), statuses.end(), s); };
        rows.push_back({"8 runs at once, 1 worker and a queue of 1: answered 201", static_cast<int>(count(201)), ""});
        rows.push_back({"8 runs at once, 1 worker and a queue of 1: answered 503", static_cast<int>(count(503)), ""});
        // The split is left open because it depends on timing: with all eight there at once, one
        // may run, one wait and six be refused, but a late run can find the queue free again.
        EXPECT_GE(count(201), 1);
        EXPECT_GE(count(503), 1);
        EXPECT_EQ(count(201) + count(503), 8);
        for (const std::string& s : retry) EXPECT_GE(std::atoi(s.c_str()), 1) << "a 503 says when to come back";
    }
    {
        // A replay over its time cap is stopped.
        ServerProcess server({"--replay-seconds", "0.1"});
        ASSERT_TRUE(server.running()) << server.startError();
        auto client = server.Client();
        // 20000 frames stay below the frame cap, or the answer would be a 422 for the record. Here
        // it is the clock that stops the replay, and the 503 does not call the run false.
        auto r = PostRun(client, "Slow", "all", Record(7, kMarkers, kTaps, 20000, std::nullopt));
        ASSERT_TRUE(r);
        rows.push_back({"a replay past its 0.1 s cap", r->status, ErrorOf(r)});
        EXPECT_EQ(r->status, 503) << r->body;
        EXPECT_NE(ErrorOf(r).find("in time"), std::string::npos);
    }
    PrintTable("Floods", rows);
}

TEST(Server, ServesTheWebBuildForAServiceWorker) {
    SKIP_WITHOUT_BACKEND();
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    const std::filesystem::path web = std::filesystem::temp_directory_path() / ("ps-server-web-" + std::to_string(getpid()));
    std::filesystem::create_directories(web / "icons");
    // The 2000 spaces bring the page to 2043 bytes that compress very well, which the size check
    // near the end relies on.
    const std::string page = "<!doctype html><title>Penguin Shaft</title>" + std::string(2000, ' ');
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // before the server starts.
    const auto write = [&](const std::string& name, const std::string& text) { std::ofstream(web / name, std::ios::binary) << text; };
    write("index.html", page);
    write("sw.js", "self.addEventListener('fetch', () => {});");
    write("index.js", "console.log('game');");
    // The text is not brotli on purpose: the server has to send the file as it lies there, and a
    // check of its contents would show up as a failure.
    write("index.js.br", "not really brotli, but served as the .br beside index.js");
    // The length is given because the literal starts with a NUL. Without it the string would end
    // before its first character.
    write("index.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(4000, 'x'));
    write("index.0123abcd.js", "hashed");
    write("manifest.webmanifest", "{}");
    write("icons/icon-192.png", "png");
    // This file exists, so the 404 for it below comes from the leading dot and not from a missing
    // file.
    write(".secret.html", "hidden");
    ServerProcess server({"--web", web.string()});
    ASSERT_TRUE(server.running()) << server.startError();
    auto client = server.Client();
    // The client would otherwise unpack the body itself, and the gzip checks below need the bytes
    // as they were sent.
    client.set_decompress(false);
    struct Case {
        std::string path, encoding;
        int status;
        std::string type, cache, contentEncoding;
    };
    // For index.js, brotli wins over gzip because a .br file lies beside it, until q=0 rules it
    // out. sw.js has no such file, so a client that takes only br gets it plain. The icon stays
    // uncompressed even when gzip is allowed. Only the name with a hash may be cached for a year,
    // 31536000 seconds; the others must be checked again, so that a new build is noticed.
    const std::vector<Case> cases = {
        {"/", "", 200, "text/html; charset=utf-8", "no-cache", ""},
        {"/index.html", "gzip, deflate", 200, "text/html; charset=utf-8", "no-cache", "gzip"},
        {"/sw.js", "br", 200, "text/javascript; charset=utf-8", "no-cache", ""},
        {"/index.js", "gzip, br", 200, "text/javascript; charset=utf-8", "no-cache", "br"},
        {"/index.js", "br;q=0, gzip", 200, "text/javascript; charset=utf-8", "no-cache", "gzip"},
        {"/index.wasm", "gzip", 200, "application/wasm", "no-cache", "gzip"},
        {"/index.0123abcd.js", "", 200, "text/javascript; charset=utf-8", "public, max-age=31536000, immutable", ""},
        {"/manifest.webmanifest", "", 200, "application/manifest+json", "no-cache", ""},
        {"/icons/icon-192.png", "gzip", 200, "image/png", "no-cache", ""},
        {"/../../etc/passwd", "", 404, "application/json", "", ""},
        {"/icons/../../secret.html", "", 404, "application/json", "", ""},
        {"/.secret.html", "", 404, "application/json", "", ""},
        {"/missing.js", "", 404, "application/json", "", ""},
    };
    std::vector<Row> rows;
    for (const Case& c : cases) {
        httplib::Headers headers;
        if (!c.encoding.empty()) headers.emplace("Accept-Encoding", c.encoding);
        auto r = client.Get(c.path.c_str(), headers);
        ASSERT_TRUE(r) << c.path;
        rows.push_back({c.path + " (Accept-Encoding: " + c.encoding + ")", r->status,
                        r->get_header_value("Content-Type") + "; " + r->get_header_value("Cache-Control") + "; " +
                            r->get_header_value("Content-Encoding")});
        EXPECT_EQ(r->status, c.status) << c.path;
        EXPECT_EQ(r->get_header_value("Content-Type"), c.type) << c.path;
        // The 404 rows leave the last two columns blank, and those headers are checked only for
        // files that were served.
        if (c.status == 200) {
            EXPECT_EQ(r->get_header_value("Cache-Control"), c.cache) << c.path;
            EXPECT_EQ(r->get_header_value("Content-Encoding"), c.contentEncoding) << c.path;
        }
    }
    // The page finds its server is the leaderboard from a HEAD of its own document.
    auto head = client.Head("/");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->get_header_value("X-Penguin-Shaft-Leaderboard"), "1");
    // The gzip is the page itself, and an ETag that matches answers 304.
    httplib::Headers gzip{{"Accept-Encoding", "gzip"}};
    auto r = client.Get("/index.html", gzip);
    ASSERT_TRUE(r);
    // The 16 spare bytes let a text that is slightly too long be unpacked as well, so that it
    // fails the comparison and not the inflate call.
    std::string plain(page.size() + 16, '\0');
    uLongf length = static_cast<uLongf>(plain.size());
    z_stream z{};
    // 15 is the largest window, and adding 16 tells zlib to expect a gzip header and trailer
    // instead of its own format.
    inflateInit2(&z, 15 + 16);
    z.next_in = reinterpret_cast<Bytef*>(r->body.data());
    z.avail_in = static_cast<uInt>(r->body.size());
    z.next_out = reinterpret_cast<Bytef*>(plain.data());
    z.avail_out = static_cast<uInt>(length);
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    // total_out is the number of bytes really written, so this cuts off the spare room before the
    // comparison.
    plain.resize(z.total_out);
    inflateEnd(&z);
    EXPECT_EQ(plain, page);
    // A quarter of 2043 bytes is 510, so the body must be smaller than that. A page sent plain
    // under a gzip header would not pass.
    EXPECT_LT(r->body.size(), page.size() / 4);
    // The tag comes from the gzip answer, so the second request asks for gzip as well and means
    // the same form of the page.
    httplib::Headers again{{"Accept-Encoding", "gzip"}, {"If-None-Match", r->get_header_value("ETag")}};
    r = client.Get("/index.html", again);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 304);
    PrintTable("Web build", rows);
    std::filesystem::remove_all(web);
}

// Stops a server and starts it again on the same data, then marks the database as newer than the
// server knows and expects a refusal to start.
TEST(Server, KeepsRunsAcrossARestartAndRefusesANewerSchema) {
    SKIP_WITHOUT_BACKEND();
    ServerProcess server;
    ASSERT_TRUE(server.running()) << server.startError();
    {
        auto client = server.Client();
        auto r = PostRun(client, "Kept", "all", Record(7, kMarkers, kTaps, kEnd, std::nullopt));
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 201) << r->body;
    }
    server.Stop();
    ASSERT_TRUE(server.Start()) << server.startError();
    // The server may listen on another port after the restart, so a client from before it would
    // not reach it.
    auto client = server.Client();
    auto r = client.Get("/top");
    ASSERT_TRUE(r);
    ASSERT_EQ(json::parse(r->body)["runs"].size(), 1u);
    // The rest edits the SQLite file directly, which has no counterpart here for PostgreSQL.
    if (UsingPostgres()) return;
    // The server must have let go of the file before the test opens it, and the test closes it
    // again before the next start.
    server.Stop();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((server.dataDir() + "/runs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // A server that refuses to start prints no port, so Start returns false and keeps what came on
    // standard error in startError.
    EXPECT_FALSE(server.Start());
    EXPECT_NE(server.startError().find("schema version 99, newer than this server's"), std::string::npos)
        << server.startError();
}

// Killed at random instants while runs stream in: every run answered 201 is there afterwards,
// and the database opens and checks whole.
TEST(Server, KillAtRandomInstantsLosesNoAnsweredRun) {
    SKIP_WITHOUT_BACKEND();
    // The limits are set far above what six senders can reach. A 429 would otherwise be counted
    // below as a run cut off by a kill.
    ServerProcess server({"--burst", "100000", "--rate", "100000"});
    ASSERT_TRUE(server.running()) << server.startError();
    const std::string record = Record(7, kMarkers, kTaps, kEnd, std::nullopt);
    // The seed is the current time, so the kills fall on other instants each time the test runs.
    std::mt19937 random(static_cast<unsigned>(std::time(nullptr)));
    std::mutex mutex;
    std::set<long long> answered;
    int refusedByKill = 0;
    constexpr int kKills = 8;
    // The port changes with each restart, and the senders read it from their own threads.
    std::atomic<int> port{server.port()};
    for (int k = 0; k < kKills; ++k) {
        std::atomic<bool> stop{false};
        std::vector<std::thread> senders;
        for (int t = 0; t < 6; ++t)
            senders.emplace_back([&] {
                while (!stop) {
                    httplib::Client client("127.0.0.1", port.load());
                    client.set_read_timeout(30, 0);
                    auto r = PostRun(client, "Kill", "all", record);
                    // The lock covers both the set of ids and the counter, which the six senders
                    // share.
                    std::lock_guard lock(mutex);
                    if (r && r->status == 201) {
                        answered.insert(json::parse(r->body)["id"].get<long long>());
                    } else {
                        // Cut off by the kill: this sender waits for the next server.
                        ++refusedByKill;
                        return;
                    }
                }
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(300, 1500)(random)));
        // The kill comes first, while runs are still under way. Only then are the senders told to
        // stop, and they are joined before the restart so that none of them reaches the new server
        // in the old round.
        server.Kill();
        stop = true;
        for (auto& t : senders) t.join();
        ASSERT_TRUE(server.Start()) << "the server does not start after a kill: " << server.startError();
        port = server.port();
    }
    auto client = server.Client();
    int missing = 0;
    for (long long id : answered) {
        auto r = client.Get("/runs/" + std::to_string(id));
        // Each id is asked for by itself, because the total alone could hide a lost run behind one
        // that was stored without an answer.
        if (!r || r->status != 200) ++missing;
    }
    auto r = client.Get("/health");
    ASSERT_TRUE(r);
    const long long stored = json::parse(r->body)["runs"];
    std::printf("\nKill test (%s): %d kills, %zu runs answered 201, %lld stored, %d answered 201 and missing, "
                "%d cut off by a kill\n",
                UsingPostgres() ? "PostgreSQL" : "SQLite", kKills, answered.size(), stored, missing, refusedByKill);
    // If no run had been answered, the two checks below would pass without showing anything.
    EXPECT_GT(answered.size(), 0u);
    EXPECT_EQ(missing, 0);
    // More may be stored than were answered: a kill can fall between the moment a run is saved and
    // the moment its answer is sent.
    EXPECT_GE(stored, static_cast<long long>(answered.size()));
    if (!UsingPostgres()) {
        // The server is stopped before the file is opened, so the check reads a database that
        // nothing else is writing to.
        server.Stop();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((server.dataDir() + "/runs.sqlite").c_str(), &db), SQLITE_OK);
        std::string result;
        // The check gives one row, "ok", for a sound database and a row for each problem
        // otherwise. The callback joins the rows, so any problem makes the text differ from "ok",
        // and it returns 0 because another value would end the query early.
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            },
            &result, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(result, "ok");
    }
}

}  // namespace
