#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/InputRecorder.h"
#include "app/RunRecord.h"
#include "platform/backend/headless/Script.h"
#include "platform/object/Engine.h"
#include "platform/scene/SceneManager.h"

// Where and how many records are kept. Handed to RunKeeper::Open.
struct RunKeeperSettings {
    std::string folder;      // the store's folder's records/ (it is made with the first record)
    int lastRuns = 5;        // records of the latest runs kept, besides the best and the daily ones
    int dailyDays = 7;       // days of daily bests kept
    const char* where = "in the window";  // which front end records, for the header's first line
    std::function<void()> afterWrite;     // runs after each record written (the page's storage)
    // Runs after a run has finished (not one left or unfinished), with its record and whether it
    // was a daily run: the world leaderboard's client sends it.
    std::function<void(const std::string& record, bool daily)> afterRun;
};

// Keeps every gameplay run's input as a run record while it is played, and watches a kept run
// again. A record starts when the gameplay scene opens for a run (its header holds the random
// source's state, the stored values and the play area then, so it replays alone, headless or
// here) and ends at the run's end (its last frame in the "gameOver" state), or unfinished when
// the run is left or the game closes. Records go to the folder as records go to the store:
// a temporary file, flushed, renamed over the old one, so a crash leaves the old record or the
// new one. Kept: best.txt (the finished run with the highest score), daily-YYYY-MM-DD.txt (the
// best finished daily run of that day, for the latest dailyDays days), run-N.txt (the latest
// lastRuns runs, N counting up). A kept file that is not a record is said on the log by name
// and skipped; nothing else is lost.
//
// Watching: the gameplay scene opens with the record's stored values (the store in its sandbox,
// so nothing of the replay is written: no fish, no best, no level), its random state, and its
// input played frame by frame instead of the player's. The player's presses only leave it: the
// back key, the close control, or going to the background; two seconds after the record's end it
// leaves by itself. Leaving puts the player's values back and opens the leaderboard page again.
class RunKeeper : public engine::EngineService {
public:
    static constexpr const char* kBestFile = "best.txt";
    static constexpr int kHoldFramesAtEnd = 120;

    explicit RunKeeper(engine::Engine& engine);
    ~RunKeeper() override;

    // Starts keeping records; the leaderboard page learns of the best one (content::KeptRuns).
    void Open(RunKeeperSettings settings);
    // Sets what runs after each finished run (RunKeeperSettings::afterRun).
    void SetAfterRun(std::function<void(const std::string& record, bool daily)> afterRun) { settings_.afterRun = std::move(afterRun); }
    // Tells the keeper that the run now being played, or the next one to start, is the daily
    // run of date ("YYYY-MM-DD"): it is kept as that day's best when it beats it.
    void MarkDaily(const std::string& date);
    // The game is closing: a run being played is kept as one of the latest, unfinished.
    void End();

    // Whether the best run's record is there (a file that reads as a record).
    bool HasBest();
    // Starts watching the best run. False, with the reason on the log, when it cannot be read.
    bool WatchBest();
    // Starts watching a record given as text (a listed run fetched from the world leaderboard),
    // as the best run is watched; what names it on the log. False, with the reason on the log,
    // when it is not a record that plays.
    bool WatchRecord(const std::string& text, const std::string& what);
    bool watching() const { return watch_.has_value(); }

    int Order() const override { return engine::PhaseOrder::Replay; }
    void OnPhase(engine::FramePhase phase) override;

private:
    struct Watch {
        RunRecord record;
        engine::Script script;
        size_t next = 0;
        int base = -1;         // the clock's frame before the replay's frame 1; -1 until it opens
        long long lastFrame = 0;
        bool leaving = false;  // the menu is on its way
        std::string language;  // the player's, for the mark
    };

    void OnSceneOpening(int buildIndex, engine::LoadSceneMode mode);
    void BeginRecord();
    void FinishRecord(bool finished);
    void Feed();
    void Leave();
    bool ReadKept(const std::string& name, RunRecord& record, bool quiet);
    bool StartWatching(RunRecord record, const std::string& what);
    bool Write(const std::string& name, const std::string& text);
    void Prune(const std::string& prefix, size_t keep);
    std::string PathOf(const std::string& name) const;

    engine::Engine& engine_;
    RunKeeperSettings settings_;
    bool open_ = false;
    bool subscribed_ = false;
    InputRecorder recorder_;
    bool recording_ = false;
    std::string daily_;         // the date of the daily run being played, if it is one
    std::string pendingDaily_;  // told before the run started
    long long nextSerial_ = 1;
    std::optional<Watch> watch_;
    std::vector<std::string> reported_;  // damaged files already said on the log
};
