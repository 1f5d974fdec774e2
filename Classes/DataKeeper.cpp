#include "DataKeeper.h"

#include <map>
#include <utility>
#include <vector>

#include "PlayerStateTable.h"
#include "engine/base/Log.h"
#include "records/HxTransaction.h"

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
        // A failed insert is not reported: the caller gets the default as if it had been stored,
        // and the next read tries the insert again.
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
        // Only the name is set here; the value follows below for new and existing rows alike, so
        // both end in the same save.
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
    // A later row replaces an earlier one with the same stored name, so of two duplicates the
    // later is kept, matching the choice findNamed makes.
    for (const auto& row : manager->selectAll()) byStoredName[row->getStored("name")] = row;
    for (const auto& [name, value] : values) {
        // The map is keyed by the stored form of the name, so the plain name has to pass through
        // setName before it can be compared. When a row is found, this new entity is dropped and
        // the existing row is saved in its place.
        typename Manager::Row row(Manager::EntityType::create());
        row->setName(name);
        auto existing = byStoredName.find(row->getStored("name"));
        if (existing != byStoredName.end()) row = existing->second;
        row->setValue(value);
        // Stops at the first failure with the earlier rows already saved. Undoing those is left to
        // the caller, which therefore needs an open transaction around this call.
        if (!manager->save(row.get())) return false;
    }
    return true;
}

// Every key of `table`, as `read` gives its value, in one writeValues.
template <class Manager, class Value, class Read>
bool writeTable(StateTable table, Read read) {
    std::vector<std::pair<const char*, Value>> values;
    for (const PlayerStateEntry& entry : playerStateTable())
        if (entry.table == table) values.emplace_back(entry.name, read(entry));
    return writeValues<Manager, Value>(values);
}

// The default of a key of `table`; 0 for any other name.
long long fallbackOf(const std::string& name, StateTable table) {
    // A name listed under another table counts as unknown: a System key asked for with
    // StateTable::Player gives 0, not its own default.
    const PlayerStateEntry* entry = findPlayerStateEntry(name);
    return entry && entry->table == table ? entry->fallback : 0;
}
}  // namespace

DataKeeper* DataKeeper::getInstance() {
    // The static initialiser runs once and returns only after fetch() is done, so callers never
    // see a half-loaded state. Nothing reached from fetch() may call getInstance(), because that
    // would re-enter the initialisation.
    static DataKeeper* instance = [] {
        auto* keeper = new DataKeeper();  // lives for the process
        keeper->fetch();
        return keeper;
    }();
    return instance;
}

DataKeeper::DataKeeper() {
    for (const PlayerStateEntry& entry : playerStateTable()) entry.setDefault(*this);
}

long long DataKeeper::getPPValue(const std::string& name) {
    return readValue<PlayerParameterManager>(name, fallbackOf(name, StateTable::Player));
}

// Writes the row but leaves the matching field alone. For a key in the state table, the next
// save() puts the field's value over this one, so set the field too if the change is to last.
bool DataKeeper::setPPValue(const std::string& name, long long value) {
    return writeValue<PlayerParameterManager>(name, value);
}

long long DataKeeper::getSPValue(const std::string& name) {
    return readValue<SystemParameterManager>(name, fallbackOf(name, StateTable::System));
}

bool DataKeeper::setSPValue(const std::string& name, long long value) {
    return writeValue<SystemParameterManager>(name, value);
}

std::string DataKeeper::getBPValue(const std::string& name) {
    // Big values are kept as text, so the numeric default is turned into digits first: 0 becomes
    // "0", not an empty string.
    return readValue<BigParameterManager>(name, std::to_string(fallbackOf(name, StateTable::Big)));
}

bool DataKeeper::setBPValue(const std::string& name, const std::string& value) {
    return writeValue<BigParameterManager>(name, value);
}

// Overwrites every listed field and both monster lists, so changes that were not saved are lost
// when this is called again.
void DataKeeper::fetch() {
    for (const PlayerStateEntry& entry : playerStateTable()) {
        switch (entry.table) {
            case StateTable::Player:
                entry.setWhole(*this, getPPValue(entry.name));
                break;
            case StateTable::System:
                entry.setWhole(*this, getSPValue(entry.name));
                break;
            case StateTable::Big:
                entry.setBig(*this, getBPValue(entry.name));
                break;
        }
    }
    monsterMasters_ = MonsterMasterManager::create()->selectAll();
    monsterDatas_ = MonsterDataManager::create()->selectAll();
}

bool DataKeeper::save() {
    auto whole = [this](const PlayerStateEntry& entry) { return entry.getWhole(*this); };
    auto big = [this](const PlayerStateEntry& entry) { return entry.getBig(*this); };
    HxTransaction transaction(kGameDatabaseFile);
    bool ok = transaction.isActive() &&
              writeTable<PlayerParameterManager, long long>(StateTable::Player, whole) &&
              writeTable<SystemParameterManager, long long>(StateTable::System, whole) &&
              writeTable<BigParameterManager, std::string>(StateTable::Big, big);
    if (ok && monsterRowsPending_) {
        MonsterDataManager* manager = MonsterDataManager::create();
        for (const auto& row : monsterDatas_) ok = ok && manager->save(row.get());
    }
    if (!ok) transaction.fail();
    if (!transaction.commit()) {
        engine::log("player state not saved; the stored state is unchanged");
        return false;
    }
    if (transaction.isOutermost()) noteSaveCommitted();
    return true;
}

long DataKeeper::noteTimeSeen(long now) {
    // With the mark at 1000, a call with 900 returns 1000 and a call with 1200 moves it to 1200.
    // Only the field changes; the row follows at the next save().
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
    if (MonsterDataManager::create()->save(row)) return true;
    monsterRowsPending_ = true;
    return false;
}
