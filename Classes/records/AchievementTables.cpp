/*
 * Describes the two achievement tables by name and columns; each description is built on the first
 * call and then shared by reference.
 */
#include "records/AchievementTables.h"

// The column names must match, letter for letter, the keys AchievementMaster uses, including the
// spelling "discription".
const HxTableDefinition& AchievementMasterManager::definition() {
    static const HxTableDefinition table{"AchievementMaster",
                                         {{"jaDiscription", "TEXT"},
                                          {"discription", "TEXT"},
                                          {"firstGoal", "INTEGER DEFAULT 0"},
                                          {"secondGoal", "INTEGER DEFAULT 0"},
                                          {"thirdGoal", "INTEGER DEFAULT 0"}}};
    return table;
}

const HxTableDefinition& AchievementRecordManager::definition() {
    static const HxTableDefinition table{
        "AchievementRecord", {{"record", "INTEGER DEFAULT 0"}, {"goal", "INTEGER DEFAULT 0"}}};
    return table;
}
