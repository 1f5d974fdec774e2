/*
 * Keeps the achievement masters and records in memory for the whole process and does the counting
 * on them. getInstance loads both lists on first use; addRecord and setRecord then change counters
 * in memory only, and these reach the database when save writes the whole list or
 * setAchievementRecord writes one record. clearCheck compares the counters with the goals after
 * refreshing the one counter that is derived from the monster table.
 */
#include "AchievementManager.h"

#include <set>

#include "DataKeeper.h"
#include "GameCalculator.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "records/HxTransaction.h"

namespace {
constexpr int kGoals = 3;

// The goal after `collected` goals, or -1 when all three are collected.
long long nextGoal(const AchievementMaster& master, int collected) {
    switch (collected) {
        case 0:
            return master.getFirstGoal();
        case 1:
            return master.getSecondGoal();
        case 2:
            return master.getThirdGoal();
        default:
            return -1;
    }
}
}  // namespace

AchievementManager* AchievementManager::getInstance() {
    // The initialiser of a static local runs once, so the lists are loaded before the first caller
    // gets the pointer and are not reloaded by later calls.
    static AchievementManager* instance = [] {
        auto* manager = new AchievementManager();  // lives for the process
        manager->fetch();
        return manager;
    }();
    return instance;
}

void AchievementManager::fetch() {
    masters_ = AchievementMasterManager::create()->selectAll();
    records_ = AchievementRecordManager::create()->selectAll();
}

bool AchievementManager::save() {
    HxTransaction transaction(kGameDatabaseFile);
    AchievementRecordManager* manager = AchievementRecordManager::create();
    bool ok = transaction.isActive();
    for (const auto& record : records_) {
        if (!ok) break;
        ok = static_cast<bool>(manager->save(record.get()));
    }
    // A single failed record marks the whole transaction as failed, so commit does not store a
    // part of the list.
    if (!ok) transaction.fail();
    if (!transaction.commit()) {
        engine::log("achievements not saved; the stored records are unchanged");
        return false;
    }
    return true;
}

AchievementMaster* AchievementManager::getAchievementMaster(int id) const {
    return AchievementMasterManager::findById(masters_, id);
}

AchievementRecord* AchievementManager::getAchievementRecord(int id) const {
    return AchievementRecordManager::findById(records_, id);
}

AchievementRecord* AchievementManager::recordToFeed(AchievementCounter counter) const {
    const int achievementId = static_cast<int>(counter);
    AchievementRecord* record = getAchievementRecord(achievementId);
    if (!record) {
        // Remembers the ids already reported, so a counter that is fed often logs its missing row
        // just once per run.
        static std::set<int> logged;
        if (logged.insert(achievementId).second) {
            engine::log("achievement %d has no record row; its counter is not kept", achievementId);
        }
    }
    return record;
}

void AchievementManager::addRecord(AchievementCounter counter, long long amount) {
    if (AchievementRecord* record = recordToFeed(counter)) {
        record->setRecord(record->getRecord() + amount);
    }
}

void AchievementManager::setRecord(AchievementCounter counter, long long value) {
    if (AchievementRecord* record = recordToFeed(counter)) record->setRecord(value);
}

bool AchievementManager::setAchievementRecord(AchievementRecord* record) {
    return static_cast<bool>(AchievementRecordManager::create()->save(record));
}

void AchievementManager::logInCheck() {
    DataKeeper* keeper = DataKeeper::getInstance();
    std::int64_t now = GameCalculator::nowSeconds();
    std::int64_t lastLogIn = keeper->getLastLogInTime();
    std::tm today = engine::Clock::localTime(now);
    std::tm last = engine::Clock::localTime(lastLogIn);
    // Both day numbers count within their own year, so the year difference is needed too. From 31
    // December (364) to 1 January (0) days is -364, but years is 1 and the login counts. A second
    // check on the same day gives 0 and 0 and counts nothing.
    int days = today.tm_yday - last.tm_yday;
    int years = today.tm_year - last.tm_year;
    // 0 is "never checked", not a day: west of UTC it falls on 31 December
    // 1969, and the day rule would never count from there. A clock set back
    // behind the last login counts nothing.
    bool firstCheck = lastLogIn == 0;
    if (firstCheck || (now > lastLogIn && (days >= 1 || years == 1))) {
        keeper->setLastLogInTime(static_cast<long>(now));
        addRecord(AchievementCounter::LoginDays, 1);
    }
}

void AchievementManager::levelTenMonsterCheck() {
    long long count = 0;
    for (const auto& row : MonsterDataManager::create()->selectAll()) {
        if (row->getLevel() > 9) ++count;
    }
    // Replaces the counter instead of adding to it, so repeated checks do not inflate it; it can
    // also go down if fewer rows qualify.
    setRecord(AchievementCounter::LevelTenKinds, count);
}

int AchievementManager::clearCheck() {
    levelTenMonsterCheck();
    int ready = 0;
    // Records and masters are paired by position, not by id, so both lists must hold the same
    // achievements in the same order. The loop ends with the shorter list.
    for (std::size_t i = 0; i < records_.size() && i < masters_.size(); ++i) {
        int collected = records_[i]->getGoal();
        // This has to come before nextGoal, whose -1 for a finished achievement would count as
        // reached by a record of 0 or more.
        if (collected >= kGoals) continue;
        // A negative count is treated as nothing collected yet.
        long long goal = nextGoal(*masters_[i], collected < 0 ? 0 : collected);
        if (records_[i]->getRecord() >= goal) ++ready;
    }
    return ready;
}
