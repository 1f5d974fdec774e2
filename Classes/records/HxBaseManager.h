// The record store: one table of the game's SQLite database.
//
// A manager knows one table's name and column definitions. Creating it (its
// `init()`) creates the table when it is missing and then runs the
// `runAfterCreateTableOnce()` hook once. Managers are short-lived: make one
// with `create()` for each use. Outside a transaction (HxTransaction) every
// statement opens the database file and closes it again; inside one, all
// statements share the transaction's connection.
//
// Values never enter SQL text: statements keep their usual shapes
// ("insert into T ( a, b ) values ( ?, ? ) ") and the stored texts are bound
// as parameters. Table and column names come only from code.
//
// `save(record)` is insert-or-update: a record with an "id" of an existing row
// updates that row in place; a record without "id" becomes a new row and is
// handed back as read from the table, with its new id. A failed insert of a
// new row is retried a bounded number of times.
//
// Every connection waits up to the busy timeout for a lock another process
// holds before a statement gives up, so a short lock costs a wait, not a
// write. Once the game's database is in place (start-up), opening never
// creates a file: a save into a folder that has gone or lost its database
// fails instead of writing a partial new database.
//
// Failures are reported by the results (false, an empty list, null) and the
// result code of the last one (lastFailure()); nothing is shown to the player.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "records/HxBaseEntity.h"

struct sqlite3;

// A WHERE condition with the values it compares against, bound in order.
struct HxWhere {
    std::string sql;
    std::vector<std::string> params;
};

class HxBaseManager : public engine::Ref {
  public:
    using Rows = std::vector<engine::RefPtr<HxBaseEntity>>;
    // Called for each result row of sqlExec: column names and texts.
    using ExecCallback = std::function<void(const std::vector<std::string>& names,
                                            const std::vector<std::string>& values)>;

    ~HxBaseManager() override;

    // Creates the table when it is missing. Always true.
    virtual bool init();
    // Hooks; true in the base class.
    virtual bool createTable() { return true; }
    virtual bool addColumn() { return true; }
    virtual bool runAfterCreateTableOnce() { return true; }

    bool connectDB();
    void closeDB();
    // Runs one or more statements of SQL text (no parameters).
    bool sqlExec(const std::string& sql, const ExecCallback& callback = {});
    // Runs one statement with bound parameters; each result row becomes a
    // record (NULL reads as ""). Empty when opening or preparing fails.
    Rows sqlPrepare(const std::string& sql, const std::vector<std::string>& params = {});

    bool checkTable();
    bool createTableWithTableSetting(const std::string& columns);
    bool addColumnWithArray(const std::vector<std::string>& definitions);
    bool deleteTable();
    // Runs every line of an SQL resource file that contains ";", one by one;
    // failures of single lines are ignored. False only when the file is missing.
    bool runSQLFile(const std::string& fileName);

    // Matches every column of `record`; empty for a record with no columns.
    HxWhere createWhereFromEntity(const HxBaseEntity* record) const;
    Rows selectAll();
    Rows selectWithWhere(const HxWhere& where);
    Rows selectWithEntity(const HxBaseEntity* record);
    // Null when `record` is null or nothing could be written.
    engine::RefPtr<HxBaseEntity> save(HxBaseEntity* record);
    bool deleteAll();
    bool deleteWithWhere(const HxWhere& where);
    bool deleteWithEntity(const HxBaseEntity* record);

    const std::string& getTableName() const { return tableName_; }
    const std::string& getDatabaseFileName() const { return fileName_; }
    // Full path of a database file in the writable directory.
    static std::string databasePath(const std::string& fileName);
    // SQL statements run by all managers since the process started.
    static unsigned long long executedStatements();
    // While set, every database is opened read-only, so SQLite refuses every
    // write. Start-up sets it for a saved game it cannot read.
    static void setReadOnly(bool readOnly);
    static bool isReadOnly();
    // While set, opening a missing database fails instead of creating it.
    static void setFilesMustExist(bool mustExist);
    // Milliseconds a connection waits for another process's lock.
    static constexpr int kDefaultBusyTimeoutMs = 3000;
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();
    // Opens `path` read-write (created if missing, unless files must exist)
    // or, while read-only is set, read-only; with the busy timeout set. Null
    // (logged) on failure.
    static sqlite3* openDatabase(const std::string& path);
    // SQLite's primary result code of the last failed call of the record
    // store; clearFailure() sets it to SQLITE_OK.
    static int lastFailure();
    static void noteFailure(int resultCode);
    static void clearFailure();
    // True when that failure was a lock held by someone else (BUSY, LOCKED).
    static bool lastFailureWasLock();

  protected:
    HxBaseManager() = default;
    void setDatabaseFileName(std::string fileName) { fileName_ = std::move(fileName); }
    void setTableName(std::string tableName) { tableName_ = std::move(tableName); }
    // The record type that rows read from this table become.
    virtual HxBaseEntity* newRow() const { return HxBaseEntity::create(); }

  private:
    // Rows changed, or -1 when the statement failed.
    int runWrite(const std::string& sql, const std::vector<std::string>& params);
    bool insertRow(const HxBaseEntity* record);
    bool updateRow(const HxBaseEntity* record);

    std::string fileName_ = "default.db";
    std::string tableName_;
    sqlite3* db_ = nullptr;
    bool borrowed_ = false;  // db_ belongs to a transaction
};
