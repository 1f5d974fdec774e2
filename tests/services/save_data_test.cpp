// The save-data document of a data takeover: what it holds, its exact text,
// and that a restore replaces the progress whole or leaves it alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DataKeeper.h"
#include "GameController.h"
#include "GameDataConverter.h"
#include "GameSession.h"
#include "PlayerStateTable.h"
#include "framework/HxJSON.h"
#include "records/AchievementTables.h"
#include "records/MonsterTables.h"
#include "records/ServerTables.h"

namespace {

// A whole-number member of the save document. The section is its JSON object and also decides
// which of the keeper's two integer stores holds it.
struct IntKey {
    const char* section;
    const char* name;
    long long value;
};

// Distinct values, so a key read into the wrong field shows.
const std::vector<IntKey> kIntKeys = {
    {"PlayerParameter", "Jewel", 101},
    {"PlayerParameter", "Level", 102},
    {"PlayerParameter", "Magic", 3},
    {"PlayerParameter", "MagicUnlock", 4},
    {"PlayerParameter", "LevelTweet", 105},
    {"PlayerParameter", "MovieTweet", 106},
    {"PlayerParameter", "BossClear", 7},
    {"PlayerParameter", "Heart", 2},
    {"PlayerParameter", "RecoverTime", 1798000009},
    {"SystemParameter", "Sound", 1},
    {"SystemParameter", "AppBGTime", 1798000011},
    {"SystemParameter", "Tutorial", 12},
    {"SystemParameter", "Review", 1},
    {"SystemParameter", "ReviewVersion", 14},
    {"SystemParameter", "Effect", 0},
    {"SystemParameter", "LastLogInTime", 1798000016},
};

// Big numbers travel as text because they can pass 64 bits: the first three values here do, and
// "0" covers the low end.
const std::vector<std::pair<const char*, const char*>> kBigKeys = {
    {"Exp", "123456789012345678901234567890"},
    {"TotalEarn", "98765432109876543210"},
    {"TotalExp", "555555555555555555555555555555555"},
    {"FieldEarn", "0"},
};

// A complete save in the converter's own text form: keys in byte order,
// integral numbers without fraction, no whitespace.
const char* kCanonical =
    R"({"AchievementRecord":[{"goal":2,"id":1,"record":9876543210}],)"
    R"("BigParameter":{"Exp":"5","FieldEarn":"0","TotalEarn":"12","TotalExp":"99999999999999999999"},)"
    R"("MonsterData":[{"hidden":0,"id":3,"level":5}],)"
    R"("PlayerParameter":{"BossClear":1,"Heart":3,"Jewel":5,"Level":6,"LevelTweet":0,"Magic":2,)"
    R"("MagicUnlock":2,"MovieTweet":0,"RecoverTime":1798000000},)"
    R"("SystemParameter":{"AppBGTime":1798000001,"Effect":2,"LastLogInTime":1798000002,)"
    R"("Review":0,"ReviewVersion":0,"Sound":1,"Tutorial":9}})";

// Each test starts from initialised game data. The keeper has two layers that the helpers use
// separately: setPPValue, setSPValue and setBPValue write stored values, which fetch() loads into
// memory, while the setters of the state table change memory, which save() writes out.
class SaveDataTest : public GameSession {
  protected:
    void SetUp() override {
        // The data must be set up before fetch() can load the player state from it.
        ASSERT_TRUE(GameController::sharedInstance()->initData());
        DataKeeper::getInstance()->fetch();
    }

    static DataKeeper* keeper() { return DataKeeper::getInstance(); }
    static std::string saveText() { return GameDataConverter::playerDataToJsonStr(); }
    // createWithChar gives a document even for broken text, so turning such input down is left to
    // playerDataLoadWithJson.
    static bool restore(const std::string& text) {
        return GameDataConverter::playerDataLoadWithJson(HxJSON::createWithChar(text.c_str()));
    }
    // Ignores parse errors, and get fails on anything but an object, so pass only text known to be
    // a well-formed save.
    static picojson::object parse(const std::string& text) {
        picojson::value v;
        picojson::parse(v, text);
        return v.get<picojson::object>();
    }
    static std::string serialize(const picojson::object& o) {
        return picojson::value(o).serialize();
    }

