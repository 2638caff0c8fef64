/*
 * Serves a list of game runs over HTTP, where a posted run counts only for what its replay
 * reaches. A post goes from the checks on an HTTP thread to a replay worker and back through a
 * future, and is stored if it ends in game over and agrees with any result it claims; the read
 * requests go straight to storage. The routes share one State, which Start fills in. Start must
 * succeed before Run, which blocks until Stop, and the destructor waits for queued replays before
 * it removes their scratch folder.
 */
#include "server/Server.h"

#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <future>
#include <set>

#include <nlohmann/json.hpp>

#include "server/Names.h"
#include "server/RateLimiter.h"
#include "server/Replayer.h"
#include "server/ReplayPool.h"
#include "server/StaticFiles.h"
#include "server/Storage.h"

namespace server {

namespace {

using nlohmann::json;

void Log(const std::string& text) { std::fprintf(stderr, "penguin-shaft-server: %s\n", text.c_str()); }

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& reason) { Answer(res, status, {{"error", reason}}); }

std::string Seconds(double s) { return std::to_string(std::max(1, static_cast<int>(std::ceil(s)))); }

// Reads a JSON body as one object, refusing a key given twice (a parser would silently keep
// one of them).
bool ReadFields(const std::string& body, std::map<std::string, json>& fields, std::string& error) {
    // The callback sees keys as they are read, before the object keeps just one of them. Depth 1
    // is the outermost object, so repeated keys in nested values are not looked at. For
    // {"name":"a","name":"b"} the second insert fails and duplicate becomes "name".
    std::set<std::string> seen;
    std::string duplicate;
    json parsed = json::parse(
        body,
        [&](int depth, json::parse_event_t event, json& value) {
            if (event == json::parse_event_t::key && depth == 1 && !seen.insert(value.get<std::string>()).second &&
                duplicate.empty())
                duplicate = value.get<std::string>();
            return true;
        },
        false);
    if (parsed.is_discarded()) {
        error = "the body is not JSON";
        return false;
    }
    if (!parsed.is_object()) {
        error = "the body is not a JSON object";
        return false;
    }
    if (!duplicate.empty()) {
        error = "the field \"" + duplicate + "\" is given twice";
        return false;
    }
    for (auto& [key, value] : parsed.items()) fields[key] = value;
    return true;
}

// Moves one required field out of the map. Erasing it is what lets PostRun treat whatever is left
// after its three calls as unknown.
bool TakeString(std::map<std::string, json>& fields, const char* key, std::string& out, std::string& error) {
    auto it = fields.find(key);
    if (it == fields.end()) {
        error = std::string("the field \"") + key + "\" is missing";
        return false;
    }
    if (!it->second.is_string()) {
        error = std::string("the field \"") + key + "\" is not a string";
        return false;
    }
    out = it->second.get<std::string>();
    fields.erase(it);
    return true;
}


// The part shared by the answers of PostRun, GetTop and GetRun, which add the board themselves.
json Listed(const ListedRun& r) {
    return {{"id", r.id}, {"name", r.name}, {"date", r.day}, {"score", r.score},
            {"level", r.level}, {"fish", r.fish}, {"place", r.place}};
}

// Leaves board as it was when the text matches neither name, so GetTop's default holds only for a
// missing parameter.
bool ParseBoard(const std::string& text, Board& board) {
    if (text == "all") board = Board::All;
    else if (text == "daily") board = Board::Daily;
    else return false;
    return true;
}

// Looks for the game beside the running server binary, whatever the working directory is; if the
// link cannot be read, it falls back to the working directory.
std::string DefaultRunner() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path(".") : self.parent_path()) / "penguin-shaft";
}

}  // namespace

