// A small SQL layer shared by the SQLite and PostgreSQL stores. Statements
// are written once, with "$1", "$2", ... placeholders that both engines
// accept; values are always bound, never pasted into the text.
//
// Use: `db->transact(TxKind::Write, [&](SqlSession& s) { s.run(sql, {a, b}); })`.
// Write work commits when it returns and rolls back when it throws; a busy or
// serialization failure is retried a few times. Read work runs each statement
// on its own (no BEGIN/COMMIT round trips on the hot paths), so it must be a
// single statement to see one consistent state. Errors surface as SqlError.
//
// Every transact() has a deadline (waiting for a pooled connection,
// connecting and every statement together); past it, SqlUnavailable. On
// PostgreSQL a connection found broken (the database restarted) is dropped
// with every idle one that broke too, and the work runs once more on a new
// connection.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace graz::server {

using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;  // every column read as text

struct SqlResult {
    std::vector<SqlRow> rows;
    std::int64_t affected = 0;
};

class SqlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The database did not answer within the deadline (or could not be reached):
// worth trying again later.
class SqlUnavailable : public SqlError {
  public:
    using SqlError::SqlError;
};

// Single: one write statement that is a transaction by itself (in PostgreSQL
// it commits on its own, holding its row locks for no round trip).
enum class TxKind { Read, Write, Single };
enum class Dialect { Sqlite, Postgres };

class SqlSession {
  public:
    virtual ~SqlSession() = default;
    virtual SqlResult run(std::string_view sql, const std::vector<SqlParam>& params = {}) = 0;
};

class Database {
  public:
    virtual ~Database() = default;
    virtual Dialect dialect() const = 0;
    virtual void transact(TxKind kind, const std::function<void(SqlSession&)>& work) = 0;
    // Runs several statements outside any transaction (the schema).
    virtual void runScript(std::string_view sql) = 0;
    // Empty when the store's consistency check passes, else its report:
    // SQLite's integrity_check, or amcheck over the schema's B-tree indexes.
    virtual std::string integrityProblems() = 0;
};

inline constexpr std::chrono::milliseconds kDefaultDbDeadline{5000};

// Null (after one log line) when the file or server cannot be opened.
std::unique_ptr<Database> openSqlite(const std::string& path, const std::string& synchronous,
                                     int connections,
                                     std::chrono::milliseconds deadline = kDefaultDbDeadline);
std::unique_ptr<Database> openPostgres(const std::string& connectionString, int connections,
                                       std::chrono::milliseconds deadline = kDefaultDbDeadline);

}  // namespace graz::server
