/*
 * Stores runs in PostgreSQL and ranks them by score, with the lower id first on a tie. Open
 * prepares the schema before the storage is handed out. After that each public call goes through
 * Guarded, which borrows a pooled connection, runs the query in its own transaction and turns
 * failures into StorageError. The mutex covers only the pool's bookkeeping, so calls on different
 * connections run side by side.
 */
#include <pqxx/pqxx>

#include <condition_variable>
#include <mutex>
#include <type_traits>
#include <vector>

#include "server/Storage.h"

namespace server {

namespace {

// A pool of connections, one per thread at a time; a broken one is dropped and the next call
// opens a fresh one. Several server processes may share the database: ids come from its
// sequence and the schema is set up under an advisory lock.
class PostgresStorage final : public Storage {
public:
    // connections must be at least 1: with a limit of 0 the first call would wait forever for a
    // connection.
    PostgresStorage(std::string address, int connections) : address_(std::move(address)), limit_(connections) {}

    bool Open(std::string& error) {
        try {
            // Declared before the transaction so that it is destroyed after it: an unfinished
            // transaction rolls back while its connection is still open.
            Lease c(*this);
            pqxx::work w(c.get());
            // Any fixed number: servers starting side by side take turns here.
            w.exec("SELECT pg_advisory_xact_lock(2130103)");
            w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            // An empty table gives 0, which means that nothing has been created yet. It is read
            // under the advisory lock, so of two servers starting together the second sees the
            // version the first one committed.
            const int version = w.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0].as<int>();
            if (version > kSchemaVersion) {
                error = "the PostgreSQL database has schema version " + std::to_string(version) +
                        ", newer than this server's " + std::to_string(kSchemaVersion);
                return false;
            }
            // Each step is for databases below its version. The tables, the indexes and the
            // version number commit together, so a failed setup leaves none of them behind.
            if (version < 1) {
                w.exec("CREATE TABLE runs (id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, board TEXT NOT NULL,"
                       " day TEXT NOT NULL, score BIGINT NOT NULL, level INTEGER NOT NULL,"
                       " fish BIGINT NOT NULL, record TEXT NOT NULL, received BIGINT NOT NULL)");
                w.exec("CREATE INDEX runs_by_board ON runs (board, score DESC, id)");
                w.exec("CREATE INDEX runs_by_day ON runs (board, day, score DESC, id)");
            }
            // Delete and insert leave exactly one row, however often servers start. The advisory
            // lock is held until this transaction ends.
            w.exec("DELETE FROM schema_version");
            w.exec_params("INSERT INTO schema_version VALUES ($1)", kSchemaVersion);
            w.commit();
            // Reached only after the commit. On an error or a newer schema the connection is
            // closed instead of joining the pool.
            c.keep();
        } catch (const std::exception& e) {
            error = std::string("cannot set up the PostgreSQL database: ") + e.what();
            return false;
        }
        return true;
    }

    ListedRun Add(const NewRun& run) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::work w(c);
            // The database supplies both the id and the time received, so servers sharing it need
            // not agree on clocks or counters.
            const pqxx::row row = w.exec_params1(
                "INSERT INTO runs (name, board, day, score, level, fish, record, received)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7, EXTRACT(EPOCH FROM now())::BIGINT) RETURNING id",
                run.name, BoardName(run.board), run.day, run.score, run.level, run.fish, run.record);
            ListedRun listed{row[0].as<long long>(), run.name, run.day, run.score, run.level, run.fish, 0};
            // Runs in the inserting transaction, so the place is worked out before the run is
            // committed, and a failure here undoes the insert too.
            listed.place = PlaceOf(w, listed.id, run.board, run.day, run.score);
            w.commit();
            return listed;
        });
    }

    std::vector<ListedRun> Top(Board board, const std::optional<std::string>& day, int limit) override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::read_transaction w(c);
            // Both queries select the columns in the order Row expects. The id in the ordering
            // makes ties come out the same way as in PlaceOf.
            const pqxx::result rows =
                day ? w.exec_params("SELECT id, name, day, score, level, fish FROM runs WHERE board = $1 AND day = $2"
                                    " ORDER BY score DESC, id LIMIT $3",
                                    BoardName(board), *day, limit)
                    : w.exec_params("SELECT id, name, day, score, level, fish FROM runs WHERE board = $1"
                                    " ORDER BY score DESC, id LIMIT $2",
                                    BoardName(board), limit);
            std::vector<ListedRun> runs;
            for (const pqxx::row& r : rows) {
                ListedRun listed = Row(r);
                // The list starts at the top of the board, so the position in it is the place; no
                // count per row is needed.
                listed.place = static_cast<long long>(runs.size()) + 1;
                runs.push_back(listed);
            }
            return runs;
        });
    }

    std::optional<StoredRun> Get(long long id) override {
        return Guarded([&](pqxx::connection& c) -> std::optional<StoredRun> {
            pqxx::read_transaction w(c);
            const pqxx::result rows =
                w.exec_params("SELECT id, name, day, score, level, fish, board, record FROM runs WHERE id = $1", id);
            if (rows.empty()) return std::nullopt;
            // Row reads columns 0 to 5, so board and record must stay at 6 and 7. Any board text
            // other than "daily" is read as Board::All.
            StoredRun stored{Row(rows[0]), rows[0][6].as<std::string>() == "daily" ? Board::Daily : Board::All,
                             rows[0][7].as<std::string>()};
            stored.run.place = PlaceOf(w, stored.run.id, stored.board, stored.run.day, stored.run.score);
            return stored;
        });
    }

    long long Count() override {
        return Guarded([&](pqxx::connection& c) {
            pqxx::read_transaction w(c);
            return w.exec1("SELECT COUNT(*) FROM runs")[0].as<long long>();
        });
    }

