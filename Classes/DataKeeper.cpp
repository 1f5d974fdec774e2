#include "DataKeeper.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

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

// Writes several named values of one table: the table is read once, then
// each value updates the last row of its name in place, or a row is inserted.
// The same rows as writeValue, in a third of the statements.
template <class Manager, class Value>
bool writeValues(const std::vector<std::pair<const char*, Value>>& values) {
    Manager* manager = Manager::create();
    std::map<std::string, typename Manager::Row> byStoredName;
    for (const auto& row : manager->selectAll()) byStoredName[row->getStored("name")] = row;
    for (const auto& [name, value] : values) {
        typename Manager::Row row(Manager::EntityType::create());
        row->setName(name);
        auto existing = byStoredName.find(row->getStored("name"));
        if (existing != byStoredName.end()) row = existing->second;
        row->setValue(value);
        if (!manager->save(row.get())) return false;
    }
    return true;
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
    bool ok = transaction.isActive() &&
              writeValues<PlayerParameterManager, long long>({{"Jewel", jewel_},
                                                              {"Level", level_},
                                                              {"Magic", magic_},
                                                              {"MagicUnlock", magicUnlock_},
                                                              {"LevelTweet", levelTweet_},
                                                              {"MovieTweet", movieTweet_},
                                                              {"BossClear", bossClear_},
                                                              {"Heart", heart_},
                                                              {"RecoverTime", recoverTime_}}) &&
              writeValues<SystemParameterManager, long long>({{"Sound", sound_},
                                                              {"AppBGTime", appBGTime_},
                                                              {"Tutorial", tutorial_},
                                                              {"Review", review_},
                                                              {"ReviewVersion", reviewVersion_},
                                                              {"Effect", effect_},
                                                              {"LastLogInTime", lastLogInTime_},
                                                              {"LastSeenTime", lastSeenTime_}}) &&
              writeValues<BigParameterManager, std::string>({{"Exp", exp_},
                                                             {"TotalEarn", totalEarn_},
                                                             {"TotalExp", totalExp_},
                                                             {"FieldEarn", fieldEarn_}});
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
