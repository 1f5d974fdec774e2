// Our additions that show the player what is happening on the field: the
// fever banner and the jewel button's caption, the earnings per tick under
// the gold, the next-goal badges on MONSTER and BOSS, and "+N" at the size
// of the level label with its shadow.
#include "Badge.h"
#include "DataKeeper.h"
#include "FeverBanner.h"
#include "FieldFixture.h"
#include "Geometry.h"
#include "MainMenuBtn.h"
#include "MainScene.h"
#include "Monster.h"
#include "NumberNotation.h"
#include "StateBox.h"
#include "TapGainLabels.h"
#include "engine/render/LabelBMFont.h"

namespace {

class FieldGoalsTest : public FieldTest {
  protected:
    using FieldTest::FieldTest;

    engine::Node* feverBanner() const { return field()->getChildByTag(MainScene::kTagFeverBanner); }
    std::string feverText() const { return labelText(feverBanner(), FeverBanner::kTagLabel); }
    engine::Node* caption() const {
        return child(mainButton(MainScene::kTagFeverBtn), MainScene::kTagFeverCaption);
    }
    // The count on a main button's badge; 0 without one.
    int badge(int tag) const {
        auto* b = dynamic_cast<Badge*>(child(mainButton(tag), MainMenuBtn::kBadgeTag));
        return b ? b->getCnt() : 0;
    }
    engine::Node* stateBox() const { return field()->getChildByTag(MainScene::kTagStateBox); }
    std::string earnText() const {
        return labelText(child(stateBox(), StateBox::kEarnStripTag), StateBox::kEarnTag);
    }
    // The gold box's texts inside it, the earnings line inside its strip
    // under it, all inside the window.
    void expectTopInside() const {
        const engine::Rect box = test::worldBox(stateBox());
        engine::Node* strip = child(stateBox(), StateBox::kEarnStripTag);
        ASSERT_NE(strip, nullptr);
        for (int tag : {StateBox::kTitleTag, StateBox::kNumberTag})
            EXPECT_EQ(test::labelsOutside(child(stateBox(), tag), box), std::vector<std::string>{});
        EXPECT_EQ(test::labelsOutside(strip, test::worldBox(strip)), std::vector<std::string>{});
        EXPECT_LE(test::worldBox(strip).maxY(), box.minY() + 0.5f) << "under the box";
        EXPECT_EQ(test::labelsOutside(field(), engine::Rect(0, 0, 320, 568)),
                  std::vector<std::string>{});
    }
};

TEST_F(FieldGoalsTest, AFeverShowsItsBannerCountingDownAndTheButtonSaysFever) {
    savedGame([](DataKeeper& k) { k.setJewel(2); });
    start();
    ASSERT_NE(caption(), nullptr);
    EXPECT_TRUE(caption()->isVisible());
    EXPECT_EQ(labelText(mainButton(MainScene::kTagFeverBtn), MainScene::kTagFeverCaption), "FEVER");
    EXPECT_EQ(feverBanner(), nullptr);

    tap(mainButton(MainScene::kTagFeverBtn));
    answer(true);
    ASSERT_NE(feverBanner(), nullptr);
    EXPECT_EQ(feverText(), "FEVER! 30 s left");
    driver->step(10.0);
    EXPECT_EQ(feverText(), "FEVER! 20 s left");
    // Under the gold box and its strip, inside the window, over nothing it hides.
    const engine::Rect banner = test::worldBox(feverBanner());
    EXPECT_LT(banner.maxY(), test::worldBox(child(stateBox(), StateBox::kEarnStripTag)).minY());
    EXPECT_EQ(test::labelsOutside(feverBanner(), banner), std::vector<std::string>{});
    saveScreen("field_fever");
    driver->step(20.5);
    EXPECT_EQ(feverBanner(), nullptr) << "gone with the fever";
    EXPECT_TRUE(allMainButtonsEnabled());
}

TEST_F(FieldGoalsTest, A19DigitJewelCountStaysOnTheJewelButton) {
    savedGame([](DataKeeper& k) { k.setJewel(1234567890123456789LL); });
    start();
    engine::Node* fever = mainButton(MainScene::kTagFeverBtn);
    EXPECT_EQ(labelText(fever, MainScene::kTagFeverLabel), "1234567890123456789");
    EXPECT_EQ(test::labelsOutside(child(fever, MainScene::kTagFeverLabel), test::worldBox(fever)),
              std::vector<std::string>{});
}

TEST_F(FieldGoalsTest, NoFeverCaptionWhileTheTutorialRuns) {
    savedGame([](DataKeeper& k) { k.setTutorial(3); });
    start();
    ASSERT_NE(caption(), nullptr);
    EXPECT_FALSE(caption()->isVisible());
}

TEST_F(FieldGoalsTest, TheGoldBoxShowsTheEarningsPerTickUnderTheGold) {
    savedGame([](DataKeeper& k) { k.setTotalEarn("1234"); });
    start();
    EXPECT_EQ(earnText(), "+1,234 / 5 s");
    expectTopInside();
    // The chosen notation, and a 300-digit figure stays inside its strip.
    number_notation::store(NumberNotation::Short);
    DataKeeper::getInstance()->setTotalEarn("1234567");
    field()->updateExp();
    EXPECT_EQ(earnText(), "+1.23M / 5 s");
    number_notation::store(NumberNotation::Auto);
    DataKeeper::getInstance()->setTotalEarn("9" + std::string(299, '0'));
    field()->updateExp();
    engine::Node* strip = child(stateBox(), StateBox::kEarnStripTag);
    EXPECT_EQ(test::labelsOutside(strip, test::worldBox(strip)), std::vector<std::string>{});
    saveScreen("field_earnings_strip");
}

struct GoalCase {
    const char* what;
    const char* gold;
    long long level, bossClear, tutorial;
    int monsterBadge, bossBadge;
};

class GoalBadgeTest : public FieldGoalsTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalBadgeTest, BadgesPointAtWhatCanBeDoneNext) {
    const GoalCase& c = GetParam();
    savedGame([&c](DataKeeper& k) {
        k.setExp(c.gold);
        k.setLevel(c.level);
        k.setBossClear(c.bossClear);
        k.setTutorial(c.tutorial);
    });
    start();
    driver->step(1.0);
    EXPECT_EQ(badge(MainScene::kTagEquipmentBtn), c.monsterBadge) << c.what;
    EXPECT_EQ(badge(MainScene::kTagBossBtn), c.bossBadge) << c.what;
    if (c.bossBadge) saveScreen("field_goal_badges");
}

