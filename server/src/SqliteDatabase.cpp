#include <sqlite3.h>

#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ConnectionPool.h"
#include "Database.h"
#include "Log.h"

namespace graz::server {
namespace {

constexpr int kAttempts = 3;
using Clock = std::chrono::steady_clock;

class SqliteConnection : public SqlSession {
  public:
    SqliteConnection(const std::string& path, const std::string& synchronous,
                     std::chrono::milliseconds busyTimeout) {
        int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw SqlError("cannot open " + path + ": " + why);
        }
        // Another process's write lock: waited for up to the deadline.
        sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=" + synchronous);
        exec("PRAGMA foreign_keys=ON");
    }
    ~SqliteConnection() override {
        for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
        sqlite3_close(db_);
    }

    void exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string why = err ? err : "unknown error";
            sqlite3_free(err);
            throw SqlError(why);
        }
    }

    SqlResult run(std::string_view sql, const std::vector<SqlParam>& params) override {
        const Prepared& prepared = prepare(sql);
        sqlite3_stmt* stmt = prepared.stmt;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < params.size(); ++i) bind(prepared, i + 1, params[i]);
        SqlResult result;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            SqlRow row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                if (text)
                    row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                 sqlite3_column_bytes(stmt, c)));
                else
                    row.emplace_back(std::nullopt);
            }
            result.rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        if (rc != SQLITE_DONE) fail();
        result.affected = sqlite3_changes64(db_);
        return result;
    }

    bool busy() const {
        // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 517 & 0xff = 5,
        // which is SQLITE_BUSY.
        int code = sqlite3_errcode(db_) & 0xff;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED;
    }

  private:
    // A lock still held after the busy timeout is a deadline passed.
    [[noreturn]] void fail() {
        if (busy()) throw SqlUnavailable(sqlite3_errmsg(db_));
        throw SqlError(sqlite3_errmsg(db_));
    }

    // A cached statement and the slot of each "$N" in it (0: not used).
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        std::vector<int> slots;
    };

    // Looked up without copying the text: it is on every request's path.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    const Prepared& prepare(std::string_view sql) {
        if (auto it = cache_.find(sql); it != cache_.end()) return it->second;
        std::string key(sql);
        Prepared prepared;
        if (sqlite3_prepare_v3(db_, key.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &prepared.stmt,
                               nullptr) != SQLITE_OK)
            fail();
        // "$N" is a named parameter to SQLite; its slot is found by name so
        // the numbers mean the same as in PostgreSQL whatever their order.
        for (int slot = 1; slot <= sqlite3_bind_parameter_count(prepared.stmt); ++slot) {
            const char* name = sqlite3_bind_parameter_name(prepared.stmt, slot);
            if (!name || name[0] != '$') continue;
            const size_t number = std::strtoul(name + 1, nullptr, 10);
            if (number == 0) continue;
            if (prepared.slots.size() < number) prepared.slots.resize(number, 0);
            prepared.slots[number - 1] = slot;
        }
        return cache_.emplace(std::move(key), std::move(prepared)).first->second;
    }

    // Text is bound without a copy: `p` outlives the statement's steps, and
    // every run clears the bindings before it binds again.
    void bind(const Prepared& prepared, size_t number, const SqlParam& p) {
        if (number > prepared.slots.size() || prepared.slots[number - 1] == 0)
            return;  // a parameter the statement does not use
        sqlite3_stmt* stmt = prepared.stmt;
        const int slot = prepared.slots[number - 1];
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::nullptr_t>(p))
            rc = sqlite3_bind_null(stmt, slot);
        else if (auto* i = std::get_if<std::int64_t>(&p))
            rc = sqlite3_bind_int64(stmt, slot, *i);
        else {
            const auto& s = std::get<std::string>(p);
            rc = sqlite3_bind_text64(stmt, slot, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK) throw SqlError(sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Prepared, TextHash, std::equal_to<>> cache_;
};

// One writer of this process at a time, waited for until a deadline. (A
// condition variable rather than std::timed_mutex, whose clocked lock the
// thread sanitizer does not see.)
class WriteTurn {
  public:
    bool take(Clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        if (!free_.wait_until(lock, deadline, [this] { return !taken_; })) return false;
        taken_ = true;
        return true;
    }
    void give() {
        {
            std::lock_guard lock(mutex_);
            taken_ = false;
        }
        free_.notify_one();
    }

  private:
    std::mutex mutex_;
    std::condition_variable free_;
    bool taken_ = false;
};

class SqliteDatabase : public Database {
  public:
    SqliteDatabase(const std::string& path, const std::string& synchronous, int connections,
                   std::chrono::milliseconds deadline)
        : deadline_(deadline), pool_(connections, [path, synchronous, deadline] {
              return std::make_unique<SqliteConnection>(path, synchronous, deadline);
          }) {}

    Dialect dialect() const override { return Dialect::Sqlite; }

    void transact(TxKind kind, const std::function<void(SqlSession&)>& work) override {
        const auto deadline = Clock::now() + deadline_;
        for (int attempt = 1;; ++attempt) {
            auto conn = pool_.acquire(deadline);
            if (kind == TxKind::Read) {
                work(*conn);
                return;
            }
            // SQLite has one writer at a time anyway; queueing here instead of
            // in its busy handler (which sleeps in steps of up to 100 ms) keeps
            // write latency even. Other processes still meet the busy timeout.
            if (!writeTurn_.take(deadline))
                throw SqlUnavailable("the write lock did not come free in time");
            struct Release {
                WriteTurn& turn;
                ~Release() { turn.give(); }
            } release{writeTurn_};
            try {
                // IMMEDIATE takes the write lock up front, so two writers never
                // deadlock upgrading from a read. These run as cached statements
                // too: they are on every request's path.
                conn->run("BEGIN IMMEDIATE", {});
            } catch (const SqlError&) {
                if (conn->busy() && attempt < kAttempts && Clock::now() < deadline) continue;
                throw;
            }
            try {
                work(*conn);
                conn->run("COMMIT", {});
                return;
            } catch (...) {
                bool retry = conn->busy() && attempt < kAttempts && Clock::now() < deadline;
                try {
                    conn->run("ROLLBACK", {});
                } catch (const SqlError&) {
                    conn.discard();
                }
                if (!retry) throw;
            }
        }
    }

    void runScript(std::string_view sql) override {
        pool_.acquire(Clock::now() + deadline_)->exec(std::string(sql));
    }

    std::string integrityProblems() override {
        std::string report;
        transact(TxKind::Read, [&](SqlSession& s) {
            for (const SqlRow& row : s.run("PRAGMA integrity_check").rows)
                if (row.at(0) && *row[0] != "ok") report += *row[0] + "\n";
        });
        return report;
    }

    void check() { pool_.acquire(Clock::now() + deadline_); }

  private:
    std::chrono::milliseconds deadline_;
    ConnectionPool<SqliteConnection> pool_;
    WriteTurn writeTurn_;
};

}  // namespace

std::unique_ptr<Database> openSqlite(const std::string& path, const std::string& synchronous,
                                     int connections, std::chrono::milliseconds deadline) {
    // Memory statistics take one process-wide mutex on every allocation,
    // which the I/O threads' reads would contend on; nothing reads them.
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
    try {
        auto db = std::make_unique<SqliteDatabase>(path, synchronous, connections, deadline);
        db->check();
        return db;
    } catch (const SqlError& e) {
        logLine("sqlite store unavailable: %s", e.what());
        return nullptr;
    }
}

}  // namespace graz::server
