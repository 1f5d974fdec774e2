// The field across the app's lifecycle: background and return with the clock
// moved on, the stored field rebuilt, the back key.
#include "BossLayer.h"
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "GameCalculator.h"
#include "MainScene.h"
#include "Monster.h"

namespace {

// Takes the field through leaving, returning and the back key, and checks both the values in
// DataKeeper and the calls recorded on the host. Each test prepares the saved game before start().
// The two return tests then move the driver's clock between enterBackground and enterForeground,
// and look at the result only after one more short step.
class FieldLifecycleTest : public FieldTest {};

TEST_F(FieldLifecycleTest, ReturnAfterTwoHoursCreditsMonstersAndRefillsHearts) {
    savedGame([](DataKeeper& keeper) {
        keeper.setTotalEarn("10");
        keeper.setHeart(1);
        keeper.setRecoverTime(static_cast<long>(1798761600 + 2 * 3600 - 60));
    });
    start();
    driver->step(5.0);  // one advent of 10
    const std::string before = field()->getFieldEarn();
    ASSERT_EQ(before, "10");

    driver->enterBackground();
    DataKeeper* keeper = DataKeeper::getInstance();
    EXPECT_EQ(keeper->getFieldEarn(), "10") << "the field is stored as its total";
    host.clearCalls();
    driver->advanceClock(2L * 3600);
    driver->enterForeground();
    driver->step(0.05);

    // 7200 s are 1440 ticks of 10.
    EXPECT_EQ(field()->getFieldEarn(), GameCalculator::stringSum(before, "14400"));
    EXPECT_EQ(keeper->getHeart(), 3);
    EXPECT_EQ(keeper->getRecoverTime(), 0);
    EXPECT_EQ(keeper->getAppBGTime(), driver->now()) << "the next credit counts from here";
    EXPECT_EQ(host.callsNamed("pushKill").size(), 1u);
    EXPECT_EQ(tracked("ContentView"), std::vector<std::string>{"View_MainScene"});

    // Nothing more is credited for the same time.
    driver->step(2.0);  // the fusions the credit started
    const std::string settled = field()->getFieldEarn();
    driver->enterBackground();
    driver->enterForeground();
    driver->step(0.05);
    EXPECT_EQ(field()->getFieldEarn(), settled);
}

TEST_F(FieldLifecycleTest, HeartsPartlyBackAfterAnHour) {
    savedGame([](DataKeeper& keeper) {
        keeper.setHeart(0);
        // Three missing hearts take three hours. After 3610 s some 7190 s remain, which still
        // spans two hearts, so just one is back.
        keeper.setRecoverTime(static_cast<long>(1798761600 + 3 * 3600));
    });
    start();
    driver->enterBackground();
    driver->advanceClock(3600 + 10);
    driver->enterForeground();
    driver->step(0.05);
    EXPECT_EQ(DataKeeper::getInstance()->getHeart(), 1);
}

TEST_F(FieldLifecycleTest, BackKeySavesAndHandsOverToTheExitAd) {
    savedGame([](DataKeeper& keeper) {
        keeper.setLevel(7);
        keeper.setTotalExp("999");
    });
    start();
    DataKeeper::getInstance()->setExp("31");
    driver->pressBack();
    EXPECT_EQ(host.callsNamed("showExitAd").size(), 1u);
    const auto scores = host.callsNamed("postScore");
    ASSERT_EQ(scores.size(), 2u);
    EXPECT_EQ(scores[0].args, (std::vector<std::string>{"7", "level"}));
    EXPECT_EQ(scores[1].args, (std::vector<std::string>{"999", "totalexp"}));
    // Overwrites the value in memory first, so that the 31 read after fetch() must come from what
    // the back key stored.
    DataKeeper::getInstance()->setExp("0");
    DataKeeper::getInstance()->fetch();
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), "31") << "saved";
}

}  // namespace
