#include "records/HxBaseManager.h"

#include <sqlite3.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "records/HxTransaction.h"

namespace {
// Step 5 of save retries the same insert; no table adds columns, so a bound
// keeps a failing insert from looping forever.
constexpr int kInsertAttempts = 3;

// The flag is read when a database is opened, so a change does not affect connections that are
// already open.
bool& readOnlyFlag() {
    static bool readOnly = false;
    return readOnly;
}

bool& mustExistFlag() {
    static bool mustExist = false;
    return mustExist;
}

int& busyTimeoutMs() {
    static int milliseconds = HxBaseManager::kDefaultBusyTimeoutMs;
    return milliseconds;
}

int& lastFailureCode() {
    static int code = SQLITE_OK;
    return code;
}

unsigned long long& statementCounter() {
    static unsigned long long count = 0;
    return count;
}

// The text after the last newline counts as a line even when empty: "a\n" gives "a" and "", and an
// empty text gives one empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
}  // namespace

HxBaseManager::~HxBaseManager() {
    closeDB();
}

bool HxBaseManager::init() {
    std::string path = databasePath(fileName_);
    // Inside a transaction a table seen before needs no query. Outside one knowsTable is false, so
    // each new manager runs checkTable.
    if (HxTransaction::knowsTable(path, tableName_)) return true;
    // The hook runs only when the table was missing and createTable succeeded. The comma operator
    // drops the hook's result, so a failing hook still leaves the table noted as existing. A table
    // that could not be created is not noted, and the next manager tries again.
    if (checkTable() || (createTable() && (runAfterCreateTableOnce(), true))) {
        HxTransaction::noteTable(path, tableName_);
    }
    return true;
}

std::string HxBaseManager::databasePath(const std::string& fileName) {
    return engine::FileUtils::getInstance().getWritablePath() + fileName;
}

unsigned long long HxBaseManager::executedStatements() {
    return statementCounter();
}

void HxBaseManager::setReadOnly(bool readOnly) {
    readOnlyFlag() = readOnly;
}

bool HxBaseManager::isReadOnly() {
    return readOnlyFlag();
}

void HxBaseManager::setFilesMustExist(bool mustExist) {
    mustExistFlag() = mustExist;
}

void HxBaseManager::setBusyTimeout(int milliseconds) {
    busyTimeoutMs() = milliseconds;
}

int HxBaseManager::busyTimeout() {
    return busyTimeoutMs();
}

sqlite3* HxBaseManager::openDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    int flags = readOnlyFlag()    ? SQLITE_OPEN_READONLY
                : mustExistFlag() ? SQLITE_OPEN_READWRITE
                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        noteFailure(rc);
        engine::log("database %s could not be opened: %s", path.c_str(),
                    db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs());
    return db;
}

int HxBaseManager::lastFailure() {
    return lastFailureCode();
}

void HxBaseManager::noteFailure(int resultCode) {
    lastFailureCode() = resultCode & 0xff;
}

void HxBaseManager::clearFailure() {
    lastFailureCode() = SQLITE_OK;
}

bool HxBaseManager::lastFailureWasLock() {
    return lastFailureCode() == SQLITE_BUSY || lastFailureCode() == SQLITE_LOCKED;
}

bool HxBaseManager::connectDB() {
    if (db_) return true;
    std::string path = databasePath(fileName_);
    // A connection of its own would not see the transaction's uncommitted writes, and its own
    // writes would be refused while the transaction holds the write lock.
    if (sqlite3* shared = HxTransaction::connectionFor(path)) {
        db_ = shared;
        borrowed_ = true;
        return true;
    }
    db_ = openDatabase(path);
    borrowed_ = false;
    return db_ != nullptr;
}

void HxBaseManager::closeDB() {
    // A borrowed connection is closed by the transaction that owns it; closing it here would cut
    // off the other managers in that scope.
    if (db_ && !borrowed_) sqlite3_close(db_);
    db_ = nullptr;
    borrowed_ = false;
}

