#pragma once
// A real server (and, for PostgreSQL, a real database cluster) started by the tests on
// 127.0.0.1, and the game binary run directly to know what a record replays to.
#include <httplib.h>

#include "app/RunRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace servertest {

std::string BuildDir();
std::string SourceDir();
bool UsingPostgres();
// Why the tests cannot run on this backend here (PostgreSQL missing); empty when they can.
std::string SkipReason();
// Why the backend could not be set up although it is installed; the tests fail with it.
std::string SetUpFailure();

// The state a record's input reaches when the game plays it directly.
struct Played {
    std::string state;
    double score = 0;
    int level = 0;
    int fish = 0;
    int firstGameOver = 0;  // the first frame (in steps of 5) the game was over; 0 if never
    RunResult result;       // what a record's result line says of it
};
// Plays script (runner commands, no quit) to lastFrame from the gameplay scene with seed and
// --pref arguments.
Played Play(unsigned long long seed, const std::vector<std::string>& prefs, const std::string& body, int lastFrame);

// A record as the recorder writes it: the header's replay command, the body, a dump and quit on
// lastFrame, and optionally the result line.
std::string Record(unsigned long long seed, const std::vector<std::string>& prefs, const std::string& body,
                   int lastFrame, const std::optional<Played>& claim, const std::string& extraHeader = "");
std::string Claim(const RunResult& result);
// A record made by the game itself: the headless runner's --record of a run the built-in bot
// plays from the gameplay scene until it lets the penguin die after dieAfter seconds, ended on
// lastFrame.
std::string GameRecord(unsigned long long seed, int dieAfter, int lastFrame);

// Runs a program with an argument list (no shell); returns its exit status and standard output.
int RunProgram(const std::vector<std::string>& argv, std::string& out);

class ServerProcess {
public:
    // Starts penguin-shaft-server on 127.0.0.1, a free port, with its own SQLite folder or its
    // own PostgreSQL database (a fresh one, or the one named by reuse), plus extra arguments.
    explicit ServerProcess(std::vector<std::string> extra = {}, const ServerProcess* reuse = nullptr);
    ~ServerProcess();
    bool Start();            // (again, on the same storage after a kill)
    void Kill();             // SIGKILL, and reaped
    void Stop();             // SIGTERM, and reaped
    int port() const { return port_; }
    bool running() const { return pid_ > 0; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& startError() const { return startError_; }
    httplib::Client Client() const;

private:
    std::vector<std::string> extra_;
    std::string dataDir_;
    std::string database_;
    int pid_ = -1;
    int port_ = 0;
    std::string startError_;
    bool ownsData_ = true;
};

// POST /runs with a JSON body made of the fields.
httplib::Result PostRun(httplib::Client& client, const std::string& name, const std::string& board,
                        const std::string& record);

}  // namespace servertest
