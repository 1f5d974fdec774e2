/*
 * Implements the Database interface on libpqxx with a pool of connections. transact() borrows a
 * connection, wraps it in a transaction and hands the caller's function a session that runs
 * parameterised SQL on it. Conflicts and lost connections are retried with a fresh borrow, and
 * libpqxx failures during the work reach the caller as SqlError. openPostgres() hands out the
 * store only after a connection could be borrowed.
 */
#include <pqxx/pqxx>

#include "ConnectionPool.h"
#include "Database.h"
#include "Log.h"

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

class PostgresDatabase : public Database {
  public:
    // The lambda copies conninfo, so the pool can still connect after the caller's string is gone.
    PostgresDatabase(const std::string& conninfo, int connections)
        : pool_(connections, [conninfo] { return std::make_unique<pqxx::connection>(conninfo); }) {}

    Dialect dialect() const override { return Dialect::Postgres; }

    // May call work up to three times, so work must not build on results left over from a failed
    // try. An exception before commit() rolls a write back when tx is destroyed.
    void transact(TxKind kind, const std::function<void(SqlSession&)>& work) override {
        for (int attempt = 1;; ++attempt) {
            auto conn = pool_.acquire();
            try {
                if (kind != TxKind::Write) {
                    // No surrounding transaction: each statement stands alone, so several reads in
                    // one work may see different states.
                    pqxx::nontransaction tx(*conn);
                    PostgresSession session(tx);
                    work(session);
                    return;
                }
                pqxx::work tx(*conn);
                PostgresSession session(tx);
                work(session);
                tx.commit();
                return;
            } catch (const pqxx::serialization_failure&) {
                if (attempt >= kAttempts) throw SqlError("serialization failure, gave up");
            } catch (const pqxx::deadlock_detected&) {
                if (attempt >= kAttempts) throw SqlError("deadlock, gave up");
            } catch (const pqxx::broken_connection& e) {
                // A dead connection must not go back to the pool for the next borrower.
                conn.discard();
                if (attempt >= kAttempts) throw SqlError(e.what());
            } catch (const pqxx::sql_error& e) {
                // The server rejected the statement. Repeating it would not help and the
                // connection is still usable, so it is kept. The retried conflict types derive
                // from sql_error and must be caught before it.
                throw SqlError(e.what());
            } catch (const pqxx::failure& e) {
                // This also catches in_doubt_error, where it is unknown whether the commit took
                // effect, so the work is not repeated.
                conn.discard();
                throw SqlError(e.what());
            }
        }
    }

    void runScript(std::string_view sql) override {
        try {
            auto conn = pool_.acquire();
            pqxx::nontransaction tx(*conn);
            // Without parameters the text may hold several statements separated by semicolons.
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

    void check() { pool_.acquire(); }

  private:
    ConnectionPool<pqxx::connection> pool_;
};

}  // namespace

std::unique_ptr<Database> openPostgres(const std::string& connectionString, int connections) {
    try {
        auto db = std::make_unique<PostgresDatabase>(connectionString, connections);
        db->check();
        return db;
    } catch (const std::exception& e) {
        // The text of a libpq failure names host and port, never the password.
        logLine("postgres store unavailable: %s", e.what());
        return nullptr;
    }
}

}  // namespace graz::server
