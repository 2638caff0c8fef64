#include "app/LeaderboardClient.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "app/RunKeeper.h"
#include "content/menu/ListNames.h"
#include "platform/core/Quoted.h"
#include "game/core/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreFile.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr size_t kRunFileLimit = 512 * 1024;  // a body the server takes is at most 256 KiB
constexpr size_t kAnswerLimit = 1024 * 1024;  // what is read of any answer
constexpr int kListLength = 10;
constexpr const char* kHeldFile = "held.json";  // the latest run finished before the player was asked

bool IsWaitingFile(const std::string& name) {
    return name.rfind("run-", 0) == 0 && name.size() > 9 && name.compare(name.size() - 5, 5, ".json") == 0;
}

// A text of the server's made safe to draw: control characters dropped, at most limit bytes, whole UTF-8.
std::string Shown(const std::string& name, size_t limit = 64) {
    std::string out;
    for (size_t i = 0; i < name.size() && out.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) continue;
        out += name[i];
    }
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    return out;
}

// The server's reason from an error answer, or what the status says.
std::string ReasonOf(const httplib::Result& res) {
    const json body = json::parse(res->body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string())
        return Shown(body["error"].get<std::string>(), 300);
    return "the server answered " + std::to_string(res->status);
}

bool IsInteger(const json& j, long long lo, long long hi) {
    if (!j.is_number_integer()) return false;
    const long long v = j.get<long long>();
    return v >= lo && v <= hi;
}

httplib::Client MakeClient(const ServerAddress& a) {
    httplib::Client client(a.Text());
    client.set_connection_timeout(3, 0);
    // A posted run is replayed before the answer: the server's own cap is 30 s.
    client.set_read_timeout(40, 0);
    client.set_write_timeout(10, 0);
    client.set_follow_location(false);
    return client;
}

}  // namespace

LeaderboardClient::LeaderboardClient(engine::Engine& engine) : engine_(engine) {}

LeaderboardClient::~LeaderboardClient() {
    // The engine is going: the thread is stopped without waiting for the outbox or touching
    // the other services (End has done both on the front ends' own way out).
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        wake_.notify_all();
    }
    thread_.join();
}

void LeaderboardClient::Open(LeaderboardSettings settings) {
    if (open_) return;
    settings_ = std::move(settings);
    open_ = true;
    auto& board = engine_.Service<content::WorldBoard>();
    board.enabled = true;
    board.refresh = [this] {
        auto& b = engine_.Service<content::WorldBoard>();
        b.world.state = b.today.state = content::WorldList::State::Loading;
        ++b.version;
        std::lock_guard lock(mutex_);
        wantLists_ = true;
        wake_.notify_all();
    };
    board.watch = [this](long long id) {
        std::lock_guard lock(mutex_);
        wantRun_ = id;
        wake_.notify_all();
    };
    board.refusalShown = [this] {
        std::lock_guard lock(mutex_);
        markShown_ = true;
        wake_.notify_all();
    };
    board.joined = [this] {
        // The run held until the player answered (kept on disk, so a close in between loses it not).
        const std::string held = (fs::path(settings_.outbox) / kHeldFile).string();
        std::string text, why;
        if (engine::StoreFile::Read(held, text, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) return;
        const json run = json::parse(text, nullptr, false);
        std::error_code ec;
        fs::remove(held, ec);
        if (!run.is_object() || !run.contains("record") || !run["record"].is_string()) return;
        auto& prefs = engine_.Service<engine::PreferenceStore>();
        Queue(run["record"].get<std::string>(), run.value("board", "") == "daily", prefs.GetString(PreferenceKeys::LeaderboardName));
    };
    std::error_code ec;
    for (fs::directory_iterator it(settings_.outbox, ec), end; !ec && it != end; it.increment(ec))
        if (IsWaitingFile(it->path().filename().string())) outboxEmpty_ = false;
    outboxChanged_ = !outboxEmpty_;
    engine::Log::Info("leaderboard: " + settings_.address.Text() + (outboxEmpty_ ? "" : " (runs waiting in the outbox)"));
    thread_ = std::thread([this] { Work(); });
}

void LeaderboardClient::RunFinished(const std::string& record, bool daily) {
    if (!open_) return;
    auto& prefs = engine_.Service<engine::PreferenceStore>();
    const std::string join = prefs.GetString(PreferenceKeys::LeaderboardJoin);
    if (join == "no") return;
    if (join != "yes") {
        const json held = {{"board", daily ? "daily" : "all"}, {"record", record}};
        const std::string failure =
            engine::StoreFile::WriteAtomically(settings_.outbox, (fs::path(settings_.outbox) / kHeldFile).string(), held.dump());
        if (!failure.empty()) engine::Log::Error("leaderboard: the run cannot be held until the player answers: " + failure);
        return;
    }
    std::string name = prefs.GetString(PreferenceKeys::LeaderboardName);
    if (!content::menu::IsListName(name)) {
        engine::Log::Warning("leaderboard: the stored name " + name + " is not a name the lists take; the run is not sent");
        return;
    }
    Queue(record, daily, name);
}

void LeaderboardClient::Queue(const std::string& record, bool daily, const std::string& name) {
    const json body = {{"name", name}, {"board", daily ? "daily" : "all"}, {"record", record}};
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Names sort in the order the runs finished.
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "run-%015lld-%04lld.json", now, ++serial_ % 10000);
    const std::string path = (fs::path(settings_.outbox) / stamp).string();
    const std::string failure = engine::StoreFile::WriteAtomically(settings_.outbox, path, body.dump());
    if (!failure.empty()) {
        engine::Log::Error("leaderboard: the run cannot wait in " + settings_.outbox + ": " + failure);
        return;
    }
    std::lock_guard lock(mutex_);
    outboxEmpty_ = false;
    outboxChanged_ = true;
    wake_.notify_all();
}

