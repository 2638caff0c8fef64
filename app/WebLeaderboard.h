#pragma once
#include <functional>
#include <string>
#include <vector>

#include "content/menu/WorldBoard.h"
#include "platform/object/Engine.h"

// What the page's client needs from its front end. Handed to Open.
struct WebLeaderboardSettings {
    std::string outbox;                 // the page's storage folder's outbox/
    std::function<void()> afterWrite;   // carries the storage folder to the browser's store
    // Watches a record fetched from the server (RunKeeper::WatchRecord); false if it cannot.
    std::function<bool(const std::string& record, const std::string& what)> watchRecord;
};

// The page as a client of the world leaderboard on the server that served it. The browser has
// no threads here: every request is a JS fetch on the page's own origin, started in a frame and
// answered later through OnFetched, so no frame ever waits. The outbox behaves as the desktop
// client's: a finished run is written to outbox/run-*.json first, sent in order, kept on no
// answer, a 5xx, a 408 or a 429 (tried again after 2 s doubling to a minute, and at the next
// start), and on another 4xx kept as refused-*.json with the reason, said once, never sent again.
// Nothing is used before GET /health on the origin answered {"status": "ok"}: a page served by
// a plain file server stays as it always was.
class WebLeaderboard : public engine::EngineService {
public:
    explicit WebLeaderboard(engine::Engine& engine) : engine_(engine) {}

    // Asks the origin's /health; the board is enabled once it answers as the server does.
    void Open(WebLeaderboardSettings settings);
    void RunFinished(const std::string& record, bool daily);
    // A fetch came back: status 0 is no answer at all (offline, refused connection).
    void OnFetched(int request, int status, const std::string& body);

    void OnPhase(engine::FramePhase phase) override;

private:
    enum class Kind { Health, Post, ListAll, ListDaily, Run };
    struct Request {
        Kind kind;
        std::string method, path, body, file;
    };

    void Queue(const std::string& record, bool daily, const std::string& name);
    void Start(Request request);
    void SendNext();
    void AskLists();
    void ReportRefusals(bool markShown);
    std::vector<std::string> Waiting() const;
    void Persist() {
        if (settings_.afterWrite) settings_.afterWrite();
    }

    engine::Engine& engine_;
    WebLeaderboardSettings settings_;
    bool opened_ = false, enabled_ = false;
    // One post at a time, so runs go in the order they finished.
    bool posting_ = false;
    double backoff_ = 0, retryAt_ = 0;
    long long serial_ = 0;
    int nextRequest_ = 1;
    std::vector<std::pair<int, Request>> inFlight_;
};
