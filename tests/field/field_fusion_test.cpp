// Fusion on the field: complete groups of a kind merge into the next kind,
// chains run one group after another, and the top kind feeds the big monster.
#include "AchievementManager.h"
#include "BigMonster.h"
#include "DataKeeper.h"
#include "FieldTest.h"
#include "GameCalculator.h"
#include "MainScene.h"
#include "Monster.h"

namespace {

class FieldFusionTest : public FieldTest {
  protected:
    BigMonster* big() {
        return dynamic_cast<BigMonster*>(field()
                                             ->getChildByTag(MainScene::kTagMonsterBatch)
                                             ->getChildByTag(MainScene::kTagBigMonster));
    }
};

std::string times(const std::string& number, int factor) {
    return GameCalculator::stringMultiplication(number, std::to_string(factor));
}

TEST_F(FieldFusionTest, OneMonsterTooManyChainsEveryKindUpToTheBigMonster) {
    // carry − 1 monsters of every kind and one more kind-1 monster: the first
    // group completes the next, and so on up to the big monster.
    std::string budget = "1";
    std::string topEarn;
    savedGame([&](DataKeeper& keeper) {
        for (const auto& master : keeper.getMonsterMasters()) {
            if (master->getId() == 30) topEarn = master->getEarn();
            budget =
                GameCalculator::stringSum(budget, times(master->getEarn(), master->getCarry() - 1));
        }
    });
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    field()->adventCheckWithStr(budget);
    EXPECT_EQ(countKind(1), 4);
    EXPECT_EQ(countKind(30), 4);
    EXPECT_EQ(big(), nullptr);
    for (int kind = 2; kind <= 30; ++kind) EXPECT_EQ(keeper->getMonsterData(kind)->getHidden(), 0);

    driver->step(3.0);
    ASSERT_NE(big(), nullptr);
    EXPECT_EQ(big()->getEarn(), times(topEarn, 5));
    EXPECT_EQ(monsters().size(), 1u) << "every group merged and its members are gone";
    EXPECT_EQ(AchievementManager::getInstance()->getAchievementRecord(3)->getRecord(), 30);
    EXPECT_FALSE(field()->getIsFusion());
}

TEST_F(FieldFusionTest, GroupTakesTheFirstEnabledMonstersAndSkipsTappedOnes) {
    savedGame([](DataKeeper& keeper) { keeper.getMonsterData(1)->setLevel(1); });
    start();
    field()->adventCheckWithStr("3");  // three kind-1 monsters; carry is 4
    driver->step(0.1);
    std::vector<Monster*> first = monsters();
    ASSERT_EQ(first.size(), 3u);
    tapNode(first[0]);  // disabled until its payment
    field()->adventCheckWithStr("1");
    driver->step(0.25);
    EXPECT_EQ(countKind(2), 0) << "a tapped monster is not counted";

    field()->adventCheckWithStr("2");  // now 5 kind-1 on the field, 4 of them enabled
    driver->step(0.25);
    EXPECT_EQ(countKind(2), 1);
    driver->step(1.0);
    EXPECT_EQ(countKind(1), 1) << "the fifth waits for more";
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), "1") << "the tapped one was paid, not fused";
}

TEST_F(FieldFusionTest, LowerKindFusesFirstAndTheNextGroupOneFrameLater) {
    savedGame();
    start();
    field()->adventCheckWithStr("2520");  // four of kind 5, four of kind 2
    ASSERT_EQ(countKind(5), 4);
    ASSERT_EQ(countKind(2), 4);
    int frames = 0;
    while (countKind(3) == 0 && frames++ < 30) driver->stepFrames(1);
    EXPECT_EQ(countKind(3), 1);
    EXPECT_EQ(countKind(6), 0);
    driver->stepFrames(1);
    EXPECT_EQ(countKind(6), 1);
}

TEST_F(FieldFusionTest, FusedKindIsRevealedAndStoredOnce) {
    savedGame();
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    ASSERT_EQ(keeper->getMonsterData(2)->getHidden(), 1);
    field()->adventCheckWithStr("4");
    driver->step(1.0);
    EXPECT_EQ(countKind(2), 1);
    EXPECT_EQ(keeper->getMonsterData(2)->getHidden(), 0);
    keeper->fetch();  // what the database holds
    EXPECT_EQ(keeper->getMonsterData(2)->getHidden(), 0) << "written at once";
}

}  // namespace
