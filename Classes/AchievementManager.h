// Achievement progress: one counter per achievement and three goals each.
//
// The game feeds the counters as things happen (addRecord / setRecord, in
// memory); `save()` stores every record in one transaction. Collecting a goal
// reward stores its record at once (setAchievementRecord). `clearCheck()`
// says how many rewards are ready to collect.
//
// Counters fed by the game, by achievement id: 1 kind-1 monsters tapped,
// 2 bosses defeated, 3 fusions, 4 login days, 5 monsters tapped, 6 kinds at
// level 10 or more, 7 damage dealt to bosses, 8 present boxes opened,
// 9 player level. Feeding an id with no record row is logged and ignored.
#pragma once

#include "AchievementTables.h"

class AchievementManager {
  public:
    static AchievementManager* getInstance();

    // Loads both lists (ascending id) from the database.
    void fetch();
    // Stores every record; false (and the file unchanged) on failure.
    bool save();

    const AchievementMasterManager::Rows& getAchievementMasters() const { return masters_; }
    void setAchievementMasters(AchievementMasterManager::Rows rows) { masters_ = std::move(rows); }
    const AchievementRecordManager::Rows& getAchievementRecords() const { return records_; }
    void setAchievementRecords(AchievementRecordManager::Rows rows) { records_ = std::move(rows); }

    // Null when no row has that id.
    AchievementMaster* getAchievementMaster(int id) const;
    AchievementRecord* getAchievementRecord(int id) const;

    void addRecord(int achievementId, long long amount);
    void setRecord(int achievementId, long long value);
    // Stores one record at once.
    bool setAchievementRecord(AchievementRecord* record);

    // Counts a login day: the very first check, then the first check on each
    // later calendar day (local time).
    void logInCheck();
    // Counter 6 := player monster rows with level > 9, read from the database.
    void levelTenMonsterCheck();
    // Achievements whose next uncollected goal is reached.
    int clearCheck();

  private:
    AchievementManager() = default;
    AchievementRecord* recordToFeed(int achievementId) const;

    AchievementMasterManager::Rows masters_;
    AchievementRecordManager::Rows records_;
};
