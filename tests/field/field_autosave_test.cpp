// The field saves the player state every 60 s of play, as going to the
// background would, and keeps a backup copy of the file.
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "MainScene.h"
#include "records/StoredDataBackup.h"

namespace {

class FieldAutosaveTest : public FieldTest {};

TEST_F(FieldAutosaveTest, EverySixtySecondsOfPlayTheStateReachesTheFile) {
    savedGame([](DataKeeper& keeper) {
        keeper.setTotalEarn("10");
        keeper.setJewel(5);
    });
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    const long entered = keeper->getAppBGTime();
    keeper->setJewel(40);  // a purchase: in memory only
    keeper->setExp("777");
    driver->step(59.0);
    EXPECT_EQ(keeper->getPPValue("Jewel"), 5) << "not yet";
    EXPECT_TRUE(StoredDataBackup::copies().empty());

    driver->step(1.2);
    EXPECT_EQ(keeper->getPPValue("Jewel"), 40);
    EXPECT_EQ(keeper->getBPValue("Exp"), "777");
    EXPECT_NE(keeper->getBPValue("FieldEarn"), "0") << "the field's monsters are in the save";
    EXPECT_NEAR(keeper->getSPValue("LastSeenTime"), driver->now(), 2);
    EXPECT_EQ(keeper->getSPValue("AppBGTime"), entered) << "it is no trip to the background";
    EXPECT_EQ(StoredDataBackup::copies().size(), 1u);

    keeper->setJewel(41);
    driver->step(60.0);
    EXPECT_EQ(keeper->getPPValue("Jewel"), 41);
    EXPECT_EQ(StoredDataBackup::copies().size(), 1u) << "one copy per ten minutes";
}

}  // namespace
