#include "Migrations.h"

#include <algorithm>
#include <charconv>
#include <ctime>

#include "Log.h"

namespace graz::server {
namespace {

std::string forDialect(std::string s, Dialect d) {
    auto replaceAll = [&s](const std::string& from, const std::string& to) {
        for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    };
    replaceAll("{ID}", d == Dialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                            : "BIGSERIAL PRIMARY KEY");
    replaceAll("{INT}", d == Dialect::Sqlite ? "INTEGER" : "BIGINT");
    replaceAll("{UNLOGGED}", d == Dialect::Sqlite ? "" : "UNLOGGED");
    return s;
}

int toInt(const std::optional<std::string>& text) {
    int v = 0;
    if (text) std::from_chars(text->data(), text->data() + text->size(), v);
    return v;
}

// A script's statements, split at each ";" (none of ours has one inside).
std::vector<std::string> statementsOf(const std::string& script) {
    std::vector<std::string> out;
    for (size_t from = 0; from < script.size();) {
        size_t end = std::min(script.find(';', from), script.size());
        std::string statement = script.substr(from, end - from);
        if (statement.find_first_not_of(" \t\n") != std::string::npos) out.push_back(statement);
        from = end + 1;
    }
    return out;
}

}  // namespace

// Version 1 is the schema from before versions were kept: its tables are
// created only where missing, so a database made then is taken over as it is.
// The attempt counters are hot rows written on every account creation and
// store: in PostgreSQL they skip the write-ahead log, so their commits wait
// for no disk flush (a crash of the database resets them).
const std::vector<Migration>& schemaMigrations() {
    static const std::vector<Migration> kMigrations = {
        {1, R"SQL(
CREATE TABLE IF NOT EXISTS users(
  user_id TEXT PRIMARY KEY,
  token_hash TEXT NOT NULL,
  lang TEXT NOT NULL,
  created_at {INT} NOT NULL);
CREATE TABLE IF NOT EXISTS presents(
  id {ID},
  user_id TEXT NOT NULL REFERENCES users(user_id),
  present_type {INT} NOT NULL,
  num {INT} NOT NULL,
  created_at {INT} NOT NULL);
CREATE INDEX IF NOT EXISTS presents_by_user ON presents(user_id, id);
CREATE TABLE IF NOT EXISTS offers(
  id {ID},
  app_key TEXT NOT NULL UNIQUE,
  num {INT} NOT NULL,
  present_type {INT} NOT NULL,
  app_name_ja TEXT NOT NULL,
  package_name TEXT NOT NULL,
  app_id TEXT NOT NULL,
  url_scheme TEXT NOT NULL,
  icon TEXT NOT NULL,
  active {INT} NOT NULL);
CREATE TABLE IF NOT EXISTS invitations(
  id {ID},
  inviter_id TEXT NOT NULL REFERENCES users(user_id),
  invitee_id TEXT NOT NULL UNIQUE REFERENCES users(user_id),
  present_type {INT} NOT NULL,
  num {INT} NOT NULL,
  icon TEXT NOT NULL,
  created_at {INT} NOT NULL);
CREATE INDEX IF NOT EXISTS invitations_by_inviter ON invitations(inviter_id, id);
CREATE TABLE IF NOT EXISTS claims(
  kind TEXT NOT NULL,
  user_id TEXT NOT NULL REFERENCES users(user_id),
  item_id {INT} NOT NULL,
  claimed_at {INT} NOT NULL,
  PRIMARY KEY(kind, user_id, item_id));
CREATE TABLE IF NOT EXISTS saves(
  id {ID},
  user_id TEXT NOT NULL REFERENCES users(user_id),
  data TEXT NOT NULL,
  created_at {INT} NOT NULL);
CREATE INDEX IF NOT EXISTS saves_by_user ON saves(user_id, id);
CREATE TABLE IF NOT EXISTS takeover_passwords(
  user_id TEXT PRIMARY KEY REFERENCES users(user_id),
  password_hash TEXT NOT NULL,
  issued_at {INT} NOT NULL);
CREATE TABLE IF NOT EXISTS pending_restores(
  user_id TEXT PRIMARY KEY REFERENCES users(user_id),
  password_hash TEXT NOT NULL,
  salt TEXT NOT NULL,
  sealed_token TEXT NOT NULL,
  new_token_hash TEXT NOT NULL,
  data TEXT NOT NULL,
  created_at {INT} NOT NULL);
CREATE {UNLOGGED} TABLE IF NOT EXISTS attempt_counters(
  counter_key TEXT PRIMARY KEY,
  count {INT} NOT NULL,
  window_end {INT} NOT NULL,
  next_at {INT} NOT NULL);
CREATE INDEX IF NOT EXISTS attempt_counters_by_end ON attempt_counters(window_end);
)SQL"},
    };
    return kMigrations;
}

int migrate(Database& db, const std::vector<Migration>& migrations) {
    int version = 0;
    std::vector<int> applied;
    const std::int64_t now = std::time(nullptr);
    db.transact(TxKind::Write, [&](SqlSession& s) {
        applied.clear();
        // SQLite's write transaction already excludes every other writer;
        // PostgreSQL's DDL takes no lock that would order two creators.
        if (db.dialect() == Dialect::Postgres)
            s.run("SELECT pg_advisory_xact_lock(hashtext('grazmoor schema ' || current_schema()))");
        s.run(
            forDialect("CREATE TABLE IF NOT EXISTS schema_version("
                       " version {INT} PRIMARY KEY,"
                       " applied_at {INT} NOT NULL)",
                       db.dialect()));
        version =
            toInt(s.run("SELECT COALESCE(MAX(version), 0) FROM schema_version").rows.at(0).at(0));
        int newest = migrations.empty() ? 0 : migrations.back().version;
        if (version > newest)
            throw SqlError("store schema version " + std::to_string(version) +
                           " is newer than this server's " + std::to_string(newest));
        for (const Migration& m : migrations) {
            if (m.version <= version) continue;
            for (const std::string& statement : statementsOf(forDialect(m.script, db.dialect())))
                s.run(statement);
            s.run("INSERT INTO schema_version(version, applied_at) VALUES($1, $2)",
                  {std::int64_t{m.version}, now});
            version = m.version;
            applied.push_back(m.version);
        }
    });
    for (int v : applied) logLine("store schema migrated to version %d", v);
    return version;
}

}  // namespace graz::server
