// The achievements ("AchievementMaster", imported from CSV) and the player's
// counter and collected goals for each ("AchievementRecord", same ids).
#pragma once

#include <string>

#include "records/HxTableManager.h"

// One achievement's texts and its three goals. The accessors keep no fields of their own; they
// pass a column name to the base entity, so a renamed column has to change here and in the table
// definition together.
class AchievementMaster : public HxBaseEntity {
  public:
    static AchievementMaster* create() { return engine::createAutoreleased<AchievementMaster>(); }
    void setJaDiscription(const std::string& text) { setText("jaDiscription", text); }
    std::string getJaDiscription() const { return getText("jaDiscription"); }
    void setDiscription(const std::string& text) { setText("discription", text); }
    std::string getDiscription() const { return getText("discription"); }
    void setFirstGoal(int goal) { setInt("firstGoal", goal); }
    int getFirstGoal() const { return getInt("firstGoal"); }
    void setSecondGoal(int goal) { setInt("secondGoal", goal); }
    int getSecondGoal() const { return getInt("secondGoal"); }
    void setThirdGoal(int goal) { setInt("thirdGoal", goal); }
    int getThirdGoal() const { return getInt("thirdGoal"); }
};

// The player's progress on one achievement, kept apart from the imported master row.
class AchievementRecord : public HxBaseEntity {
  public:
    static AchievementRecord* create() { return engine::createAutoreleased<AchievementRecord>(); }
    // The counter.
    void setRecord(long long record) { setLongLong("record", record); }
    // Read and written as long long, unlike the goals, so the counter can pass the int range.
    long long getRecord() const { return getLongLong("record"); }
    // How many of the three goal rewards were collected (0-3).
    void setGoal(int goal) { setInt("goal", goal); }
    // A count of collected rewards, not a goal value to compare with the counter.
    int getGoal() const { return getInt("goal"); }
};

// Binds the master entity type to its table description; the table work itself comes from the
// HxTableManager base.
class AchievementMasterManager : public HxTableManager<AchievementMaster> {
  public:
    static const HxTableDefinition& definition();
    static AchievementMasterManager* create() {
        return engine::createAutoreleased<AchievementMasterManager>();
    }
    // definition() is static, so it can be called here before the object itself is built.
    AchievementMasterManager() : HxTableManager(definition()) {}
};

// The same pairing for the player's records; entity and definition have to describe the same
// table.
class AchievementRecordManager : public HxTableManager<AchievementRecord> {
  public:
    static const HxTableDefinition& definition();
    static AchievementRecordManager* create() {
        return engine::createAutoreleased<AchievementRecordManager>();
    }
    AchievementRecordManager() : HxTableManager(definition()) {}
};