bool HxBaseManager::sqlExec(const std::string& sql, const ExecCallback& callback) {
    if (!connectDB()) return false;
    ++statementCounter();
    auto forward = [](void* target, int count, char** values, char** names) {
        std::vector<std::string> columnNames, columnValues;
        for (int i = 0; i < count; ++i) {
            columnNames.emplace_back(names[i]);
            columnValues.emplace_back(values[i] ? values[i] : "");
        }
        (*static_cast<const ExecCallback*>(target))(columnNames, columnValues);
        return 0;
    };
    int rc = sqlite3_exec(db_, sql.c_str(), callback ? +forward : nullptr,
                          const_cast<ExecCallback*>(&callback), nullptr);
    if (rc != SQLITE_OK) noteFailure(rc);
    closeDB();
    return rc == SQLITE_OK;
}

namespace {
// Prepares `sql` and binds `params` as text; null (logged) on failure.
sqlite3_stmt* prepareBound(sqlite3* db, const std::string& sql,
                           const std::vector<std::string>& params) {
    ++statementCounter();
    sqlite3_stmt* statement = nullptr;
    if (int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr); rc != SQLITE_OK) {
        HxBaseManager::noteFailure(rc);
        engine::log("sql error : %s (%s)", sqlite3_errmsg(db), sql.c_str());
        return nullptr;
    }
    for (std::size_t i = 0; i < params.size(); ++i) {
        sqlite3_bind_text(statement, static_cast<int>(i + 1), params[i].c_str(),
                          static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
    }
    return statement;
}
}  // namespace

HxBaseManager::Rows HxBaseManager::sqlPrepare(const std::string& sql,
                                              const std::vector<std::string>& params) {
    Rows rows;
    if (!connectDB()) return rows;
    sqlite3_stmt* statement = prepareBound(db_, sql, params);
    int rc = SQLITE_DONE;
    while (statement && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        engine::RefPtr<HxBaseEntity> row(newRow());
        for (int i = 0, n = sqlite3_column_count(statement); i < n; ++i) {
            const unsigned char* text = sqlite3_column_text(statement, i);
            row->setStored(sqlite3_column_name(statement, i),
                           text ? reinterpret_cast<const char*>(text) : "");
        }
        rows.push_back(row);
    }
    if (rc != SQLITE_DONE) {
        if (statement) noteFailure(rc);
        engine::log("sql error : %s (%s)", sqlite3_errmsg(db_), sql.c_str());
        rows.clear();
    }
    sqlite3_finalize(statement);
    closeDB();
    return rows;
}

int HxBaseManager::runWrite(const std::string& sql, const std::vector<std::string>& params) {
    if (!connectDB()) return -1;
    sqlite3_stmt* statement = prepareBound(db_, sql, params);
    int rc = statement ? sqlite3_step(statement) : SQLITE_ERROR;
    bool ok = rc == SQLITE_DONE;
    if (statement && !ok) noteFailure(rc);
    int changed = ok ? sqlite3_changes(db_) : -1;
    sqlite3_finalize(statement);
    closeDB();
    return changed;
}

bool HxBaseManager::checkTable() {
    // SQLite names an unaliased result column after its expression, so the key passed to getStored
    // must repeat "count(*)" exactly. The count is plain text and is therefore read without the
    // cipher.
    Rows rows = sqlPrepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?",
                           {tableName_});
    return !rows.empty() && std::atoi(rows.front()->getStored("count(*)").c_str()) > 0;
}

bool HxBaseManager::createTableWithTableSetting(const std::string& columns) {
    bool ok = sqlExec("create table " + tableName_ + " ( id integer primary key autoincrement, " +
                      columns + " )");
    if (ok) addColumn();
    return ok;
}

bool HxBaseManager::addColumnWithArray(const std::vector<std::string>& definitions) {
    // Each column gets its own statement, so one that fails, for instance because the column
    // exists already, does not hold back the rest.
    for (const auto& definition : definitions) {
        sqlExec("alter table " + tableName_ + " add column " + definition);
    }
    return true;
}

bool HxBaseManager::deleteTable() {
    return sqlExec("DROP TABLE '" + tableName_ + "'");
}

bool HxBaseManager::runSQLFile(const std::string& fileName) {
    auto text = engine::FileUtils::getInstance().getContents(fileName);
    if (!text) {
        engine::log("sql file %s is missing", fileName.c_str());
        return false;
    }
    // Lines are run separately, so a statement must fit on one line: of "insert into T" followed
    // by "values (1);" only the second half would run, and fail.
    for (const auto& line : splitLines(*text)) {
        if (line.find(';') != std::string::npos) sqlExec(line);
    }
    return true;
}

