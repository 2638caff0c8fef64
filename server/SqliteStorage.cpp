/*
 * Keeps runs in one SQLite file through a single connection shared by all threads. OpenSqlite
 * creates the folder and hands out the object only after Open has set up the connection and the
 * schema. After that Add, Top, Get and Count each take the mutex, prepare a Statement, bind its
 * parameters and step it, and the destructor finalizes it. SQLite failures in these calls surface
 * as StorageError, while opening reports through its error string. Places are not stored but
 * worked out from the scores when a run is added or read.
 */
#include <sqlite3.h>

#include <filesystem>
#include <mutex>

#include "server/Storage.h"

namespace server {

// These words are stored in the board column and Get compares against "daily", so changing one
// would cut off the rows already written with it.
const char* BoardName(Board board) { return board == Board::Daily ? "daily" : "all"; }

namespace {

// One connection behind a lock: SQLite writes one at a time anyway, and the replays, not the
// database, are what a run costs.
class SqliteStorage final : public Storage {
public:
    // sqlite3_close refuses a connection that still has statements; here they are locals of the
    // calls, so none is left by now.
    ~SqliteStorage() override {
        if (db_) sqlite3_close(db_);
    }

    bool Open(const std::string& path, std::string& error) {
        // A failed open usually still yields a handle, which holds the error text and is closed by
        // the destructor. It is null only when SQLite could not allocate it.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            error = "cannot open the database " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
            return false;
        }
        // Waits up to 10 seconds for a lock held by another connection before a statement fails as
        // busy.
        sqlite3_busy_timeout(db_, 10000);
        try {
            Exec("PRAGMA journal_mode=WAL");
            // Each commit reaches the disk before the run is answered.
            Exec("PRAGMA synchronous=FULL");
            // Takes the write lock before the version is read. Otherwise two servers starting on
            // one new file could both read version 0 and both try to create the tables.
            Exec("BEGIN IMMEDIATE");
            Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            int version = 0;
            {
                // MAX over an empty table is NULL, which COALESCE turns into 0, so a new file
                // counts as version 0. The inner block finalizes the query before the transaction
                // ends.
                Statement s(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_version");
                if (s.Step()) version = sqlite3_column_int(s.get(), 0);
            }
            if (version > kSchemaVersion) {
                Exec("ROLLBACK");
                error = "the database " + path + " has schema version " + std::to_string(version) +
                        ", newer than this server's " + std::to_string(kSchemaVersion);
                return false;
            }
            if (version < 1) {
                Exec("CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, board TEXT NOT NULL,"
                     " day TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL, fish INTEGER NOT NULL,"
                     " record TEXT NOT NULL, received INTEGER NOT NULL)");
                // Both indexes follow Top's filter and then its order, score descending and id
                // ascending, so SQLite can read the best rows directly instead of sorting the
                // whole board.
                Exec("CREATE INDEX runs_by_board ON runs (board, score DESC, id)");
                Exec("CREATE INDEX runs_by_day ON runs (board, day, score DESC, id)");
            }
            // Deleting first keeps a single version row however often the file is opened.
            Exec("DELETE FROM schema_version");
            Exec("INSERT INTO schema_version VALUES (" + std::to_string(kSchemaVersion) + ")");
            Exec("COMMIT");
        } catch (const StorageError& e) {
            // There is no ROLLBACK on this path: OpenSqlite drops the object, and closing the
            // connection undoes the open transaction.
            error = std::string("cannot set up the database ") + path + ": " + e.what();
            return false;
        }
        return true;
    }

    ListedRun Add(const NewRun& run) override {
        std::lock_guard lock(mutex_);
        // Stands outside the try because a failed BEGIN leaves nothing to roll back.
        Exec("BEGIN IMMEDIATE");
        try {
            Statement insert(db_, "INSERT INTO runs (name, board, day, score, level, fish, record, received)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, strftime('%s','now'))");
            insert.Text(1, run.name);
            insert.Text(2, BoardName(run.board));
            insert.Text(3, run.day);
            insert.Int64(4, run.score);
            insert.Int(5, run.level);
            insert.Int64(6, run.fish);
            insert.Text(7, run.record);
            insert.Step();
            // The last row id belongs to the connection, so the lock must be held from the insert
            // to here, or another thread's insert could replace it.
            ListedRun listed{sqlite3_last_insert_rowid(db_), run.name, run.day, run.score, run.level, run.fish, 0};
            listed.place = PlaceOf(listed.id, run.board, run.day, run.score);
            Exec("COMMIT");
            return listed;
        } catch (...) {
            // Calls sqlite3_exec directly because Exec could throw, and the error that led here
            // would be lost.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::vector<ListedRun> Top(Board board, const std::optional<std::string>& day, int limit) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, day ? "SELECT id, name, day, score, level, fish FROM runs WHERE board = ? AND day = ?"
                               " ORDER BY score DESC, id LIMIT ?"
                             : "SELECT id, name, day, score, level, fish FROM runs WHERE board = ?"
                               " ORDER BY score DESC, id LIMIT ?");
        s.Text(1, BoardName(board));
        // The limit is parameter 2 without a day and parameter 3 with one.
        int next = 2;
        if (day) s.Text(next++, *day);
        s.Int(next, limit);
        std::vector<ListedRun> runs;
        while (s.Step()) {
            ListedRun r = Row(s);
            // The place is the position in this list. For Board::All with a day it therefore
            // counts within that day, whereas PlaceOf counts over the whole board.
            r.place = static_cast<long long>(runs.size()) + 1;
            runs.push_back(r);
        }
        return runs;
    }

