// The achievement list: when a row can be pressed, claiming goals one press
// at a time, the finished row, and the settings badge that follows.
#include "AchievementBtn.h"
#include "AchievementLayer.h"
#include "AchievementManager.h"
#include "Badge.h"
#include "DataKeeper.h"
#include "MenuBtn.h"
#include "MenusFixture.h"
#include "ScrollViewEx.h"
#include "SettingLayer.h"
#include "StarMeter.h"
#include "StatusMeter.h"
#include "engine/ui/Menu.h"

namespace {

// Ids count from 1 and rows from 0, so this achievement is found at row kTapsId - 1.
constexpr int kTapsId = 5;  // "monsters tapped"

// Sets the goals of one achievement to 50, 100 and 500, so the numbers in these tests do not
// depend on the shipped data. The base SetUp must run first, since it loads the master being
// changed.
class AchievementListTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        AchievementMaster* master =
            AchievementManager::getInstance()->getAchievementMaster(kTapsId);
        master->setFirstGoal(50);
        master->setSecondGoal(100);
        master->setThirdGoal(500);
    }
    // Changes the record in memory; goaled is how many goals have been claimed already. The tests
    // call it before openList, so the row is built from these values.
    void setProgress(long long progress, int goaled = 0) {
        AchievementRecord* record =
            AchievementManager::getInstance()->getAchievementRecord(kTapsId);
        record->setRecord(progress);
        record->setGoal(goaled);
    }
    // Opens the list by tapping its grid button, as a player would. The result is null if the tap
    // did not bring up the list.
    AchievementLayer* openList() {
        showSettings();
        tap(gridItem(SettingLayer::kTagAchievementBtn));
        list = screen<AchievementLayer>();
        return list;
    }
    AchievementBtn* row(int index) const {
        auto* view = dynamic_cast<ScrollViewEx*>(child(list, AchievementLayer::kTagScrollView));
        return view ? dynamic_cast<AchievementBtn*>(child(view->getMenu(), index)) : nullptr;
    }
    engine::Node* part(AchievementBtn* r, int tag) const {
        return child(child(r, AchievementBtn::kTagContainer), tag);
    }
    // Brings a row into the visible window before it is tapped.
    void scrollTo(AchievementBtn* r) {
        auto* view = static_cast<ScrollViewEx*>(child(list, AchievementLayer::kTagScrollView));
        const float visible = view->getViewSize().height;
        // Puts the row's position at the middle of the window. With a window 400 high and a row at
        // 100, the offset is 100, and 100 + 100 is half of 400.
        view->setContentOffset({0, visible * 0.5f - r->getPosition().y});
    }
    AchievementLayer* list = nullptr;
};

// Tries both sides of the first goal: 49 must leave the row closed and 50 must open it. The list
// is opened anew for each value.
TEST_F(AchievementListTest, RowIsPressableExactlyFromItsGoal) {
    const std::pair<long long, bool> cases[] = {{49, false}, {50, true}};
    for (const auto& [progress, pressable] : cases) {
        setProgress(progress);
        ASSERT_NE(openList(), nullptr);
        AchievementBtn* taps = row(kTapsId - 1);
        ASSERT_NE(taps, nullptr);
        EXPECT_EQ(taps->isEnabled(), pressable) << progress;
        EXPECT_EQ(taps->getIsClear(), pressable) << progress;
        EXPECT_EQ(
            labelText(child(taps, AchievementBtn::kTagContainer), AchievementBtn::kTagProgressText),
            std::to_string(progress) + "/50");
    }
    saveScreen("achievement_list");
    const int rows =
        static_cast<int>(AchievementManager::getInstance()->getAchievementMasters().size());
    for (int i = 1; i < rows; ++i)
        EXPECT_GT(row(i - 1)->getPosition().y, row(i)->getPosition().y) << "row 0 at the top";
    // Achievement 1 is in view when the list opens.
    auto* view = static_cast<ScrollViewEx*>(child(list, AchievementLayer::kTagScrollView));
    // The upper edge of row 0 may not lie above the window, give or take half a point, nor a full
    // row height or more below the window's top.
    const float top = row(0)->convertToWorldSpace({0, row(0)->getContentSize().height}).y;
    EXPECT_LE(top, view->getPosition().y + view->getViewSize().height + 0.5f);
    EXPECT_GT(top,
              view->getPosition().y + view->getViewSize().height - row(0)->getContentSize().height);
}

