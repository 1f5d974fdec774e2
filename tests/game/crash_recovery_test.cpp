// A process killed in the middle of a write: a child process writes numbered
// states in a loop (the player state, the achievements, one monster row, the
// first-start import) and is killed with SIGKILL at a random moment; then a
// fresh process starts the game on the file it left. That start must play on
// with the last or the next committed state, never refuse the file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "AchievementManager.h"
#include "ChildProcess.h"
#include "DataKeeper.h"
#include "GameController.h"
#include "GameSession.h"
#include "records/HxBaseManager.h"
#include "records/MonsterTables.h"
#include "records/StoredDataBackup.h"

namespace {

constexpr int kKills = 30;
constexpr long kReady = -1;

// The numbered state n of the player state: values of all three tables.
void setPlayerState(DataKeeper& keeper, long n) {
    keeper.setJewel(n);
    keeper.setLevel(n);
    keeper.setRecoverTime(n);
    keeper.setTutorial(n);
    keeper.setAppBGTime(n);
    keeper.setLastSeenTime(n);
    keeper.setExp(std::to_string(n));
    keeper.setTotalExp(std::to_string(n));
    keeper.setFieldEarn(std::to_string(n));
}

// The number of the stored player state, or -1 when its values disagree.
long playerStateNumber(DataKeeper& keeper) {
    const long n = static_cast<long>(keeper.getJewel());
    bool whole = keeper.getLevel() == n && keeper.getRecoverTime() == n &&
                 keeper.getTutorial() == n && keeper.getAppBGTime() == n &&
                 keeper.getLastSeenTime() == n && keeper.getExp() == std::to_string(n) &&
                 keeper.getTotalExp() == std::to_string(n) &&
                 keeper.getFieldEarn() == std::to_string(n);
    return whole ? n : -1;
}

long achievementsNumber(AchievementManager& achievements) {
    const auto& records = achievements.getAchievementRecords();
    if (records.empty()) return -1;
    const long n = static_cast<long>(records.front()->getRecord());
    for (const auto& record : records)
        if (record->getRecord() != n) return -1;
    return n;
}

struct Loop {
    const char* name;
    // Writes state n (in the writer child); false when the write failed.
    std::function<bool(long n)> write;
    // The number of the state a fresh start found, or -1 for a torn one.
    std::function<long()> found;
};

const Loop& loopNamed(const std::string& name) {
    static const std::vector<Loop> loops = {
        {"player state",
         [](long n) {
             setPlayerState(*DataKeeper::getInstance(), n);
             return DataKeeper::getInstance()->save();
         },
         [] { return playerStateNumber(*DataKeeper::getInstance()); }},
        {"achievements",
         [](long n) {
             AchievementManager* achievements = AchievementManager::getInstance();
             for (const auto& record : achievements->getAchievementRecords()) record->setRecord(n);
             return achievements->save();
         },
         [] { return achievementsNumber(*AchievementManager::getInstance()); }},
        {"monster row",
         [](long n) {
             MonsterData* row = DataKeeper::getInstance()->getMonsterData(1);
             row->setLevel(n);
             return DataKeeper::getInstance()->setMonsterData(row);
         },
         [] {
             auto rows = MonsterDataManager::create()->selectAll();
             return rows.size() == 30 ? static_cast<long>(rows.front()->getLevel()) : -1L;
         }},
        // Each state is a whole first start on a removed file; a whole
        // import is state 0, whatever the number.
        {"first start",
         [](long) {
             std::filesystem::remove(HxBaseManager::databasePath("new.db"));
             return GameController::sharedInstance()->initData();
         },
         [] {
             bool whole = MonsterMasterManager::create()->selectAll().size() == 30 &&
                          MonsterDataManager::create()->selectAll().size() == 30 &&
                          AchievementManager::getInstance()->getAchievementRecords().size() ==
                              AchievementManager::getInstance()->getAchievementMasters().size() &&
                          !AchievementManager::getInstance()->getAchievementRecords().empty();
             return whole ? 0L : -1L;
         }},
    };
    for (const Loop& loop : loops)
        if (name == loop.name) return loop;
    return loops.front();
}

class CrashRecoveryTest : public GameSession {
  protected:
    // A fresh start on the file: the game must come up, find a whole state
    // and save again. Returns the state's number, or a failure text.
    std::string freshStart(const Loop& loop) {
        const std::string result = (driver->writableDir() / "found.txt").string();
        int status = test::runInChild([&] {
            if (!GameController::sharedInstance()->initData() || HxBaseManager::isReadOnly() ||
                driver->logged("cannot be read") ||
                !GameController::sharedInstance()->takeStartNotice().empty())
                return 1;
            long n = loop.found();
            if (!DataKeeper::getInstance()->save() || !AchievementManager::getInstance()->save())
                return 2;
            std::ofstream(result) << n;
            return 0;
        });
        if (status != 0) return "start failed with status " + std::to_string(status);
        std::ifstream in(result);
        std::string text;
        in >> text;
        return text;
    }

