#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/menu/WorldBoard.h"
#include "platform/object/Engine.h"

// The runs a client of the world leaderboard has not yet got an answer for, as files in one
// folder, and what the server's answers mean. No transport: the desktop client's thread and
// the page's fetches both go through it, so both keep runs and read answers the same way.
//
// The folder holds:
//   held.json        the latest run finished before the player was asked whether to take part
//   run-*.json       runs waiting to be posted, in the order they finished (the names sort so)
//   refused-*.json   runs the server refused, with its reason and whether the page has shown it
//   *.unreadable     a waiting file that could not be read, set aside so the rest can go
// Every write goes through StoreFile::WriteAtomically; afterWrite (when set) is called after
// each change, so a front end can carry the folder to its lasting storage.
//
// Queue and Hold are for the thread that finishes runs; Next, Answered and the refusal calls may
// run on another thread at the same time (they touch only the files).
class RunOutbox {
public:
    struct Waiting {
        std::string file;  // its name in the folder
        std::string body;  // the POST /runs body, as it was written
        bool daily = false;
    };
    // What the server's answer to a posted run comes to.
    struct Result {
        enum class Kind { Counted, Wait, Refused } kind = Kind::Wait;
        int place = 0;        // Counted: the run's place on its list, 0 if the answer had none
        long long score = -1; // Counted: the replayed score, -1 if the answer had none
        std::string reason;   // Refused: the server's reason, made safe to draw
    };
    enum class Took { Dropped, Held, Queued };

    explicit RunOutbox(std::string folder = {}, std::function<void()> afterWrite = {});
    const std::string& folder() const { return folder_; }

    // A run has finished. join is the stored answer ("yes", "no", or empty when never asked):
    // on a yes it is queued under name, unasked it is held (replacing an earlier held run), on
    // a no it is dropped. A name the lists do not take is said on the log and not queued.
    Took RunFinished(const std::string& record, bool daily, const std::string& join, const std::string& name);
    // Writes a run to wait for posting; false (said on the log) when it cannot be written.
    bool Queue(const std::string& record, bool daily, const std::string& name);
    // The player said yes: the held run, if any, is queued under name. True when one was.
    bool SendHeld(const std::string& name);
    bool HasHeld() const;
    bool HasWaiting() const;

    // The first waiting run whose name sorts after `after` (empty: the first of all). A file
    // that cannot be read is said on the log and set aside; `stuck` is set when it could not
    // even be moved (it is passed over, and tried again on a later walk).
    std::optional<Waiting> Next(const std::string& after = {}, bool* stuck = nullptr);
    // The server answered a posted run (status 0: no answer; noAnswer then says why, if known).
    // Counted: the file is removed. Refused: it becomes refused-*.json with the reason, never
    // posted again. Wait: it stays for a later try. Each outcome is said on the log.
    Result Answered(const Waiting& run, int status, const std::string& body, const std::string& noAnswer = {});

    // The reason of the latest refusal the page has not shown yet; empty when none.
    std::string UnshownRefusal() const;
    // The page has shown the refusals: marked in their files, so a later start does not show them.
    void MarkRefusalsShown();

private:
    std::string Path(const std::string& name) const;
    void Wrote() const {
        if (afterWrite_) afterWrite_();
    }

    std::string folder_;
    std::function<void()> afterWrite_;
    long long serial_ = 0;
};

// The wait before posting again after no answer, a 5xx, a 408 or a 429: 2 s, doubling to a minute.
class RetrySchedule {
public:
    // Seconds to wait before the next try.
    double Failed() { return backoff_ = backoff_ == 0 ? 2 : (backoff_ * 2 > 60 ? 60 : backoff_ * 2); }
    void Succeeded() { backoff_ = 0; }

private:
    double backoff_ = 0;
};

// The checks every answer of the server goes through before anything of it is used.
namespace leaderboard {

// A run has finished: into the outbox as the stored answer says (RunOutbox::RunFinished), and a
// held run noted on the board so the menu asks. True when it was queued, to be sent now.
bool RunFinished(RunOutbox& outbox, engine::Engine& engine, const std::string& record, bool daily);

constexpr int kListLength = 10;
constexpr size_t kAnswerLimit = 1024 * 1024;  // what is read of any answer

// A text of the server's made safe to draw: control characters dropped, at most limit bytes, whole UTF-8.
std::string Shown(const std::string& text, size_t limit = 64);
// The server's reason from an error answer, or what the status says.
std::string ReasonOf(int status, const std::string& body);
// The path of a list: GET /top of the daily or the all board.
std::string ListPath(bool daily);
// A GET /top answer: Ready with the rows that check out (a row that is not a run is left out,
// not guessed at), Refused with the reason, or Offline (no answer, or a 5xx).
content::WorldList ReadList(int status, const std::string& body);
// Puts a list's answer on the board. Offline also marks every list still loading offline (the
// other list's answer will not come either).
void ApplyList(content::WorldBoard& board, bool daily, content::WorldList list);
// Every list still loading goes offline.
void MarkOffline(content::WorldBoard& board);
// Puts a posted run's answer on the board: the player's place, the lists offline while it
// waits, or the refusal to show.
void ApplyPosted(content::WorldBoard& board, bool daily, const RunOutbox::Result& result);
// A GET /runs/ID answer: the record, or nothing with why.
std::optional<std::string> ReadRun(int status, const std::string& body, std::string& why);

}  // namespace leaderboard
