// The main field's frame: its children and buttons where the layout puts
// them, what each button opens, the menu badge, and a tutorial resumed after
// a restart.
#include "AchievementManager.h"
#include "Badge.h"
#include "BossLayer.h"
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "FieldFixture.h"
#include "LocalizedString.h"
#include "MainMenuBtn.h"
#include "MainScene.h"
#include "Monster.h"
#include "ScrollViewEx.h"
#include "ShopPanel.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace {

// Drives the main field from a saved state and checks what stands on it: child order and
// positions, the panel behind each button, the menu badge, arrows, and the tutorial resumed at
// steps one to three. Each test first writes its state with savedGame, then calls start, because
// the field reads that state on entry. Later changes go straight to the singletons and show up
// after a tap or stepped time. Buttons are reached by tag through mainButton, and the touch lock
// is read from the field and its main buttons together.
class FieldFrameTest : public FieldTest {
  protected:
    engine::Size win() const { return engine::Director::getInstance().getWinSize(); }
    Badge* menuBadge() {
        return dynamic_cast<Badge*>(
            mainButton(MainScene::kTagMenuBtn)->getChildByTag(MainMenuBtn::kBadgeTag));
    }
};

TEST_F(FieldFrameTest, ChildrenAndButtonsSitWhereTheLayoutSays) {
    savedGame();
    start();
    // Tags and z orders are raw numbers, so renumbering a tag constant or moving a layer in the
    // drawing order fails here.
    const std::pair<int, int> tagAndZ[] = {{1, 9}, {2, 1},  {3, 3},  {5, 6}, {6, 6},
                                           {8, 4}, {11, 3}, {12, 2}, {13, 5}};
    for (auto [tag, z] : tagAndZ) {
        ASSERT_NE(field()->getChildByTag(tag), nullptr) << tag;
        EXPECT_EQ(field()->getChildByTag(tag)->getZOrder(), z) << tag;
    }
    EXPECT_EQ(field()->getChildByTag(MainScene::kTagPlayer)->getPosition(),
              engine::Vec2(win().width * 0.5f, win().height * 0.22f));
    EXPECT_EQ(field()->getChildByTag(MainScene::kTagStateBox)->getPosition(),
              engine::Vec2(win().width * 0.5f, win().height * 0.96f));
    EXPECT_TRUE(field()->getEquipmentLayer() && !field()->getEquipmentLayer()->isVisible());
    EXPECT_TRUE(field()->getBossLayer() && !field()->getBossLayer()->isVisible());

    // The bottom row is laid out in steps of one button width from the left edge: menu at 0, boss
    // at b, equipment at 2b.
    const float b = mainButton(MainScene::kTagEquipmentBtn)->getContentSize().width;
    const std::pair<int, engine::Vec2> places[] = {
        {MainScene::kTagEquipmentBtn, {2 * b, 0}},
        {MainScene::kTagBossBtn, {b, 0}},
        {MainScene::kTagMenuBtn, {0, 0}},
        {MainScene::kTagTweetBtn, {win().width * 0.08f, win().height * 0.96f}},
        {MainScene::kTagFeverBtn, {win().width * 0.92f, win().height * 0.96f}}};
    for (auto [tag, at] : places) {
        EXPECT_EQ(mainButton(tag)->getPosition(), at) << tag;
        EXPECT_EQ(mainButton(tag)->getZOrder(), 3) << tag;
    }
    engine::Node* label =
        mainButton(MainScene::kTagFeverBtn)->getChildByTag(MainScene::kTagFeverLabel);
    ASSERT_NE(label, nullptr);
    // A child's position is relative to its parent, so the centre of the label is half the
    // button's own size, not a screen position.
    const engine::Size fever = mainButton(MainScene::kTagFeverBtn)->getContentSize();
    EXPECT_EQ(label->getPosition(), engine::Vec2(fever.width * 0.5f, fever.height * 0.5f));
}

// A platform and the banner picture expected on it, with the default English language.
struct BannerCase {
    engine::Platform platform;
    const char* file;
};

