// The player state: defaults of missing keys, saving in place, big numbers
// across a restart and an interrupted save.
#include <sqlite3.h>

#include "DataKeeper.h"
#include "GameController.h"
#include "GameSession.h"

namespace {
class PlayerStateTest : public GameSession {
  protected:
    // The player state as a new process would load it.
    DataKeeper* reloaded() {
        // fetch() replaces what the keeper holds in memory with what the database holds, so a
        // value that was set but not saved is gone afterwards.
        DataKeeper* keeper = DataKeeper::getInstance();
        keeper->fetch();
        return keeper;
    }
    // Counts through a connection of its own, so the answer comes from the file and not from the
    // keeper. The table name is pasted in because SQL cannot bind an identifier. A table that
    // cannot be read gives -1, which no real count equals.
    int rowsNamed(const char* table) {
        sqlite3* db = nullptr;
        sqlite3_open(databasePath().c_str(), &db);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (std::string("select count(*) from ") + table).c_str(), -1,
                           &statement, nullptr);
        int count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }
};

TEST_F(PlayerStateTest, MissingKeysGetTheirDefaultsAndRows) {
    DataKeeper* keeper = reloaded();  // an empty database: no key has a row
    EXPECT_EQ(keeper->getHeart(), 3);
    EXPECT_EQ(keeper->getEffect(), 2);
    EXPECT_EQ(keeper->getJewel(), 0);
    EXPECT_EQ(keeper->getExp(), "0");
    EXPECT_EQ(keeper->getFieldEarn(), "0");
    EXPECT_EQ(rowsNamed("PlayerParameter"), 9);
    EXPECT_EQ(rowsNamed("SystemParameter"), 11);
    EXPECT_EQ(rowsNamed("BigParameter"), 4);
    EXPECT_EQ(keeper->getPPValue("Heart"), 3) << "the created row holds the default";
}

TEST_F(PlayerStateTest, SaveRewritesEveryKeyInPlace) {
    ASSERT_TRUE(GameController::sharedInstance()->initData());
    DataKeeper* keeper = reloaded();
    keeper->setJewel(17);
    ASSERT_TRUE(keeper->save());
    ASSERT_TRUE(keeper->save());
    EXPECT_EQ(rowsNamed("PlayerParameter"), 9);
    EXPECT_EQ(rowsNamed("SystemParameter"), 11);
    EXPECT_EQ(rowsNamed("BigParameter"), 4);
    EXPECT_EQ(reloaded()->getJewel(), 17);
}

TEST_F(PlayerStateTest, ThirtyDigitExpSurvivesSaveAndRestart) {
    // Thirty digits are far beyond a 64-bit integer, which ends at 19 or 20, so the value has to
    // stay text all the way.
    const std::string exp = "123456789012345678901234567890";
    DataKeeper* keeper = reloaded();
    keeper->setExp(exp);
    keeper->setRecoverTime(1798765200);
    ASSERT_TRUE(keeper->save());
    // Clears the copy in memory, so the next check can pass only with the value from the database.
    keeper->setExp("0");
    EXPECT_EQ(reloaded()->getExp(), exp);
    EXPECT_EQ(reloaded()->getRecoverTime(), 1798765200);
}

TEST_F(PlayerStateTest, InterruptedSaveLeavesThePreviousValuesWhole) {
    DataKeeper* keeper = reloaded();
    keeper->setJewel(5);
    keeper->setSound(1);
    keeper->setExp("1000");
    ASSERT_TRUE(keeper->save());

    // The big-number table refuses writes: the save fails after the integer
    // keys have been written inside its transaction.
    rawSql(
        "create trigger refuse before update on BigParameter begin select raise(abort, "
        "'injected'); end");
    keeper->setJewel(99);
    keeper->setSound(0);
    keeper->setExp("5000");
    EXPECT_FALSE(keeper->save());
    // The trigger is part of the database file and would go on refusing updates until it is
    // dropped.
    rawSql("drop trigger refuse");

    keeper = reloaded();
    // The integer keys were written before the failure, so 5 and 1 show that the rollback undid
    // them, while 1000 alone would only show that the refused write did not happen.
    EXPECT_EQ(keeper->getJewel(), 5);
    EXPECT_EQ(keeper->getSound(), 1);
    EXPECT_EQ(keeper->getExp(), "1000");
}

TEST_F(PlayerStateTest, MonsterRowsAreFoundByIdAndWrittenAtOnce) {
    ASSERT_TRUE(GameController::sharedInstance()->initData());
    DataKeeper* keeper = reloaded();
    // Monster ids run from 1 to 30, so 0 and 31 are the nearest ids outside the range.
    EXPECT_EQ(keeper->getMonsterData(0), nullptr);
    EXPECT_EQ(keeper->getMonsterData(31), nullptr);
    EXPECT_EQ(keeper->getMonsterMaster(31), nullptr);
    ASSERT_NE(keeper->getMonsterMaster(30), nullptr);

    MonsterData* row = keeper->getMonsterData(2);
    ASSERT_NE(row, nullptr);
    row->setLevel(4);
    row->setHidden(0);
    // No save() follows: setMonsterData() writes the row itself, and the reload below reads level
    // 4 back.
    ASSERT_TRUE(keeper->setMonsterData(row));
    EXPECT_EQ(reloaded()->getMonsterData(2)->getLevel(), 4);
    EXPECT_EQ(keeper->getMonsterDatas().size(), 30u) << "an update adds no row";
}
}  // namespace
