/*
 * Carries the leaderboard's network traffic on one worker thread and brings the results back to
 * the engine's side at the end of a frame. The board's callbacks and RunFinished only set flags
 * under mutex_ and signal wake_; Work takes the flags, lets go of the lock, makes the requests and
 * queues what came back with Post. OnPhase later empties that queue into the WorldBoard, so the
 * worker never touches the board. Open starts the thread, and End has to run before destruction if
 * waiting runs are to get their chance to go.
 */
#include "app/LeaderboardClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "app/HttpClient.h"
#include "app/RunKeeper.h"
#include "content/menu/ListNames.h"
#include "platform/core/Quoted.h"
#include "game/core/PreferenceKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreFile.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

LeaderboardClient::LeaderboardClient(engine::Engine& engine) : engine_(engine) {}

LeaderboardClient::~LeaderboardClient() {
    // The engine is going: the thread is stopped without waiting for the outbox or touching
    // the other services (End has done both on the front ends' own way out).
    if (!thread_.joinable()) return;
    {
        // The inner scope gives the lock back before the join: Work needs mutex_ to see stop_, so
        // joining while holding it would never return.
        std::lock_guard lock(mutex_);
        stop_ = true;
        wake_.notify_all();
    }
    thread_.join();
}

// A second call does nothing, so the first settings stay. Everything the worker reads is set
// before the thread starts on the last line, which is why the outbox flags here need no lock.
void LeaderboardClient::Open(LeaderboardSettings settings) {
    if (open_) return;
    settings_ = std::move(settings);
    outbox_ = RunOutbox(settings_.outbox);
    open_ = true;
    auto& board = engine_.Service<content::WorldBoard>();
    board.enabled = true;
    board.runHeld = outbox_.HasHeld();
    // Both lists show as loading at once, on the caller's side. The request itself is a flag and
    // not a queue, so several refreshes before the worker looks become one fetch.
    board.refresh = [this] {
        auto& b = engine_.Service<content::WorldBoard>();
        b.world.state = b.today.state = content::WorldList::State::Loading;
        ++b.version;
        std::lock_guard lock(mutex_);
        wantLists_ = true;
        wake_.notify_all();
    };
    // Only the newest id is kept: a second choice made before the worker wakes replaces the first.
    // Zero stands for no run wanted.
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
        auto& b = engine_.Service<content::WorldBoard>();
        b.runHeld = false;
        if (outbox_.SendHeld(engine_.Service<engine::PreferenceStore>().GetString(PreferenceKeys::LeaderboardName))) Wake();
    };
    outboxEmpty_ = !outbox_.HasWaiting();
    outboxChanged_ = !outboxEmpty_;
    engine::Log::Info("leaderboard: " + settings_.address.Text() + (outboxEmpty_ ? "" : " (runs waiting in the outbox)"));
    thread_ = std::thread([this] { Work(); });
}

void LeaderboardClient::RunFinished(const std::string& record, bool daily) {
    if (!open_) return;
    if (leaderboard::RunFinished(outbox_, engine_, record, daily)) Wake();
}

// Called after the outbox has taken the run, since the worker acts on the flags and then looks for
// the run there.
void LeaderboardClient::Wake() {
    std::lock_guard lock(mutex_);
    outboxEmpty_ = false;
    outboxChanged_ = true;
    wake_.notify_all();
}

// Does nothing if Open never started the thread or an earlier End has already joined it.
void LeaderboardClient::End() {
    if (!thread_.joinable()) return;
    {
        std::unique_lock lock(mutex_);
        if (settings_.drainSeconds > 0 && !outboxEmpty_) {
            draining_ = true;
            outboxChanged_ = true;
            wake_.notify_all();
            // Ends on the first of three things: the outbox is empty, Work cleared draining_
            // because a send failed, or the time is up. The wait releases mutex_, which lets the
            // worker go on meanwhile.
            drained_.wait_for(lock, std::chrono::duration<double>(settings_.drainSeconds), [this] { return outboxEmpty_ || !draining_; });
            if (!outboxEmpty_) engine::Log::Info("leaderboard: runs still wait in " + settings_.outbox + "; they go at the next start");
        }
        stop_ = true;
        wake_.notify_all();
    }
    thread_.join();
    // No frame may follow, so the last answers are taken in here. After the join nothing more can
    // be posted.
    OnPhase(engine::FramePhase::EndOfFrame);
}

void LeaderboardClient::Post(Answer answer) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

// Status 0 means the server was not reached. A missing client gives the same reply, so callers
// need one test for both.
HttpReply LeaderboardClient::Exchange(const std::string& path, const std::string& body, const std::string& contentType) {
    if (!http_) return {.status = 0, .body = {}, .error = httpError_};
    return http_->Send(path, body, contentType);
}

