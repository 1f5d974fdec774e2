// The boss panel: which bosses are open, the hero's status, spending a heart
// to start a battle, and refilling the hearts for a jewel.
#include "BossBtn.h"
#include "BossLayer.h"
#include "BossScene.h"
#include "DataKeeper.h"
#include "GameUtility.h"
#include "HeartMeter.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "PanelFixture.h"
#include "ScaleLabelBMFont.h"
#include "ShopPanel.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"

namespace {

// Drives the boss panel inside a real main scene. A test sets the keeper's values, calls start(),
// and then reads rows and labels by tag; the helpers use panel and so need start() first.
class BossLayerTest : public PanelTest {
  protected:
    // Builds a new scene, so it may be called again within one test to see the panel made from
    // changed keeper values. A failed ASSERT here leaves only start(), not the calling test.
    void start() {
        main = startMainScene();
        ASSERT_NE(main, nullptr);
        panel = bossLayer();
        ASSERT_NE(panel, nullptr);
    }
    // Hearts as the panel shows them; set after the field's entry, which
    // credits the hearts that came back meanwhile.
    void setHearts(long long hearts, long recoverFromNow) {
        // RecoverTime is an absolute time, and 0 stands for no recovery running, so a zero
        // argument must not have the current time added. The meter does not follow the keeper by
        // itself; installHeart rebuilds it from the new values.
        keeper->setHeart(hearts);
        keeper->setRecoverTime(recoverFromNow ? static_cast<long>(driver->now()) + recoverFromNow
                                              : 0);
        panel->installHeart();
    }
    void open() { pressMainButton(MainScene::kTagBossBtn); }
    ScrollViewEx* list() const {
        return static_cast<ScrollViewEx*>(panel->getChildByTag(shop_panel::kTagScrollView));
    }
    // Tag 0 is the description row, so bosses keep their own ids 1 to 20 as tags.
    BossBtn* row(int i) const { return static_cast<BossBtn*>(list()->getMenu()->getChildByTag(i)); }
    engine::Node* rowPart(int i, int tag) const {
        return row(i)->getChildByTag(BossBtn::kTagContainer)->getChildByTag(tag);
    }
    std::string rowText(int i, int tag) const {
        // The cast also gives null for an absent part, so an empty string means either an empty
        // label or none at all.
        auto* label = dynamic_cast<engine::LabelBMFont*>(rowPart(i, tag));
        return label ? label->getString() : "";
    }
    engine::Node* panelPicture() const { return panel->getChildByTag(shop_panel::kTagPanel); }
    HeartMeter* meter() const {
        return static_cast<HeartMeter*>(panelPicture()->getChildByTag(BossLayer::kTagHeartMeter));
    }
    std::string countdown() const {
        return static_cast<engine::LabelBMFont*>(meter()->getChildByTag(HeartMeter::kCountdownTag))
            ->getString();
    }
    int fullHearts() const {
        // The texture cache hands back the same object for the same file name, so comparing
        // pointers is enough to tell a full heart from an empty one.
        engine::Texture* full = engine::TextureCache::getInstance().addImage("Icon_Heart_1.png");
        int count = 0;
        for (int i = 0; i < HeartMeter::kHeartMax; ++i) {
            auto* heart = dynamic_cast<engine::Sprite*>(
                meter()->getChildByTag(HeartMeter::kFirstHeartTag + i));
            count += heart && heart->getTexture() == full;
        }
        return count;
    }
    // Null while the main scene is still running, which the tests use to show that no battle has
    // begun.
    BossScene* battle() const { return dynamic_cast<BossScene*>(runningLayer()); }

