#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/HttpClient.h"
#include "app/Options.h"
#include "app/RunOutbox.h"
#include "content/menu/WorldBoard.h"
#include "platform/object/Engine.h"

// Where the world leaderboard is and how the client keeps runs waiting. Handed to Open.
struct LeaderboardSettings {
    ServerAddress address;
    std::string outbox;          // the store's folder's outbox/: runs waiting to be sent
    double drainSeconds = 0;     // End waits up to this long for the runs waiting (headless)
    // Watches a record fetched from the server (RunKeeper::WatchRecord); false if it cannot.
    std::function<bool(const std::string& record, const std::string& what)> watchRecord;
};

// The game as a client of the world leaderboard. Every request is made on a thread of its own,
// never in a frame; answers are taken in at the end of a frame and shown through
// content::WorldBoard. A finished run the player sends is first written to the outbox folder
// (as the store writes: a temporary file renamed over), then posted; offline, on a 5xx or a
// 429 it stays there and is tried again with a growing wait (2 s doubling to a minute), and at
// the next start. A refusal (another 4xx) is kept beside it as refused-*.json with the
// server's reason, said once on the page and never sent again. Every answer is checked before
// use: the status, the JSON's shape and each field's type and range; a listed name is cut to
// what a name may be.
class LeaderboardClient : public engine::EngineService {
public:
    explicit LeaderboardClient(engine::Engine& engine);
    ~LeaderboardClient() override;

    void Open(LeaderboardSettings settings);
    // A run has finished: sent if the player takes part; the latest is held (outbox/held.json)
    // until the player is asked, and sent on a yes.
    void RunFinished(const std::string& record, bool daily);
    // Stops the thread, first waiting up to drainSeconds for the runs waiting to go.
    void End();
    bool open() const { return open_; }

    void OnPhase(engine::FramePhase phase) override;

private:
    struct Answer {
        enum class Kind { List, Posted, RunRefused, Record, Offline } kind;
        bool daily = false;
        std::string text;  // a refusal's reason, or a record
        content::WorldList list;
        RunOutbox::Result posted;
        long long id = 0;
    };

    // A run was queued: the thread sends it now.
    void Wake();
    void Work();
    // Sends the outbox's runs in order; false when the server could not be reached.
    bool SendWaiting();
    bool FetchList(bool daily);
    void FetchRun(long long id);
    void Post(Answer answer);
    // One request on the client's thread; not reached, with why, when there is no network client.
    HttpReply Exchange(const std::string& path, const std::string& body, const std::string& contentType);

    engine::Engine& engine_;
    LeaderboardSettings settings_;
    bool open_ = false;
    RunOutbox outbox_;
    std::unique_ptr<HttpClient> http_;  // made and used on the thread only
    std::string httpError_;

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool draining_ = false;
    bool wantLists_ = false;
    bool outboxChanged_ = false;
    bool markShown_ = false;
    long long wantRun_ = 0;
    bool outboxEmpty_ = true;
    std::condition_variable drained_;
    std::vector<Answer> answers_;
};

class RunKeeper;
// Connects the front end's keeper to the world leaderboard when an address is given: the
// command line's --leaderboard, else (useStored) the stored setting. Without one nothing is
// made and the game is as it always was; a stored address that is not one is said on the log
// by name and left alone.
void ConnectLeaderboard(engine::Engine& engine, RunKeeper& keeper, const Options& options, const std::string& dataDir,
                        bool useStored, double drainSeconds);