// Holds mutex_ except while it talks to the server or works on the outbox, so a frame that sets a
// flag does not wait for either.
void LeaderboardClient::Work() {
    // Loaded here, not in Open: the network's libraries never hold up a frame.
    http_ = OpenHttpClient(settings_.address, httpError_);
    if (!http_) engine::Log::Error("leaderboard: the network client " + httpError_ + "; the world lists stay offline");
    if (std::string reason = outbox_.UnshownRefusal(); !reason.empty())
        Post({.kind = Answer::Kind::RunRefused, .text = std::move(reason)});
    RetrySchedule retry;
    auto retryAt = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const auto now = std::chrono::steady_clock::now();
        // A new run does not cut a retry wait short; only draining does. With retryAt 4 s away,
        // RunFinished wakes the thread and it waits again, while End sets draining_ and
        // outboxChanged_ and the send is due at once. Clearing outboxChanged_ below keeps that to
        // one try.
        const bool sendDue = !outboxEmpty_ && (outboxChanged_ || now >= retryAt) && (draining_ || now >= retryAt);
        if (markShown_) {
            markShown_ = false;
            lock.unlock();
            outbox_.MarkRefusalsShown();
            lock.lock();
            continue;
        }
        // With an empty outbox there is no retry to time, so the wait has no limit. A wake without
        // cause does no harm, as the loop works out everything afresh.
        if (!sendDue && !wantLists_ && wantRun_ == 0) {
            if (outboxEmpty_) wake_.wait(lock);
            else wake_.wait_until(lock, retryAt);
            continue;
        }
        // Flags are copied and cleared under the lock before the requests start, so one set during
        // a request survives for the next pass.
        const bool lists = wantLists_;
        const long long run = wantRun_;
        wantLists_ = false;
        wantRun_ = 0;
        outboxChanged_ = false;
        lock.unlock();
        bool reached = true;
        if (sendDue) reached = SendWaiting();
        if (run != 0) FetchRun(run);
        // A run answered: the lists again, so the player sees where it stands.
        if ((lists || (sendDue && reached)) && FetchList(false)) FetchList(true);
        lock.lock();
        if (sendDue) {
            if (reached) {
                retry.Succeeded();
            } else {
                // Failed gives the wait in seconds, so 2 becomes 2000 ms, counted from the end of
                // the attempt.
                retryAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(retry.Failed() * 1000));
                if (draining_) draining_ = false;  // offline: the runs wait for the next start
            }
        }
        drained_.notify_all();
    }
}

// Runs without the lock. `after` names the file just handled, so Next moves past it, and the first
// run told to wait ends the pass with those behind it untouched.
bool LeaderboardClient::SendWaiting() {
    bool reached = true;
    std::string after;
    bool stuck = false;
    while (std::optional<RunOutbox::Waiting> run = outbox_.Next(after, &stuck)) {
        after = run->file;
        const HttpReply res = Exchange("/runs", run->body, "application/json");
        const RunOutbox::Result result =
            res.status ? outbox_.Answered(*run, res.status, res.body) : outbox_.Answered(*run, 0, {}, res.error);
        Post({.kind = Answer::Kind::Posted, .daily = run->daily, .posted = result});
        if (result.kind == RunOutbox::Result::Kind::Wait) {
            reached = false;
            break;
        }
    }
    if (stuck) reached = false;  // a file that could not be set aside: tried again after the wait, not at once
    const bool empty = !outbox_.HasWaiting();
    std::lock_guard lock(mutex_);
    outboxEmpty_ = empty;
    return reached;
}

bool LeaderboardClient::FetchList(bool daily) {
    const HttpReply res = Exchange(leaderboard::ListPath(daily), {}, {});
    content::WorldList list = leaderboard::ReadList(res.status, res.body);
    // Read before the list is moved into the answer.
    const bool ready = list.state == content::WorldList::State::Ready;
    Post({.kind = Answer::Kind::List, .daily = daily, .list = std::move(list)});
    return ready;
}

// An unreached server is shown on the board; an answer that holds no usable record is only logged.
void LeaderboardClient::FetchRun(long long id) {
    const HttpReply res = Exchange("/runs/" + std::to_string(id), {}, {});
    if (!res.status) {
        Post({.kind = Answer::Kind::Offline});
        return;
    }
    std::string why;
    std::optional<std::string> record = leaderboard::ReadRun(res.status, res.body, why);
    if (!record) {
        engine::Log::Warning("leaderboard: run " + std::to_string(id) + " cannot be fetched (" + why + ")");
        return;
    }
    Post({.kind = Answer::Kind::Record, .text = std::move(*record), .id = id});
}

void LeaderboardClient::OnPhase(engine::FramePhase phase) {
    if (phase != engine::FramePhase::EndOfFrame || !open_) return;
    std::vector<Answer> answers;
    {
        std::lock_guard lock(mutex_);
        if (answers_.empty()) return;
        // The swap keeps the lock short and leaves it free while answers are applied: watchRecord
        // and the board's callbacks run other code, and mutex_ cannot be locked twice by one
        // thread.
        answers.swap(answers_);
    }
    auto& board = engine_.Service<content::WorldBoard>();
    for (Answer& a : answers) {
        switch (a.kind) {
            case Answer::Kind::List: leaderboard::ApplyList(board, a.daily, std::move(a.list)); break;
            case Answer::Kind::Offline: leaderboard::MarkOffline(board); break;
            case Answer::Kind::RunRefused: board.refusal = a.text; break;
            case Answer::Kind::Posted: leaderboard::ApplyPosted(board, a.daily, a.posted); break;
            case Answer::Kind::Record:
                if (settings_.watchRecord) settings_.watchRecord(a.text, "run " + std::to_string(a.id));
                break;
        }
    }
    ++board.version;
}

// The command line's address wins over the stored one. The client service is asked for only after
// the address has parsed. The callbacks hold the keeper and the client by reference, so both must
// live as long as runs can finish or be watched.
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
