#include <poll.h>

#include <algorithm>
#include <atomic>
#include <pqxx/pqxx>

#include "ConnectionPool.h"
#include "Database.h"
#include "Log.h"
#include "SocketWatchdog.h"

namespace graz::server {
namespace {

// Total tries, the first one included.
constexpr int kAttempts = 3;

class PostgresSession : public SqlSession {
  public:
    explicit PostgresSession(pqxx::transaction_base& tx) : tx_(tx) {}

    SqlResult run(std::string_view sql, const std::vector<SqlParam>& params) override {
        // Sized up front and never grown, so the c_str() pointers kept in values stay valid until
        // the query has run.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (auto* n = std::get_if<std::int64_t>(&params[i]))
                texts[i] = std::to_string(*n);
            else if (auto* s = std::get_if<std::string>(&params[i]))
                texts[i] = *s;
            else
                continue;
            // A parameter that is neither integer nor string skips this line, and its null pointer
            // is sent as SQL NULL.
            values[i] = texts[i].c_str();
        }
        pqxx::result r =
            tx_.exec_params(std::string(sql), pqxx::prepare::make_dynamic_params(values));
        SqlResult result;
        result.affected = r.affected_rows();
        for (const auto& row : r) {
            SqlRow out;
            for (const auto& field : row)
                out.emplace_back(field.is_null() ? std::nullopt
                                                 : std::optional<std::string>(field.c_str()));
            result.rows.push_back(std::move(out));
        }
        return result;
    }

  private:
    // Borrowed: the session must not outlive the transaction in transact().
    pqxx::transaction_base& tx_;
};

// libpq's own limit on connecting, in whole seconds (it takes 2 at least).
std::string withConnectTimeout(const std::string& conninfo, std::chrono::milliseconds deadline) {
    if (conninfo.find("connect_timeout") != std::string::npos) return conninfo;
    long long seconds = std::max<long long>(2, (deadline.count() + 999) / 1000);
    std::string setting = "connect_timeout=" + std::to_string(seconds);
    bool uri = conninfo.rfind("postgres://", 0) == 0 || conninfo.rfind("postgresql://", 0) == 0;
    if (!uri) return conninfo + " " + setting;
    return conninfo + (conninfo.find('?') == std::string::npos ? "?" : "&") + setting;
}

// An idle connection has nothing to read: readable means the server closed
// it or sent its farewell (a restart or a terminated backend).
bool looksBroken(pqxx::connection& c) {
    pollfd p{c.sock(), POLLIN, 0};
    return p.fd < 0 || ::poll(&p, 1, 0) != 0;
}

struct PgConnection {
    explicit PgConnection(const std::string& conninfo) : conn(conninfo) {}
    pqxx::connection conn;
    bool configured = false;  // statement_timeout set
};

// After a call ran out of time the database counts as stalled: one call at a
// time tries it while the others are refused at once, instead of each waiting
// out its whole deadline. The first answer ends the stall.
class StallBreaker {
  public:
    class Turn {
      public:
        explicit Turn(StallBreaker& b) : b_(b), probe_(b.stalled_.load()) {
            if (probe_ && b.probing_.exchange(true))
                throw SqlUnavailable("the database has not answered lately");
        }
        ~Turn() {
            if (probe_) b_.probing_ = false;
        }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

      private:
        StallBreaker& b_;
        bool probe_;
    };
    void answered() { stalled_ = false; }
    void ranOut() { stalled_ = true; }

  private:
    std::atomic<bool> stalled_{false}, probing_{false};
};

class PostgresDatabase : public Database {
  public:
    using Clock = std::chrono::steady_clock;

    PostgresDatabase(const std::string& conninfo, int connections,
                     std::chrono::milliseconds deadline)
        : deadline_(deadline),
          pool_(connections, [conninfo = withConnectTimeout(conninfo, deadline)] {
              return std::make_unique<PgConnection>(conninfo);
          }) {}

    Dialect dialect() const override { return Dialect::Postgres; }

    void transact(TxKind kind, const std::function<void(SqlSession&)>& work) override {
        const auto deadline = Clock::now() + deadline_;
        StallBreaker::Turn turn(stall_);
        bool fresh = false;
        for (int conflicts = 1;; ++conflicts) {
            auto conn = acquire(deadline, fresh);
            // Later than statement_timeout, which ends a slow statement more
            // gently (the connection stays usable).
            const std::uint64_t watch = watchdog_.arm(conn->conn.sock(), deadline + kCutMargin);
            try {
                runOnce(*conn, kind, work);
                if (watchdog_.disarm(watch)) conn.discard();
                stall_.answered();
                return;
            } catch (const pqxx::failure& e) {
                if (watchdog_.disarm(watch)) {
                    conn.discard();
                    stall_.ranOut();
                    throw SqlUnavailable("no answer within " + std::to_string(deadline_.count()) +
                                         " ms");
                }
                stall_.answered();  // it did answer, if with an error
                throwUnlessRetryable(e, conn, &fresh, conflicts);
            } catch (...) {
                if (watchdog_.disarm(watch)) conn.discard();
                throw;
            }
        }
    }