// A progress of 120 covers the goals 50 and 100 but not 500, so exactly two presses can pay out.
// Jewels go from 4 to 5 to 6.
TEST_F(AchievementListTest, GoalsAreClaimedOnePressAtATime) {
    setProgress(120);  // past the first and the second goal
    DataKeeper::getInstance()->setJewel(4);
    ASSERT_NE(openList(), nullptr);
    AchievementBtn* taps = row(kTapsId - 1);
    scrollTo(taps);
    // Forgets the sounds of opening the list, so the count below covers the claim alone.
    driver->audio().clearEvents();

    tap(taps);
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 5) << "exactly one jewel";
    EXPECT_EQ(taps->getGoaledNum(), 1);
    EXPECT_EQ(alertText(list), "Achievement reward!\nYou got 1 jewel.");
    EXPECT_EQ(driver->audio().count("playEffect System_Alert.wav"), 1u);
    EXPECT_EQ(tracked("Event"), std::vector<std::string>{"Achievement:5"});
    // After the first claim the row counts towards the second goal, with the progress itself
    // unchanged.
    EXPECT_EQ(
        labelText(child(taps, AchievementBtn::kTagContainer), AchievementBtn::kTagProgressText),
        "120/100");
    EXPECT_TRUE(taps->isEnabled()) << "the second goal is reached too";
    driver->step(0.5);  // the alert has popped in
    saveScreen("achievement_reward_alert");

    tap(taps);  // under the alert: nothing happens
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 5);
    answer(true);
    tap(taps);
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 6);
    EXPECT_EQ(taps->getGoaledNum(), 2);
    EXPECT_FALSE(taps->isEnabled()) << "120 is short of the third goal";
    answer(true);

    // Fetching again replaces what is in memory with the stored records, so the 2 must have been
    // saved by the claims.
    AchievementManager::getInstance()->fetch();
    EXPECT_EQ(AchievementManager::getInstance()->getAchievementRecord(kTapsId)->getGoal(), 2)
        << "each claim is stored at once";
}

TEST_F(AchievementListTest, ThirdClaimFinishesTheRow) {
    // Two goals are already claimed and the progress is exactly the third, so one press finishes
    // the row.
    setProgress(500, 2);
    ASSERT_NE(openList(), nullptr);
    AchievementBtn* taps = row(kTapsId - 1);
    scrollTo(taps);
    tap(taps);
    answer(true);

    EXPECT_EQ(taps->getGoaledNum(), 3);
    EXPECT_FALSE(taps->isEnabled());
    EXPECT_EQ(static_cast<StarMeter*>(part(taps, AchievementBtn::kTagStars))->getStarNum(), 3);
    EXPECT_EQ(
        static_cast<StatusMeter*>(part(taps, AchievementBtn::kTagProgressBar))->getMeterMaxPoint(),
        500);
    // A finished row has no reward left to offer: the jewel and its text are gone and the treasure
    // box is there instead. The meter keeps 500 as its maximum.
    EXPECT_EQ(part(taps, AchievementBtn::kTagJewelIcon), nullptr);
    EXPECT_EQ(part(taps, AchievementBtn::kTagReward), nullptr);
    EXPECT_NE(part(taps, AchievementBtn::kTagTreasureBox), nullptr);
}

// Two achievements each have one goal open. Claiming one must bring the badge on the settings
// button down to 1 while the list is still open.
TEST_F(AchievementListTest, ClaimingUpdatesTheSettingsBadge) {
    setProgress(50);
    AchievementRecord* other = AchievementManager::getInstance()->getAchievementRecord(1);
    other->setRecord(AchievementManager::getInstance()->getAchievementMaster(1)->getFirstGoal());
    ASSERT_NE(openList(), nullptr);
    AchievementBtn* taps = row(kTapsId - 1);
    scrollTo(taps);
    tap(taps);
    // Looked up after the tap because the claim rebuilds the badge, and a pointer taken earlier
    // could be stale.
    auto* badge =
        dynamic_cast<Badge*>(child(gridItem(SettingLayer::kTagAchievementBtn), MenuBtn::kTagBadge));
    ASSERT_NE(badge, nullptr) << "rebuilt with the one goal still open";
    EXPECT_EQ(badge->getCnt(), 1);
    answer(true);

    // Closing the list must also enable the grid menu beneath it again, or the settings could not
    // be used afterwards.
    tap(firstChild(child(list, AchievementLayer::kTagCloseMenu)));
    EXPECT_EQ(screen<AchievementLayer>(), nullptr);
    EXPECT_TRUE(
        static_cast<engine::Menu*>(child(settings, SettingLayer::kTagGridMenu))->isEnabled());
}

}  // namespace