class BannerTest : public FieldFrameTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, BannerFollowsThePlatformAndLanguage) {
    // The fixture's driver must be gone before the next one is built. Assigning the new one
    // directly would construct it while the old one still lives. Both come before savedGame, so
    // the import and the launch run on the chosen platform.
    driver = nullptr;
    test::Driver::Options options;
    options.platform = GetParam().platform;
    options.resourceRoot = GRAZ_RESOURCE_DIR;
    driver = std::make_unique<test::Driver>(options);
    savedGame();
    start();
    auto* banner = dynamic_cast<engine::Sprite*>(field()->getChildByTag(MainScene::kTagBanner));
    ASSERT_NE(banner, nullptr);
    // Textures are compared by identity with the cache entry of the expected file, which shows
    // what picture was loaded and not only that a banner exists.
    EXPECT_EQ(banner->getTexture(),
              engine::TextureCache::getInstance().getTextureForKey(GetParam().file));
    EXPECT_EQ(banner->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(banner->getPosition(), engine::Vec2(0, 0));
}

INSTANTIATE_TEST_SUITE_P(Platforms, BannerTest,
                         ::testing::Values(BannerCase{engine::Platform::Android,
                                                      "Banner_Android.png"},
                                           BannerCase{engine::Platform::IPhone, "Banner_En.png"}));

TEST_F(FieldFrameTest, EquipmentAndBossButtonsOpenTheirPanelsOverALockedField) {
    savedGame();
    start();
    tap(mainButton(MainScene::kTagEquipmentBtn));
    EXPECT_TRUE(field()->getEquipmentLayer()->isVisible());
    EXPECT_FALSE(field()->isTouchEnabled());
    EXPECT_FALSE(anyMainButtonEnabled());
    // The close picture sits three levels down, inside the close menu of the panel. Closing is
    // part of the test: the boss button is disabled until the equipment panel gives the buttons
    // back.
    tap(field()
            ->getEquipmentLayer()
            ->getChildByTag(shop_panel::kTagPanel)
            ->getChildByTag(shop_panel::kTagCloseMenu)
            ->getChildByTag(shop_panel::kTagClosePicture));
    EXPECT_TRUE(allMainButtonsEnabled());

    tap(mainButton(MainScene::kTagBossBtn));
    EXPECT_TRUE(field()->getBossLayer()->isVisible());
    EXPECT_FALSE(field()->isTouchEnabled());
    EXPECT_FALSE(anyMainButtonEnabled());
}

TEST_F(FieldFrameTest, SettingsButtonOpensTheMenuLocksTheFieldAndSaves) {
    savedGame();
    start();
    DataKeeper::getInstance()->setJewel(77);  // in memory only, until something saves
    driver->audio().clearEvents();
    tap(mainButton(MainScene::kTagMenuBtn));
    EXPECT_EQ(driver->audio().count("playEffect System_BtnPush.wav"), 1u);
    EXPECT_NE(field()->getChildByTag(MainScene::kTagSettingLayer), nullptr);
    EXPECT_FALSE(allMainButtonsEnabled());
    EXPECT_FALSE(field()->isTouchEnabled());
    // fetch replaces the values in memory with the stored ones, so 77 survives only if opening the
    // menu wrote it.
    DataKeeper::getInstance()->fetch();  // what the database holds now
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 77);
}

TEST_F(FieldFrameTest, MenuBadgeCountsReadyRewardsAndIsKeptWhenNoneAre) {
    savedGame([](DataKeeper&) {
        // Far past the first goal of "monsters tapped".
        AchievementManager::getInstance()->getAchievementRecord(5)->setRecord(1000000);
        // The record belongs to the achievement manager, not to the keeper that savedGame hands
        // over, so it is saved here, before the field reads it on entry.
        AchievementManager::getInstance()->save();
    });
    start();
    ASSERT_NE(menuBadge(), nullptr);
    // Compared with clearCheck instead of a fixed number, so the test holds when goals are added
    // to the game data.
    EXPECT_EQ(menuBadge()->getCnt(), AchievementManager::getInstance()->clearCheck());

    AchievementManager::getInstance()->getAchievementRecord(5)->setRecord(0);
    ASSERT_EQ(AchievementManager::getInstance()->clearCheck(), 0);
    // With no reward ready the minute's check leaves the badge alone: it neither drops to 0 nor
    // disappears, but keeps the count it had.
    const int shown = menuBadge()->getCnt();
    driver->step(60.0);  // the minute's check
    ASSERT_NE(menuBadge(), nullptr);
    EXPECT_EQ(menuBadge()->getCnt(), shown);
}