// Lives on the heap for as long as the Server, so the routes and the replay jobs can hold
// references to it. Several HTTP threads may call storage, limiter and pool at the same time, so
// these must bear concurrent use. Handlers read settings and replay without a lock, which holds
// only while nothing changes them after Start.
struct Server::State {
    Settings settings;
    std::unique_ptr<Storage> storage;
    std::string storageKind;
    std::unique_ptr<ReplayPool> pool;
    std::unique_ptr<RateLimiter> limiter;
    std::unique_ptr<StaticFiles> files;
    ReplaySettings replay;
    httplib::Server http;
    int port = 0;
    // Atomic because workers update it while HTTP threads read it. The starting value serves until
    // the first replay has been timed.
    std::atomic<double> replayAverage{0.5};  // seconds, for Retry-After

    void PostRun(const httplib::Request& req, httplib::Response& res);
    void GetTop(const httplib::Request& req, httplib::Response& res);
    void GetRun(const httplib::Request& req, httplib::Response& res);
};

// Checks run from cheap to costly: rate, headers, size, fields, name and record come before a
// replay takes a place in the queue. The HTTP thread then waits for the worker's outcome, so a
// slow replay also holds up one HTTP thread. What gets stored is the replay's result, not the
// claimed one.
void Server::State::PostRun(const httplib::Request& req, httplib::Response& res) {
    double wait = 0;
    // Asked before the body is looked at, so posts that are refused further down have gone through
    // the limiter too.
    if (!limiter->Take(req.remote_addr, wait)) {
        res.set_header("Retry-After", Seconds(wait));
        return Refuse(res, 429, "too many runs from this address; try again in " + Seconds(wait) + " s");
    }
    const std::string type = req.get_header_value("Content-Type");
    // Tests only the start of the header, so "application/json; charset=utf-8" is accepted.
    if (type.rfind("application/json", 0) != 0)
        return Refuse(res, 415, "the body must be JSON (Content-Type: application/json)");
    if (req.body.size() > settings.bodyLimit)
        return Refuse(res, 413, "the body is larger than " + std::to_string(settings.bodyLimit) + " bytes");
    std::map<std::string, json> fields;
    std::string error, name, boardText, record;
    if (!ReadFields(req.body, fields, error) || !TakeString(fields, "name", name, error) ||
        !TakeString(fields, "board", boardText, error) || !TakeString(fields, "record", record, error))
        return Refuse(res, 400, error);
    // TakeString has removed the three known fields; the map is sorted, so the first unknown name
    // in key order is reported.
    if (!fields.empty()) return Refuse(res, 400, "unknown field \"" + fields.begin()->first + "\"");
    std::string normalised;
    if (!CheckName(name, normalised, error)) return Refuse(res, 400, error);
    Board board{};
    if (!ParseBoard(boardText, board)) return Refuse(res, 400, "the board is neither \"all\" nor \"daily\"");
    if (record.empty()) return Refuse(res, 400, "the record is empty");

    // Read once and used both for the check and for the stored day, so a replay that runs across
    // midnight does not change the date.
    const game::CivilDate today = game::TodayUtc();
    ReplayPlan plan;
    if (!PlanReplay(record, board, today, settings.frameCap, plan, error)) return Refuse(res, 422, error);

    // Held by a shared pointer because std::function needs a job it can copy, and a promise cannot
    // be copied.
    auto done = std::make_shared<std::promise<ReplayOutcome>>();
    std::future<ReplayOutcome> outcome = done->get_future();
    // The plan is captured by value, so the job does not depend on this call's locals. It does use
    // the State, which is why ~Server empties the pool first.
    const auto job = [this, done, plan] {
        const auto start = std::chrono::steady_clock::now();
        ReplayOutcome o = Replay(plan, replay);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A moving average with a tenth of the weight on the newest replay: from 0.5, one that
        // took 2.5 s gives 0.45 + 0.25 = 0.7. Time spent in the queue is not counted.
        replayAverage = 0.9 * replayAverage.load() + 0.1 * took;
        done->set_value(std::move(o));
    };
    if (!pool->TrySubmit(job)) {
        // An estimate of the time to work through a full queue: an average of 0.5 s with 8 places
        // and 2 workers gives 2 s.
        const double retry = replayAverage.load() * static_cast<double>(settings.queueLimit) / pool->workers();
        res.set_header("Retry-After", Seconds(retry));
        return Refuse(res, 503, "the server has too many runs waiting for replay; try again in " + Seconds(retry) + " s");
    }
    // Blocks until a worker has run the job. TrySubmit has accepted it by now, and the pool runs
    // accepted jobs even while it is stopping.
    const ReplayOutcome o = outcome.get();
    // A timeout is answered as temporary (503) and a failed replay as a server error (500). The
    // detail goes to the log only, since it can hold local paths.
    switch (o.kind) {
    case ReplayOutcome::Kind::TimedOut:
        Log("a replay ran past " + std::to_string(settings.replaySeconds) + " s and was stopped");
        res.set_header("Retry-After", "60");
        return Refuse(res, 503, "the replay did not finish in time; try again later");
    case ReplayOutcome::Kind::Failed:
        Log("a replay failed: " + o.detail);
        return Refuse(res, 500, "the replay could not be run");
    case ReplayOutcome::Kind::Finished: break;
    }
    if (o.state != "gameOver")
        return Refuse(res, 422, "the run does not end in game over: on its last frame, " + std::to_string(o.frame) +
                                    ", the game is in state \"" + o.state + "\"");
    // A record without a claim passes; one with a claim must match the replay exactly, even though
    // the stored numbers come from the replay anyway.
    if (plan.claimed && !(*plan.claimed == o.result))
        return Refuse(res, 422, "the record claims " + ResultText(*plan.claimed) + ", its replay reaches " +
                                    ResultText(o.result));

    // A daily run is filed under the day it was played for: one of the 4th that is sent on the 5th
    // is stored under the 4th. Other runs get today's date.
    NewRun run{normalised, board, game::DateText(plan.dailyDate ? *plan.dailyDate : today), o.result.score,
               o.result.level, o.result.fish, record};
    try {
        const ListedRun stored = storage->Add(run);
        json body = Listed(stored);
        body["board"] = BoardName(board);
        Answer(res, 201, body);
    } catch (const StorageError& e) {
        Log(std::string("a run could not be stored: ") + e.what());
        res.set_header("Retry-After", "5");
        Refuse(res, 503, "runs cannot be stored right now; try again later");
    }
}