    // Any section other than PlayerParameter counts as SystemParameter. This changes the stored
    // value only; call fetch() afterwards if the state in memory has to match.
    static void storeInt(const IntKey& key, long long value) {
        bool player = std::string(key.section) == "PlayerParameter";
        ASSERT_TRUE(player ? keeper()->setPPValue(key.name, value)
                           : keeper()->setSPValue(key.name, value));
    }
    static long long storedInt(const IntKey& key) {
        return std::string(key.section) == "PlayerParameter" ? keeper()->getPPValue(key.name)
                                                             : keeper()->getSPValue(key.name);
    }
    // Builds a new row instead of reading one back, so all three fields have to be set.
    static void storeRecord(int id, long long record, int goal) {
        AchievementRecord* row = AchievementRecord::create();
        row->setId(id);
        row->setRecord(record);
        row->setGoal(goal);
        ASSERT_TRUE(AchievementRecordManager::create()->save(row));
    }
    // Changes a row that is already there, so the id must exist in the monster table of a new
    // game.
    static void storeMonster(int id, int level, int hidden) {
        MonsterData* row = keeper()->getMonsterData(id);
        ASSERT_NE(row, nullptr);
        row->setLevel(level);
        row->setHidden(hidden);
        ASSERT_TRUE(keeper()->setMonsterData(row));
    }
    // Puts one row into each of the three server tables, so serverRows() gives 3 afterwards and a
    // table that was missed or wrongly emptied changes the sum.
    static void fillServerTables() {
        HxJSON* present = HxJSON::createWithChar(R"({"id":11,"num":5,"present_type":1})");
        ASSERT_TRUE(PresentManager::create()->save(Present::createWithJson(present)));
        HxJSON* invitation =
            HxJSON::createWithChar(R"({"id":12,"num":5,"target_user_id":"ABCDEFGH"})");
        ASSERT_TRUE(InvitationManager::create()->save(Invitation::createWithJson(invitation)));
        HxJSON* offer = HxJSON::createWithChar(R"({"id":13,"num":5,"to_app":{"id":"partner"}})");
        ASSERT_TRUE(AppToAppManager::create()->save(AppToApp::createWithJson(offer)));
    }
    static size_t serverRows() {
        return PresentManager::create()->selectAll().size() +
               InvitationManager::create()->selectAll().size() +
               AppToAppManager::create()->selectAll().size();
    }
};

// Works in three stages: store known values and save them, overwrite them all with others, then
// restore and compare. The document is also checked on its own in between, which tells a fault in
// saving from one in restoring.
TEST_F(SaveDataTest, SaveThenRestoreGivesBackEveryValue) {
    for (const IntKey& key : kIntKeys) storeInt(key, key.value);
    for (const auto& [name, value] : kBigKeys) ASSERT_TRUE(keeper()->setBPValue(name, value));
    // The values above went to storage only; this brings the state in memory into line before the
    // save is made.
    keeper()->fetch();
    storeMonster(3, 4, 0);
    storeRecord(2, 9007199254740993LL, 2);  // beyond a double's 2^53
    const std::string saved = saveText();

    HxJSON* document = HxJSON::createWithChar(saved.c_str());
    for (const IntKey& key : kIntKeys)
        EXPECT_EQ(document->getJSON(key.section)->getLongLong(key.name), key.value) << key.name;
    for (const auto& [name, value] : kBigKeys)
        EXPECT_EQ(document->getJSON("BigParameter")->getString(name), value) << name;

    // Change everything, then bring the save back.
    for (const IntKey& key : kIntKeys) storeInt(key, key.value + 1000);
    // "7" differs from each value in kBigKeys, just as adding 1000 changes each integer, zeros
    // included, so a key the restore skips is noticed.
    for (const auto& [name, value] : kBigKeys) ASSERT_TRUE(keeper()->setBPValue(name, "7"));
    keeper()->fetch();
    storeMonster(3, 9, 1);
    storeRecord(2, 1, 0);
    ASSERT_TRUE(restore(saved));

    for (const IntKey& key : kIntKeys) EXPECT_EQ(storedInt(key), key.value) << key.name;
    for (const auto& [name, value] : kBigKeys) EXPECT_EQ(keeper()->getBPValue(name), value);
    // The player state in memory is reloaded too.
    EXPECT_EQ(keeper()->getLevel(), 102);
    EXPECT_EQ(keeper()->getMonsterData(3)->getLevel(), 4);
    EXPECT_EQ(keeper()->getMonsterData(3)->getHidden(), 0);
    auto records = AchievementRecordManager::create()->selectAll();
    AchievementRecord* record = AchievementRecordManager::findById(records, 2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getRecord(), 9007199254740993LL);
    EXPECT_EQ(record->getGoal(), 2);
    // A second save gives the same text, so the restore lost nothing that the document carries.
    EXPECT_EQ(saveText(), saved);
}

// Distinct values for every key of the player state's table, so a key read
// into the wrong field or left out of the document shows.
std::string distinctValue(size_t index, const PlayerStateEntry& entry, int round) {
    const std::string n = std::to_string(index + std::size_t{100} * round);
    return entry.isBig() ? "123456789012345678901234567" + n : "1798000" + n;
}

// Reads the stored value, not the one in memory, as text so that both kinds compare alike. Big
// entries leave the switch and are served by the last line.
std::string storedText(const PlayerStateEntry& entry) {
    DataKeeper* keeper = DataKeeper::getInstance();
    switch (entry.table) {
        case StateTable::Player:
            return std::to_string(keeper->getPPValue(entry.name));
        case StateTable::System:
            return std::to_string(keeper->getSPValue(entry.name));
        case StateTable::Big:
            break;
    }
    return keeper->getBPValue(entry.name);
}

// Goes the opposite way to storeInt: the table's setters change the state in memory, and save()
// then writes it to storage. The round picks the set of values, so a second call changes every
// key.
void setEveryKey(int round) {
    const auto& table = playerStateTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const std::string value = distinctValue(i, table[i], round);
        if (table[i].isBig()) {
            table[i].setBig(*DataKeeper::getInstance(), value);
        } else {
            table[i].setWhole(*DataKeeper::getInstance(), std::stoll(value));
        }
    }
    ASSERT_TRUE(DataKeeper::getInstance()->save());
}

