// Backup copies of the saved game: at most one per ten minutes, the newest
// three kept, each the state of its moment; a restore takes the newest copy
// that can be read.
#include <ctime>
#include <filesystem>
#include <fstream>

#include "DataKeeper.h"
#include "GameController.h"
#include "GameSession.h"
#include "records/StoredDataBackup.h"
#include "records/StoredDataCheck.h"

namespace {

namespace fs = std::filesystem;

class BackupTest : public GameSession {
  protected:
    void SetUp() override {
        ASSERT_TRUE(GameController::sharedInstance()->initData());
        keeper = DataKeeper::getInstance();
        keeper->fetch();
    }
    void saveJewels(long long jewels) {
        keeper->setJewel(jewels);
        ASSERT_TRUE(keeper->save());
    }
    DataKeeper* keeper = nullptr;
};

TEST_F(BackupTest, AtMostOneCopyPerTenMinutesAndTheNewestThreeKept) {
    const struct {
        long long after;  // seconds since the previous step
        bool copied;
    } steps[] = {{0, true},
                 {60, false},
                 {539, false},
                 {1, true},
                 {600, true},
                 {3600, true},
                 {-7200, true} /* clock set back */,
                 {1, false}};
    for (const auto& step : steps) {
        driver->advanceClock(step.after);
        SCOPED_TRACE(driver->now());
        EXPECT_EQ(StoredDataBackup::backUpIfDue(), step.copied);
    }
    auto copies = StoredDataBackup::copies();
    ASSERT_EQ(copies.size(), StoredDataBackup::kKeptCopies);
    EXPECT_EQ(copies[0].sequence, 5);
    EXPECT_EQ(copies[1].sequence, 4);
    EXPECT_EQ(copies[2].sequence, 3);
    // Copy 4 was made 7199 s before the clock's last position (local time).
    std::time_t fourth = driver->now() + 7200 - 1;
    char expected[32];
    std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", std::localtime(&fourth));
    EXPECT_EQ(copies[1].time, expected);
    for (const auto& copy : copies)
        EXPECT_EQ(StoredDataCheck::checkFile(copy.path), StoredDataState::Readable) << copy.path;
    EXPECT_FALSE(fs::exists(StoredDataBackup::backupDirectory() + "/copying.partial"));
}

TEST_F(BackupTest, ARestoreTakesTheNewestReadableCopyAndKeepsTheDamagedFile) {
    saveJewels(11);
    ASSERT_TRUE(StoredDataBackup::backUp());
    saveJewels(22);
    ASSERT_TRUE(StoredDataBackup::backUp());
    saveJewels(33);
    std::ofstream(StoredDataBackup::copies().at(0).path, std::ios::trunc) << "damaged copy";
    std::ofstream(databasePath(), std::ios::trunc) << "damaged game";

    RestoreOutcome restored = StoredDataBackup::restore("damaged");
    ASSERT_EQ(restored.result, RestoreResult::Restored);
    EXPECT_EQ(restored.copy.sequence, 1) << "the newest copy is damaged too";
    keeper->fetch();
    EXPECT_EQ(keeper->getJewel(), 11);
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(driver->writableDir()))
        if (entry.path().filename().string().rfind("new.db.damaged-", 0) == 0) ++aside;
    EXPECT_GE(aside, 1);
}

}  // namespace