// Kind 1 costs 10, kind 2 85 at level 0. Boss 1 (HP 128, attack 10 every
// 2 s) falls to a level-1 hero (HP 100, attack 2): 10 attacks, 20 s, 4 taps
// of 2 a second deal 160. Boss 2 (HP 6,720, attack 162 every 1.95 s) fells
// that hero with one attack: 15.6 in 1.95 s.
INSTANTIATE_TEST_SUITE_P(Cases, GoalBadgeTest,
                         ::testing::Values(GoalCase{"nothing affordable, boss 1 winnable", "0", 1,
                                                    0, 5, 0, 1},
                                           GoalCase{"two kinds affordable", "100", 1, 0, 5, 2, 1},
                                           GoalCase{"next boss too strong", "0", 1, 1, 5, 0, 0},
                                           GoalCase{"every boss cleared", "0", 500, 20, 5, 0, 0},
                                           GoalCase{"in the tutorial", "100", 1, 0, 2, 0, 0}));

TEST_F(FieldGoalsTest, TheMonsterBadgeFollowsTheGold) {
    savedGame([](DataKeeper& k) { k.setExp("100"); });
    start();
    driver->step(1.0);
    EXPECT_EQ(badge(MainScene::kTagEquipmentBtn), 2);
    DataKeeper::getInstance()->setExp("9");
    driver->step(1.0);
    EXPECT_EQ(badge(MainScene::kTagEquipmentBtn), 0) << "the badge goes";
}

TEST_F(FieldGoalsTest, PlusNIsAsBigAsTheLevelLabelWithAShadow) {
    savedGame([](DataKeeper& keeper) { keeper.setFieldEarn("5"); });
    start();
    ASSERT_EQ(monsters().size(), 1u);
    tap(monsters().front());
    engine::LabelBMFont* shown = nullptr;
    for (int frame = 0; frame < 600 && !shown; ++frame) {
        driver->stepFrames(1);
        for (engine::Node* label : field()->getChildByTag(MainScene::kTagTapGains)->getChildren())
            if (label->isVisible()) shown = static_cast<engine::LabelBMFont*>(label);
    }
    ASSERT_NE(shown, nullptr);
    auto* level = dynamic_cast<engine::LabelBMFont*>(
        field()->getChildByTag(MainScene::kTagPlayer)->getChildByTag(3));
    ASSERT_NE(level, nullptr);
    EXPECT_FLOAT_EQ(shown->getScale(), level->getScaleY());
    auto* shadow =
        dynamic_cast<engine::LabelBMFont*>(shown->getChildByTag(TapGainLabels::kShadowTag));
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getString(), shown->getString());
    EXPECT_EQ(shadow->getColor(), engine::kBlack);
    const engine::Rect text = test::inkBox(shown), dark = test::inkBox(shadow);
    EXPECT_GT(dark.minX(), text.minX());
    EXPECT_LT(dark.minY(), text.minY()) << "down and to the right";
    saveScreen("field_plus_n");
}

TEST_F(FieldGoalsTest, SoundsPlayOutWhenASecondPromptFollows) {
    savedGame([](DataKeeper& k) { k.setJewel(1); });
    start();
    // Purchases in quick succession: one level-up jingle, then another once it ended.
    field()->levelUp();
    driver->step(0.3);
    field()->levelUp();
    EXPECT_EQ(played("System_LevelUp.wav"), 1u);
    driver->step(1.0);
    field()->levelUp();
    EXPECT_EQ(played("System_LevelUp.wav"), 2u);
    // A free fever from the level post while a fever runs keeps its music going.
    const std::string start = "playBackgroundMusic BGM_1.mp3 loop";
    field()->feverStart();
    EXPECT_EQ(driver->audio().count(start), 1u);
    driver->step(10.0);
    field()->levelUpTweetAfter(true);
    EXPECT_EQ(driver->audio().count(start), 1u);
    EXPECT_EQ(feverText(), "FEVER! 30 s left") << "the fever starts over";
}

}  // namespace
