#include "app/WebLeaderboard.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "content/menu/ListNames.h"
#include "game/core/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreFile.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr size_t kRunFileLimit = 512 * 1024;
constexpr size_t kAnswerLimit = 1024 * 1024;
constexpr int kListLength = 10;
constexpr const char* kHeldFile = "held.json";

WebLeaderboard* gClient = nullptr;

// clang-format off
// A fetch on the page's own origin (path is always one of ours, starting with "/"); the answer
// is handed back through ps_web_fetched, whole, or with status 0 when nothing answered.
EM_JS(void, ps_page_fetch, (int request, const char* method, const char* path, const char* body), {
    var m = UTF8ToString(method), p = UTF8ToString(path), b = UTF8ToString(body);
    var init = { method: m, cache: "no-store", redirect: "error" };
    if (m === "POST") { init.body = b; init.headers = { "Content-Type": "application/json" }; }
    var done = function(status, text) {
        var n = lengthBytesUTF8(text) + 1;
        var out = Module._ps_web_fetch_buffer(n);
        stringToUTF8(text, out, n);
        Module._ps_web_fetched(request, status, out);
    };
    fetch(new URL(p, location.origin).href, init)
        .then(function(r) { return r.text().then(function(t) { done(r.status, t); }); })
        .catch(function() { done(0, ""); });
});
// clang-format on

bool IsWaitingFile(const std::string& name) {
    return name.rfind("run-", 0) == 0 && name.size() > 9 && name.compare(name.size() - 5, 5, ".json") == 0;
}

// A text of the server's made safe to draw: control characters dropped, at most limit bytes, whole UTF-8.
std::string Shown(const std::string& text, size_t limit = 64) {
    std::string out;
    for (size_t i = 0; i < text.size() && out.size() < limit; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) continue;
        out += text[i];
    }
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    return out;
}

std::string ReasonOf(int status, const std::string& body) {
    const json a = body.size() <= kAnswerLimit ? json::parse(body, nullptr, false) : json();
    if (a.is_object() && a.contains("error") && a["error"].is_string()) return Shown(a["error"].get<std::string>(), 300);
    return "the server answered " + std::to_string(status);
}

bool IsInteger(const json& j, long long lo, long long hi) {
    if (!j.is_number_integer()) return false;
    const long long v = j.get<long long>();
    return v >= lo && v <= hi;
}

double NowSeconds() { return emscripten_get_now() / 1000.0; }

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE char* ps_web_fetch_buffer(int size) { return static_cast<char*>(std::malloc(static_cast<size_t>(size))); }
EMSCRIPTEN_KEEPALIVE void ps_web_fetched(int request, int status, char* body) {
    const std::string text = body ? body : "";
    std::free(body);
    if (gClient) gClient->OnFetched(request, status, text);
}
}

void WebLeaderboard::Open(WebLeaderboardSettings settings) {
    if (opened_) return;
    opened_ = true;
    settings_ = std::move(settings);
    gClient = this;
    std::error_code ec;
    fs::create_directories(settings_.outbox, ec);
    Start({.kind = Kind::Health, .method = "GET", .path = "/health"});
}

void WebLeaderboard::Start(Request request) {
    const int id = nextRequest_++;
    ps_page_fetch(id, request.method.c_str(), request.path.c_str(), request.body.c_str());
    inFlight_.emplace_back(id, std::move(request));
}

std::vector<std::string> WebLeaderboard::Waiting() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(settings_.outbox, ec), end; !ec && it != end; it.increment(ec))
        if (const std::string n = it->path().filename().string(); IsWaitingFile(n)) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

void WebLeaderboard::AskLists() {
    auto& b = engine_.Service<content::WorldBoard>();
    b.world.state = b.today.state = content::WorldList::State::Loading;
    ++b.version;
    const std::string limit = "&limit=" + std::to_string(kListLength);
    Start({.kind = Kind::ListAll, .method = "GET", .path = "/top?board=all" + limit});
    Start({.kind = Kind::ListDaily, .method = "GET", .path = "/top?board=daily" + limit});
}

void WebLeaderboard::RunFinished(const std::string& record, bool daily) {
    if (!enabled_) return;
    auto& prefs = engine_.Service<engine::PreferenceStore>();
    const std::string join = prefs.GetString(PreferenceKeys::LeaderboardJoin);
    if (join == "no") return;
    if (join != "yes") {
        const json held = {{"board", daily ? "daily" : "all"}, {"record", record}};
        const std::string failure =
            engine::StoreFile::WriteAtomically(settings_.outbox, (fs::path(settings_.outbox) / kHeldFile).string(), held.dump());
        if (!failure.empty()) engine::Log::Error("leaderboard: the run cannot be held until the player answers: " + failure);
        Persist();
        return;
    }
    const std::string name = prefs.GetString(PreferenceKeys::LeaderboardName);
    if (!content::menu::IsListName(name)) {
        engine::Log::Warning("leaderboard: the stored name " + name + " is not a name the lists take; the run is not sent");
        return;
    }
    Queue(record, daily, name);
}

