#include "StoredDataCheck.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AchievementTables.h"
#include "HxValueCipher.h"
#include "KeyValueParameters.h"
#include "MonsterTables.h"
#include "ServerTables.h"
#include "engine/base/Log.h"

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

enum class TableState { Missing, Readable, Unreadable };

bool tableExists(sqlite3* db, const char* table, bool& ok) {
    sqlite3_stmt* statement = nullptr;
    ok = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                            -1, &statement, nullptr) == SQLITE_OK;
    bool exists = false;
    if (ok) {
        sqlite3_bind_text(statement, 1, table, -1, SQLITE_STATIC);
        ok = sqlite3_step(statement) == SQLITE_ROW;
        exists = ok && sqlite3_column_int(statement, 0) > 0;
    }
    sqlite3_finalize(statement);
    return exists;
}

TableState checkTable(sqlite3* db, const HxTableDefinition& table) {
    bool ok = false;
    if (!tableExists(db, table.tableName, ok))
        return ok ? TableState::Missing : TableState::Unreadable;
    std::string columns;
    for (const auto& column : table.columns)
        columns += (columns.empty() ? "" : ", ") + std::string(column.name);
    std::string sql = "select " + columns + " from " + table.tableName;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return TableState::Unreadable;
    }
    TableState state = TableState::Readable;
    int rc;
    while (state == TableState::Readable && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            if (text && !HxValueCipher::decrypt(reinterpret_cast<const char*>(text))) {
                state = TableState::Unreadable;
            }
        }
    }
    if (state == TableState::Readable && rc != SQLITE_DONE) state = TableState::Unreadable;
    sqlite3_finalize(statement);
    return state;
}
}  // namespace

StoredDataState StoredDataCheck::check() {
    std::string path = HxBaseManager::databasePath(kGameDatabaseFile);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return StoredDataState::Fresh;
    sqlite3* db = nullptr;
    StoredDataState state = StoredDataState::Readable;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state = StoredDataState::Unreadable;
    }
    for (const HxTableDefinition* table : gameTables()) {
        if (state != StoredDataState::Readable) break;
        if (checkTable(db, *table) == TableState::Unreadable) state = StoredDataState::Unreadable;
    }
    sqlite3_close(db);
    if (state == StoredDataState::Unreadable) {
        engine::log("saved data in %s cannot be read with the value key; it is left untouched",
                    kGameDatabaseFile);
    }
    return state;
}