    void runScript(std::string_view sql) override {
        try {
            auto conn = pool_.acquire(Clock::now() + deadline_);
            pqxx::nontransaction tx(conn->conn);
            tx.exec(std::string(sql));
        } catch (const pqxx::failure& e) {
            throw SqlError(e.what());
        }
    }

    std::string integrityProblems() override {
        // Checks every B-tree index of the schema in use against its table
        // (the amcheck extension of PostgreSQL's contrib modules).
        std::string report;
        try {
            runScript("CREATE EXTENSION IF NOT EXISTS amcheck SCHEMA public");
        } catch (const SqlError&) {
            // Already there (a parallel creator won) or not allowed; the
            // check below says which.
        }
        try {
            transact(TxKind::Read, [](SqlSession& s) {
                s.run(
                    "SELECT public.bt_index_check(c.oid, true) FROM pg_index i"
                    " JOIN pg_class c ON c.oid = i.indexrelid"
                    " JOIN pg_am am ON am.oid = c.relam"
                    " JOIN pg_namespace n ON n.oid = c.relnamespace"
                    " WHERE am.amname = 'btree' AND n.nspname = current_schema()");
            });
        } catch (const SqlError& e) {
            // bt_index_check raises an error at the first damaged index, so the report names one
            // problem at most. It stays empty when the check went through.
            report = e.what();
        }
        return report;
    }

    void check() { acquire(Clock::now() + deadline_, false); }

  private:
    using Pool = ConnectionPool<PgConnection>;

    Pool::Lease acquire(Clock::time_point deadline, bool fresh) {
        try {
            return pool_.acquire(deadline, fresh);
        } catch (const SqlUnavailable&) {
            stall_.ranOut();
            throw;
        } catch (const pqxx::broken_connection& e) {
            // Refused, or no answer within connect_timeout: either way not now.
            throw SqlUnavailable(e.what());
        } catch (const pqxx::failure& e) {
            throw SqlError(e.what());
        }
    }

    void runOnce(PgConnection& c, TxKind kind, const std::function<void(SqlSession&)>& work) {
        if (!c.configured) {
            // The server's own limit, for statements that wait on locks or
            // run long; the watchdog covers a server that answers nothing.
            pqxx::nontransaction tx(c.conn);
            tx.exec("SET statement_timeout = " + std::to_string(deadline_.count()));
            c.configured = true;
        }
        if (kind != TxKind::Write) {
            pqxx::nontransaction tx(c.conn);
            PostgresSession session(tx);
            work(session);
            return;
        }
        pqxx::work tx(c.conn);
        PostgresSession session(tx);
        work(session);
        tx.commit();
    }

    // Returns when the work may run again after `e`, else throws what the
    // caller should see.
    void throwUnlessRetryable(const pqxx::failure& e, Pool::Lease& conn, bool* fresh,
                              int conflicts) {
        if (dynamic_cast<const pqxx::serialization_failure*>(&e) ||
            dynamic_cast<const pqxx::deadlock_detected*>(&e)) {
            if (conflicts >= kAttempts) throw SqlError(std::string("gave up: ") + e.what());
            return;
        }
        if (auto* sql = dynamic_cast<const pqxx::sql_error*>(&e)) {
            if (sql->sqlstate() == kQueryCanceled) throw SqlUnavailable(e.what());
            throw SqlError(e.what());
        }
        conn.discard();
        // Broken before the commit was sent (a commit in doubt is an
        // in_doubt_error), so running it again cannot do it twice. After a
        // restart every idle connection broke alike: drop them, then try
        // once more on a new one.
        if (dynamic_cast<const pqxx::broken_connection*>(&e) && !*fresh) {
            pool_.dropIdleIf([](PgConnection& c) { return looksBroken(c.conn); });
            *fresh = true;
            return;
        }
        throw SqlError(e.what());
    }

    static constexpr const char* kQueryCanceled = "57014";
    static constexpr std::chrono::milliseconds kCutMargin{500};
    std::chrono::milliseconds deadline_;
    StallBreaker stall_;
    Pool pool_;
    SocketWatchdog watchdog_;
};

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& connectionString, int connections,
                                       std::chrono::milliseconds deadline) {
    try {
        auto db = std::make_unique<PostgresDatabase>(connectionString, connections, deadline);
        db->check();
        return db;
    } catch (const std::exception& e) {
        // The text of a libpq failure names host and port, never the password.
        logLine("postgres store unavailable: %s", e.what());
        return nullptr;
    }
}

}  // namespace graz::server
