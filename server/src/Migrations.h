// The store's schema as ordered migrations. Each runs once per database and
// is recorded in the `schema_version` table; all of them run in one write
// transaction under a lock (SQLite's write lock, a PostgreSQL advisory lock
// per schema), so several processes may start at once on one database and
// each sees either none or all of a migration.
#pragma once

#include <string>
#include <vector>

#include "Database.h"

namespace graz::server {

struct Migration {
    int version;
    // Statements ended by ";" (never inside one); {ID}, {INT} and {UNLOGGED}
    // take the dialect's forms.
    std::string script;
};

// The server's migrations, oldest first.
const std::vector<Migration>& schemaMigrations();

// Brings the database up to the newest of `migrations` (ordered by version).
// Returns the version it is at, after a log line for each one applied.
// Throws SqlError when a migration fails (nothing of it is kept) or when the
// database is at a version newer than any of `migrations` (a newer server
// made it; an older one must not write to it).
int migrate(Database& db, const std::vector<Migration>& migrations = schemaMigrations());

}  // namespace graz::server
