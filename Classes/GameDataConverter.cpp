/*
 * Turns the player's progress into JSON text and replaces the progress from such a document. Both
 * directions walk the same player state table, so a key marked as carried is written, demanded and
 * restored without being listed here. The monster and achievement columns are named by hand in the
 * writer, the check and the loader, and the three must agree. A load passes whatIsMissing first,
 * which is why the writing half reads values without testing them again. After that one
 * transaction covers every table, and the in-memory state is fetched again whatever the outcome.
 */
#include "GameDataConverter.h"

#include <picojson.h>

#include <cstdint>
#include <limits>

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "PlayerStateTable.h"
#include "engine/base/Log.h"
#include "framework/HxJSON.h"
#include "records/AchievementTables.h"
#include "records/HxTransaction.h"
#include "records/MonsterTables.h"
#include "records/ServerTables.h"

namespace {

// Calls `visit` with every key of `table` that a takeover carries.
template <class Visit>
void eachCarried(StateTable table, Visit visit) {
    for (const PlayerStateEntry& entry : playerStateTable())
        if (entry.table == table && entry.carried()) visit(entry);
}

// Exact decimal integers: the same text as a double below 2^53, and no
// rounding above it, which would make the save refuse to restore.
picojson::value number(long long v) {
    // picojson has this integer type only when built with PICOJSON_USE_INT64; the checks below
    // depend on it too.
    return picojson::value(static_cast<std::int64_t>(v));
}

// Big numbers go out as text and the others as integers, the same split that firstBadBigNumber and
// hasIntegers demand on the way back.
picojson::value sectionOf(StateTable table, const DataKeeper& keeper) {
    picojson::object section;
    eachCarried(table, [&](const PlayerStateEntry& entry) {
        section[entry.name] =
            entry.isBig() ? picojson::value(entry.getBig(keeper)) : number(entry.getWhole(keeper));
    });
    return picojson::value(section);
}

// --- checking a document before anything is written ---

bool isCanonicalBigNumber(const std::string& text) {
    // Only digits without a leading zero pass, apart from "0" itself: "120" is accepted, while "",
    // "012" and "-3" are refused. The length limit is checked before the text is scanned.
    if (text.empty() || text.size() > 4096) return false;
    if (text == "0") return true;
    if (text.front() < '1' || text.front() > '9') return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value must already be known to be an object, as picojson's get fails on another type. The
// pointer leads into the document and lasts as long as it does; a missing key gives null, which
// the callers test for.
const picojson::value* member(const picojson::value& object, const char* key) {
    const auto& o = object.get<picojson::object>();
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

// A number written as 5.0, or one too large for 64 bits, is held by picojson as a double and is
// refused here.
bool isInteger(const picojson::value* v) {
    return v && v->is<std::int64_t>();
}

bool hasIntegers(const picojson::value& object, StateTable table) {
    if (!object.is<picojson::object>()) return false;
    bool all = true;
    eachCarried(table, [&](const PlayerStateEntry& entry) {
        // Keys the table does not know are ignored, so additional entries do not make a document
        // fail.
        all = all && isInteger(member(object, entry.name));
    });
    return all;
}

// The first big number that is missing or not canonical, or "".
std::string firstBadBigNumber(const picojson::value& object) {
    std::string bad;
    eachCarried(StateTable::Big, [&](const PlayerStateEntry& entry) {
        const picojson::value* v = member(object, entry.name);
        // The walk over the table cannot be stopped early, so the test for an empty name keeps the
        // first bad key from being replaced by a later one.
        if (bad.empty() &&
            (!v || !v->is<std::string>() || !isCanonicalBigNumber(v->get<std::string>())))
            bad = entry.name;
    });
    return bad;
}

// Row values the tables keep as 32-bit ints; a larger one would be stored
// clamped, and an id below 1 would be stored under a new id.
bool fits32(const picojson::value* v, std::int64_t least) {
    if (!isInteger(v)) return false;
    std::int64_t n = v->get<std::int64_t>();
    return n >= least && n <= std::numeric_limits<std::int32_t>::max();
}

// Each row needs an id of at least 1 and every listed key. int64Key names a column that may exceed
// 32 bits, or is null when the table has none. An empty list passes, and loading it leaves that
// table empty.
bool isRowList(const picojson::value* list, std::initializer_list<const char*> int32Keys,
               const char* int64Key) {
    if (!list || !list->is<picojson::array>()) return false;
    constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
    for (const auto& row : list->get<picojson::array>()) {
        if (!row.is<picojson::object>() || !fits32(member(row, "id"), 1)) return false;
        for (const char* key : int32Keys)
            if (!fits32(member(row, key), kInt32Min)) return false;
        if (int64Key && !isInteger(member(row, int64Key))) return false;
    }
    return true;
}

// The reason a document is not a complete save, or "" when it is.
std::string whatIsMissing(const picojson::value& data) {
    if (!data.is<picojson::object>()) return "not an object";
    for (StateTable table : {StateTable::Player, StateTable::System}) {
        const picojson::value* values = member(data, stateTableName(table));
        if (!values || !hasIntegers(*values, table)) return stateTableName(table);
    }
    const char* bigName = stateTableName(StateTable::Big);
    const picojson::value* big = member(data, bigName);
    // The type has to be settled before firstBadBigNumber runs, because member needs an object.
    if (!big || !big->is<picojson::object>()) return bigName;
    std::string bad = firstBadBigNumber(*big);
    if (!bad.empty()) return std::string(bigName) + " " + bad;
    if (!isRowList(member(data, "MonsterData"), {"level", "hidden"}, nullptr)) return "MonsterData";
    if (!isRowList(member(data, "AchievementRecord"), {"goal"}, "record"))
        return "AchievementRecord";
    return "";
}

}  // namespace

std::string GameDataConverter::playerDataToJsonStr() {
    DataKeeper* keeper = DataKeeper::getInstance();
    picojson::object root;
    for (StateTable table : kStateTables) root[stateTableName(table)] = sectionOf(table, *keeper);

    picojson::array monsters;
    // Rows are read from the database while the sections above come from the DataKeeper in memory,
    // so changed rows have to be saved before the export to be part of it.
    for (const auto& row : MonsterDataManager::create()->selectAll()) {
        picojson::object element;
        element["id"] = number(row->getId());
        element["level"] = number(row->getLevel());
        element["hidden"] = number(row->getHidden());
        monsters.emplace_back(element);
    }
    root["MonsterData"] = picojson::value(monsters);

    picojson::array records;
    for (const auto& row : AchievementRecordManager::create()->selectAll()) {
        picojson::object element;
        element["id"] = number(row->getId());
        element["record"] = number(row->getRecord());
        element["goal"] = number(row->getGoal());
        records.emplace_back(element);
    }
    root["AchievementRecord"] = picojson::value(records);
    return picojson::value(root).serialize();
}

bool GameDataConverter::playerDataLoadWithJson(HxJSON* data) {
    if (!data) return false;
    std::string missing = whatIsMissing(data->getValue());
    if (!missing.empty()) {
        engine::log("save data refused: %s is missing or damaged; progress kept", missing.c_str());
        return false;
    }

    // Opened before the first change, so the deletes, the new rows and keeper->save() stand or
    // fall together.
    HxTransaction transaction(kGameDatabaseFile);
    DataKeeper* keeper = DataKeeper::getInstance();
    for (StateTable table : kStateTables) {
        HxJSON* values = data->getJSON(stateTableName(table));
        eachCarried(table, [&](const PlayerStateEntry& entry) {
            if (entry.isBig()) {
                // This changes the DataKeeper in memory; keeper->save() further down stores it
                // inside the transaction.
                entry.setBig(*keeper, values->getString(entry.name));
            } else {
                entry.setWhole(*keeper, values->getLongLong(entry.name));
            }
        });
    }

    MonsterDataManager* monsters = MonsterDataManager::create();
    // Old rows go first, so a kind missing from the document does not survive from the previous
    // progress. A failed step does not leave the function: it marks the transaction, and the
    // result of commit reports it at the end.
    if (!monsters->deleteAll()) transaction.fail();
    HxJSON* monsterRows = data->getJSON("MonsterData");
    for (unsigned int i = 0; i < monsterRows->getSize(); ++i) {
        HxJSON* e = monsterRows->getJSONAtIndex(static_cast<int>(i));
        MonsterData* row = MonsterData::create();
        row->setId(e->getInt("id"));
        row->setLevel(e->getInt("level"));
        row->setHidden(e->getInt("hidden"));
        if (!monsters->save(row)) transaction.fail();
    }

    AchievementRecordManager* achievements = AchievementRecordManager::create();
    if (!achievements->deleteAll()) transaction.fail();
    HxJSON* recordRows = data->getJSON("AchievementRecord");
    for (unsigned int i = 0; i < recordRows->getSize(); ++i) {
        HxJSON* e = recordRows->getJSONAtIndex(static_cast<int>(i));
        AchievementRecord* row = AchievementRecord::create();
        row->setId(e->getInt("id"));
        row->setGoal(e->getInt("goal"));
        // Read as 64 bits, matching the wider check that isRowList makes for "record"; getInt
        // would not hold its full range.
        row->setRecord(e->getLongLong("record"));
        if (!achievements->save(row)) transaction.fail();
    }

    // The server-fed lists belong to the old account; they are fetched again.
    if (!AppToAppManager::create()->deleteAll() || !PresentManager::create()->deleteAll() ||
        !InvitationManager::create()->deleteAll())
        transaction.fail();
    if (!keeper->save()) transaction.fail();
    // Commit has to come before both fetches: read earlier, they could pick up rows that a failed
    // commit takes back.
    bool written = transaction.commit();
    // Reload both ways: the written progress on success, the old one on failure.
    keeper->fetch();
    AchievementManager::getInstance()->fetch();
    if (!written) engine::log("save data could not be written; progress kept");
    return written;
}
