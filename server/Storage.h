#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/RecordCheck.h"

namespace server {

// A verified run to keep: the numbers are the replay's.
struct NewRun {
    std::string name;
    Board board = Board::All;
    std::string day;  // YYYY-MM-DD: the daily run's date, or the UTC day it was received
    long long score = 0;  // as the player saw it (whole)
    int level = 0;
    long long fish = 0;
    std::string record;
};

struct ListedRun {
    long long id = 0;
    std::string name;
    std::string day;
    long long score = 0;  // as the player saw it (whole)
    int level = 0;
    long long fish = 0;
    long long place = 0;  // 1 is the best; equal scores keep the order they came in
};

struct StoredRun {
    ListedRun run;
    Board board = Board::All;
    std::string record;
};

// A storage fault (the database gone, a full disk). Its text is for the server's log, never
// for an answer.
struct StorageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Where runs are kept. Every call may come from any thread at once; each either finishes or
// throws StorageError.
class Storage {
public:
    virtual ~Storage() = default;
    // Keeps a run. Returns once the run is committed (it survives a kill from then on), with its
    // id and its place on its board (and day, for the daily board).
    virtual ListedRun Add(const NewRun& run) = 0;
    // The best runs of a board; day (YYYY-MM-DD) limits them to one day's runs.
    virtual std::vector<ListedRun> Top(Board board, const std::optional<std::string>& day, int limit) = 0;
    virtual std::optional<StoredRun> Get(long long id) = 0;
    // How many runs are kept (for /health).
    virtual long long Count() = 0;
};

// The schema version this server writes; opening a database migrates older ones up to it and
// refuses a newer one.
inline constexpr int kSchemaVersion = 1;

// An SQLite file runs.sqlite in folder (created when missing), in WAL mode.
std::unique_ptr<Storage> OpenSqlite(const std::string& folder, std::string& error);
// A PostgreSQL database at a postgresql:// address; several servers may share it. At most
// connections are open at once.
std::unique_ptr<Storage> OpenPostgres(const std::string& address, int connections, std::string& error);

const char* BoardName(Board board);

}  // namespace server
