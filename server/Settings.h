#pragma once
#include <string>
#include <vector>

namespace server {

// How one server process runs, with the defaults it starts with. Read from the command line by
// ParseSettings; every number is range-checked there.
struct Settings {
    std::string host = "127.0.0.1";
    int port = 8090;
    std::string dataDir = "server-data";  // the SQLite file lives here (and the replays' scratch files)
    std::string database;                 // "postgresql://..." picks PostgreSQL; empty: SQLite in dataDir
    int databaseConnections = 8;          // PostgreSQL connections open at most (a call is short)
    std::string runner;                   // the game binary; empty: penguin-shaft beside the server
    std::string webDir;                   // a web build to serve at /; empty: none
    int workers = 0;                      // replay threads; 0: one per core
    int httpThreads = 0;                  // threads answering requests (they never replay); 0: enough
                                          // for every worker, every queued run and a few readers
    int queueLimit = 64;                  // runs waiting for a worker; more are answered 503
    size_t bodyLimit = 256 * 1024;        // bytes of a request body
    double replaySeconds = 30;            // wall time a replay may take before it is killed
    long long frameCap = 216000;          // frames a record may last (an hour at 60 fps)
    double ratePerSecond = 1;             // submissions per second per address, on average...
    double burst = 20;                    // ...and in a burst
};

// Reads the command line (without the program's name). False with one message naming the
// argument and what is wrong. help is set for --help.
bool ParseSettings(const std::vector<std::string>& args, Settings& settings, bool& help, std::string& error);
std::string SettingsUsage();

}  // namespace server
