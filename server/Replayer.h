#pragma once
#include <string>

#include "server/RecordCheck.h"

namespace server {

// What a replay reached: the state it ended in and the run record's numbers.
struct ReplayOutcome {
    enum class Kind { Finished, TimedOut, Failed };
    Kind kind = Kind::Failed;
    std::string state;  // the game state name on the last frame ("gameOver", ...)
    long long frame = 0;
    RunResult result;   // the score as the player saw it, the level and the fish
    std::string detail;  // why it failed, for the log only
};

// Plays a plan in a child process: the game binary, headless, with an argument list made of the
// plan's checked numbers and keys, a script file the server wrote, a frame cap and a wall-time
// cap (the child is killed when it runs over). No shell; the child starts with an empty
// environment but for the locale, and its own temporary data folder.
struct ReplaySettings {
    std::string runner;       // the game binary
    std::string scratchDir;   // where script files are written (and removed)
    double seconds = 30;      // wall-time cap
};
ReplayOutcome Replay(const ReplayPlan& plan, const ReplaySettings& settings);

}  // namespace server