void WebLeaderboard::Queue(const std::string& record, bool daily, const std::string& name) {
    const json body = {{"name", name}, {"board", daily ? "daily" : "all"}, {"record", record}};
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "run-%015lld-%04lld.json", now, ++serial_ % 10000);
    const std::string path = (fs::path(settings_.outbox) / stamp).string();
    const std::string failure = engine::StoreFile::WriteAtomically(settings_.outbox, path, body.dump());
    if (!failure.empty()) {
        engine::Log::Error("leaderboard: the run cannot wait in " + settings_.outbox + ": " + failure);
        return;
    }
    Persist();
    retryAt_ = 0;  // a new run goes at once, whatever the wait was
    SendNext();
}

void WebLeaderboard::SendNext() {
    if (!enabled_ || posting_ || NowSeconds() < retryAt_) return;
    for (const std::string& name : Waiting()) {
        const std::string path = (fs::path(settings_.outbox) / name).string();
        std::string body, why;
        if (engine::StoreFile::Read(path, body, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) {
            engine::Log::Warning("leaderboard: " + path + " cannot be read (" + why + "); it is set aside as " + path +
                                 ".unreadable and not sent");
            std::error_code ec;
            fs::rename(path, path + ".unreadable", ec);
            Persist();
            continue;
        }
        posting_ = true;
        Start({.kind = Kind::Post, .method = "POST", .path = "/runs", .body = std::move(body), .file = name});
        return;
    }
}

void WebLeaderboard::ReportRefusals(bool markShown) {
    auto& board = engine_.Service<content::WorldBoard>();
    std::error_code ec;
    bool wrote = false;
    for (fs::directory_iterator it(settings_.outbox, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("refused-", 0) != 0 || name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
        std::string text, why;
        if (engine::StoreFile::Read(it->path().string(), text, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) continue;
        json kept = json::parse(text, nullptr, false);
        if (!kept.is_object() || !kept.contains("error") || !kept["error"].is_string() || (kept.contains("shown") && kept["shown"] == true)) continue;
        if (!markShown) {
            board.refusal = Shown(kept["error"].get<std::string>(), 300);
            ++board.version;
            continue;
        }
        kept["shown"] = true;
        const std::string failure = engine::StoreFile::WriteAtomically(settings_.outbox, it->path().string(), kept.dump());
        if (!failure.empty()) engine::Log::Warning("leaderboard: " + it->path().string() + " cannot be marked shown: " + failure);
        wrote = true;
    }
    if (wrote) Persist();
}

void WebLeaderboard::OnFetched(int request, int status, const std::string& body) {
    const auto found = std::find_if(inFlight_.begin(), inFlight_.end(), [request](const auto& r) { return r.first == request; });
    if (found == inFlight_.end()) return;
    const Request r = std::move(found->second);
    inFlight_.erase(found);
    auto& board = engine_.Service<content::WorldBoard>();
    const json a = status != 0 && body.size() <= kAnswerLimit ? json::parse(body, nullptr, false) : json();
    const auto offline = [&board] {
        if (board.world.state == content::WorldList::State::Loading) board.world.state = content::WorldList::State::Offline;
        if (board.today.state == content::WorldList::State::Loading) board.today.state = content::WorldList::State::Offline;
        ++board.version;
    };

    switch (r.kind) {
        case Kind::Health: {
            if (status != 200 || !a.is_object() || !a.contains("status") || a["status"] != "ok") {
                engine::Log::Info("leaderboard: the page's server has no world leaderboard (" +
                                  (status == 0 ? std::string("no answer") : "GET /health answered " + std::to_string(status)) + ")");
                return;
            }
            enabled_ = true;
            board.enabled = true;
            board.refresh = [this] { AskLists(); };
            board.watch = [this](long long id) {
                Start({.kind = Kind::Run, .method = "GET", .path = "/runs/" + std::to_string(id)});
            };
            board.refusalShown = [this] {
                engine_.Service<content::WorldBoard>().refusal.clear();
                ReportRefusals(true);
            };
            board.joined = [this] {
                const std::string held = (fs::path(settings_.outbox) / kHeldFile).string();
                std::string text, why;
                if (engine::StoreFile::Read(held, text, why, kRunFileLimit) != engine::StoreFile::ReadResult::Read) return;
                const json run = json::parse(text, nullptr, false);
                std::error_code ec;
                fs::remove(held, ec);
                Persist();
                if (!run.is_object() || !run.contains("record") || !run["record"].is_string()) return;
                Queue(run["record"].get<std::string>(), run.contains("board") && run["board"] == "daily",
                      engine_.Service<engine::PreferenceStore>().GetString(PreferenceKeys::LeaderboardName));
            };
            ++board.version;
            engine::Log::Info(std::string("leaderboard: the page's own server") +
                              (Waiting().empty() ? "" : " (runs waiting in the outbox)"));
            ReportRefusals(false);
            SendNext();
            AskLists();
            return;
        }
        case Kind::Post: {
            posting_ = false;
            const std::string path = (fs::path(settings_.outbox) / r.file).string();
            const bool daily = r.body.find("\"board\":\"daily\"") != std::string::npos;
            std::error_code ec;
            if (status == 201) {
                content::WorldList& list = daily ? board.today : board.world;
                if (a.is_object() && a.contains("place") && IsInteger(a["place"], 1, 1'000'000'000))
                    list.playerPlace = a["place"].get<int>();
                if (a.is_object() && a.contains("score") && IsInteger(a["score"], 0, 1'000'000'000'000))
                    engine::Log::Info("leaderboard: the run was counted: score " + std::to_string(a["score"].get<long long>()) +
                                      ", place " + std::to_string(list.playerPlace));
                fs::remove(path, ec);
                Persist();
                backoff_ = 0;
                retryAt_ = 0;
                ++board.version;
                if (Waiting().empty()) AskLists();
                else SendNext();
                return;
            }
            if (status == 0 || status >= 500 || status == 429 || status == 408) {
                engine::Log::Info("leaderboard: " +
                                  (status == 0 ? std::string("the server cannot be reached") : "the server is busy (" + ReasonOf(status, body) + ")") +
                                  "; the run waits in " + settings_.outbox);
                backoff_ = backoff_ == 0 ? 2 : std::min(60.0, backoff_ * 2);
                retryAt_ = NowSeconds() + backoff_;
                offline();
                return;
            }
            const std::string reason = ReasonOf(status, body);
            const std::string kept = (fs::path(settings_.outbox) / ("refused-" + r.file.substr(4))).string();
            const json parsed = json::parse(r.body, nullptr, false);
            const json refused = {{"error", reason}, {"status", status}, {"shown", false},
                                  {"body", parsed.is_object() ? parsed : json(r.body)}};
            const std::string failure = engine::StoreFile::WriteAtomically(settings_.outbox, kept, refused.dump());
            if (failure.empty()) fs::remove(path, ec);
            else fs::rename(path, kept, ec);
            Persist();
            engine::Log::Warning("leaderboard: the server refused the run: " + reason + " (kept in " + kept + ", not sent again)");
            board.refusal = reason;
            ++board.version;
            SendNext();
            return;
        }
        case Kind::ListAll:
        case Kind::ListDaily: {
            content::WorldList& list = r.kind == Kind::ListDaily ? board.today : board.world;
            ++board.version;
            if (status == 0 || status >= 500) {
                list.state = content::WorldList::State::Offline;
                return;
            }
            if (status != 200 || !a.is_object() || !a.contains("runs") || !a["runs"].is_array()) {
                list.state = content::WorldList::State::Refused;
                list.reason = status != 200 ? ReasonOf(status, body) : "the server's list is not readable";
                return;
            }
            list.rows.clear();
            for (const json& row : a["runs"]) {
                if (list.rows.size() >= kListLength) break;
                if (!row.is_object() || !row.contains("id") || !row.contains("name") || !row.contains("score") ||
                    !row.contains("place") || !IsInteger(row["id"], 1, 1'000'000'000'000'000) || !row["name"].is_string() ||
                    !IsInteger(row["score"], 0, 1'000'000'000'000) || !IsInteger(row["place"], 1, 1'000'000'000))
                    continue;  // a row that is not a run is left out, not guessed at
                list.rows.push_back({.id = row["id"].get<long long>(), .name = Shown(row["name"].get<std::string>()),
                                     .score = row["score"].get<long long>(), .place = row["place"].get<int>()});
            }
            list.state = content::WorldList::State::Ready;
            list.reason.clear();
            return;
        }
        case Kind::Run: {
            if (status == 0) {
                offline();
                return;
            }
            if (status != 200 || !a.is_object() || !a.contains("record") || !a["record"].is_string()) {
                engine::Log::Warning("leaderboard: " + r.path + " cannot be fetched (" +
                                     (status == 200 ? std::string("the answer is not a run") : ReasonOf(status, body)) + ")");
                return;
            }
            if (settings_.watchRecord) settings_.watchRecord(a["record"].get<std::string>(), "run " + r.path.substr(6));
            return;
        }
    }
}

void WebLeaderboard::OnPhase(engine::FramePhase phase) {
    // The wait after no answer ends in a frame: the retry is started here, never waited for.
    if (phase != engine::FramePhase::EndOfFrame || !enabled_ || posting_ || retryAt_ == 0) return;
    if (NowSeconds() >= retryAt_) SendNext();
}