void Server::State::GetTop(const httplib::Request& req, httplib::Response& res) {
    // Unknown names are refused, so a misspelt filter gives an error and not an unfiltered list.
    for (const auto& [key, value] : req.params)
        if (key != "board" && key != "date" && key != "limit") return Refuse(res, 400, "unknown parameter \"" + key + "\"");
    // get_param_value would return just one of several values, so a repeated parameter is refused
    // before it is read.
    for (const char* key : {"board", "date", "limit"})
        if (req.params.count(key) > 1) return Refuse(res, 400, std::string("the parameter \"") + key + "\" is given twice");
    Board board = Board::All;
    if (req.has_param("board") && !ParseBoard(req.get_param_value("board"), board))
        return Refuse(res, 400, "the board is neither \"all\" nor \"daily\"");
    // Stays unset for the "all" board when no date is given. The daily board falls back to the
    // current UTC day, and a given date applies to either board.
    std::optional<std::string> day;
    if (req.has_param("date")) {
        game::CivilDate date;
        if (!game::ParseDate(req.get_param_value("date"), date)) return Refuse(res, 400, "the date is not a YYYY-MM-DD day");
        day = game::DateText(date);
    } else if (board == Board::Daily) {
        day = game::DateText(game::TodayUtc());
    }
    int limit = 10;
    if (req.has_param("limit")) {
        const std::string text = req.get_param_value("limit");
        char* end = nullptr;
        // Empty or overlong text becomes -1 without calling strtol. The n < 1 test then stops the
        // condition below before it reads through end, which is still null in that case.
        const long n = text.empty() || text.size() > 3 ? -1 : std::strtol(text.c_str(), &end, 10);
        // The *end test refuses "7x", and the isdigit test refuses " 5" and "+5", which strtol
        // would take. Leading zeros pass: "007" is 7.
        if (n < 1 || n > 100 || *end != '\0' || !std::isdigit(static_cast<unsigned char>(text[0])))
            return Refuse(res, 400, "the limit is not a whole number from 1 to 100");
        limit = static_cast<int>(n);
    }
    try {
        json runs = json::array();
        for (const ListedRun& r : storage->Top(board, day, limit)) runs.push_back(Listed(r));
        json body = {{"board", BoardName(board)}, {"runs", runs}};
        // Tells the caller which day was used, which matters when the daily board chose it by
        // default.
        if (day) body["date"] = *day;
        Answer(res, 200, body);
    } catch (const StorageError& e) {
        Log(std::string("the list could not be read: ") + e.what());
        Refuse(res, 503, "the lists cannot be read right now; try again later");
    }
}