// Builds the condition and its parameters in one pass over the map, so both follow column name
// order. Columns a and id give " a = ?  AND id = ? " with the text of a first. The id is bound as
// text but still matches, since SQLite converts it for the integer column. An empty text does not
// match a NULL column.
HxWhere HxBaseManager::createWhereFromEntity(const HxBaseEntity* record) const {
    HxWhere where;
    if (!record) return where;
    for (const auto& [name, stored] : record->getColumns()) {
        where.sql = where.sql.empty() ? " " + name + " = ? " : where.sql + " AND " + name + " = ? ";
        where.params.push_back(stored);
    }
    return where;
}

HxBaseManager::Rows HxBaseManager::selectAll() {
    return sqlPrepare("select * from " + tableName_);
}

HxBaseManager::Rows HxBaseManager::selectWithWhere(const HxWhere& where) {
    if (where.sql.empty()) return {};  // SQLite would reject the empty condition
    return sqlPrepare("select * from " + tableName_ + " where " + where.sql + " ", where.params);
}

HxBaseManager::Rows HxBaseManager::selectWithEntity(const HxBaseEntity* record) {
    return selectWithWhere(createWhereFromEntity(record));
}

// Requires a non-null record. One without columns produces empty parentheses, which SQLite
// rejects, so the result is false.
bool HxBaseManager::insertRow(const HxBaseEntity* record) {
    std::string names, values;
    std::vector<std::string> params;
    for (const auto& [name, stored] : record->getColumns()) {
        names += names.empty() ? name : ", " + name;
        values += values.empty() ? "?" : ", ?";
        params.push_back(stored);
    }
    return runWrite("insert into " + tableName_ + " ( " + names + " ) values ( " + values + " ) ",
                    params) > 0;
}

// Changes only the columns the record carries; the others keep their values. A record with id 7
// and a value binds "7", the value, then "7" again for the where clause, so the id must be pushed
// last.
bool HxBaseManager::updateRow(const HxBaseEntity* record) {
    std::string assignments;
    std::vector<std::string> params;
    for (const auto& [name, stored] : record->getColumns()) {
        assignments += assignments.empty() ? " " + name + " = ? " : ", " + name + " = ? ";
        params.push_back(stored);
    }
    params.push_back(std::to_string(record->getId()));
    // An update that matched no row wrote nothing.
    return runWrite("update " + tableName_ + " set " + assignments + " where id = ?", params) > 0;
}

engine::RefPtr<HxBaseEntity> HxBaseManager::save(HxBaseEntity* record) {
    if (!record) return {};
    // A record that carries the id of an existing row updates it in place;
    // trying the update first spares the insert that the primary key would
    // reject. Any other record is inserted.
    if (record->getId() != 0 && updateRow(record)) return record;
    if (insertRow(record)) {
        // The insert's connection may be closed by now, and with it SQLite's last inserted id, so
        // the row is found by its contents. Older rows with the same contents can match too; the
        // last match is taken.
        Rows rows = selectWithEntity(record);
        return rows.empty() ? engine::RefPtr<HxBaseEntity>() : rows.back();
    }
    if (record->getId() != 0) {
        engine::log("save into %s failed: row %d could not be written", tableName_.c_str(),
                    record->getId());
        return {};
    }
    // Counting starts at 1 because the insert above was the first attempt; with a limit of 3 this
    // loop runs at most twice.
    for (int attempt = 1; attempt < kInsertAttempts; ++attempt) {
        addColumn();
        if (insertRow(record)) return record;
    }
    engine::log("save into %s failed after %d attempts", tableName_.c_str(), kInsertAttempts);
    return {};
}

bool HxBaseManager::deleteAll() {
    return sqlExec("delete from " + tableName_);
}

bool HxBaseManager::deleteWithWhere(const HxWhere& where) {
    // A null record or one without columns yields an empty condition and is refused here. Clearing
    // the table takes deleteAll.
    if (where.sql.empty()) return false;
    // Deleting nothing counts as success, unlike an insert or update, which must change a row.
    return runWrite("delete from " + tableName_ + " where " + where.sql, where.params) >= 0;
}

bool HxBaseManager::deleteWithEntity(const HxBaseEntity* record) {
    return deleteWithWhere(createWhereFromEntity(record));
}
