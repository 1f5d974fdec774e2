// The income loop: advents spend TotalEarn on the top kinds first, taps pay a
// monster's earn times the magic, a storm of touches pays each monster once.
#include <map>

#include "AchievementManager.h"
#include "BigMonster.h"
#include "DataKeeper.h"
#include "FieldFixture.h"
#include "GameCalculator.h"
#include "HxEffect/BaseEffectManager.h"
#include "MainScene.h"
#include "Monster.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/scene/Director.h"

namespace {

// Follows gold through the field: a budget is split into monsters, largest kinds first, and each
// tap turns one monster back into gold and achievement counts. Budgets enter either as TotalEarn,
// spent by an advent every five seconds, or as FieldEarn, rebuilt into monsters on entry. Amounts
// are decimal strings handled by GameCalculator, because a value like this one, with 23 digits,
// does not fit into 64 bits. The checks therefore compare exact sums: what was put in must stand
// on the field or have been paid, once.
const std::string kTopEarn = "23828401397430000000000";  // kind 30

std::string times(const std::string& number, int factor) {
    return GameCalculator::stringMultiplication(number, std::to_string(factor));
}

// Counts by kind without the big monster, which monsters() includes. An empty field gives an empty
// map, so it compares equal to a case that expects nothing.
std::map<int, int> kindsOnField(const std::vector<Monster*>& field) {
    std::map<int, int> kinds;
    for (Monster* monster : field)
        if (monster->getTag() != MainScene::kTagBigMonster) ++kinds[monster->getId()];
    return kinds;
}

class FieldIncomeTest : public FieldTest {
  protected:
    // In these tests record 5 counts every tapped monster and record 1 only those of kind 1.
    long long achievement(int id) {
        return AchievementManager::getInstance()->getAchievementRecord(id)->getRecord();
    }
    // Null until a group of top monsters has fed it. The cast passes a missing child on as null.
    BigMonster* big() {
        return dynamic_cast<BigMonster*>(field()
                                             ->getChildByTag(MainScene::kTagMonsterBatch)
                                             ->getChildByTag(MainScene::kTagBigMonster));
    }
    // Looked up by type among the field's direct children; with several effects running it returns
    // the first.
    engine::Node* tapEffect() {
        for (engine::Node* child : field()->getChildren())
            if (dynamic_cast<BaseEffectManager*>(child)) return child;
        return nullptr;
    }
};

// A budget and the number of monsters of each kind it should buy.
struct AdventCase {
    const char* totalEarn;
    std::map<int, int> kinds;
};

class AdventSplitTest : public FieldIncomeTest, public ::testing::WithParamInterface<AdventCase> {};

TEST_P(AdventSplitTest, EveryFiveSecondsTotalEarnBuysTheTopKindsFirst) {
    savedGame([](DataKeeper& keeper) { keeper.setTotalEarn(GetParam().totalEarn); });
    start();
    // start() already ran 0.1 s on the field, so this ends at 4.9 s and the next step at 5.05 s,
    // one on each side of the advent.
    driver->step(4.8);
    EXPECT_TRUE(monsters().empty());
    driver->audio().clearEvents();
    driver->step(0.15);
    // The split is greedy: 7 buys one kind-2 monster for 5, and the remaining 2 buys two of kind
    // 1.
    EXPECT_EQ(kindsOnField(monsters()), GetParam().kinds);
    const bool any = !GetParam().kinds.empty();
    EXPECT_EQ(driver->audio().count("playEffect System_AdventMonster.wav"), any ? 1u : 0u);

    const engine::Size win = engine::Director::getInstance().getWinSize();
    for (Monster* monster : monsters()) {
        EXPECT_EQ(monster->getTag(), MainScene::kTagAdventMonster);
        // Monsters stand on columns an eighth of the width apart, never on the edges: on a field
        // 320 wide, x is 40, 80 and so on up to 280.
        const float column = monster->getPosition().x / (win.width * 0.125f);
        const float row = monster->getPosition().y / win.height * 20.f;
        EXPECT_NEAR(column, std::round(column), 1e-3);
        EXPECT_GE(std::round(column), 1);
        EXPECT_LE(std::round(column), 7);
        EXPECT_GE(std::round(row), 7);
        EXPECT_LE(std::round(row), 13);
        // The z order is the negated row, so a monster higher up is drawn behind those below it.
        EXPECT_EQ(monster->getZOrder(), -static_cast<int>(std::round(row)));
    }
    for (const auto& [kind, count] : GetParam().kinds)
        EXPECT_EQ(DataKeeper::getInstance()->getMonsterData(kind)->getHidden(), 0) << kind;
}

INSTANTIATE_TEST_SUITE_P(Budgets, AdventSplitTest,
                         ::testing::Values(AdventCase{"1", {{1, 1}}},
                                           AdventCase{"7", {{2, 1}, {1, 2}}},
                                           AdventCase{"15625", {{7, 1}}}, AdventCase{"0", {}}));

TEST_F(FieldIncomeTest, StoredFieldIsRebuiltWithTheBigMonsterShare) {
    // 7 top monsters' worth: one group of five (the top carry) feeds the big
    // monster five times the top earn, two top monsters stand on the field.
    const std::string stored = times(kTopEarn, 7);
    savedGame([&](DataKeeper& keeper) { keeper.setFieldEarn(stored); });
    start();
    // The stored value is emptied once its monsters stand on the field; otherwise the same gold
    // would exist twice.
    EXPECT_EQ(DataKeeper::getInstance()->getFieldEarn(), "0");
    ASSERT_NE(big(), nullptr);
    EXPECT_EQ(big()->getEarn(), times(kTopEarn, 5));
    EXPECT_EQ(big()->getZOrder(), 99);
    const engine::Size win = engine::Director::getInstance().getWinSize();
    EXPECT_EQ(big()->getPosition(), engine::Vec2(win.width * 0.5f, win.height * 0.5f));
    EXPECT_EQ(kindsOnField(monsters()), (std::map<int, int>{{30, 2}}));
    // Five parts in the big monster and two on the field add up to the seven stored, so the share
    // loses nothing.
    EXPECT_EQ(field()->getFieldEarn(), stored);
}

// The boundary of the greedy split: a budget equal to the top earn must buy that kind, not fall
// through to kind 29.
TEST_F(FieldIncomeTest, BudgetOfExactlyTheTopEarnMakesOneTopMonster) {
    savedGame([](DataKeeper& keeper) { keeper.setFieldEarn(kTopEarn); });
    start();
    EXPECT_EQ(big(), nullptr);
    EXPECT_EQ(kindsOnField(monsters()), (std::map<int, int>{{30, 1}}));
}

TEST_F(FieldIncomeTest, HundredDigitBudgetKeepsItsValueWithoutFloodingTheField) {
    savedGame();
    start();
    const std::string budget(100, '7');
    field()->adventCheckWithStr(budget);
    // The big monster takes whole top groups as a value, not as sprites, which keeps the number of
    // monsters bounded however large the budget is.
    EXPECT_LE(monsters().size(), 600u);
    ASSERT_NE(big(), nullptr);
    EXPECT_EQ(field()->getFieldEarn(), budget) << "before the fusions take their share";
    driver->step(3.0);
    EXPECT_LE(monsters().size(), 600u);
}

TEST_F(FieldIncomeTest, ZeroMasterValuesNeitherHangNorDivideByZero) {
    savedGame();
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->getMonsterMaster(1)->setEarn("0");
    field()->adventCheckWithStr("7");
    // With kind 1 worth nothing, 7 buys one kind-2 monster and the remaining 2 buys nothing.
    EXPECT_EQ(kindsOnField(monsters()), (std::map<int, int>{{2, 1}})) << "kind 1 skipped";
    EXPECT_TRUE(driver->logged("monster kind 1 has no earn"));

    keeper->getMonsterMaster(30)->setCarry(0);
    field()->adventCheckWithStr(times(kTopEarn, 20));
    EXPECT_EQ(big(), nullptr) << "no share without a carry";
    // Only kind 30 is looked at, because the kind-2 monster from the first part still stands on
    // the field.
    EXPECT_EQ(kindsOnField(monsters())[30], 20);

    // With no kind worth anything the split must end without adding a monster.
    for (const auto& master : keeper->getMonsterMasters()) master->setEarn("0");
    const std::size_t before = monsters().size();
    field()->adventCheckWithStr("123456789");
    EXPECT_EQ(monsters().size(), before);
}

// The magic level and what a monster worth 25 pays at it. Level 0 pays the plain earn, the other
// two cases twice the level: 25 × 6 = 150 at level 3 and 25 × 38 = 950 at level 19.
struct MagicCase {
    int magic;
    const char* paid;
};

class TapPaymentTest : public FieldIncomeTest, public ::testing::WithParamInterface<MagicCase> {};

TEST_P(TapPaymentTest, TapPaysEarnTimesTheMagicOnceTheEffectEnds) {
    savedGame([](DataKeeper& keeper) {
        keeper.setMagic(GetParam().magic);
        keeper.setFieldEarn("25");  // one kind-3 monster
        keeper.setExp("100");
        keeper.setTotalExp("1000");
    });
    start();
    ASSERT_EQ(monsters().size(), 1u);
    driver->step(0.3);
    Monster* monster = monsters()[0];
    // Read before the tap, as the monster is gone once it is paid.
    const engine::Vec2 spot = monster->getPosition();
    tap(monster);
    EXPECT_EQ(monster->getOpacity(), 155);
    // Disabled at the touch, not at the payment, so a second touch in between finds no target.
    EXPECT_FALSE(monster->getIsEnabled());
    ASSERT_NE(tapEffect(), nullptr);
    EXPECT_EQ(tapEffect()->getZOrder(), 6);
    EXPECT_EQ(tapEffect()->getPosition(), spot);
    // Covers the whole effect. An advent also falls in this time, and the empty field below relies
    // on no TotalEarn having been set.
    driver->step(5.0);
    DataKeeper* keeper = DataKeeper::getInstance();
    EXPECT_EQ(keeper->getExp(), GameCalculator::stringSum("100", GetParam().paid));
    EXPECT_EQ(keeper->getTotalExp(), GameCalculator::stringSum("1000", GetParam().paid));
    EXPECT_TRUE(monsters().empty());
    EXPECT_EQ(tapEffect(), nullptr);
    EXPECT_EQ(achievement(5), 1);
    EXPECT_EQ(achievement(1), 0) << "not a kind-1 monster";
}

INSTANTIATE_TEST_SUITE_P(Magic, TapPaymentTest,
                         ::testing::Values(MagicCase{0, "25"}, MagicCase{3, "150"},
                                           MagicCase{19, "950"}));

// The effect setting, the length of the last frame before the tap, and whether the effect should
// play.
struct EffectCase {
    int setting;
    double frame;
    bool effect;
};

class EffectSettingTest : public FieldIncomeTest,
                          public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectSettingTest, SettingAndLastFrameTimeChooseEffectOrPlainDelay) {
    savedGame([](DataKeeper& keeper) {
        keeper.setEffect(GetParam().setting);
        keeper.setFieldEarn("1");
    });
    start();
    driver->step(0.3);
    Monster* monster = monsters().at(0);
    // Sets the frame time the field will judge by. The raw touches below run no frame of their
    // own, so this one is still the last when the tap arrives.
    driver->stepFrame(GetParam().frame);
    driver->audio().clearEvents();
    driver->touchDown(centreOf(monster));
    driver->touchUp(centreOf(monster));
    EXPECT_EQ(tapEffect() != nullptr, GetParam().effect);
    // The plain delay plays the fire sound at the touch itself; with an effect that sound has not
    // been played yet.
    EXPECT_EQ(driver->audio().count("playEffect Effect_Fire_0.wav"), GetParam().effect ? 0u : 1u);
    if (!GetParam().effect) {
        driver->step(0.28);
        EXPECT_EQ(DataKeeper::getInstance()->getExp(), "0") << "paid before 0.3 s";
        driver->step(0.05);
        EXPECT_EQ(DataKeeper::getInstance()->getExp(), "1");
    }
    // Runs well past the payment to show that neither path pays a second time.
    driver->step(5.0);
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), "1");
    EXPECT_EQ(achievement(1), 1);
}

