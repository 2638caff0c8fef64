#include "app/WebLeaderboard.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "game/core/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

WebLeaderboard* gClient = nullptr;

// clang-format off
// A fetch on the page's own origin (path is always one of ours, starting with "/"); the answer
// is handed back through ps_web_fetched, whole, or with status 0 when nothing answered.
// HEAD asks whether the page's own server is the leaderboard's: a HEAD of the page's own
// document (which any host that served the page answers, so nothing fails on a plain one),
// answered with the mark the leaderboard's server puts on every file it serves as the body.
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
    var probe = m === "HEAD";
    fetch(probe ? location.pathname : new URL(p, location.origin).href, init)
        .then(function(r) {
            if (probe) return done(r.status, r.headers.get("X-Penguin-Shaft-Leaderboard") || "");
            return r.text().then(function(t) { done(r.status, t); });
        })
        .catch(function() { done(0, ""); });
});
// clang-format on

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
    outbox_ = RunOutbox(settings_.outbox, settings_.afterWrite);
    gClient = this;
    std::error_code ec;
    fs::create_directories(settings_.outbox, ec);
    // Until the origin says, a records page is built ready to show the lists.
    engine_.Service<content::WorldBoard>().pending = true;
    Start({.kind = Kind::Probe, .method = "HEAD", .path = "/"});
}

void WebLeaderboard::Start(Request request) {
    const int id = nextRequest_++;
    ps_page_fetch(id, request.method.c_str(), request.path.c_str(), request.body.c_str());
    inFlight_.emplace_back(id, std::move(request));
}

void WebLeaderboard::AskLists() {
    auto& b = engine_.Service<content::WorldBoard>();
    b.world.state = b.today.state = content::WorldList::State::Loading;
    ++b.version;
    Start({.kind = Kind::ListAll, .method = "GET", .path = leaderboard::ListPath(false)});
    Start({.kind = Kind::ListDaily, .method = "GET", .path = leaderboard::ListPath(true)});
}

void WebLeaderboard::RunFinished(const std::string& record, bool daily) {
    if (!enabled_) return;
    if (!leaderboard::RunFinished(outbox_, engine_, record, daily)) return;
    retryAt_ = 0;  // a new run goes at once, whatever the wait was
    SendNext();
}

void WebLeaderboard::SendNext() {
    if (!enabled_ || posting_ || NowSeconds() < retryAt_) return;
    std::optional<RunOutbox::Waiting> run = outbox_.Next();
    if (!run) return;
    posting_ = true;
    std::string body = run->body;
    Start({.kind = Kind::Post, .method = "POST", .path = "/runs", .body = std::move(body), .run = std::move(*run)});
}

void WebLeaderboard::Enable() {
    enabled_ = true;
    auto& board = engine_.Service<content::WorldBoard>();
    board.enabled = true;
    board.pending = false;
    board.runHeld = outbox_.HasHeld();
    board.refresh = [this] { AskLists(); };
    board.watch = [this](long long id) { Start({.kind = Kind::Run, .method = "GET", .path = "/runs/" + std::to_string(id)}); };
    board.refusalShown = [this] {
        engine_.Service<content::WorldBoard>().refusal.clear();
        outbox_.MarkRefusalsShown();
    };
    board.joined = [this] {
        engine_.Service<content::WorldBoard>().runHeld = false;
        if (outbox_.SendHeld(engine_.Service<engine::PreferenceStore>().GetString(PreferenceKeys::LeaderboardName))) {
            retryAt_ = 0;
            SendNext();
        }
    };
    if (std::string reason = outbox_.UnshownRefusal(); !reason.empty()) board.refusal = std::move(reason);
    ++board.version;
    engine::Log::Info(std::string("leaderboard: the page's own server") + (outbox_.HasWaiting() ? " (runs waiting in the outbox)" : ""));
    SendNext();
    AskLists();
}

void WebLeaderboard::OnFetched(int request, int status, const std::string& body) {
    const auto found = std::find_if(inFlight_.begin(), inFlight_.end(), [request](const auto& r) { return r.first == request; });
    if (found == inFlight_.end()) return;
    const Request r = std::move(found->second);
    inFlight_.erase(found);
    auto& board = engine_.Service<content::WorldBoard>();

    switch (r.kind) {
        case Kind::Probe:
            if (status < 200 || status >= 300 || body != "1") {
                board.pending = false;
                ++board.version;
                engine::Log::Info("leaderboard: the page's server has no world leaderboard");
                return;
            }
            Enable();
            return;
        case Kind::Post: {
            posting_ = false;
            const RunOutbox::Result result = outbox_.Answered(r.run, status, body);
            leaderboard::ApplyPosted(board, r.run.daily, result);
            switch (result.kind) {
                case RunOutbox::Result::Kind::Counted:
                    retry_.Succeeded();
                    retryAt_ = 0;
                    // The last one answered: the lists again, so the player sees where it stands.
                    if (outbox_.HasWaiting()) SendNext();
                    else AskLists();
                    return;
                case RunOutbox::Result::Kind::Wait: retryAt_ = NowSeconds() + retry_.Failed(); return;
                case RunOutbox::Result::Kind::Refused: SendNext(); return;
            }
            return;
        }
        case Kind::ListAll:
        case Kind::ListDaily:
            leaderboard::ApplyList(board, r.kind == Kind::ListDaily, leaderboard::ReadList(status, body));
            return;
        case Kind::Run: {
            if (status == 0) {
                leaderboard::MarkOffline(board);
                return;
            }
            std::string why;
            const std::optional<std::string> record = leaderboard::ReadRun(status, body, why);
            if (!record) {
                engine::Log::Warning("leaderboard: " + r.path + " cannot be fetched (" + why + ")");
                return;
            }
            if (settings_.watchRecord) settings_.watchRecord(*record, "run " + r.path.substr(6));
            return;
        }
    }
}

void WebLeaderboard::OnPhase(engine::FramePhase phase) {
    // The wait after no answer ends in a frame: the retry is started here, never waited for.
    if (phase != engine::FramePhase::EndOfFrame || !enabled_ || posting_ || retryAt_ == 0) return;
    if (NowSeconds() >= retryAt_) SendNext();
}
