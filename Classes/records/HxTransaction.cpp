#include "records/HxTransaction.h"

#include <sqlite3.h>

#include <map>
#include <set>

#include "engine/base/Log.h"
#include "records/HxBaseManager.h"

namespace {
struct OpenTransaction {
    sqlite3* db = nullptr;
    bool failed = false;
    std::set<std::string> tables;  // known to exist; nothing else changes the schema meanwhile
};

std::map<std::string, OpenTransaction>& openTransactions() {
    static std::map<std::string, OpenTransaction> open;
    return open;
}

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
}  // namespace

HxTransaction::HxTransaction(const std::string& fileName)
    : path_(HxBaseManager::databasePath(fileName)) {
    auto& open = openTransactions();
    if (open.count(path_)) {
        active_ = true;  // joins the scope already open on this file
        return;
    }
    // A kept journal file spares creating and deleting one on every commit;
    // the commit still syncs in full.
    sqlite3* db = HxBaseManager::openDatabase(path_);
    if (!db) return;
    if (!execute(db, "PRAGMA journal_mode=PERSIST") || !execute(db, "BEGIN IMMEDIATE")) {
        HxBaseManager::noteFailure(sqlite3_errcode(db));
        engine::log("transaction on %s could not begin: %s", fileName.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    open[path_] = {db, false, {}};
    active_ = true;
    owner_ = true;
}

HxTransaction::~HxTransaction() {
    if (!finished_) finish(false);
}

void HxTransaction::fail() {
    auto it = openTransactions().find(path_);
    // The active_ test keeps a scope that never began from failing another one opened later on the
    // same path.
    if (active_ && it != openTransactions().end()) it->second.failed = true;
}

bool HxTransaction::commit() {
    if (!active_ || finished_) return false;
    auto it = openTransactions().find(path_);
    bool ok = it != openTransactions().end() && !it->second.failed;
    finish(ok);
    return owner_ ? committed_ : ok;
}

void HxTransaction::finish(bool keep) {
    finished_ = true;
    if (!active_) return;
    auto& open = openTransactions();
    auto it = open.find(path_);
    if (it == open.end()) return;
    if (!owner_) {
        if (!keep) it->second.failed = true;
        return;
    }
    sqlite3* db = it->second.db;
    bool kept = keep && !it->second.failed && execute(db, "COMMIT");
    if (!kept) {
        if (keep) {
            HxBaseManager::noteFailure(sqlite3_errcode(db));
            engine::log("transaction commit failed: %s", sqlite3_errmsg(db));
        }
        execute(db, "ROLLBACK");
    }
    open.erase(it);
    sqlite3_close(db);
    committed_ = kept;
}

sqlite3* HxTransaction::connectionFor(const std::string& path) {
    auto it = openTransactions().find(path);
    return it == openTransactions().end() ? nullptr : it->second.db;
}

bool HxTransaction::knowsTable(const std::string& path, const std::string& table) {
    auto it = openTransactions().find(path);
    return it != openTransactions().end() && it->second.tables.count(table) != 0;
}

void HxTransaction::noteTable(const std::string& path, const std::string& table) {
    auto it = openTransactions().find(path);
    if (it != openTransactions().end()) it->second.tables.insert(table);
}