TEST_F(FieldFrameTest, ArrowsTurnAndBobByTheirDirection) {
    savedGame();
    start();
    struct Arrow {
        int direction;
        float rotation;
        engine::Vec2 halfway;  // where the bob has taken it after 0.5 s
    };
    // Up and down arrows both bob 10 upwards, left and right ones both 10 to the left. A left
    // arrow placed at (100, 200) is at (90, 200) after 0.5 s and back at (100, 200) after 1 s.
    const Arrow arrows[] = {{MainScene::kArrowDown, 180, {0, 10}},
                            {MainScene::kArrowUp, 0, {0, 10}},
                            {MainScene::kArrowLeft, 90, {-10, 0}},
                            {MainScene::kArrowRight, 270, {-10, 0}}};
    const engine::Vec2 at{100, 200};
    for (const Arrow& arrow : arrows) {
        SCOPED_TRACE(arrow.direction);
        field()->addArrow(at, arrow.direction);
        engine::Node* sprite = field()->getChildByTag(MainScene::kTagArrow);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getZOrder(), 8);
        EXPECT_FLOAT_EQ(sprite->getRotation(), arrow.rotation);
        driver->step(0.5);
        EXPECT_NEAR(sprite->getPosition().x, at.x + arrow.halfway.x, 0.5f);
        EXPECT_NEAR(sprite->getPosition().y, at.y + arrow.halfway.y, 0.5f);
        driver->step(0.5);
        EXPECT_NEAR(sprite->getPosition().x, at.x, 0.5f);
        EXPECT_NEAR(sprite->getPosition().y, at.y, 0.5f);
        // Arrows share one tag, so each must be removed before the next is added, or the lookup
        // could return the old one.
        field()->removeArrow();
        EXPECT_EQ(field()->getChildByTag(MainScene::kTagArrow), nullptr);
    }
}

TEST_F(FieldFrameTest, RestartAtStepOneShowsTheFieldAndTheMenuTutorial) {
    savedGame([](DataKeeper& keeper) {
        keeper.setTutorial(1);
        keeper.setExp("10");
        keeper.setTotalEarn("1");
    });
    start();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(allMainButtonsEnabled());
    // Long enough for one advent, which spends the TotalEarn of 1 on a single kind-1 monster.
    driver->step(5.0);
    EXPECT_EQ(countKind(1), 1) << "advents run after entry at every step but 0";
    tap(mainButton(MainScene::kTagEquipmentBtn));
    auto* list = dynamic_cast<ScrollViewEx*>(
        field()->getEquipmentLayer()->getChildByTag(shop_panel::kTagScrollView));
    ASSERT_NE(list, nullptr);
    // The arrow is a child of the scrolled container, so it moves along with the list.
    EXPECT_NE(list->getContainer()->getChildByTag(EquipmentLayer::kTagArrow), nullptr);
}

TEST_F(FieldFrameTest, RestartAtStepTwoFinishesWithTheNextPaidTap) {
    savedGame([](DataKeeper& keeper) {
        keeper.setTutorial(2);
        // A stored field value of 1 comes back on entry as one kind-1 monster, the one tapped
        // below.
        keeper.setFieldEarn("1");
    });
    start();
    driver->step(0.3);
    tap(monsters().at(0));
    // Leaves time for the payment, since the tap alone does not pay yet.
    driver->step(2.0);
    EXPECT_EQ(DataKeeper::getInstance()->getTutorial(), 3);
    EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_FOURTH"));
}

TEST_F(FieldFrameTest, FeverButtonAtStepThreeEndsTheTutorialWithoutItsReward) {
    savedGame([](DataKeeper& keeper) {
        keeper.setTutorial(3);
        keeper.setJewel(1);
        keeper.setExp("50");
    });
    start();
    tap(mainButton(MainScene::kTagFeverBtn));
    EXPECT_EQ(alert(), nullptr) << "no question asked";
    DataKeeper* keeper = DataKeeper::getInstance();
    EXPECT_EQ(keeper->getTutorial(), 4);
    EXPECT_TRUE(field()->getIsFever());
    EXPECT_EQ(keeper->getJewel(), 0) << "the fever still costs its jewel";
    // The 50 gold is unchanged: starting the fever from the button skips what the tutorial would
    // have paid.
    EXPECT_EQ(keeper->getExp(), "50");
    EXPECT_FALSE(anyMainButtonEnabled());
    // The fever keeps the main buttons off and must have ended, and released them, by 30.1 s.
    driver->step(30.1);
    EXPECT_TRUE(allMainButtonsEnabled());
}

TEST_F(FieldFrameTest, FeverButtonAtStepThreeWithoutAJewelNeverGoesNegative) {
    savedGame([](DataKeeper& keeper) { keeper.setTutorial(3); });
    start();
    tap(mainButton(MainScene::kTagFeverBtn));
    // No fever to end the tutorial with: its final alert comes again.
    EXPECT_EQ(alertText(), LocalizedString("TUTORIAL_ALERT_FOURTH"));
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 0);
    EXPECT_EQ(DataKeeper::getInstance()->getTutorial(), 3);
    EXPECT_FALSE(field()->getIsFever());
}

}  // namespace
