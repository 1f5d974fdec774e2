// Saves that cannot reach the file while the game runs: a full disk, another
// program's lock, a data folder that disappears. The progress stays in
// memory and every save moment tries again; the player is told once (at
// once, or for a lock after a minute), and the last save decides whether the
// program reports a failure.
#include <sqlite3.h>

#include <filesystem>

#include "DataKeeper.h"
#include "FileSizeLimit.h"
#include "GameApplication.h"
#include "GameSession.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "records/HxBaseManager.h"
#include "records/MonsterTables.h"
#include "records/StoredDataBackup.h"

namespace {

namespace fs = std::filesystem;

constexpr double kAutosave = 60.5;  // one autosave of the field, and a little

class AppSaveFailureTest : public GameSession {
  protected:
    // The field of a game past its tutorial.
    void SetUp() override {
        GameApplication::setDataReadyHook([] { DataKeeper::getInstance()->setTutorial(5); });
        driver->launch(app);
        driver->step(1.0);
        ASSERT_TRUE(dynamic_cast<MainScene*>(GameUtility::getRunningScene()));
        keeper = DataKeeper::getInstance();
    }
    void TearDown() override { GameApplication::setDataReadyHook({}); }

    // The stored value, read past the player state in memory.
    long long storedJewel() { return keeper->getPPValue("Jewel"); }
    int storedLevelOfKind(int id) {
        for (const auto& row : MonsterDataManager::create()->selectAll())
            if (row->getId() == id) return row->getLevel();
        return -1;
    }

    GameApplication app;
    DataKeeper* keeper = nullptr;
};

TEST_F(AppSaveFailureTest, AFullDiskIsToldOnceEverySaveMomentRetriesAndTheLastOneCounts) {
    keeper->setJewel(40);
    MonsterData* kind = keeper->getMonsterData(2);
    {
        test::FileSizeLimit full(1);
        driver->step(kAutosave);
        EXPECT_EQ(alertText(), LocalizedString("SAVE_FAILED_ALERT"));
        EXPECT_TRUE(GameApplication::lastSaveFailed());
        answer(true);
        kind->setLevel(7);  // a purchase: its row cannot be written either
        EXPECT_FALSE(keeper->setMonsterData(kind));
        EXPECT_FALSE(GameApplication::savePlayerState());  // a panel closed
        driver->step(kAutosave);
        EXPECT_EQ(alert(), nullptr) << "told once";
    }
    EXPECT_EQ(storedJewel(), 0) << "nothing reached the file";
    driver->step(kAutosave);
    EXPECT_FALSE(GameApplication::lastSaveFailed());
    EXPECT_EQ(storedJewel(), 40) << "the state kept in memory is saved at the next moment";
    EXPECT_EQ(storedLevelOfKind(2), 7) << "with the monster row that failed";

    test::FileSizeLimit full(1);
    keeper->setJewel(41);
    EXPECT_FALSE(GameApplication::saveState());  // the exit save
    EXPECT_TRUE(GameApplication::lastSaveFailed());
    EXPECT_EQ(alertText(), LocalizedString("SAVE_FAILED_ALERT")) << "a new run of failures";
}

TEST_F(AppSaveFailureTest, AnotherProgramsLockIsToldAfterAMinuteAndTheStateSavedOnceItIsGone) {
    HxBaseManager::setBusyTimeout(50);
    keeper->setJewel(41);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    driver->step(kAutosave);
    EXPECT_TRUE(GameApplication::lastSaveFailed());
    EXPECT_EQ(alert(), nullptr) << "a lock may pass: not yet";
    driver->step(kAutosave);
    EXPECT_EQ(alertText(), LocalizedString("SAVE_LOCKED_ALERT"));
    answer(true);
    driver->step(kAutosave);
    EXPECT_EQ(alert(), nullptr) << "told once";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(storedJewel(), 0);
    driver->step(kAutosave);
    EXPECT_FALSE(GameApplication::lastSaveFailed());
    EXPECT_EQ(storedJewel(), 41);
}

TEST_F(AppSaveFailureTest, ADataFolderThatDisappearsIsToldAndNeverRefilledWithAPartialGame) {
    keeper->setJewel(42);
    fs::remove_all(driver->writableDir());
    EXPECT_FALSE(GameApplication::saveState());
    EXPECT_EQ(alertText(), LocalizedString("SAVE_FAILED_ALERT"));
    EXPECT_FALSE(fs::exists(driver->writableDir())) << "no folder made again";

    fs::create_directories(driver->writableDir());  // back, but empty
    driver->advanceClock(StoredDataBackup::kSecondsBetweenCopies);
    EXPECT_FALSE(GameApplication::saveState());
    EXPECT_TRUE(GameApplication::lastSaveFailed());
    EXPECT_TRUE(fs::is_empty(driver->writableDir())) << "no new.db with only the player state";
}

}  // namespace
