// A record-store manager for one of the game's tables, typed by its entity.
//
// Every game table lives in "new.db", is created with an "id" column followed
// by its column definitions, and runs "default.sql" once after it has been
// created. Rows read through a typed manager are objects of its entity class,
// so `MonsterMasterManager::create()->selectAll()` gives MonsterMaster rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "records/HxBaseManager.h"

// The database file all game tables share.
inline constexpr const char* kGameDatabaseFile = "new.db";

struct HxColumn {
    const char* name;
    const char* type;  // "TEXT", "INTEGER DEFAULT 0", ...
};

struct HxTableDefinition {
    const char* tableName;
    std::vector<HxColumn> columns;

    // "name TEXT, value INTEGER DEFAULT 0"
    std::string columnDefinitions() const {
        std::string text;
        for (const auto& column : columns) {
            if (!text.empty()) text += ", ";
            text += std::string(column.name) + " " + column.type;
        }
        return text;
    }
};

template <class Entity>
class HxTableManager : public HxBaseManager {
  public:
    using EntityType = Entity;
    using Row = engine::RefPtr<Entity>;
    using Rows = std::vector<Row>;

    bool init() override {
        setDatabaseFileName(kGameDatabaseFile);
        setTableName(definition_.tableName);
        return HxBaseManager::init();
    }
    bool createTable() override {
        return createTableWithTableSetting(definition_.columnDefinitions());
    }
    bool runAfterCreateTableOnce() override { return runSQLFile("default.sql"); }

    Rows selectAll() { return typed(HxBaseManager::selectAll()); }
    Rows selectWithWhere(const HxWhere& where) {
        return typed(HxBaseManager::selectWithWhere(where));
    }
    Rows selectWithEntity(const Entity* record) {
        return typed(HxBaseManager::selectWithEntity(record));
    }
    // The last (newest) row equal to `record` in every column it has, or null.
    Row selectLastWithEntity(const Entity* record) {
        Rows rows = selectWithEntity(record);
        return rows.empty() ? Row() : rows.back();
    }
    // The first row of `rows` with that id, or null.
    static Entity* findById(const Rows& rows, int id) {
        for (const auto& row : rows) {
            if (row->getId() == id) return row.get();
        }
        return nullptr;
    }
    Row save(Entity* record) {
        // Rows come back as made by newRow(), so they are Entity objects.
        return Row(static_cast<Entity*>(HxBaseManager::save(record).get()));
    }

  protected:
    explicit HxTableManager(const HxTableDefinition& definition) : definition_(definition) {}
    HxBaseEntity* newRow() const override { return Entity::create(); }

  private:
    static Rows typed(const HxBaseManager::Rows& rows) {
        Rows result;
        result.reserve(rows.size());
        for (const auto& row : rows) result.emplace_back(static_cast<Entity*>(row.get()));
        return result;
    }

    const HxTableDefinition& definition_;
};
