// Time away on a clock that misbehaves: a clock a year ahead and put right
// again, a return in the last frames before a boss battle, and the hearts
// the welcome-back note counts.
#include "AchievementManager.h"
#include "AwayBanner.h"
#include "BossLayer.h"
#include "BossScene.h"
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "GameCalculator.h"
#include "GameUtility.h"
#include "MainScene.h"
#include "engine/render/LabelBMFont.h"

namespace {

constexpr long long kYear = 365LL * 86400;

class FieldClockTest : public FieldTest {
  protected:
    std::string bannerText() const {
        engine::Node* banner = field()->getChildByTag(MainScene::kTagAwayBanner);
        auto* label =
            banner
                ? dynamic_cast<engine::LabelBMFont*>(banner->getChildByTag(AwayBanner::kTagLabel))
                : nullptr;
        return label ? label->getString() : "";
    }
    static long long loginDays() {
        return AchievementManager::getInstance()->getAchievementRecord(4)->getRecord();
    }
    // The boss panel spends a heart on boss 1; true once the battle runs.
    bool startBattle() {
        BossLayer* panel = field()->getBossLayer();
        panel->setPressBtnId(1);
        panel->heartCheck();
        return driver->waitFor(
            [] { return dynamic_cast<BossScene*>(GameUtility::getRunningScene()) != nullptr; });
    }
    // Past "Battle Start", out by the back key, onto the new field.
    void leaveBattle() {
        driver->step(0.9);
        driver->pressBack();
        driver->step(0.6);
    }
    void awayFor(long long seconds) {
        driver->enterBackground();
        driver->advanceClock(seconds);
        driver->enterForeground();
        driver->step(0.05);
    }
};

TEST_F(FieldClockTest, AYearAheadAndRightAgainKeepsPayingHeartsAndLoginDays) {
    savedGame([](DataKeeper& keeper) { keeper.setTotalEarn("5"); });
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    awayFor(kYear);  // the clock jumps a year ahead: a year is paid, as the clock says
    const long long loginsAhead = loginDays();
    for (int second = 0; second < 70; ++second) driver->stepFrame(1.0);  // the autosave sees it
    driver->advanceClock(-kYear);  // the network puts the clock right

    ASSERT_TRUE(startBattle());
    EXPECT_EQ(keeper->getHeart(), 2);
    EXPECT_LE(keeper->getRecoverTime(), driver->now() + 3600) << "one hour on the right clock";
    leaveBattle();
    ASSERT_NE(field(), nullptr);

    driver->step(3.0);  // the entry's fusions settle
    const std::string before = field()->getFieldEarn();
    awayFor(3600);
    // 720 ticks of 5, and the note says so.
    EXPECT_EQ(field()->getFieldEarn(), GameCalculator::stringSum(before, "3600"));
    EXPECT_EQ(bannerText(),
              "Away 1 h 0 min: monsters worth 3,600 Gold came to the field, 1 heart back");
    EXPECT_EQ(keeper->getHeart(), 3);

    awayFor(86400);
    EXPECT_EQ(loginDays(), loginsAhead + 1) << "the next day counts again";
    EXPECT_EQ(keeper->getAppBGTime(), driver->now());
}

TEST_F(FieldClockTest, AReturnInAnyFrameBeforeABossBattlePaysTheTimeAway) {
    savedGame([](DataKeeper& keeper) { keeper.setTotalEarn("1000"); });
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    // 0.6 s of the heart's animation are 36 frames; a few past it too.
    for (int frames = 0; frames <= 40; ++frames) {
        SCOPED_TRACE(frames);
        ASSERT_NE(field(), nullptr);
        field()->stopAdvent();
        field()->getChildByTag(MainScene::kTagMonsterBatch)->removeAllChildren();
        keeper->setHeart(3);
        keeper->setRecoverTime(0);
        BossLayer* panel = field()->getBossLayer();
        panel->setPressBtnId(1);
        panel->heartCheck();
        driver->stepFrames(frames);
        awayFor(1000);  // 200 ticks of 1,000
        ASSERT_TRUE(driver->waitFor(
            [] { return dynamic_cast<BossScene*>(GameUtility::getRunningScene()) != nullptr; }));
        leaveBattle();
        ASSERT_NE(field(), nullptr);
        // Fusions only add to a field's worth.
        EXPECT_GE(GameCalculator::toBigInt(field()->getFieldEarn()), 200000);
    }
}

TEST_F(FieldClockTest, TheNoteCountsTheHeartsThatCameBackSinceLeaving) {
    savedGame([](DataKeeper& keeper) {
        keeper.setTotalEarn("5");
        keeper.setHeart(0);
        keeper.setJewel(1);
        keeper.setRecoverTime(static_cast<long>(keeper.getAppBGTime() + 3L * 3600));
    });
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    field()->getBossLayer()->recoverHeart();  // a jewel refills all three
    ASSERT_EQ(keeper->getHeart(), 3);
    awayFor(120);
    EXPECT_EQ(bannerText(), "Away 2 min: monsters worth 120 Gold came to the field")
        << "no heart came back while away";

    // Two hearts spent; away until the first is due to the second.
    keeper->setHeart(1);
    keeper->setRecoverTime(static_cast<long>(driver->now() + 2L * 3600));
    awayFor(3600);
    EXPECT_EQ(keeper->getHeart(), 2);
    EXPECT_EQ(bannerText().substr(bannerText().rfind(',')), ", 1 heart back");
}

}  // namespace
