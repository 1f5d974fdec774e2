#include "records/StoredDataCheck.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "records/AchievementTables.h"
#include "records/HxBaseManager.h"
#include "records/HxValueCipher.h"
#include "records/KeyValueParameters.h"
#include "records/MonsterTables.h"
#include "records/ServerTables.h"

namespace {
const std::vector<const HxTableDefinition*>& gameTables() {
    static const std::vector<const HxTableDefinition*> tables{
        &PlayerParameterManager::definition(),   &SystemParameterManager::definition(),
        &BigParameterManager::definition(),      &MonsterMasterManager::definition(),
        &MonsterDataManager::definition(),       &AchievementMasterManager::definition(),
        &AchievementRecordManager::definition(), &PresentManager::definition(),
        &InvitationManager::definition(),        &AppToAppManager::definition()};
    return tables;
}

// What the values of the game's tables said so far.
struct Tally {
    long decrypted = 0;
    long failed = 0;
    bool broken = false;  // not a database, or a table could not be read
    bool locked = false;  // someone else's lock outlasted the busy timeout

    // Notes a failed SQLite call: a lock, or broken.
    void fail(int rc) {
        int primary = rc & 0xff;
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            locked = true;
        } else {
            broken = true;
        }
    }
};

bool tableExists(sqlite3* db, const char* table, Tally& tally) {
    sqlite3_stmt* statement = nullptr;
    bool exists = false;
    int rc =
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                           -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) exists = sqlite3_column_int(statement, 0) > 0;
    }
    if (rc != SQLITE_ROW) tally.fail(rc);
    sqlite3_finalize(statement);
    return exists;
}

// Tries every stored value of one table. Empty texts (NULL) and the plain
// column default "0" are no evidence either way: no cipher text looks so.
void checkTable(sqlite3* db, const HxTableDefinition& table, Tally& tally) {
    if (!tableExists(db, table.tableName, tally)) return;
    std::string columns;
    for (const auto& column : table.columns) {
        columns += (columns.empty() ? "" : ", ") + std::string(column.name);
    }
    std::string sql = "select " + columns + " from " + table.tableName;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            std::string stored = text ? reinterpret_cast<const char*>(text) : "";
            if (stored.empty() || stored == "0") continue;
            ++(HxValueCipher::decrypt(stored) ? tally.decrypted : tally.failed);
        }
    }
    if (rc != SQLITE_DONE) tally.fail(rc);
    sqlite3_finalize(statement);
}

// SQLite's own verdict on the file's structure; the first read also rolls
// back a hot journal.
void runIntegrityCheck(sqlite3* db, Tally& tally) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        tally.fail(rc);
    } else if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) !=
               "ok") {
        tally.broken = true;
    }
    sqlite3_finalize(statement);
}

// The write lock a save needs, taken and given back at once. Only a lock
// counts here: a file the game may not write is no damage, and its saves
// report their own failure.
void tryWriteLock(sqlite3* db, Tally& tally) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    } else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        tally.locked = true;
    }
}

sqlite3* openForCheck(const std::string& path) {
    for (int flags : {SQLITE_OPEN_READWRITE, SQLITE_OPEN_READONLY}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, HxBaseManager::busyTimeout());
            return db;
        }
        sqlite3_close(db);
    }
    return nullptr;
}

StoredDataState checkPath(const std::string& path, bool needsWriteLock) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    if (!std::filesystem::exists(status)) return StoredDataState::Fresh;
    const char* name = path.c_str() + path.find_last_of('/') + 1;
    if (!std::filesystem::is_regular_file(status)) {
        engine::log("saved data %s is not a file (a folder or a link); it is left alone", name);
        return StoredDataState::NotAFile;
    }
    // The game never leaves an empty file behind (a first start puts its
    // database in place whole), so an empty one has lost its content.
    if (std::filesystem::file_size(path, error) == 0 || error) {
        engine::log("saved data in %s is empty", name);
        return StoredDataState::Damaged;
    }
    sqlite3* db = openForCheck(path);
    const bool opened = db != nullptr;
    Tally tally;
    tally.broken = !opened;
    if (opened) runIntegrityCheck(db, tally);
    for (const HxTableDefinition* table : gameTables()) {
        if (!tally.broken && !tally.locked) checkTable(db, *table, tally);
    }
    if (needsWriteLock && !tally.broken && !tally.locked) tryWriteLock(db, tally);
    sqlite3_close(db);
    if (tally.locked) {
        engine::log("saved data in %s is locked by another process", name);
        return StoredDataState::Locked;
    }
    if (tally.broken) {
        engine::log("saved data in %s is damaged: %s", name,
                    opened ? "it fails SQLite's integrity check" : "it cannot be opened");
        return StoredDataState::Damaged;
    }
    // A value or two that fail are tampering and read as zero; a file in
    // which nothing decrypts was written under another key.
    if (tally.failed > 0 && tally.decrypted == 0) {
        engine::log("saved data in %s cannot be read with the value key; it is left untouched",
                    name);
        return StoredDataState::Unreadable;
    }
    return StoredDataState::Readable;
}
}  // namespace

StoredDataState StoredDataCheck::check() {
    return checkPath(HxBaseManager::databasePath(kGameDatabaseFile), true);
}

StoredDataState StoredDataCheck::checkFile(const std::string& path) {
    return checkPath(path, false);
}
