/*
 * Defines the columns of the two monster tables; each manager's constructor hands its definition
 * to HxTableManager. Names and big numbers are text columns, and the column names must match the
 * keys used by the row classes.
 */
#include "records/MonsterTables.h"

const HxTableDefinition& MonsterMasterManager::definition() {
    static const HxTableDefinition table{"MonsterMaster",
                                         {{"name", "TEXT"},
                                          {"jaName", "TEXT"},
                                          {"earn", "TEXT"},
                                          {"price", "TEXT"},
                                          {"carry", "INTEGER DEFAULT 0"}}};
    return table;
}

const HxTableDefinition& MonsterDataManager::definition() {
    static const HxTableDefinition table{
        "MonsterData", {{"level", "INTEGER DEFAULT 0"}, {"hidden", "INTEGER DEFAULT 0"}}};
    return table;
}
