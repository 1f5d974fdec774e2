// Backup copies of the saved game: at most one per ten minutes after the
// newest copy, across launches; the newest three readable copies kept, and
// one more than a day older; each the state of its moment; a restore takes
// the newest copy that can be read.
#include <ctime>
#include <filesystem>
#include <fstream>

#include "ChildProcess.h"
#include "DataKeeper.h"
#include "GameController.h"
#include "GameSession.h"
#include "records/StoredDataBackup.h"
#include "records/StoredDataCheck.h"

namespace {

namespace fs = std::filesystem;

// Runs the backup code against a real saved-game file, with a clock the tests can move. SetUp
// starts the game and loads the shared keeper first, because jewel counts are saved and read back
// through it. One test steps the clock and checks which calls make a copy and which copies remain.
// The other saves three jewel counts, damages two files and checks which count comes back.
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
    // Counted from the first step, the calls fall at 0, 60, 599, 600, 1200, 4800, -2400 and -2399
    // s. The call at 599 is refused and the one at 600 copies, so the full 600 s must have passed.
    // A clock earlier than the newest copy also counts as due.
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
    // The order follows the sequence, not the time: copy 5 comes first although its clock time is
    // 7200 s before copy 4's.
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

TEST_F(BackupTest, QuickRestartsMakeOneCopyTheIntervalCountsFromTheNewestCopy) {
    auto launchAndLeave = [this](std::int64_t after) {
        driver->advanceClock(after);
        // A new process: nothing of the last one's timing survives but the files.
        return test::runInChild([] {
            if (!GameController::sharedInstance()->initData()) return 1;
            return StoredDataBackup::backUpIfDue() ? 10 : 0;
        });
    };
    EXPECT_EQ(launchAndLeave(0), 10);
    EXPECT_EQ(launchAndLeave(30), 0);
    EXPECT_EQ(launchAndLeave(30), 0);
    EXPECT_EQ(launchAndLeave(StoredDataBackup::kSecondsBetweenCopies - 60), 10);
    EXPECT_EQ(StoredDataBackup::copies().size(), 2u);
}

TEST_F(BackupTest, PruningKeepsTheNewestReadableCopiesAndOneMoreThanADayOld) {
    const auto copy = [this](std::int64_t after) {
        driver->advanceClock(after);
        ASSERT_TRUE(StoredDataBackup::backUp());
    };
    const auto sequences = [] {
        std::vector<long> kept;
        for (const auto& c : StoredDataBackup::copies()) kept.push_back(c.sequence);
        return kept;
    };
    copy(0);
    copy(StoredDataBackup::kOldCopyAge + 3600);
    copy(600);
    copy(600);
    EXPECT_EQ(sequences(), (std::vector<long>{4, 3, 2, 1}));
    copy(600);
    EXPECT_EQ(sequences(), (std::vector<long>{5, 4, 3, 1})) << "copy 1 is more than a day older";
    for (const auto& c : StoredDataBackup::copies())
        if (c.sequence >= 4) std::ofstream(c.path, std::ios::trunc) << "damaged copy";
    copy(600);
    EXPECT_EQ(sequences(), (std::vector<long>{6, 3, 1})) << "damaged copies never count as kept";
}

}  // namespace