void LeaderboardClient::End() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        if (settings_.drainSeconds > 0 && !outboxEmpty_) {
            draining_ = true;
            outboxChanged_ = true;
            wake_.notify_all();
            drained_.wait_for(lock, std::chrono::duration<double>(settings_.drainSeconds), [this] { return outboxEmpty_ || !draining_; });
            if (!outboxEmpty_) engine::Log::Info("leaderboard: runs still wait in " + settings_.outbox + "; they go at the next start");
        }
        stop_ = true;
        wake_.notify_all();
    }
    thread_.join();
    OnPhase(engine::FramePhase::EndOfFrame);
}

void LeaderboardClient::Post(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

void LeaderboardClient::ReportRefusals(bool markShown) {
    // A refusal not yet shown (the game closed before its page opened) is shown at this start.
    std::error_code ec;
    for (fs::directory_iterator it(settings_.outbox, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("refused-", 0) != 0 || name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        std::string text, why;
        if (engine::StoreFile::Read(it->path().string(), text, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) continue;
        json kept = json::parse(text, nullptr, false);
        if (!kept.is_object() || !kept.contains("error") || !kept["error"].is_string() || kept.value("shown", false)) continue;
        if (!markShown) {
            Post({.kind = Answer::Kind::RunRefused, .text = Shown(kept["error"].get<std::string>(), 300)});
            continue;
        }
        kept["shown"] = true;
        const std::string failure = engine::StoreFile::WriteAtomically(settings_.outbox, it->path().string(), kept.dump());
        if (!failure.empty()) engine::Log::Warning("leaderboard: " + it->path().string() + " cannot be marked shown: " + failure);
    }
}

void LeaderboardClient::Work() {
    ReportRefusals(false);
    double backoff = 0;
    auto retryAt = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const auto now = std::chrono::steady_clock::now();
        const bool sendDue = !outboxEmpty_ && (outboxChanged_ || now >= retryAt) && (draining_ || now >= retryAt);
        if (markShown_) {
            markShown_ = false;
            lock.unlock();
            ReportRefusals(true);
            lock.lock();
            continue;
        }
        if (!sendDue && !wantLists_ && wantRun_ == 0) {
            if (outboxEmpty_) wake_.wait(lock);
            else wake_.wait_until(lock, retryAt);
            continue;
        }
        const bool lists = wantLists_;
        const long long run = wantRun_;
        wantLists_ = false;
        wantRun_ = 0;
        outboxChanged_ = false;
        lock.unlock();
        bool reached = true;
        if (sendDue) reached = SendWaiting();
        if (run != 0) FetchRun(run);
        bool listed = false;
        if (lists || (sendDue && reached)) listed = FetchList(false) && FetchList(true);
        (void)listed;
        lock.lock();
        if (sendDue) {
            if (reached) {
                backoff = 0;
            } else {
                backoff = backoff == 0 ? 2 : std::min(60.0, backoff * 2);
                retryAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(backoff * 1000));
                if (draining_) draining_ = false;  // offline: the runs wait for the next start
            }
        }
        drained_.notify_all();
    }
}

bool LeaderboardClient::SendWaiting() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(settings_.outbox, ec), end; !ec && it != end; it.increment(ec))
        if (const std::string n = it->path().filename().string(); IsWaitingFile(n)) names.push_back(n);
    std::sort(names.begin(), names.end());
    httplib::Client client = MakeClient(settings_.address);
    bool reached = true;
    for (const std::string& name : names) {
        const std::string path = (fs::path(settings_.outbox) / name).string();
        std::string body, why;
        if (engine::StoreFile::Read(path, body, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) {
            engine::Log::Warning("leaderboard: " + path + " cannot be read (" + why + "); it is set aside as " + path + ".unreadable and not sent");
            fs::rename(path, path + ".unreadable", ec);
            if (ec) reached = false;  // still there: tried again after the wait, not at once
            continue;
        }
        const json parsed = json::parse(body, nullptr, false);
        const bool daily = parsed.is_object() && parsed.contains("board") && parsed["board"] == "daily";
        httplib::Result res = client.Post("/runs", body, "application/json");
        if (!res) {
            engine::Log::Info("leaderboard: the server cannot be reached (" + httplib::to_string(res.error()) +
                              "); the run waits in " + settings_.outbox);
            Post({.kind = Answer::Kind::Offline});
            reached = false;
            break;
        }
        if (res->status == 201) {
            const json a = json::parse(res->body, nullptr, false);
            Answer answer{.kind = Answer::Kind::Posted, .daily = daily};
            if (a.is_object() && a.contains("place") && IsInteger(a["place"], 1, 1'000'000'000))
                answer.place = a["place"].get<int>();
            if (a.is_object() && a.contains("score") && IsInteger(a["score"], 0, 1'000'000'000'000))
                engine::Log::Info("leaderboard: the run was counted: score " + std::to_string(a["score"].get<long long>()) +
                                  ", place " + std::to_string(answer.place));
            fs::remove(path, ec);
            Post(std::move(answer));
            continue;
        }
        if (res->status >= 500 || res->status == 429 || res->status == 408) {
            engine::Log::Info("leaderboard: the server is busy (" + ReasonOf(res) + "); the run waits in " + settings_.outbox);
            Post({.kind = Answer::Kind::Offline});
            reached = false;
            break;
        }
        // Refused: kept with its reason, never sent again.
        const std::string reason = ReasonOf(res);
        const std::string kept = (fs::path(settings_.outbox) / ("refused-" + name.substr(4))).string();
        const json refused = {{"error", reason}, {"status", res->status}, {"shown", false},
                              {"body", parsed.is_object() ? parsed : json(body)}};
        const std::string failure = engine::StoreFile::WriteAtomically(settings_.outbox, kept, refused.dump());
        if (failure.empty()) fs::remove(path, ec);
        else fs::rename(path, kept, ec);
        engine::Log::Warning("leaderboard: the server refused the run: " + reason + " (kept in " + kept + ", not sent again)");
        Post({.kind = Answer::Kind::RunRefused, .status = res->status, .text = reason});
    }
    std::lock_guard lock(mutex_);
    bool empty = true;
    for (fs::directory_iterator it(settings_.outbox, ec), end; !ec && it != end; it.increment(ec))
        if (IsWaitingFile(it->path().filename().string())) empty = false;
    outboxEmpty_ = empty;
    return reached;
}

bool LeaderboardClient::FetchList(bool daily) {
    httplib::Client client = MakeClient(settings_.address);
    const std::string path = std::string("/top?board=") + (daily ? "daily" : "all") + "&limit=" + std::to_string(kListLength);
    httplib::Result res = client.Get(path);
    if (!res) {
        Post({.kind = Answer::Kind::Offline, .daily = daily});
        return false;
    }
    if (res->status != 200) {
        Post({.kind = res->status >= 500 ? Answer::Kind::Offline : Answer::Kind::Refused, .daily = daily, .status = res->status,
              .text = ReasonOf(res)});
        return false;
    }
    const json a = res->body.size() <= kAnswerLimit ? json::parse(res->body, nullptr, false) : json();
    Answer answer{.kind = Answer::Kind::List, .daily = daily};
    if (!a.is_object() || !a.contains("runs") || !a["runs"].is_array()) {
        Post({.kind = Answer::Kind::Refused, .daily = daily, .text = "the server's list is not readable"});
        return false;
    }
    for (const json& r : a["runs"]) {
        if (answer.rows.size() >= kListLength) break;
        if (!r.is_object() || !r.contains("id") || !r.contains("name") || !r.contains("score") || !r.contains("place") ||
            !IsInteger(r["id"], 1, 1'000'000'000'000'000) || !r["name"].is_string() ||
            !IsInteger(r["score"], 0, 1'000'000'000'000) || !IsInteger(r["place"], 1, 1'000'000'000))
            continue;  // a row that is not a run is left out, not guessed at
        answer.rows.push_back({.id = r["id"].get<long long>(), .name = Shown(r["name"].get<std::string>()),
                               .score = r["score"].get<long long>(), .place = r["place"].get<int>()});
    }
    Post(std::move(answer));
    return true;
}

void LeaderboardClient::FetchRun(long long id) {
    httplib::Client client = MakeClient(settings_.address);
    httplib::Result res = client.Get("/runs/" + std::to_string(id));
    if (!res) {
        Post({.kind = Answer::Kind::Offline});
        return;
    }
    const json a = res->status == 200 && res->body.size() <= kAnswerLimit ? json::parse(res->body, nullptr, false) : json();
    if (!a.is_object() || !a.contains("record") || !a["record"].is_string()) {
        engine::Log::Warning("leaderboard: run " + std::to_string(id) + " cannot be fetched (" +
                             (res->status == 200 ? std::string("the answer is not a run") : ReasonOf(res)) + ")");
        return;
    }
    Post({.kind = Answer::Kind::Record, .text = a["record"].get<std::string>(), .place = static_cast<int>(id % 1000000000)});
}

void LeaderboardClient::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::EndOfFrame || !open_) return;
    std::vector<Answer> answers;
    {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) return;
        answers.swap(answers_);
    }
    auto& board = engine_.Service<content::WorldBoard>();
    for (Answer& a : answers) {
        content::WorldList& list = a.daily ? board.today : board.world;
        switch (a.kind) {
            case Answer::Kind::List:
                list.state = content::WorldList::State::Ready;
                list.rows = std::move(a.rows);
                list.reason.clear();
                break;
            case Answer::Kind::Offline:
                if (board.world.state == content::WorldList::State::Loading) board.world.state = content::WorldList::State::Offline;
                if (board.today.state == content::WorldList::State::Loading) board.today.state = content::WorldList::State::Offline;
                break;
            case Answer::Kind::RunRefused: board.refusal = a.text; break;
            case Answer::Kind::Refused:
                list.state = content::WorldList::State::Refused;
                list.reason = a.text;
                break;
            case Answer::Kind::Posted: list.playerPlace = a.place; break;
            case Answer::Kind::Record:
                if (settings_.watchRecord) settings_.watchRecord(a.text, "run " + std::to_string(a.place));
                break;
        }
    }
    ++board.version;
}

void ConnectLeaderboard(engine::Engine& engine, RunKeeper& keeper, const Options& options, const std::string& dataDir,
                        bool useStored, double drainSeconds) {
    std::string text = options.leaderboard;
    if (text.empty() && useStored)
        text = engine.Service<engine::PreferenceStore>().GetString(PreferenceKeys::LeaderboardURL);
    if (text.empty()) return;
    LeaderboardSettings settings;
    std::string why;
    if (!ParseServerAddress(text, settings.address, why)) {
        // Only the stored setting can get here: the command line's was checked as it was read.
        engine::Log::Warning(std::string("the stored setting ") + PreferenceKeys::LeaderboardURL + " " + engine::Quoted(text) +
                             ": " + why + "; the world leaderboard is not used");
        return;
    }
    settings.outbox = (fs::path(dataDir) / "outbox").string();
    settings.drainSeconds = drainSeconds;
    settings.watchRecord = [&keeper](const std::string& record, const std::string& what) { return keeper.WatchRecord(record, what); };
    auto& client = engine.Service<LeaderboardClient>();
    client.Open(std::move(settings));
    keeper.SetAfterRun([&client](const std::string& record, bool daily) { client.RunFinished(record, daily); });
}
