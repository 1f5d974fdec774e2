// Time away is paid once: a clock moved back and forth again pays the jump
// forward once, and a boss battle between two stretches of play credits only
// the time the field was not running.
#include "BossLayer.h"
#include "BossScene.h"
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "GameCalculator.h"
#include "GameUtility.h"
#include "MainScene.h"

namespace {

class FieldTimeAwayTest : public FieldTest {};

TEST_F(FieldTimeAwayTest, AClockMovedBackAndForthWithoutAServerPaysTheJumpForwardOnce) {
    savedGame([](DataKeeper& keeper) { keeper.setTotalEarn("5"); });
    start();
    const std::string before = field()->getFieldEarn();

    driver->enterBackground();  // at T
    driver->advanceClock(-24L * 3600);
    driver->enterForeground();
    driver->step(0.05);
    EXPECT_EQ(field()->getFieldEarn(), before) << "a clock set back pays nothing";
    const std::string back = field()->getFieldEarn();
    driver->enterBackground();
    driver->advanceClock(24 * 3600 + 60);  // T + 60 s and a frame or so
    driver->enterForeground();
    driver->step(0.05);
    // Nothing tells the day back from a day away: it pays as the clock says
    // (17,292 ticks of 5), once.
    EXPECT_EQ(field()->getFieldEarn(), GameCalculator::stringSum(back, "86460"));
    driver->step(3.0);
    const std::string once = field()->getFieldEarn();
    driver->enterBackground();
    driver->enterForeground();
    driver->step(0.05);
    EXPECT_EQ(field()->getFieldEarn(), once);
}

TEST_F(FieldTimeAwayTest, ReturningFromABattlePaysOnlyTheBattlesSeconds) {
    savedGame([](DataKeeper& keeper) { keeper.setTotalEarn("5"); });
    start();
    for (int second = 0; second < 600; ++second) driver->stepFrame(1.0);  // ten minutes of play
    driver->step(1.0);                                                    // fusions settle
    const std::string atBattle = field()->getFieldEarn();
    ASSERT_NE(atBattle, "0");

    BossLayer* panel = field()->getBossLayer();
    panel->setPressBtnId(1);
    panel->transitionBossScene();
    driver->stepFrames(1);
    ASSERT_NE(dynamic_cast<BossScene*>(GameUtility::getRunningScene()), nullptr);
    driver->advanceClock(10);  // the battle's seconds: 10 and the frames below
    driver->step(0.9);         // past "Battle Start"
    driver->pressBack();       // left at once
    driver->step(0.6);         // the fade, the entry and its state check, no fusion yet
    ASSERT_NE(field(), nullptr);

    // About 11.5 s in all: 2 ticks of 5 on top of the field as it was left.
    EXPECT_EQ(field()->getFieldEarn(), GameCalculator::stringSum(atBattle, "10"));
}

}  // namespace
