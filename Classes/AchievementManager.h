// Achievement progress: one counter per achievement and three goals each.
//
// The game feeds the counters as things happen (addRecord / setRecord, in
// memory); `save()` stores every record in one transaction. Collecting a goal
// reward stores its record at once (setAchievementRecord). `clearCheck()`
// says how many rewards are ready to collect. Feeding a counter with no
// record row is logged and ignored.
#pragma once

#include "records/AchievementTables.h"

// The counters the game feeds; each value is its achievement id.
enum class AchievementCounter : int {
    KindOneTaps = 1,  // monsters of kind 1 tapped
    BossClears = 2,   // the first boss defeated
    Fusions = 3,
    LoginDays = 4,
    MonsterTaps = 5,
    LevelTenKinds = 6,  // kinds at level 10 or more
    BossDamage = 7,     // damage dealt to bosses
    PresentBoxes = 8,   // present boxes opened
    PlayerLevel = 9,
};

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

    void addRecord(AchievementCounter counter, long long amount);
    void setRecord(AchievementCounter counter, long long value);
    // Stores one record at once.
    bool setAchievementRecord(AchievementRecord* record);

    // Counts a login day: the very first check, then the first check on each
    // later calendar day (local time).
    void logInCheck();
    // LevelTenKinds := monster rows with level > 9, read from the database.
    void levelTenMonsterCheck();
    // Achievements whose next uncollected goal is reached.
    int clearCheck();

  private:
    AchievementManager() = default;
    AchievementRecord* recordToFeed(AchievementCounter counter) const;

    AchievementMasterManager::Rows masters_;
    AchievementRecordManager::Rows records_;
};
