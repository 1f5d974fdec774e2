// The very first start in English: no prologue, the tutorial's alerts and
// arrows, the first purchase, the first tap and the starting reward.
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "FieldFixture.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "Monster.h"
#include "ScrollViewEx.h"
#include "ShopPanel.h"
#include "StateBox.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// The tests differ from each other only in how far they play. Everything they share, such as the
// driver, the host and the field, comes from FieldTest, and each test has to call start() itself,
// directly or through playToTheTapStep().
class FirstStartTest : public FieldTest {
  protected:
    // Through the first alert, the first purchase and the second alert.
    void playToTheTapStep() {
        start();
        answer(true);
        // This taps the copy of the button that sits in the tutorial overlay under a menu node of
        // its own, not the button of the field's main menu.
        tap(field()
                ->getChildByTag(MainScene::kTagTutorial)
                ->getChildByTag(MainScene::kTagMainMenu)
                ->getChildByTag(MainScene::kTagEquipmentBtn));
        EquipmentLayer* shop = field()->getEquipmentLayer();
        auto* list = static_cast<ScrollViewEx*>(shop->getChildByTag(shop_panel::kTagScrollView));
        // Row 0 of the list is the first purchase. The gold paid out by the first alert's OK is
        // exactly enough for it.
        tap(list->getMenu()->getChildByTag(0));
        tap(shop->getChildByTag(shop_panel::kTagPanel)
                ->getChildByTag(shop_panel::kTagCloseMenu)
                ->getChildByTag(shop_panel::kTagClosePicture));
        answer(true);
        // A fatal assert may only stand in a function returning void. On failure it leaves just
        // this helper, so the calling test still goes on.
        ASSERT_EQ(DataKeeper::getInstance()->getTutorial(), 2);
    }
    engine::Node* presentBox() const { return field()->getChildByTag(MainScene::kTagPresentBox); }
};

TEST_F(FirstStartTest, EnglishGoesStraightToTheFirstAlertWithTheFieldStill) {
    start();
    EXPECT_EQ(field()->getChildByTag(MainScene::kTagTutorial), nullptr) << "no prologue picture";
    EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_FIRST"));
    EXPECT_EQ(driver->audio().count("playEffect System_Alert.wav"), 1u);
    EXPECT_TRUE(musicIs("BGM_0.mp3"));
    EXPECT_FALSE(field()->isTouchEnabled());
    EXPECT_FALSE(anyMainButtonEnabled());
    // No advent until the tutorial starts one; the present timer runs.
    EXPECT_FALSE(field()->isScheduled("adventCheck"));
    EXPECT_TRUE(field()->isScheduled("adventPresentCheck"));
    // Twelve seconds is more than two of the 5 s intervals at which advents come in normal play,
    // so a timer running by mistake would have put monsters on the field by now.
    driver->step(12.0);
    EXPECT_TRUE(monsters().empty());
}