private:
    // A connection taken from the pool for one call; it goes back only when keep() was called,
    // so one that failed mid-call is closed instead.
    class Lease {
    public:
        // Waits while all the connections this server may open are in use: a database serves
        // only so many, and several servers share it.
        explicit Lease(PostgresStorage& owner) : owner_(owner) {
            {
                std::unique_lock lock(owner_.mutex_);
                // An idle connection is preferred; otherwise a new one may be opened while open_
                // is below the limit. The condition is tested again after each wake-up, as another
                // thread may have taken the connection first.
                owner_.free_.wait(lock, [&] { return !owner_.idle_.empty() || owner_.open_ < owner_.limit_; });
                if (!owner_.idle_.empty()) {
                    connection_ = std::move(owner_.idle_.back());
                    owner_.idle_.pop_back();
                    return;
                }
                // The place is reserved under the lock, but connecting happens outside it, so a
                // slow connect does not hold up other threads and the limit still holds.
                ++owner_.open_;
            }
            try {
                connection_ = std::make_unique<pqxx::connection>(owner_.address_);
            } catch (...) {
                // The destructor does not run when a constructor throws, so the reserved place has
                // to be given back here.
                Release();
                throw;
            }
        }
        // A kept connection goes to the idle list and still counts in open_; one that was not kept
        // is closed and frees its place.
        ~Lease() {
            if (kept_ && connection_) {
                std::lock_guard lock(owner_.mutex_);
                owner_.idle_.push_back(std::move(connection_));
                owner_.free_.notify_one();
                return;
            }
            if (connection_) Release();
        }
        pqxx::connection& get() { return *connection_; }
        void keep() { kept_ = true; }

    private:
        void Release() {
            // Closes before the count goes down, so a waiting thread cannot open a replacement
            // while this connection still exists.
            connection_.reset();
            std::lock_guard lock(owner_.mutex_);
            --owner_.open_;
            owner_.free_.notify_one();
        }
        PostgresStorage& owner_;
        std::unique_ptr<pqxx::connection> connection_;
        bool kept_ = false;
    };

    template <typename F>
    std::invoke_result_t<F, pqxx::connection&> Guarded(F&& f) {
        try {
            Lease c(*this);
            // f's transaction ends inside this call, so the connection has no open transaction
            // when it is kept. An exception skips keep(), and the connection is dropped.
            auto result = f(c.get());
            c.keep();
            return result;
        } catch (const StorageError&) {
            // Passed on unchanged; without this clause the next one would wrap it a second time.
            throw;
        } catch (const std::exception& e) {
            throw StorageError(e.what());
        }
    }

    static ListedRun Row(const pqxx::row& r) {
        return ListedRun{r[0].as<long long>(), r[1].as<std::string>(), r[2].as<std::string>(), r[3].as<long long>(),
                         r[4].as<int>(), r[5].as<long long>(), 0};
    }

    // Counts the runs ahead of this one and adds 1. With scores 900 (id 1), 700 (id 2) and 700 (id
    // 5), the run with id 5 has two ahead and is in place 3. A daily run is compared only with
    // runs of its own day.
    static long long PlaceOf(pqxx::transaction_base& w, long long id, Board board, const std::string& day, long long score) {
        const pqxx::row r =
            board == Board::Daily
                ? w.exec_params1("SELECT COUNT(*) FROM runs WHERE board = $1 AND day = $2 AND (score > $3 OR (score = $3 AND id < $4))",
                                 BoardName(board), day, score, id)
                : w.exec_params1("SELECT COUNT(*) FROM runs WHERE board = $1 AND (score > $2 OR (score = $2 AND id < $3))",
                                 BoardName(board), score, id);
        return r[0].as<long long>() + 1;
    }

    const std::string address_;
    const int limit_;
    std::mutex mutex_;
    std::condition_variable free_;
    // Connections in use, idle or just being opened; never above limit_.
    int open_ = 0;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
};

}  // namespace

// Returns null with the reason in error when the schema cannot be prepared, so a caller never
// holds a storage that is not set up.
std::unique_ptr<Storage> OpenPostgres(const std::string& address, int connections, std::string& error) {
    auto storage = std::make_unique<PostgresStorage>(address, connections);
    if (!storage->Open(error)) return nullptr;
    return storage;
}

}  // namespace server