// Setting 0 gives no effect even at full speed, and 1 gives it even at a slow 0.1 s. Setting 2
// depends on the frame: 0.05 s still gets the effect, 0.07 s does not.
INSTANTIATE_TEST_SUITE_P(Settings, EffectSettingTest,
                         ::testing::Values(EffectCase{0, 1.0 / 60, false}, EffectCase{1, 0.1, true},
                                           EffectCase{2, 0.05, true}, EffectCase{2, 0.07, false}));

TEST_F(FieldIncomeTest, TouchStormPaysEveryMonsterExactlyOnce) {
    // Three of every kind: below every carry, so nothing fuses meanwhile.
    std::string budget = "0";
    savedGame([&](DataKeeper& keeper) {
        for (const auto& master : keeper.getMonsterMasters())
            budget = GameCalculator::stringSum(budget, times(master->getEarn(), 3));
        keeper.setFieldEarn(budget);
    });
    start();
    ASSERT_EQ(monsters().size(), 90u);
    const std::vector<Monster*> all = monsters();
    std::vector<engine::Vec2> spots;
    spots.reserve(all.size());
    for (Monster* monster : all) spots.push_back(centreOf(monster));

    // All in one frame: every monster's centre twice, then fingers dragged
    // across the whole field, row by row.
    for (int sweep = 0; sweep < 2; ++sweep) {
        for (engine::Vec2 spot : spots) {
            driver->touchDown(spot);
            driver->touchUp(spot);
        }
    }
    const engine::Size win = engine::Director::getInstance().getWinSize();
    for (float y = 0; y <= win.height; y += 8) {
        driver->touchDown({0, y});
        for (float x = 0; x <= win.width; x += 8) driver->touchMove({x, y});
        driver->touchUp({win.width, y});
    }
    driver->step(8.0);
    EXPECT_TRUE(monsters().empty());
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), budget);
    EXPECT_EQ(achievement(5), 90);
    EXPECT_EQ(achievement(1), 3);
}