// Takes its keys from playerStateTable() instead of a fixed list, so an entry added there is
// covered without a change here. Entries that are not carried are tested too: they must be absent
// from the document and untouched by a restore.
TEST_F(SaveDataTest, EveryCarriedKeyOfTheStateTableSurvivesARoundTrip) {
    const auto& table = playerStateTable();
    setEveryKey(1);
    const std::string saved = saveText();
    picojson::object document = parse(saved);
    size_t carried = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const PlayerStateEntry& entry = table[i];
        SCOPED_TRACE(entry.name);
        const picojson::object& section =
            document[stateTableName(entry.table)].get<picojson::object>();
        auto found = section.find(entry.name);
        if (!entry.carried()) {
            EXPECT_EQ(found, section.end()) << "a key the takeover leaves out is in the document";
            continue;
        }
        ++carried;
        ASSERT_NE(found, section.end());
        // to_str gives a string without quotes and an integer as digits, so one comparison serves
        // big and whole entries.
        EXPECT_EQ(found->second.to_str(), distinctValue(i, entry, 1));
    }
    // The loop above finds only keys that the table knows. Counting all members catches the rest:
    // if every carried key was found and the totals agree, there is no room for an extra one.
    size_t inDocument = 0;
    for (StateTable t : kStateTables)
        inDocument += document[stateTableName(t)].get<picojson::object>().size();
    EXPECT_EQ(inDocument, carried) << "the document holds a key the state does not know";

    // Round 2 replaces all the values, so any round 1 value seen below was brought back by the
    // restore.
    setEveryKey(2);
    ASSERT_TRUE(restore(saved));
    for (size_t i = 0; i < table.size(); ++i) {
        const PlayerStateEntry& entry = table[i];
        SCOPED_TRACE(entry.name);
        // A carried entry returns to its round 1 value and one left out keeps round 2: index 3
        // ends in 103 or in 203.
        const std::string expected = distinctValue(i, entry, entry.carried() ? 1 : 2);
        EXPECT_EQ(storedText(entry), expected);
        // Storage and memory are compared separately, because a restore has to update both.
        const std::string inMemory =
            entry.isBig() ? entry.getBig(*keeper()) : std::to_string(entry.getWhole(*keeper()));
        EXPECT_EQ(inMemory, expected);
    }
}