    std::optional<StoredRun> Get(long long id) override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT id, name, day, score, level, fish, board, record FROM runs WHERE id = ?");
        s.Int64(1, id);
        if (!s.Step()) return std::nullopt;
        // Row reads columns 0 to 5, so board and record have to stay at 6 and 7 in the SELECT.
        StoredRun stored{Row(s), std::string(Column(s, 6)) == "daily" ? Board::Daily : Board::All, Column(s, 7)};
        stored.run.place = PlaceOf(stored.run.id, stored.board, stored.run.day, stored.run.score);
        return stored;
    }

    long long Count() override {
        std::lock_guard lock(mutex_);
        Statement s(db_, "SELECT COUNT(*) FROM runs");
        s.Step();
        return sqlite3_column_int64(s.get(), 0);
    }

private:
    // Owns one prepared statement for the length of a scope. Parameters count from 1, result
    // columns from 0.
    class Statement {
    public:
        Statement(sqlite3* db, const char* sql) : db_(db) {
            // The destructor does not run when a constructor throws, but SQLite leaves the
            // statement null on a failed prepare, so nothing leaks.
            if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) throw StorageError(sqlite3_errmsg(db));
        }
        ~Statement() { sqlite3_finalize(stmt_); }
        sqlite3_stmt* get() const { return stmt_; }
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. That is needed because BoardName's
        // text arrives as a temporary string that is gone before Step.
        void Text(int i, const std::string& v) { Check(sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT)); }
        void Int(int i, int v) { Check(sqlite3_bind_int(stmt_, i, v)); }
        void Int64(int i, long long v) { Check(sqlite3_bind_int64(stmt_, i, v)); }
        // True means a row is ready to read, false that the statement has finished; other results
        // throw.
        bool Step() {
            const int rc = sqlite3_step(stmt_);
            if (rc == SQLITE_ROW) return true;
            if (rc == SQLITE_DONE) return false;
            throw StorageError(sqlite3_errmsg(db_));
        }

    private:
        void Check(int rc) {
            if (rc != SQLITE_OK) throw StorageError(sqlite3_errmsg(db_));
        }
        sqlite3* db_;
        sqlite3_stmt* stmt_ = nullptr;
    };

    // The text is fetched before its byte count, since the count refers to the converted text.
    // NULL becomes an empty string.
    static std::string Column(Statement& s, int i) {
        const unsigned char* text = sqlite3_column_text(s.get(), i);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s.get(), i)))
                    : std::string();
    }
    // Every SELECT passed here must begin with id, name, day, score, level, fish, in that order.
    // The place stays 0 for the caller to fill.
    static ListedRun Row(Statement& s) {
        return ListedRun{sqlite3_column_int64(s.get(), 0), Column(s, 1), Column(s, 2), sqlite3_column_int64(s.get(), 3),
                         sqlite3_column_int(s.get(), 4), sqlite3_column_int64(s.get(), 5), 0};
    }

    // One more than the number of runs ahead. With scores 50 (id 1), 40 (id 2) and 40 (id 3), run
    // 3 has one higher score and one earlier equal before it, so its place is 3. The caller must
    // already hold the mutex.
    long long PlaceOf(long long id, Board board, const std::string& day, long long score) {
        const bool daily = board == Board::Daily;
        Statement s(db_, daily ? "SELECT COUNT(*) FROM runs WHERE board = ? AND (score > ? OR (score = ? AND id < ?))"
                                 " AND day = ?"
                               : "SELECT COUNT(*) FROM runs WHERE board = ? AND (score > ? OR (score = ? AND id < ?))");
        s.Text(1, BoardName(board));
        s.Int64(2, score);
        s.Int64(3, score);
        s.Int64(4, id);
        if (daily) s.Text(5, day);
        s.Step();
        return sqlite3_column_int64(s.get(), 0) + 1;
    }

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied before the free because SQLite allocated the message and the throw comes
            // after it.
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw StorageError(text);
        }
    }

    sqlite3* db_ = nullptr;
    // Not recursive: the private helpers run with it held, so they must not call the public
    // methods.
    std::mutex mutex_;
};

}  // namespace

std::unique_ptr<Storage> OpenSqlite(const std::string& folder, std::string& error) {
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the data folder " + folder + ": " + ec.message();
        return nullptr;
    }
    auto storage = std::make_unique<SqliteStorage>();
    if (!storage->Open((std::filesystem::path(folder) / "runs.sqlite").string(), error)) return nullptr;
    return storage;
}

}  // namespace server
