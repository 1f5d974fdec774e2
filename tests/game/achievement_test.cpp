// Achievements: login days, the level-ten counter and ready rewards.
#include <cstdlib>
#include <ctime>

#include "AchievementManager.h"
#include "DataKeeper.h"
#include "GameController.h"
#include "GameSession.h"

namespace {
// Noon of a local calendar day, as the clock counts.
std::int64_t localNoon(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    // With -1, mktime works out itself whether summer time applies; a fixed 0 would put a June
    // noon an hour off in zones that have it.
    date.tm_isdst = -1;
    return std::mktime(&date);
}

class AchievementTest : public GameSession {
  protected:
    // Noon on the last day of the year, so that twelve hours more land exactly on the next year's
    // first midnight.
    explicit AchievementTest(std::int64_t start = localNoon(2026, 12, 31)) : GameSession(start) {}
    void SetUp() override {
        // The database has to be set up before the two fetch calls can load from it.
        ASSERT_TRUE(GameController::sharedInstance()->initData());
        DataKeeper::getInstance()->fetch();
        achievements = AchievementManager::getInstance();
        achievements->fetch();
    }
    // Takes the number of a record row. In these tests 4 counts login days, 5 monster taps, 6
    // monsters at level ten, and 9 holds the player's level.
    long long counter(int id) { return achievements->getAchievementRecord(id)->getRecord(); }
    AchievementManager* achievements = nullptr;
};

TEST_F(AchievementTest, CountsOneLoginPerCalendarDayAcrossNewYear) {
    DataKeeper::getInstance()->setLastLogInTime(static_cast<long>(localNoon(2026, 12, 30)));
    achievements->logInCheck();
    achievements->logInCheck();
    EXPECT_EQ(counter(4), 1) << "two checks on one day";
    driver->advanceClock(12L * 3600);  // 1 January, midnight
    achievements->logInCheck();
    EXPECT_EQ(counter(4), 2) << "the first check of the new year";
    EXPECT_EQ(DataKeeper::getInstance()->getLastLogInTime(), driver->now());
    driver->advanceClock(3600);
    achievements->logInCheck();
    EXPECT_EQ(counter(4), 2);
}

// A fresh install plays ten days in a row at noon, over New Year, in three
// time zones: every day counts, the first one included.
TEST_F(AchievementTest, AFreshInstallCountsEveryLoginDayInEveryTimeZone) {
    const char* previous = std::getenv("TZ");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards the
    // pointer only tells whether TZ was set at all.
    const std::string saved = previous ? previous : "";
    for (const char* zone : {"UTC0", "JST-9", "EST5EDT,M3.2.0,M11.1.0"}) {
        SCOPED_TRACE(zone);
        // POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC and EST5EDT five
        // behind. tzset then puts the new zone into force for local time.
        setenv("TZ", zone, 1);
        tzset();
        // Zero stands for a player who has never logged in. Both values are reset so that each
        // zone starts again from nothing.
        DataKeeper::getInstance()->setLastLogInTime(0);
        achievements->setRecord(AchievementCounter::LoginDays, 0);
        for (int day = 0; day < 10; ++day) {
            std::int64_t noon = localNoon(2026, 12, 27 + day);  // mktime carries into January
            // The step can be negative: the clock starts at 31 December, and every zone begins
            // again at the 27th.
            driver->advanceClock(noon - driver->now());
            achievements->logInCheck();
            achievements->logInCheck();
            EXPECT_EQ(counter(4), day + 1) << "day " << day;
        }
    }
    // The zone belongs to the whole process, so later tests would otherwise run in the last one of
    // the loop.
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST_F(AchievementTest, AClockSetBackCountsNoLoginDay) {
    DataKeeper::getInstance()->setLastLogInTime(static_cast<long>(localNoon(2026, 6, 1)));
    // 5 June is day 156 of its year and 1 June day 152, so a check that compared only the day of
    // the year would wrongly count a login here.
    driver->advanceClock(localNoon(2025, 6, 5) - driver->now());  // a year back, later in the year
    achievements->logInCheck();
    EXPECT_EQ(counter(4), 0);
}

TEST_F(AchievementTest, CountersAddSetAndPersistOnSave) {
    achievements->addRecord(AchievementCounter::MonsterTaps, 3);
    achievements->addRecord(AchievementCounter::MonsterTaps, 4);
    achievements->setRecord(AchievementCounter::PlayerLevel, 12);
    achievements->setRecord(AchievementCounter::PlayerLevel, 8);
    achievements->addRecord(static_cast<AchievementCounter>(99), 1);  // no row: logged, ignored
    EXPECT_TRUE(driver->logged("achievement 99 has no record row"));
    ASSERT_TRUE(achievements->save());
    // Fetching again after the save makes the checks below read the stored counters.
    achievements->fetch();
    EXPECT_EQ(counter(5), 7);
    EXPECT_EQ(counter(9), 8) << "setRecord replaces";
}

// A record's goal is the number of goals already collected, so it picks the next one to compare.
// With 1 collected, a record of 100 meets the second goal of 100, as equality is enough; with 2,
// it falls short of 500; with 3, nothing is left to reach.
TEST_F(AchievementTest, ClearCheckCountsReachedNextGoals) {
    AchievementMaster* master = achievements->getAchievementMaster(5);
    master->setFirstGoal(50);
    master->setSecondGoal(100);
    master->setThirdGoal(500);
    AchievementRecord* record = achievements->getAchievementRecord(5);
    record->setRecord(100);
    record->setGoal(1);
    EXPECT_EQ(achievements->clearCheck(), 1) << "100 reaches the second goal";
    record->setGoal(2);
    EXPECT_EQ(achievements->clearCheck(), 0);
    for (const auto& row : achievements->getAchievementRecords()) {
        row->setGoal(3);
        row->setRecord(1000000000);
    }
    EXPECT_EQ(achievements->clearCheck(), 0) << "every goal collected";
}

// The counter is not set by the test: clearCheck brings it up to date from the monster rows.
// Levels 10, 10 and 9 give 2.
TEST_F(AchievementTest, LevelTenCounterIsReadFromTheDatabase) {
    DataKeeper* keeper = DataKeeper::getInstance();
    for (int id : {1, 2, 3}) {
        MonsterData* row = keeper->getMonsterData(id);
        row->setLevel(id == 3 ? 9 : 10);
        keeper->setMonsterData(row);
    }
    achievements->clearCheck();
    EXPECT_EQ(counter(6), 2);
}
}  // namespace