// Compares with the tables themselves, not with fixed counts, so new rows in the game data need no
// change here. The lists must follow the order of selectAll(), as rows are matched by position.
TEST_F(SaveDataTest, NewGameSaveListsEveryRowOfBothTables) {
    picojson::object saved = parse(saveText());
    auto monsters = MonsterDataManager::create()->selectAll();
    auto records = AchievementRecordManager::create()->selectAll();
    // Two empty tables would let the loops below pass without checking anything.
    ASSERT_FALSE(monsters.empty());
    ASSERT_FALSE(records.empty());
    const auto& monsterList = saved["MonsterData"].get<picojson::array>();
    const auto& recordList = saved["AchievementRecord"].get<picojson::array>();
    // Stops the test on a length mismatch, since the loops index both lists together.
    ASSERT_EQ(monsterList.size(), monsters.size());
    ASSERT_EQ(recordList.size(), records.size());
    for (size_t i = 0; i < monsters.size(); ++i)
        EXPECT_EQ(monsterList[i].get("id").get<std::int64_t>(), monsters[i]->getId());
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(recordList[i].get("id").get<std::int64_t>(), records[i]->getId());
}

TEST_F(SaveDataTest, TextFormIsCompactSortedAndIntegral) {
    // Whitespace and member order of the restored text do not matter.
    const std::string shuffled =
        R"({ "SystemParameter": {"Tutorial":9, "Sound":1, "ReviewVersion":0, "Review":0,
              "LastLogInTime":1798000002, "Effect":2, "AppBGTime":1798000001},
            "PlayerParameter": {"RecoverTime":1798000000, "MovieTweet":0, "MagicUnlock":2,
              "Magic":2, "LevelTweet":0, "Level":6, "Jewel":5, "Heart":3, "BossClear":1},
            "MonsterData": [ {"level":5, "id":3, "hidden":0} ],
            "BigParameter": {"TotalExp":"99999999999999999999", "TotalEarn":"12",
              "FieldEarn":"0", "Exp":"5"},
            "AchievementRecord": [ {"record":9876543210, "id":1, "goal":2} ] })";
    // A new game has its own monster and achievement rows, while this text lists one of each. The
    // match with kCanonical therefore also shows that the lists are replaced, not merged.
    ASSERT_TRUE(restore(shuffled));
    EXPECT_EQ(saveText(), kCanonical);
}

TEST_F(SaveDataTest, TimesAreCutTo32Bits) {
    picojson::object doc = parse(kCanonical);
    // 2^32 + 5 has 5 in its low 32 bits. The document is accepted and the time cut, whereas a row
    // id or level beyond 32 bits gets the whole document refused.
    doc["SystemParameter"].get<picojson::object>()["AppBGTime"] =
        picojson::value(std::int64_t{4294967296LL + 5});
    ASSERT_TRUE(restore(serialize(doc)));
    EXPECT_EQ(keeper()->getAppBGTime(), 5);
}

TEST_F(SaveDataTest, EmptyMonsterListEmptiesTheMonsterTable) {
    picojson::object doc = parse(saveText());
    // An empty list is a valid save that means no rows; a list of another kind is refused instead.
    doc["MonsterData"] = picojson::value(picojson::array());
    ASSERT_TRUE(restore(serialize(doc)));
    EXPECT_TRUE(MonsterDataManager::create()->selectAll().empty());
    // The keeper's own list in memory has to be emptied along with the table.
    EXPECT_TRUE(keeper()->getMonsterDatas().empty());
}

TEST_F(SaveDataTest, RestoreAlwaysEmptiesTheServerTables) {
    fillServerTables();
    // Shows that the rows were there, so that the zero below means something.
    ASSERT_EQ(serverRows(), 3u);
    // Even restoring the current progress onto itself empties these tables, although the document
    // has no section for them.
    ASSERT_TRUE(restore(saveText()));
    EXPECT_EQ(serverRows(), 0u);
}