void Server::State::GetRun(const httplib::Request& req, httplib::Response& res) {
    const std::string text = req.matches[1];
    // Eighteen digits fit a 64-bit integer, so stoll below cannot overflow, and the digit test
    // leaves it nothing to reject. The route also matches "/runs/", which arrives here as empty
    // text.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return Refuse(res, 400, "a run's id is a whole number");
    try {
        const std::optional<StoredRun> run = storage->Get(std::stoll(text));
        if (!run) return Refuse(res, 404, "no run has the id " + text);
        json body = Listed(run->run);
        body["board"] = BoardName(run->board);
        body["record"] = run->record;
        Answer(res, 200, body);
    } catch (const StorageError& e) {
        Log(std::string("a run could not be read: ") + e.what());
        Refuse(res, 503, "runs cannot be read right now; try again later");
    }
}

Server::Server(Settings settings) : state_(std::make_unique<State>()) { state_->settings = std::move(settings); }
Server::~Server() {
    // Must come before remove_all: resetting the pool joins the workers, and queued jobs still
    // write their scripts in the folder. It does nothing if Start did not get as far as making a
    // pool.
    state_->pool.reset();  // the replays still running finish before their folder goes
    // Empty unless Start made the folder, so a failed start deletes nothing here.
    if (!state_->replay.scratchDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(state_->replay.scratchDir, ec);
    }
}

