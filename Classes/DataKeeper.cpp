#include "DataKeeper.h"

#include <cstdint>

#include "HxTransaction.h"
#include "engine/base/Log.h"

namespace {
// The last row named `name`, or null.
template <class Manager>
typename Manager::Row findNamed(Manager& manager, const std::string& name) {
    engine::RefPtr<typename Manager::EntityType> probe(Manager::EntityType::create());
    probe->setName(name);
    return manager.selectLastWithEntity(probe.get());
}

// Reads one named value; a missing row is created with `fallback`.
template <class Manager, class Value>
Value readValue(const std::string& name, const Value& fallback) {
    Manager* manager = Manager::create();
    auto row = findNamed(*manager, name);
    if (!row) {
        engine::RefPtr<typename Manager::EntityType> fresh(Manager::EntityType::create());
        fresh->setName(name);
        fresh->setValue(fallback);
        row = manager->save(fresh.get());
        if (!row) return fallback;
    }
    return row->getValue();
}

// Writes one named value: updates its row in place, or inserts one.
template <class Manager, class Value>
bool writeValue(const std::string& name, const Value& value) {
    Manager* manager = Manager::create();
    auto row = findNamed(*manager, name);
    if (!row) {
        row = Manager::EntityType::create();
        row->setName(name);
    }
    row->setValue(value);
    return static_cast<bool>(manager->save(row.get()));
}

long cutTo32Bits(long long seconds) {
    return static_cast<std::int32_t>(seconds);
}
}  // namespace

DataKeeper* DataKeeper::getInstance() {
    static DataKeeper* instance = [] {
        auto* keeper = new DataKeeper();  // lives for the process
        keeper->fetch();
        return keeper;
    }();
    return instance;
}

long long DataKeeper::getPPValue(const std::string& name) {
    return readValue<PlayerParameterManager>(name, name == "Heart" ? 3LL : 0LL);
}

bool DataKeeper::setPPValue(const std::string& name, long long value) {
    return writeValue<PlayerParameterManager>(name, value);
}

long long DataKeeper::getSPValue(const std::string& name) {
    return readValue<SystemParameterManager>(name, name == "Effect" ? 2LL : 0LL);
}

bool DataKeeper::setSPValue(const std::string& name, long long value) {
    return writeValue<SystemParameterManager>(name, value);
}

std::string DataKeeper::getBPValue(const std::string& name) {
    return readValue<BigParameterManager>(name, std::string("0"));
}

bool DataKeeper::setBPValue(const std::string& name, const std::string& value) {
    return writeValue<BigParameterManager>(name, value);
}

void DataKeeper::fetch() {
    jewel_ = getPPValue("Jewel");
    level_ = getPPValue("Level");
    magic_ = getPPValue("Magic");
    magicUnlock_ = getPPValue("MagicUnlock");
    levelTweet_ = getPPValue("LevelTweet");
    movieTweet_ = getPPValue("MovieTweet");
    bossClear_ = getPPValue("BossClear");
    heart_ = getPPValue("Heart");
    recoverTime_ = cutTo32Bits(getPPValue("RecoverTime"));
    sound_ = getSPValue("Sound");
    appBGTime_ = cutTo32Bits(getSPValue("AppBGTime"));
    tutorial_ = getSPValue("Tutorial");
    review_ = getSPValue("Review");
    reviewVersion_ = getSPValue("ReviewVersion");
    effect_ = getSPValue("Effect");
    lastLogInTime_ = cutTo32Bits(getSPValue("LastLogInTime"));
    lastSeenTime_ = cutTo32Bits(getSPValue("LastSeenTime"));
    exp_ = getBPValue("Exp");
    totalEarn_ = getBPValue("TotalEarn");
    totalExp_ = getBPValue("TotalExp");
    fieldEarn_ = getBPValue("FieldEarn");
    monsterMasters_ = MonsterMasterManager::create()->selectAll();
    monsterDatas_ = MonsterDataManager::create()->selectAll();
}

bool DataKeeper::save() {
    HxTransaction transaction(kGameDatabaseFile);
    bool ok = transaction.isActive() && setPPValue("Jewel", jewel_) &&
              setPPValue("Level", level_) && setPPValue("Magic", magic_) &&
              setPPValue("MagicUnlock", magicUnlock_) && setPPValue("LevelTweet", levelTweet_) &&
              setPPValue("MovieTweet", movieTweet_) && setPPValue("BossClear", bossClear_) &&
              setPPValue("Heart", heart_) && setPPValue("RecoverTime", recoverTime_) &&
              setSPValue("Sound", sound_) && setSPValue("AppBGTime", appBGTime_) &&
              setSPValue("Tutorial", tutorial_) && setSPValue("Review", review_) &&
              setSPValue("ReviewVersion", reviewVersion_) && setSPValue("Effect", effect_) &&
              setSPValue("LastLogInTime", lastLogInTime_) &&
              setSPValue("LastSeenTime", lastSeenTime_) && setBPValue("Exp", exp_) &&
              setBPValue("TotalEarn", totalEarn_) && setBPValue("TotalExp", totalExp_) &&
              setBPValue("FieldEarn", fieldEarn_);
    if (!ok) transaction.fail();
    if (!transaction.commit()) {
        engine::log("player state not saved; the stored state is unchanged");
        return false;
    }
    return true;
}

long DataKeeper::noteTimeSeen(long now) {
    if (now > lastSeenTime_) lastSeenTime_ = now;
    return lastSeenTime_;
}

MonsterMaster* DataKeeper::getMonsterMaster(int id) const {
    return MonsterMasterManager::findById(monsterMasters_, id);
}

MonsterData* DataKeeper::getMonsterData(int id) const {
    return MonsterDataManager::findById(monsterDatas_, id);
}

bool DataKeeper::setMonsterData(MonsterData* row) {
    return static_cast<bool>(MonsterDataManager::create()->save(row));
}