TEST_F(FirstStartTest, WholeTutorialEndsWithFiveJewelsAndAThousandGold) {
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    // An odd amount is planted first so that the check below can tell setting from adding: a
    // payment that added 10 would leave 787.
    keeper->setExp("777");
    answer(true);

    // Step 1: everything dimmed but a copy of the MONSTER button, with an arrow.
    EXPECT_EQ(keeper->getTutorial(), 1);
    EXPECT_EQ(keeper->getExp(), "10") << "set, not added";
    auto* gold = dynamic_cast<engine::LabelBMFont*>(
        field()->getChildByTag(MainScene::kTagStateBox)->getChildByTag(StateBox::kNumberTag));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->getString(), "10 Gold") << "the box shows the payment at once";
    engine::Node* overlay = field()->getChildByTag(MainScene::kTagTutorial);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getZOrder(), 7);
    engine::Node* lit =
        overlay->getChildByTag(MainScene::kTagMainMenu)->getChildByTag(MainScene::kTagEquipmentBtn);
    ASSERT_NE(lit, nullptr);
    // The lit copy has to lie exactly over the real button, or the player would see two buttons
    // side by side.
    EXPECT_EQ(lit->getPosition(), mainButton(MainScene::kTagEquipmentBtn)->getPosition());
    engine::Node* arrow = field()->getChildByTag(MainScene::kTagArrow);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->getZOrder(), 8);
    const float width = lit->getContentSize().width;
    // Two and a half button widths is the middle of a third slot of that width, counted from the
    // left.
    EXPECT_FLOAT_EQ(arrow->getPosition().x, width * 2.5f);
    EXPECT_NEAR(arrow->getPosition().y, 40.f, 10.f) << "bobbing around 40 above the button";

    tap(lit);
    EXPECT_EQ(field()->getChildByTag(MainScene::kTagTutorial), nullptr);
    EXPECT_EQ(field()->getChildByTag(MainScene::kTagArrow), nullptr);

    // The equipment menu points at the first row, then at its close button.
    EquipmentLayer* shop = field()->getEquipmentLayer();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isVisible());
    auto* list = dynamic_cast<ScrollViewEx*>(shop->getChildByTag(shop_panel::kTagScrollView));
    ASSERT_NE(list, nullptr);
    // Buying the first row spends all 10 gold, takes monster 1 to level 1 and makes TotalEarn 1.
    // That 1 is also what the monster of step 2 pays when it is tapped.
    tap(list->getMenu()->getChildByTag(0));
    EXPECT_EQ(keeper->getMonsterData(1)->getLevel(), 1);
    EXPECT_EQ(keeper->getExp(), "0");
    EXPECT_EQ(keeper->getTotalEarn(), "1");
    EXPECT_EQ(alert(), nullptr) << "no unlock prompt inside the tutorial";
    engine::Node* closeButton = shop->getChildByTag(shop_panel::kTagPanel)
                                    ->getChildByTag(shop_panel::kTagCloseMenu)
                                    ->getChildByTag(shop_panel::kTagClosePicture);
    tap(closeButton);
    EXPECT_FALSE(shop->isVisible());
    EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_SECOND"));
    answer(true);

    // Step 2: one advent worth TotalEarn at once; only monsters respond.
    EXPECT_EQ(keeper->getTutorial(), 2);
    ASSERT_EQ(monsters().size(), 1u);
    EXPECT_EQ(monsters()[0]->getId(), 1);
    EXPECT_TRUE(field()->isTouchEnabled());
    EXPECT_FALSE(anyMainButtonEnabled());
    // Time has to run on both sides of the tap: a moment after the monster appears, then two
    // seconds for the result to play out before step 3 and its alert are checked.
    driver->step(0.3);
    tap(monsters()[0]);
    driver->step(2.0);

    // Step 3: the final alert; confirming it pays once and starts the field.
    EXPECT_EQ(keeper->getTutorial(), 3);
    EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_FOURTH"));
    // Lifetime gold is noted before the alert is confirmed, so that the check after the OK can
    // show the reward left it alone.
    const std::string lifetime = keeper->getTotalExp();
    EXPECT_EQ(lifetime, "1") << "the tap paid one kind-1 monster";
    answer(true);
    // The OK takes the counter from 3 straight to 5 as far as a caller can see, so code that waits
    // for a 4 here would wait in vain.
    EXPECT_EQ(keeper->getTutorial(), 5);
    EXPECT_EQ(keeper->getJewel(), 5);
    // The sum is 1 gold from the tapped monster plus 1000 from the reward; the 10 gold of step 1
    // went on the purchase.
    EXPECT_EQ(keeper->getExp(), "1001");
    EXPECT_EQ(keeper->getTotalExp(), lifetime) << "the reward is not lifetime gold";
    EXPECT_TRUE(allMainButtonsEnabled());
    EXPECT_TRUE(field()->isTouchEnabled());
    EXPECT_EQ(host.callsNamed("registerUserNotification").size(), 1u);
    EXPECT_EQ(tracked("SignUp"), std::vector<std::string>{"SignUp"});

    // The tutorial's monster is gone, so the count starts from none: one after 5 s, two after 10
    // s. The same ten seconds would also expose a second payout, which would bring the jewels to
    // 10.
    driver->step(5.0);
    EXPECT_EQ(countKind(1), 1) << "advents every 5 s from now on";
    driver->step(5.0);
    EXPECT_EQ(countKind(1), 2);
    EXPECT_EQ(alert(), nullptr) << "the reward is paid once";
    EXPECT_EQ(keeper->getJewel(), 5);
}

// A present box can turn up while the tutorial waits for the monster to be tapped. However its
// dialog ends, the field must take touches again while the main buttons stay disabled and the step
// stays 2, and the tutorial must still be able to finish.
TEST_F(FirstStartTest, PresentBoxDialogsAtTheTapStepGiveBackOnlyTheTaps) {
    playToTheTapStep();
    // Both rounds run in the same game, so the second one also needs a new box to come after the
    // first offer was cancelled.
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "movie watched" : "offer cancelled");
        // The wait goes in steps of one second and stops as soon as the box is there, so the test
        // depends on no exact arrival time, only on one within 70 s.
        for (int second = 0; second < 70 && !presentBox(); ++second) driver->step(1.0);
        ASSERT_NE(presentBox(), nullptr);
        tap(presentBox());
        ASSERT_NE(alert(), nullptr);
        answer(watch);
        if (watch) {
            EXPECT_FALSE(anyMainButtonEnabled()) << "while the movie plays";
            // The test plays the host's part: it reports the incentive first, then the end of the
            // movie. After a short step there is one more alert to answer before the field is free
            // again.
            host.fireMovieIncentive(true);
            host.fireMovieComplete(true);
            driver->step(0.2);
            answer(true);
        }
        EXPECT_FALSE(anyMainButtonEnabled());
        EXPECT_TRUE(field()->isTouchEnabled());
        EXPECT_EQ(DataKeeper::getInstance()->getTutorial(), 2);
    }
    // The monster of step 2 must have outlasted both waits, and no other may have joined it,
    // because regular advents start only after the final alert.
    ASSERT_EQ(countKind(1), 1);
    tap(monsters()[0]);
    driver->step(2.0);
    EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_FOURTH"));
    answer(true);
    EXPECT_TRUE(allMainButtonsEnabled());
}

}  // namespace