TEST_F(FieldIncomeTest, QuickTapsLeaveTheHeroWhereItStood) {
    std::string budget = "0";
    savedGame([&](DataKeeper& keeper) {
        // Two of each kind stay below every carry, so no fusion removes a monster before its turn.
        for (const auto& master : keeper.getMonsterMasters())
            budget = GameCalculator::stringSum(budget, times(master->getEarn(), 2));
        keeper.setFieldEarn(budget);
    });
    start();
    engine::Node* hero = field()->getChildByTag(MainScene::kTagPlayer);
    ASSERT_NE(hero, nullptr);
    const engine::Vec2 stood = hero->getPosition();
    // A tap every frame: each hop starts while a dozen others still run.
    for (Monster* monster : monsters()) {
        const engine::Vec2 spot = centreOf(monster);
        driver->touchDown(spot);
        driver->touchUp(spot);
        // One frame per tap lets the hops overlap. A hop that returned to wherever it began,
        // instead of to the standing place, would add up to a drift seen below.
        driver->stepFrames(1);
    }
    driver->step(1.0);
    EXPECT_TRUE(monsters().empty());
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), budget);
    EXPECT_NEAR(hero->getPosition().x, stood.x, 1e-3);
    EXPECT_NEAR(hero->getPosition().y, stood.y, 1e-3);
}

