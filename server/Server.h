#pragma once
#include <memory>
#include <string>

#include "server/Settings.h"

namespace server {

// The leaderboard server: POST /runs (replayed before it counts), GET /top, GET /runs/ID,
// GET /health, and the web build when settings.webDir is set.
class Server {
public:
    explicit Server(Settings settings);
    ~Server();
    // Opens the storage, checks the runner, binds the port. False with a message for the log.
    bool Start(std::string& error);
    // The port bound (the free one picked for --port 0).
    int port() const;
    // Answers requests until Stop (from another thread or a signal).
    void Run();
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace server
