#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app/RunOutbox.h"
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
// answered later through OnFetched, so no frame ever waits. The runs go through a RunOutbox as
// the desktop client's do, one post at a time, retried on the RetrySchedule.
// Nothing is used before a HEAD of the page's own document carries the leaderboard server's
// mark (X-Penguin-Shaft-Leaderboard): a page served by a plain file server stays as it always
// was, and makes no request that fails there.
class WebLeaderboard : public engine::EngineService {
public:
    explicit WebLeaderboard(engine::Engine& engine) : engine_(engine) {}

    // Asks the origin whether it is the leaderboard; the board is enabled once it says so.
    void Open(WebLeaderboardSettings settings);
    void RunFinished(const std::string& record, bool daily);
    // A fetch came back: status 0 is no answer at all (offline, refused connection).
    void OnFetched(int request, int status, const std::string& body);

    void OnPhase(engine::FramePhase phase) override;

private:
    enum class Kind { Probe, Post, ListAll, ListDaily, Run };
    struct Request {
        Kind kind;
        std::string method, path, body;
        RunOutbox::Waiting run;
    };

    void Enable();
    void Start(Request request);
    void SendNext();
    void AskLists();

    engine::Engine& engine_;
    WebLeaderboardSettings settings_;
    RunOutbox outbox_;
    RetrySchedule retry_;
    bool opened_ = false, enabled_ = false;
    // One post at a time, so runs go in the order they finished.
    bool posting_ = false;
    double retryAt_ = 0;
    int nextRequest_ = 1;
    std::vector<std::pair<int, Request>> inFlight_;
};