TEST_F(FieldIncomeTest, TouchesOutsideEveryTargetDoNothing) {
    savedGame([](DataKeeper& keeper) {
        // One kind-2 monster stands by as a witness: it must still be there and enabled after all
        // the misses.
        keeper.setFieldEarn("5");
        keeper.setExp("42");
    });
    start();
    driver->step(0.3);
    ASSERT_EQ(monsters().size(), 1u);
    driver->audio().clearEvents();
    host.clearCalls();
    // Above the field, beside the hero, in the gaps at the sides.
    for (engine::Vec2 spot : {engine::Vec2{160, 430}, engine::Vec2{60, 160}, engine::Vec2{300, 160},
                              engine::Vec2{2, 300}}) {
        driver->tap(spot);
        // A short drag of 4 units each way follows each tap, since a moving finger takes another
        // path than a still one.
        driver->drag(spot, spot + engine::Vec2{4, 4});
    }
    driver->step(1.0);
    EXPECT_EQ(monsters().size(), 1u);
    EXPECT_TRUE(monsters()[0]->getIsEnabled());
    EXPECT_EQ(tapEffect(), nullptr);
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), "42");
    EXPECT_EQ(driver->audio().count("playEffect Effect_Fire_0.wav"), 0u);
    EXPECT_EQ(alert(), nullptr);
}

}  // namespace
