// Dialogs on the field: one at a time, in the order they were asked for;
// each gives back what was enabled before it, in and outside the tutorial.
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "FieldFixture.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "Monster.h"
#include "ScrollViewEx.h"
#include "ShopPanel.h"
#include "framework/HxAlertView.h"

namespace {

class FieldPromptsTest : public FieldTest {
  protected:
    int alertsUp() const {
        int up = 0;
        for (engine::Node* child : field()->getChildren())
            if (dynamic_cast<HxAlertView*>(child) && child->isVisible()) ++up;
        return up;
    }
    // Touch and the five main buttons, as a player could use them.
    std::string input() const {
        std::string state = field()->isTouchEnabled() ? "touch" : "-";
        for (int tag : {MainScene::kTagEquipmentBtn, MainScene::kTagBossBtn, MainScene::kTagMenuBtn,
                        MainScene::kTagTweetBtn, MainScene::kTagFeverBtn})
            state += mainButton(tag)->isEnabled() ? " on" : " off";
        return state;
    }
    void buyKind(int row) {
        tap(mainButton(MainScene::kTagEquipmentBtn));
        auto* list = static_cast<ScrollViewEx*>(
            field()->getEquipmentLayer()->getChildByTag(shop_panel::kTagScrollView));
        tap(list->getMenu()->getChildByTag(row));
    }
};

TEST_F(FieldPromptsTest, ATenthLevelFromAFirstPurchaseAsksTwiceOneAfterTheOther) {
    savedGame([](DataKeeper& keeper) {
        keeper.setLevel(9);
        keeper.setJewel(0);
        keeper.setExp(keeper.getMonsterMaster(2)->getPrice());
    });
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    buyKind(1);  // kind 2, level 10 for the player
    ASSERT_EQ(keeper->getLevel(), 10);
    EXPECT_EQ(alertsUp(), 1) << "one prompt at a time";
    EXPECT_EQ(alertText(), LocalizedString("TWEET_LEVEL_ALERT"));

    answer(true);  // the level post and its free fever
    auto posts = host.callsNamed("tweet");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].args[0].find(LocalizedString("TWEET_LEVEL_PRE")), std::string::npos);
    EXPECT_TRUE(field()->getIsFever());
    EXPECT_EQ(alertsUp(), 1);
    EXPECT_EQ(alertText(), LocalizedString("TWEET_UNLOCK_ALERT"));

    answer(true);  // the unlock post and its jewel
    posts = host.callsNamed("tweet");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_NE(posts[1].args[0].find(LocalizedString("TWEET_UNLOCK_PRE")), std::string::npos);
    EXPECT_EQ(alertText(), LocalizedString("TWEET_UNLOCK_ALERT_SUCCESS"));
    answer(true);
    EXPECT_EQ(alertsUp(), 0);
    EXPECT_EQ(input(), "touch off off off off off") << "no button during the fever";
    tap(mainButton(MainScene::kTagFeverBtn));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(keeper->getJewel(), 1) << "no fever sold that was not asked for";

    driver->step(30.0);
    EXPECT_FALSE(field()->getIsFever());
    EXPECT_EQ(input(), "touch on on on on on");
}

TEST_F(FieldPromptsTest, ThreeStackedPromptsComeInOrderAndTheLastGivesTheFieldBack) {
    savedGame([](DataKeeper& keeper) { keeper.setJewel(0); });
    start();
    const std::string before = input();
    field()->levelUpTweetCheck();
    field()->unlockTweetCheck(2);
    field()->feverCheck();  // no jewel: the shortage alert
    const char* order[] = {"TWEET_LEVEL_ALERT", "TWEET_UNLOCK_ALERT", "SHORT_JEWEL"};
    for (const char* key : order) {
        SCOPED_TRACE(key);
        EXPECT_EQ(alertsUp(), 1);
        EXPECT_EQ(alertText(), LocalizedString(key));
        EXPECT_EQ(input(), "- off off off off off");
        answer(std::string(key) == "SHORT_JEWEL");  // cancel the questions, OK the notice
    }
    EXPECT_EQ(alertsUp(), 0);
    EXPECT_EQ(input(), before);
    EXPECT_TRUE(host.callsNamed("tweet").empty());
}

TEST_F(FieldPromptsTest, AFeverEndingUnderADialogLeavesTheButtonsToTheDialog) {
    savedGame();
    start();
    field()->levelUpTweetAfter(true);  // a free fever
    field()->levelUpTweetCheck();
    driver->step(31.0);
    ASSERT_FALSE(field()->getIsFever());
    EXPECT_EQ(input(), "- off off off off off") << "nothing under the dialog";
    answer(false);
    EXPECT_EQ(input(), "touch on on on on on") << "the fever is over: everything back";
}

// A restart at each tutorial step: every dialog that can come up there gives
// back what the field had, and the tutorial can still be finished.
class TutorialRestartTest : public FieldPromptsTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialRestartTest, DialogsGiveTheFieldBackAndTheStepCanBeFinished) {
    const int step = GetParam();
    savedGame([step](DataKeeper& keeper) {
        keeper.setTutorial(step);
        keeper.setJewel(0);
        keeper.setExp("10");
        keeper.setTotalEarn("1");
    });
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    const std::string before = input();
    EXPECT_EQ(before, "touch on on on on on");

    tap(mainButton(MainScene::kTagTweetBtn));  // the bird's post
    EXPECT_EQ(input(), before);
    for (int second = 0; second < 70 && !field()->getChildByTag(MainScene::kTagPresentBox);
         ++second)
        driver->step(1.0);
    ASSERT_NE(field()->getChildByTag(MainScene::kTagPresentBox), nullptr);
    tap(field()->getChildByTag(MainScene::kTagPresentBox));
    ASSERT_EQ(alertText().rfind(LocalizedString("MOVIE_PRESENT_ALERT_PRE"), 0), 0u);
    answer(false);
    EXPECT_EQ(input(), before) << "the present box offer cancelled";

    tap(mainButton(MainScene::kTagFeverBtn));  // no jewel
    if (step == 3) {
        // The final alert comes again instead, with its reward.
        EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_FOURTH"));
        answer(true);
        EXPECT_EQ(keeper->getJewel(), 5);
    } else {
        EXPECT_EQ(alertText(), LocalizedString("SHORT_JEWEL"));
        answer(true);
        EXPECT_EQ(input(), before) << "the jewel shortage";
    }

    if (step == 1) {
        buyKind(0);
        auto* shop = field()->getEquipmentLayer();
        tap(shop->getChildByTag(shop_panel::kTagPanel)
                ->getChildByTag(shop_panel::kTagCloseMenu)
                ->getChildByTag(shop_panel::kTagClosePicture));
        EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_SECOND"));
        answer(true);
        ASSERT_EQ(keeper->getTutorial(), 2);
    }
    if (keeper->getTutorial() == 2) {
        for (int second = 0; second < 10 && monsters().empty(); ++second) driver->step(1.0);
        ASSERT_FALSE(monsters().empty());
        tap(monsters()[0]);
        driver->step(2.0);
        EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_FOURTH"));
        answer(true);
    }
    EXPECT_GE(keeper->getTutorial(), 4);
    EXPECT_EQ(input(), "touch on on on on on");
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialRestartTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