// Applies one damage at a time to a save that is otherwise good. Each must be refused as a whole:
// the log says so, and the state in memory, the saved text and the server tables stay as they
// were.
TEST_F(SaveDataTest, DamagedDocumentChangesNothing) {
    using Edit = std::function<void(picojson::object&)>;
    // Returns a reference into the document, so the edits below change it in place. The section
    // must exist: indexing an absent one would add a null, on which get fails.
    auto section = [](picojson::object& doc, const char* name) -> picojson::object& {
        return doc[name].get<picojson::object>();
    };
    // Needs at least one monster row in the save; the new game's table supplies it.
    auto firstMonster = [](picojson::object& doc) -> picojson::object& {
        return doc["MonsterData"].get<picojson::array>()[0].get<picojson::object>();
    };
    const std::vector<std::pair<const char*, Edit>> damages = {
        {"missing section", [](picojson::object& d) { d.erase("SystemParameter"); }},
        {"section of another kind",
         [](picojson::object& d) { d["PlayerParameter"] = picojson::value(picojson::array()); }},
        {"list of another kind",
         [](picojson::object& d) { d["AchievementRecord"] = picojson::value(picojson::object()); }},
        {"missing number",
         [&](picojson::object& d) { section(d, "PlayerParameter").erase("Heart"); }},
        {"number with a fraction",
         [&](picojson::object& d) {
             section(d, "PlayerParameter")["Jewel"] = picojson::value(1.5);
         }},
        {"number as text",
         [&](picojson::object& d) {
             // The digits would read as a valid number, but text is not converted, so the kind
             // alone gets this refused.
             section(d, "SystemParameter")["Sound"] = picojson::value("1");
         }},
        {"big number with a leading zero",
         [&](picojson::object& d) { section(d, "BigParameter")["Exp"] = picojson::value("007"); }},
        {"negative big number",
         [&](picojson::object& d) {
             // Big numbers must be plain decimal digits. A sign, an exponent, a leading zero and
             // empty text are all refused, while "0" itself is fine, as kCanonical shows.
             section(d, "BigParameter")["TotalEarn"] = picojson::value("-5");
         }},
        {"big number with an exponent",
         [&](picojson::object& d) {
             section(d, "BigParameter")["TotalExp"] = picojson::value("1e5");
         }},
        {"empty big number",
         [&](picojson::object& d) {
             section(d, "BigParameter")["FieldEarn"] = picojson::value("");
         }},
        {"big number as a number",
         [&](picojson::object& d) {
             // The reverse of the number sent as text: a big number must be a string even when it
             // would fit an integer.
             section(d, "BigParameter")["Exp"] = picojson::value(std::int64_t{5});
         }},
        {"row without a level", [&](picojson::object& d) { firstMonster(d).erase("level"); }},
        {"row that is not an object",
         [](picojson::object& d) {
             d["MonsterData"].get<picojson::array>()[0] = picojson::value(1.0);
         }},
        {"row id beyond 32 bits",
         [&](picojson::object& d) {
             // 2^32 has zeros in its low 32 bits, so cutting it would turn the id into 0, which
             // the next case refuses in its own right.
             firstMonster(d)["id"] = picojson::value(std::int64_t{1} << 32);
         }},
        {"row id 0",
         [&](picojson::object& d) { firstMonster(d)["id"] = picojson::value(std::int64_t{0}); }},
        {"level beyond 32 bits",
         [&](picojson::object& d) {
             // 2^40 would likewise be cut to level 0, a value that could pass unnoticed.
             firstMonster(d)["level"] = picojson::value(std::int64_t{1} << 40);
         }},
    };

    // Rows are put in first because a successful restore empties these tables; still counting 3
    // shows that a refused one did not get that far.
    fillServerTables();
    storeMonster(3, 4, 0);
    const std::string before = saveText();
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        // Parsed afresh each time, so damages do not add up from one case to the next.
        picojson::object doc = parse(before);
        // A valid change next to the damage: if a restore wrote some values before it met the bad
        // one, Jewel would show 999. It must come before the damage, or it would repair the case
        // that sets Jewel to 1.5.
        section(doc, "PlayerParameter")["Jewel"] = picojson::value(std::int64_t{999});
        damage(doc);
        driver->clearLog();
        EXPECT_FALSE(restore(serialize(doc)));
        EXPECT_TRUE(driver->logged("save data refused"));
        // This looks at the state in memory, where Jewel is still the 0 it had before the attempt;
        // the text comparison below covers the rest of the save.
        EXPECT_EQ(keeper()->getJewel(), 0);
        EXPECT_EQ(saveText(), before);
        EXPECT_EQ(serverRows(), 3u);
    }
    // These texts hold no sections at all. "{" is the odd one out: broken as it is, it still
    // becomes an object document, so it has to be refused for what it lacks.
    for (const char* notASave : {"[]", "\"text\"", "null", "{", "<html>"}) {
        SCOPED_TRACE(notASave);
        EXPECT_FALSE(restore(notASave));
        EXPECT_EQ(saveText(), before);
        EXPECT_EQ(serverRows(), 3u);
    }
    // A null document is refused with false like any other bad input.
    EXPECT_FALSE(GameDataConverter::playerDataLoadWithJson(nullptr));
}

}  // namespace