// Checks and opens what the server needs, in order, and returns false with a reason at the first
// failure. It ends with the port bound but no request served yet; Run does that.
bool Server::Start(std::string& error) {
    State& s = *state_;
    const Settings& set = s.settings;
    s.replay.runner = set.runner.empty() ? DefaultRunner() : set.runner;
    s.replay.seconds = set.replaySeconds;
    // Checked at startup, so a missing game binary shows here and not as a failed replay on the
    // first post.
    if (access(s.replay.runner.c_str(), X_OK) != 0) {
        error = "--runner " + s.replay.runner + ": no game binary to replay runs with (build penguin-shaft, or give its path)";
        return false;
    }
    if (!set.webDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(set.webDir, ec)) {
            error = "--web " + set.webDir + ": not a folder";
            return false;
        }
        s.files = std::make_unique<StaticFiles>(set.webDir);
    }
    if (set.database.empty()) {
        s.storage = OpenSqlite(set.dataDir, error);
        s.storageKind = "sqlite";
    } else {
        s.storage = OpenPostgres(set.database, set.databaseConnections, error);
        s.storageKind = "postgresql";
    }
    if (!s.storage) return false;
    // Scripts for the replays: a private folder of the server's own in the data folder (so a
    // killed server leaves nothing in the system's temporary folder).
    std::error_code ec;
    std::filesystem::create_directories(set.dataDir, ec);
    std::string scratch = (std::filesystem::path(set.dataDir) / "replays-XXXXXX").string();
    // mkdtemp makes a folder with a new name that only this user can enter, and writes that name
    // into scratch. Servers sharing a data folder therefore don't share scripts.
    if (ec || !mkdtemp(scratch.data())) {
        error = "--data " + set.dataDir + ": cannot create a folder for replay scripts there";
        return false;
    }
    // Set only once the folder exists, since the destructor removes whatever this names. It must
    // also be set before requests arrive, as the jobs read it.
    s.replay.scratchDir = scratch;
    s.pool = std::make_unique<ReplayPool>(set.workers, set.queueLimit);
    s.limiter = std::make_unique<RateLimiter>(set.ratePerSecond, set.burst);

    httplib::Server& http = s.http;
    const int threads = set.httpThreads;
    // httplib calls this when it starts listening and takes ownership of the pool it returns. That
    // is after Start has returned, so the count is captured by value.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http.set_payload_max_length(set.bodyLimit);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    http.set_keep_alive_max_count(100);
    // s refers to the State itself, not to a local of Start, so the reference still holds when
    // requests come in later.
    http.Post("/runs", [&s](const httplib::Request& req, httplib::Response& res) { s.PostRun(req, res); });
    http.Get("/top", [&s](const httplib::Request& req, httplib::Response& res) { s.GetTop(req, res); });
    http.Get(R"(/runs/([^/]*))", [&s](const httplib::Request& req, httplib::Response& res) { s.GetRun(req, res); });
    http.Get("/health", [&s](const httplib::Request&, httplib::Response& res) {
        try {
            Answer(res, 200, {{"status", "ok"}, {"storage", s.storageKind}, {"runs", s.storage->Count()},
                              {"waiting", s.pool->waiting()}, {"workers", s.pool->workers()}});
        } catch (const StorageError& e) {
            Log(std::string("health: ") + e.what());
            Refuse(res, 503, "the storage cannot be reached");
        }
    });
    // Must stay after the other GET routes: httplib tries them in the order they were added, and
    // this pattern would also match "/top" and "/health".
    if (s.files)
        http.Get(R"(/.*)", [&s](const httplib::Request& req, httplib::Response& res) {
            if (!s.files->Serve(req, res)) Refuse(res, 404, "no such file");
        });
    // Whatever httplib answers by itself (an unknown path, a body over the cap, a bad request)
    // gets a JSON reason too; nothing else of the request is echoed.
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib calls this for error answers made by the handlers as well; those already have a
        // body from Refuse and must keep it.
        if (!res.body.empty()) return;
        std::string reason = "the request cannot be answered";
        if (res.status == 404) reason = "no such address";
        else if (res.status == 405) reason = "that method is not served here";
        else if (res.status == 413) reason = "the body is too large";
        else if (res.status == 400) reason = "the request is malformed";
        else if (res.status == 414) reason = "the address is too long";
        Refuse(res, res.status, reason);
    });
    // Reached by exceptions the handlers let through, such as one that is not a StorageError. The
    // client gets a fixed text with nothing of the cause.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Log("a request ended in an unexpected error");
        Refuse(res, 500, "the server failed on this request");
    });
    // Port 0 asks the system for a free port, which port() then reports. Both ways give a value of
    // 0 or less on failure, so a single test below covers them.
    if (set.port == 0) {
        s.port = http.bind_to_any_port(set.host);
    } else {
        s.port = http.bind_to_port(set.host, set.port) ? set.port : -1;
    }
    if (s.port <= 0) {
        error = "cannot listen on " + set.host + ":" + std::to_string(set.port);
        return false;
    }
    return true;
}

// Meaningful only after Start has returned true; before Start it is 0.
int Server::port() const { return state_->port; }

// Blocks the calling thread until Stop is called, and needs the port that Start bound.
void Server::Run() { state_->http.listen_after_bind(); }

// Has to come from another thread than the one in Run, which is busy listening.
void Server::Stop() { state_->http.stop(); }

}  // namespace server
