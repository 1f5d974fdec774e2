#include "GameDataConverter.h"

#include <picojson.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "AchievementManager.h"
#include "AchievementTables.h"
#include "DataKeeper.h"
#include "HxJSON.h"
#include "HxTransaction.h"
#include "MonsterTables.h"
#include "ServerTables.h"
#include "engine/base/Log.h"

namespace {

using Getter = std::function<long long(DataKeeper*)>;
using Setter = std::function<void(DataKeeper*, long long)>;

struct IntField {
    const char* key;
    Getter get;
    Setter set;
};

// 32-bit fields are stored cut to 32 bits, as the player state keeps them.
long cut32(long long v) {
    return static_cast<long>(static_cast<std::int32_t>(v));
}

const std::vector<IntField>& playerFields() {
    static const std::vector<IntField> fields = {
        {"Jewel", [](DataKeeper* k) { return k->getJewel(); },
         [](DataKeeper* k, long long v) { k->setJewel(v); }},
        {"Level", [](DataKeeper* k) { return k->getLevel(); },
         [](DataKeeper* k, long long v) { k->setLevel(v); }},
        {"Magic", [](DataKeeper* k) { return k->getMagic(); },
         [](DataKeeper* k, long long v) { k->setMagic(v); }},
        {"MagicUnlock", [](DataKeeper* k) { return k->getMagicUnlock(); },
         [](DataKeeper* k, long long v) { k->setMagicUnlock(v); }},
        {"LevelTweet", [](DataKeeper* k) { return k->getLevelTweet(); },
         [](DataKeeper* k, long long v) { k->setLevelTweet(v); }},
        {"MovieTweet", [](DataKeeper* k) { return k->getMovieTweet(); },
         [](DataKeeper* k, long long v) { k->setMovieTweet(v); }},
        {"BossClear", [](DataKeeper* k) { return k->getBossClear(); },
         [](DataKeeper* k, long long v) { k->setBossClear(v); }},
        {"Heart", [](DataKeeper* k) { return k->getHeart(); },
         [](DataKeeper* k, long long v) { k->setHeart(v); }},
        {"RecoverTime", [](DataKeeper* k) { return static_cast<long long>(k->getRecoverTime()); },
         [](DataKeeper* k, long long v) { k->setRecoverTime(cut32(v)); }},
    };
    return fields;
}

const std::vector<IntField>& systemFields() {
    static const std::vector<IntField> fields = {
        {"Sound", [](DataKeeper* k) { return k->getSound(); },
         [](DataKeeper* k, long long v) { k->setSound(v); }},
        {"AppBGTime", [](DataKeeper* k) { return static_cast<long long>(k->getAppBGTime()); },
         [](DataKeeper* k, long long v) { k->setAppBGTime(cut32(v)); }},
        {"Tutorial", [](DataKeeper* k) { return k->getTutorial(); },
         [](DataKeeper* k, long long v) { k->setTutorial(v); }},
        {"Review", [](DataKeeper* k) { return k->getReview(); },
         [](DataKeeper* k, long long v) { k->setReview(v); }},
        {"ReviewVersion", [](DataKeeper* k) { return k->getReviewVersion(); },
         [](DataKeeper* k, long long v) { k->setReviewVersion(v); }},
        {"Effect", [](DataKeeper* k) { return k->getEffect(); },
         [](DataKeeper* k, long long v) { k->setEffect(v); }},
        {"LastLogInTime",
         [](DataKeeper* k) { return static_cast<long long>(k->getLastLogInTime()); },
         [](DataKeeper* k, long long v) { k->setLastLogInTime(cut32(v)); }},
    };
    return fields;
}

struct BigField {
    const char* key;
    std::function<std::string(DataKeeper*)> get;
    std::function<void(DataKeeper*, const std::string&)> set;
};

const std::vector<BigField>& bigFields() {
    static const std::vector<BigField> fields = {
        {"Exp", [](DataKeeper* k) { return k->getExp(); },
         [](DataKeeper* k, const std::string& v) { k->setExp(v); }},
        {"TotalEarn", [](DataKeeper* k) { return k->getTotalEarn(); },
         [](DataKeeper* k, const std::string& v) { k->setTotalEarn(v); }},
        {"TotalExp", [](DataKeeper* k) { return k->getTotalExp(); },
         [](DataKeeper* k, const std::string& v) { k->setTotalExp(v); }},
        {"FieldEarn", [](DataKeeper* k) { return k->getFieldEarn(); },
         [](DataKeeper* k, const std::string& v) { k->setFieldEarn(v); }},
    };
    return fields;
}

// Exact decimal integers: the same text as a double below 2^53, and no
// rounding above it, which would make the save refuse to restore.
picojson::value number(long long v) {
    return picojson::value(static_cast<std::int64_t>(v));
}

picojson::value intSection(const std::vector<IntField>& fields, DataKeeper* keeper) {
    picojson::object section;
    for (const IntField& f : fields) section[f.key] = number(f.get(keeper));
    return picojson::value(section);
}

// --- checking a document before anything is written ---

bool isCanonicalBigNumber(const std::string& text) {
    if (text.empty() || text.size() > 4096) return false;
    if (text == "0") return true;
    if (text.front() < '1' || text.front() > '9') return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

const picojson::value* member(const picojson::value& object, const char* key) {
    const auto& o = object.get<picojson::object>();
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

bool isInteger(const picojson::value* v) {
    return v && v->is<std::int64_t>();
}

bool hasIntegers(const picojson::value& object, const std::vector<IntField>& fields) {
    if (!object.is<picojson::object>()) return false;
    for (const IntField& f : fields)
        if (!isInteger(member(object, f.key))) return false;
    return true;
}

// Row values the tables keep as 32-bit ints; a larger one would be stored
// clamped, and an id below 1 would be stored under a new id.
bool fits32(const picojson::value* v, std::int64_t least) {
    if (!isInteger(v)) return false;
    std::int64_t n = v->get<std::int64_t>();
    return n >= least && n <= std::numeric_limits<std::int32_t>::max();
}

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
    const picojson::value* player = member(data, "PlayerParameter");
    const picojson::value* system = member(data, "SystemParameter");
    const picojson::value* big = member(data, "BigParameter");
    if (!player || !hasIntegers(*player, playerFields())) return "PlayerParameter";
    if (!system || !hasIntegers(*system, systemFields())) return "SystemParameter";
    if (!big || !big->is<picojson::object>()) return "BigParameter";
    for (const BigField& f : bigFields()) {
        const picojson::value* v = member(*big, f.key);
        if (!v || !v->is<std::string>() || !isCanonicalBigNumber(v->get<std::string>()))
            return std::string("BigParameter ") + f.key;
    }
    if (!isRowList(member(data, "MonsterData"), {"level", "hidden"}, nullptr)) return "MonsterData";
    if (!isRowList(member(data, "AchievementRecord"), {"goal"}, "record"))
        return "AchievementRecord";
    return "";
}

}  // namespace

std::string GameDataConverter::playerDataToJsonStr() {
    DataKeeper* keeper = DataKeeper::getInstance();
    picojson::object root;
    root["PlayerParameter"] = intSection(playerFields(), keeper);
    root["SystemParameter"] = intSection(systemFields(), keeper);
    picojson::object big;
    for (const BigField& f : bigFields()) big[f.key] = picojson::value(f.get(keeper));
    root["BigParameter"] = picojson::value(big);

    picojson::array monsters;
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

    HxTransaction transaction(kGameDatabaseFile);
    DataKeeper* keeper = DataKeeper::getInstance();
    HxJSON* player = data->getJSON("PlayerParameter");
    for (const IntField& f : playerFields()) f.set(keeper, player->getLongLong(f.key));
    HxJSON* system = data->getJSON("SystemParameter");
    for (const IntField& f : systemFields()) f.set(keeper, system->getLongLong(f.key));
    HxJSON* big = data->getJSON("BigParameter");
    for (const BigField& f : bigFields()) f.set(keeper, big->getString(f.key));

    MonsterDataManager* monsters = MonsterDataManager::create();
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
        row->setRecord(e->getLongLong("record"));
        if (!achievements->save(row)) transaction.fail();
    }

    // The server-fed lists belong to the old account; they are fetched again.
    if (!AppToAppManager::create()->deleteAll() || !PresentManager::create()->deleteAll() ||
        !InvitationManager::create()->deleteAll())
        transaction.fail();
    if (!keeper->save()) transaction.fail();
    bool written = transaction.commit();
    // Reload both ways: the written progress on success, the old one on failure.
    keeper->fetch();
    AchievementManager::getInstance()->fetch();
    if (!written) engine::log("save data could not be written; progress kept");
    return written;
}