    bool journalIsHot() const {
        std::ifstream journal(databasePath() + "-journal", std::ios::binary);
        const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
        for (unsigned char expected : magic)
            if (journal.get() != expected) return false;
        return true;
    }

    // Kills a writer of `loop` kKills times; checks every fresh start.
    void killLoop(const char* name) {
        const Loop& loop = loopNamed(name);
        ASSERT_EQ(test::runInChild([&] {
                      if (!GameController::sharedInstance()->initData()) return 1;
                      return loop.write(0) ? 0 : 2;
                  }),
                  0);
        long last = 0;
        int hotJournals = 0;
        std::mt19937 dice(20261224);
        std::uniform_int_distribution<int> delayMicros(0, 30000);
        for (int kill = 0; kill < kKills; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            int reports[2];
            ASSERT_EQ(pipe(reports), 0);
            pid_t writer = fork();
            if (writer == 0) {
                close(reports[0]);
                if (!GameController::sharedInstance()->initData()) _exit(1);
                auto report = [&](long n) {
                    if (write(reports[1], &n, sizeof n) != sizeof n) _exit(3);
                };
                report(kReady);
                for (long n = last + 1;; ++n)
                    if (loop.write(n)) report(n);
            }
            close(reports[1]);
            long report = 0;
            ASSERT_EQ(read(reports[0], &report, sizeof report),
                      static_cast<ssize_t>(sizeof report));
            ASSERT_EQ(report, kReady);
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(dice)));
            ::kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
            while (read(reports[0], &report, sizeof report) == sizeof report) last = report;
            close(reports[0]);
            if (journalIsHot()) ++hotJournals;

            const std::string found = freshStart(loop);
            if (std::string(name) == "first start") {
                EXPECT_EQ(found, "0") << "a whole import";
                continue;
            }
            EXPECT_TRUE(found == std::to_string(last) || found == std::to_string(last + 1))
                << "found " << found << " after the last reported commit " << last;
            last = std::atol(found.c_str());
        }
        std::printf("%s: %d of %d kills left a hot journal\n", name, hotJournals, kKills);
    }
};

TEST_F(CrashRecoveryTest, KilledPlayerStateSaves) {
    killLoop("player state");
}

TEST_F(CrashRecoveryTest, KilledAchievementSaves) {
    killLoop("achievements");
}

TEST_F(CrashRecoveryTest, KilledMonsterRowWrites) {
    killLoop("monster row");
}

TEST_F(CrashRecoveryTest, KilledFirstStartImports) {
    killLoop("first start");
}

// A restore killed at any moment: the next start finds the backup's progress
// (restored then, or already in place), never a new game.
TEST_F(CrashRecoveryTest, KilledRestores) {
    namespace fs = std::filesystem;
    ASSERT_EQ(test::runInChild([] {
                  if (!GameController::sharedInstance()->initData()) return 1;
                  DataKeeper::getInstance()->setJewel(77);
                  return DataKeeper::getInstance()->save() && StoredDataBackup::backUp() ? 0 : 2;
              }),
              0);
    std::mt19937 dice(20270103);
    std::uniform_int_distribution<int> delayMicros(0, 20000);
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        pid_t writer = fork();
        if (writer == 0) {
            for (;;) {
                std::ofstream(databasePath(), std::ios::trunc) << "damaged";
                if (StoredDataBackup::restore("damaged").result != RestoreResult::Restored)
                    _exit(1);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(dice)));
        ::kill(writer, SIGKILL);
        int status = 0;
        waitpid(writer, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "every restore in the loop succeeded";
        EXPECT_EQ(test::runInChild([] {
                      if (!GameController::sharedInstance()->initData()) return 1;
                      return DataKeeper::getInstance()->getJewel() == 77 ? 0 : 2;
                  }),
                  0);
        for (const auto& entry : fs::directory_iterator(driver->writableDir()))
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                fs::remove(entry.path());
    }
}

}  // namespace
