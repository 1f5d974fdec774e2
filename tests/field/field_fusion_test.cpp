// Fusion on the field: complete groups of a kind merge into the next kind,
// chains run one group after another, and the top kind feeds the big monster.
#include "AchievementManager.h"
#include "BigMonster.h"
#include "DataKeeper.h"
#include "DrawRecorder.h"
#include "FieldFixture.h"
#include "GameCalculator.h"
#include "MainScene.h"
#include "Monster.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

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
    tap(first[0]);  // disabled until its payment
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

class FusionValueTest : public FieldFusionTest, public ::testing::WithParamInterface<int> {};

TEST_P(FusionValueTest, GoingAwayDuringAFusionStoresEachMonsterOnce) {
    // A group of `kind` completes; the top kind's last member comes from a
    // kind-29 fusion, since an advent sends whole top groups to the big monster.
    const int kind = GetParam();
    savedGame();
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    MonsterMaster* master = keeper->getMonsterMaster(kind);
    std::string budget = times(master->getEarn(), master->getCarry());
    if (kind == 30) {
        MonsterMaster* below = keeper->getMonsterMaster(29);
        budget = GameCalculator::stringSum(times(master->getEarn(), master->getCarry() - 1),
                                           times(below->getEarn(), below->getCarry()));
    }
    field()->adventCheckWithStr(budget);
    ASSERT_EQ(big(), nullptr);
    driver->step(0.25);  // the group is sliding together
    ASSERT_GT(field()->getChildByTag(MainScene::kTagMagicCircleBatch)->getChildrenCount(), 0u);
    driver->enterBackground();
    const std::string stored = keeper->getFieldEarn();
    driver->enterForeground();
    driver->step(2.0);
    EXPECT_EQ(countKind(kind), 0);
    EXPECT_EQ(stored, field()->getFieldEarn()) << "what the fusion left on the field";
}

INSTANTIATE_TEST_SUITE_P(IntoTheNextKindAndIntoTheBigMonster, FusionValueTest,
                         ::testing::Values(1, 29, 30));

TEST_F(FieldFusionTest, TheMagicCircleOnlyAddsLightToTheField) {
    savedGame();
    start();
    field()->adventCheckWithStr("4");  // four kind-1 monsters: one group
    driver->step(0.45);                // the circle is half played
    engine::Node* circles = field()->getChildByTag(MainScene::kTagMagicCircleBatch);
    engine::Node* playing = nullptr;
    for (engine::Node* circle : circles->getChildren())
        if (circle->getPosition() != engine::Vec2(-100, -100)) playing = circle;
    ASSERT_NE(playing, nullptr) << "a fusion's circle";

    test::DrawRecorder drawn;
    engine::Director::getInstance().drawScene(drawn);
    const engine::Texture* sheet = engine::TextureCache::getInstance().addImage("magicCircle.png");
    int circleDraws = 0;
    for (const auto& draw : drawn.draws) {
        if (draw.texture != sheet) continue;
        ++circleDraws;
        EXPECT_EQ(draw.mode, engine::BlendMode::Additive);
    }
    EXPECT_EQ(circleDraws, 2) << "the kept circle and the fusion's";

    // The same frame with and without the circle: no pixel under it is darker.
    const engine::Image with = driver->render();
    playing->setVisible(false);
    const engine::Image without = driver->render();
    ASSERT_FALSE(with.empty());
    const engine::Size design = engine::Director::getInstance().getWinSize();
    const float sx = with.width() / design.width, sy = with.height() / design.height;
    const engine::Rect box = playing->getBoundingBox();
    int darker = 0, lighter = 0;
    for (int y = static_cast<int>((design.height - box.maxY()) * sy);
         y < static_cast<int>((design.height - box.minY()) * sy); ++y) {
        for (int x = static_cast<int>(box.minX() * sx); x < static_cast<int>(box.maxX() * sx);
             ++x) {
            const engine::Color4B a = with.pixelAt(x, y), b = without.pixelAt(x, y);
            darker += a.r + 2 < b.r || a.g + 2 < b.g || a.b + 2 < b.b;
            lighter += a.r + a.g + a.b > b.r + b.g + b.b;
        }
    }
    EXPECT_EQ(darker, 0) << "a dark square around the fusion";
    EXPECT_GT(lighter, 0) << "the circle shows";
}

// From the moment a group begins to fuse, every spot it covered is tapped
// every frame, with frames of 1 ms, 1/60 s and 2 s (each after an empty one):
// its value is paid at most once, as the monster it became, and the hero
// stands where it did.
class FusionTapStormTest : public FieldFusionTest, public ::testing::WithParamInterface<double> {};

TEST_P(FusionTapStormTest, TapsDuringAFusionNeverPayTwice) {
    savedGame();
    start();
    DataKeeper* keeper = DataKeeper::getInstance();
    const std::string goldBefore = keeper->getExp();
    engine::Node* hero = field()->getChildByTag(MainScene::kTagPlayer);
    const engine::Vec2 heroAt = hero->getPosition();
    MonsterMaster* first = keeper->getMonsterMaster(1);
    field()->adventCheckWithStr(times(first->getEarn(), first->getCarry()));
    std::vector<engine::Vec2> spots;
    for (Monster* monster : monsters()) spots.push_back(centreOf(monster));
    engine::Node* circles = field()->getChildByTag(MainScene::kTagMagicCircleBatch);
    const std::size_t idle = circles->getChildrenCount();
    for (int frame = 0; frame < 30 && circles->getChildrenCount() == idle; ++frame)
        driver->stepFrames(1);
    ASSERT_GT(circles->getChildrenCount(), idle) << "the fusion began";
    for (double t = 0; t < 1.5; t += GetParam()) {
        for (engine::Vec2 spot : spots) {
            driver->touchDown(spot);
            driver->touchUp(spot);
        }
        driver->stepFrame(0.0);
        driver->stepFrame(GetParam());
    }
    driver->step(1.0);
    EXPECT_EQ(countKind(1), 0);
    EXPECT_LE(countKind(2), 1);
    const std::string gained = GameCalculator::stringSubtraction(keeper->getExp(), goldBefore);
    EXPECT_EQ(GameCalculator::stringSum(gained, field()->getFieldEarn()),
              keeper->getMonsterMaster(2)->getEarn())
        << "gold gained plus what is left on the field is the one kind-2 monster";
    EXPECT_NEAR(hero->getPosition().x, heroAt.x, 1e-3);
    EXPECT_NEAR(hero->getPosition().y, heroAt.y, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, FusionTapStormTest, ::testing::Values(0.001, 1.0 / 60, 2.0));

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