    MainScene* main = nullptr;
    BossLayer* panel = nullptr;
};

TEST_F(BossLayerTest, OnlyClearedBossesAndTheNextOneAreOpen) {
    // With 0 cleared, row 1 is open and row 2 locked; with 3 cleared, rows 1 to 4 are open and row
    // 5 is locked. The jewel picture belongs to the next boss alone, row 1 or row 4, since beaten
    // ones no longer pay.
    for (int cleared : {0, 3}) {
        SCOPED_TRACE(cleared);
        keeper->setBossClear(cleared);
        start();
        ASSERT_EQ(list()->getMenu()->getChildrenCount(), 21u) << "the description and 20 bosses";
        EXPECT_FALSE(row(0)->isEnabled());
        EXPECT_EQ(rowText(0, BossBtn::kTagDescription), LocalizedString("BOSS_REWARD_DESCRIPTION"));
        for (int id = 1; id <= cleared + 1; ++id) {
            EXPECT_TRUE(row(id)->isEnabled()) << id;
            EXPECT_NE(rowPart(id, BossBtn::kTagPicture), nullptr) << id;
            EXPECT_EQ(rowPart(id, BossBtn::kTagQuestion), nullptr) << id;
            EXPECT_EQ(rowPart(id, BossBtn::kTagJewel) != nullptr, id == cleared + 1) << id;
        }
        const int locked = cleared + 2;
        EXPECT_FALSE(row(locked)->isEnabled());
        EXPECT_NE(rowPart(locked, BossBtn::kTagQuestion), nullptr);
        EXPECT_EQ(rowText(locked, BossBtn::kTagTitle), "?????");
        EXPECT_EQ(rowText(locked, BossBtn::kTagStats), "?????");
        EXPECT_EQ(rowText(20, BossBtn::kTagStats), "?????");
    }
    // The last panel built (BossClear 3): boss 4's line of the boss files.
    EXPECT_EQ(rowText(4, BossBtn::kTagTitle), "Feathered Curse");
    // The parsed lines count from 0, so boss 4 is at index 3; columns 3 and 4 hold its hit points
    // and attack.
    const auto boss4 = GameUtility::createArrayForCsv("BossMaster.csv").at(3);
    EXPECT_EQ(rowText(4, BossBtn::kTagStats), "HP:" + boss4[3] + " Attack:" + boss4[4]);
    EXPECT_EQ(rowText(4, BossBtn::kTagReward), "3");
    EXPECT_EQ(rowText(3, BossBtn::kTagReward), "");
}

TEST_F(BossLayerTest, TheLastBossOpensAfterTheNineteenthAndIsFoughtAndPaid) {
    keeper->setBossClear(19);
    keeper->setLevel(100000);  // strong enough to win with one tap
    keeper->setJewel(0);
    start();
    ASSERT_NE(row(20), nullptr);
    EXPECT_TRUE(row(20)->isEnabled());
    EXPECT_EQ(rowText(20, BossBtn::kTagTitle), "Lord of the Moor");
    EXPECT_NE(rowPart(20, BossBtn::kTagJewel), nullptr);
    // Read before the battle, while the row still offers the jewels. The balance starts at 0, so
    // after the win it must equal this text.
    const std::string reward = rowText(20, BossBtn::kTagReward);
    open();
    // Offset 0 shows the bottom of the content, where row 20 lies; it has to be on screen to
    // receive the tap.
    list()->setContentOffset({0, 0});  // scrolled to the end of the list
    tap(row(20));
    // The waits follow the game's own delays: 0.7 s for the heart's flight and the scene change,
    // 0.9 s to get past "Battle Start", and 2.1 s after the winning tap for the result to be saved
    // and paid.
    driver->step(0.7);
    ASSERT_NE(battle(), nullptr);
    EXPECT_EQ(battle()->getBossId(), 20);
    driver->step(0.9);
    driver->tap({100, 200});
    driver->step(2.1);
    EXPECT_EQ(keeper->getBossClear(), 20);
    EXPECT_EQ(std::to_string(keeper->getJewel()), reward);
    expectNothingMissing();
}

TEST_F(BossLayerTest, ShowsTheHeroStatusAndTheHeartCountdown) {
    keeper->setLevel(1);
    start();
    // 3600 - 65 leaves 3535 s, which is 58 minutes and 55 seconds.
    setHearts(2, 3600 - 65);
    open();
    auto* status =
        static_cast<engine::LabelBMFont*>(panelPicture()->getChildByTag(BossLayer::kTagStatus));
    EXPECT_EQ(status->getString(), "Level:1 HP:100 Attack:2");
    EXPECT_TRUE(tracked("ContentView", "View_BossLayer"));
    EXPECT_EQ(countdown(), "58:55");
    driver->step(1.0);
    EXPECT_EQ(countdown(), "58:54");

    // A new level does not reach the label until show() runs. The pointer from before is used
    // again, so the text must be updated in place.
    keeper->setLevel(10);
    panel->show();
    EXPECT_EQ(status->getString(), "Level:10 HP:2511 Attack:50");
}

TEST_F(BossLayerTest, PressingAnOpenBossSpendsAHeartAndStartsTheBattle) {
    struct Case {
        long runningRecovery;  // seconds from now, 0 for none
        long expected;         // RecoverTime afterwards, from now
    };
    // Spending a heart adds one hour of recovery. With none running it counts from now, giving
    // 3600; with 4000 s still to go it is added to the end, giving 4000 + 3600 = 7600.
    for (Case c : {Case{0, 3600}, Case{4000, 7600}}) {
        SCOPED_TRACE(c.runningRecovery);
        start();
        setHearts(1, c.runningRecovery);
        open();
        const std::int64_t pressed = driver->now();
        tap(row(1));
        EXPECT_EQ(keeper->getHeart(), 0);
        EXPECT_EQ(keeper->getRecoverTime(), pressed + c.expected);
        EXPECT_EQ(panel->getPressBtnId(), 1);
        EXPECT_FALSE(list()->isTouchEnabled());
        // The scene change falls between 0.5 s and 0.7 s after the press, and the list stays
        // locked meanwhile so that a second press cannot spend another heart.
        driver->step(0.5);
        EXPECT_EQ(battle(), nullptr) << "the heart is still flying off";
        driver->step(0.2);
        ASSERT_NE(battle(), nullptr);
        EXPECT_EQ(battle()->getBossId(), 1);
    }
}

TEST_F(BossLayerTest, NoHeartAndNoJewelChangesNothing) {
    keeper->setJewel(0);
    start();
    // Three missing hearts take three hours, of which 100 s have passed, so no heart comes back
    // during the test.
    setHearts(0, 3 * 3600 - 100);
    open();
    tap(row(1));
    EXPECT_EQ(alertText(panel), LocalizedString("BOSS_HEART_SHORT_ALERT"));
    // Accepting the refill without a jewel leads to a second alert, and closing that one must
    // unlock the list again.
    answer(true);
    EXPECT_EQ(alertText(panel), LocalizedString("BOSS_JEWEL_SHORT_ALERT"));
    answer(true);
    EXPECT_EQ(alert(panel), nullptr);
    EXPECT_EQ(keeper->getHeart(), 0);
    EXPECT_EQ(keeper->getJewel(), 0);
    EXPECT_TRUE(list()->isTouchEnabled()) << "the panel answers again";

    // Cancelling the refill also leaves everything as it was.
    tap(row(1));
    answer(false);
    EXPECT_EQ(alert(panel), nullptr);
    EXPECT_EQ(keeper->getHeart(), 0);
    EXPECT_TRUE(list()->isTouchEnabled());
    driver->step(1.0);
    EXPECT_EQ(battle(), nullptr);
}

TEST_F(BossLayerTest, AJewelRefillsAllThreeHearts) {
    keeper->setJewel(5);
    start();
    setHearts(0, 3 * 3600 - 200);
    open();
    // Held, so the replacement cannot take over its address.
    engine::RefPtr<HeartMeter> before(meter());
    ASSERT_EQ(fullHearts(), 0);
    tap(row(1));
    answer(true);
    EXPECT_EQ(keeper->getJewel(), 4);
    EXPECT_EQ(keeper->getHeart(), 3);
    EXPECT_EQ(keeper->getRecoverTime(), 0);
    EXPECT_TRUE(tracked("Event", "RecoverHeart"));
    // The refill replaces the meter instead of changing it, so meter() finds a new node from here
    // on.
    EXPECT_EQ(before->getParent(), nullptr) << "the old heart meter is gone";
    EXPECT_EQ(fullHearts(), 3);
    EXPECT_EQ(countdown(), "0:00");
    EXPECT_EQ(alertText(panel), LocalizedString("BOSS_JEWEL_RECOVER_ALERT"));
    answer(true);
    // One second is longer than the 0.7 s a battle needs to appear, so its absence shows that the
    // refill does not carry out the earlier press.
    driver->step(1.0);
    EXPECT_EQ(battle(), nullptr) << "the player presses the boss again";
    EXPECT_TRUE(list()->isTouchEnabled());
    saveScreen("boss_panel");
    expectNothingMissing();

    tap(row(1));
    EXPECT_EQ(keeper->getHeart(), 2);
    driver->step(0.7);
    EXPECT_NE(battle(), nullptr);
}

TEST_F(BossLayerTest, CloseButtonSavesAndHides) {
    start();
    open();
    // Changed after opening, so 42 can reach the database only through the save on closing.
    // Zeroing the value in memory before the fetch makes sure that the number read back is the
    // stored one.
    keeper->setJewel(42);
    tap(panelPicture()
            ->getChildByTag(shop_panel::kTagCloseMenu)
            ->getChildByTag(shop_panel::kTagClosePicture));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(list()->isTouchEnabled());
    EXPECT_TRUE(main->isTouchEnabled());
    EXPECT_TRUE(tracked("ContentView", "View_MainScene"));
    keeper->setJewel(0);
    keeper->fetch();
    EXPECT_EQ(keeper->getJewel(), 42);
}

}  // namespace
