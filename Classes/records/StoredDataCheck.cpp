#include "records/StoredDataCheck.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "records/AchievementTables.h"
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
};

bool tableExists(sqlite3* db, const char* table, Tally& tally) {
    sqlite3_stmt* statement = nullptr;
    bool exists = false;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                           -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) {
            exists = sqlite3_column_int(statement, 0) > 0;
        } else {
            tally.broken = true;
        }
    } else {
        tally.broken = true;
    }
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
    if (rc != SQLITE_DONE) tally.broken = true;
    sqlite3_finalize(statement);
}

// SQLite's own verdict on the file's structure; the first read also rolls
// back a hot journal.
bool passesIntegrityCheck(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    bool ok =
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW &&
        std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
    sqlite3_finalize(statement);
    return ok;
}

sqlite3* openForCheck(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) return db;
    sqlite3_close(db);
    db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) return db;
    sqlite3_close(db);
    return nullptr;
}
}  // namespace

StoredDataState StoredDataCheck::check() {
    return checkFile(HxBaseManager::databasePath(kGameDatabaseFile));
}

StoredDataState StoredDataCheck::checkFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return StoredDataState::Fresh;
    const char* name = path.c_str() + path.find_last_of('/') + 1;
    // The game never leaves an empty file behind (a first start puts its
    // database in place whole), so an empty one has lost its content.
    if (std::filesystem::file_size(path, error) == 0 || error) {
        engine::log("saved data in %s is empty", name);
        return StoredDataState::Damaged;
    }
    sqlite3* db = openForCheck(path);
    const bool opened = db != nullptr;
    Tally tally;
    tally.broken = !opened || !passesIntegrityCheck(db);
    for (const HxTableDefinition* table : gameTables()) {
        if (!tally.broken) checkTable(db, *table, tally);
    }
    sqlite3_close(db);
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
