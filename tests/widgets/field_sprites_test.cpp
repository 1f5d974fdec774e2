/*
 * Puts monsters, heroes and present boxes on the running layer and checks them at chosen moments
 * of their animations. Time moves only through driver.step, and the displayed frame, position,
 * scale or rotation is then compared with the expected timeline. Many checks fall in the middle of
 * a frame's time slot, so a small timing shift does not change the result. Expected frames come
 * from the shared frame cache by name, and the hero's level comes from the DataKeeper singleton,
 * so a test sets it before creating or levelling up the hero.
 */
#include <string>
#include <vector>

#include "BigMonster.h"
#include "DataKeeper.h"
#include "Monster.h"
#include "Player.h"
#include "PresentBox.h"
#include "ScaleLabelBMFont.h"
#include "WidgetFixture.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"

namespace widgets_test {
namespace {

// Looks up the cache the fixture filled from the Monster and Player sheets, so name must be one of
// those frame names.
engine::SpriteFrame* frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
}

std::string heroFrame(int pose, int direction) {
    return "Player_" + std::to_string(pose) + "_" + std::to_string(direction) + ".png";
}

class FieldSpriteTest : public WidgetTest {
  protected:
    // Adds a node to the running layer, where its actions run.
    template <class T>
    T* onField(T* node, engine::Vec2 at = {100, 100}) {
        // EXPECT_NE is used because gtest's ASSERT macros work only in functions that return void.
        EXPECT_NE(node, nullptr);
        node->setPosition(at);
        layer->addChild(node);
        return node;
    }
    bool shows(engine::Sprite* sprite, int pose, int direction) {
        return sprite->isFrameDisplayed(frame(heroFrame(pose, direction)));
    }
    std::string levelText(Player* hero) {
        auto* label = static_cast<ScaleLabelBMFont*>(hero->getChildByTag(Player::kLevelLabelTag));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(FieldSpriteTest, MonsterCopiesItsMasterAndAnswersATouchOnlyOnce) {
    engine::RefPtr<MonsterMaster> master(MonsterMaster::create());
    master->setId(3);
    master->setEarn("150");
    master->setCarry(4);
    Monster* monster = onField(Monster::create(master.get()));
    EXPECT_EQ(monster->getId(), 3);
    EXPECT_EQ(monster->getEarn(), "150");
    EXPECT_EQ(monster->getCarry(), 4);
    EXPECT_TRUE(monster->isFrameDisplayed(frame("Monster_3.png")));

    // The picture covers 90 to 110 on both axes, so x = 111 misses by one point. A miss must leave
    // the monster enabled, while the first hit disables it.
    EXPECT_FALSE(monster->checkTouched({111, 100}));  // 20-point picture centred at (100, 100)
    EXPECT_TRUE(monster->getIsEnabled());
    EXPECT_TRUE(monster->checkTouched({109, 91}));
    EXPECT_FALSE(monster->getIsEnabled());
    EXPECT_FALSE(monster->checkTouched({100, 100}));  // tapped once already
}

TEST_F(FieldSpriteTest, MonsterTestsItsUnscaledSize) {
    engine::RefPtr<MonsterMaster> master(MonsterMaster::create());
    master->setId(1);
    Monster* monster = onField(Monster::create(master.get()));
    monster->setScale(3.f);
    // At scale 3 the picture is drawn from 70 to 130, so 115 is on the visible monster but outside
    // the unscaled 90 to 110 that is tested. The corner (110, 110) still counts. The miss goes
    // first because a hit would disable the monster.
    EXPECT_FALSE(monster->checkTouched({115, 100}));
    EXPECT_TRUE(monster->checkTouched({110, 110}));
}

TEST_F(FieldSpriteTest, MonsterWithoutMasterOrFrameIsNull) {
    EXPECT_EQ(Monster::create(nullptr), nullptr);
    engine::RefPtr<MonsterMaster> unknown(MonsterMaster::create());
    // The sheet holds kinds 1 to 30, so Monster_99.png has no frame and creation fails with a log
    // line.
    unknown->setId(99);
    EXPECT_EQ(Monster::create(unknown.get()), nullptr);
    EXPECT_TRUE(driver.logged("Monster_99.png"));
}

TEST_F(FieldSpriteTest, BigMonsterSumsItsEarnAndGrowsBelowTheLimit) {
    BigMonster* big = onField(BigMonster::create());
    EXPECT_EQ(big->getId(), 30);
    EXPECT_EQ(big->getEarn(), "0");
    EXPECT_TRUE(big->getIsEnabled());
    EXPECT_FLOAT_EQ(big->getScale(), 1.5f);

    // This value is larger than a 64-bit integer can hold, so the sum is right only if it is kept
    // as decimal text or similar. Adding 1 also makes a carry run through all twenty digits.
    big->addEarn("99999999999999999999");
    driver.step(0.15);  // half way to 1.55
    big->addEarn("1");  // aims 0.05 past the scale it has now
    EXPECT_EQ(big->getEarn(), "100000000000000000000");
    driver.step(0.3);
    // The first growth was at 1.525 when the second call came, so the new target is 1.575 and not
    // 1.6: an interrupted growth is not made up for.
    EXPECT_NEAR(big->getScale(), 1.575f, 1e-4);

    // Sets the scale just below the limit, so one more growth of 0.05 reaches 2.3 and the
    // following one is refused.
    big->setScale(2.25f);
    big->addEarn("5");
    driver.step(0.3);
    EXPECT_FLOAT_EQ(big->getScale(), 2.3f);
    big->addEarn("5");
    driver.step(0.3);
    EXPECT_FLOAT_EQ(big->getScale(), 2.3f);  // at the limit only the sum changes
    EXPECT_EQ(big->getEarn(), "100000000000000000010");
}

TEST_F(FieldSpriteTest, HeroWithoutAnimationShowsItsStillFrameUntilStarted) {
    // With animation off the hero holds pose 1 and has no loop action, even after a full second.
    Player* hero = onField(Player::create(7, kPlayerDirection0, false));
    EXPECT_TRUE(hero->getTexture()->isAliased());
    driver.step(1.0);
    EXPECT_TRUE(shows(hero, 1, 0));
    EXPECT_EQ(hero->getActionByTag(Player::kLoopActionTag), nullptr);

    hero->animateStart();
    // Poses 0, 1, 2, 1 at 0.4 s each, then round again.
    const std::vector<std::pair<double, int>> timeline = {
        {0.2, 0}, {0.4, 1}, {0.4, 2}, {0.4, 1}, {0.4, 0}};
    // The first wait of 0.2 s places the checks mid-pose, at 0.2, 0.6, 1.0, 1.4 and 1.8 s. One
    // round takes 1.6 s, so the last check is pose 0 of the second round.
    for (auto [wait, pose] : timeline) {
        driver.step(wait);
        EXPECT_TRUE(shows(hero, pose, 0)) << "pose " << pose;
    }
    hero->animateStop();
    EXPECT_EQ(hero->getActionByTag(Player::kLoopActionTag), nullptr);
}

TEST_F(FieldSpriteTest, HeroLevelLabelDropsItsSpaceAfterALevelUp) {
    // The level is set first because the label takes its text when the hero is created. levelUp()
    // below picks up the new level in the same way.
    DataKeeper::getInstance()->setLevel(12);
    Player* hero = onField(Player::create(0, kPlayerDirection3, true));
    EXPECT_EQ(levelText(hero), "Lv. 12");
    engine::Node* label = hero->getChildByTag(Player::kLevelLabelTag);
    EXPECT_EQ(label->getZOrder(), 1);
    // The label is placed in the hero's own 16 x 16 space: half the width across, and 19 percent
    // of the height below the lower edge, at y = -3.04.
    EXPECT_FLOAT_EQ(label->getPosition().x, 8.f);
    EXPECT_FLOAT_EQ(label->getPosition().y, -16.f * 0.19f);

    DataKeeper::getInstance()->setLevel(13);
    hero->levelUp();
    EXPECT_EQ(levelText(hero), "Lv.13");
    hero->levelLblRemove();
    EXPECT_EQ(hero->getChildByTag(Player::kLevelLabelTag), nullptr);
}

TEST_F(FieldSpriteTest, LevelUpHopsAndSpinsThenReturnsToTheLoopOfItsState) {
    // Runs once from walking and once from fever, since levelUp() must hand back to whichever loop
    // fits the state.
    for (bool fever : {false, true}) {
        Player* hero = onField(Player::create(0, kPlayerDirection3, true));
        if (fever) hero->feverStart();
        hero->levelUp();
        driver.step(0.1);
        EXPECT_FLOAT_EQ(hero->getPosition().y, 103.f);  // first hop at its top
        driver.step(0.7);                               // four hops of 0.2 s: the show is over
        EXPECT_FLOAT_EQ(hero->getPosition().y, 100.f);
        EXPECT_TRUE(shows(hero, 1, 3));
        ASSERT_NE(hero->getActionByTag(Player::kLoopActionTag), nullptr);
        // An endless action reports a negative duration, which tells the resumed loop from a
        // leftover part of the level-up show.
        EXPECT_LT(hero->getActionByTag(Player::kLoopActionTag)->getDuration(), 0);  // a loop
        // At 0.1 s per direction the spin has now moved on from 0 to 1, while the walk holds its
        // first pose for 0.4 s.
        driver.step(0.1);
        // The spin starts at direction 0, the walk at pose 0.
        EXPECT_TRUE(fever ? shows(hero, 1, 1) : shows(hero, 0, 3)) << "fever " << fever;
        hero->removeFromParent();
    }
}

TEST_F(FieldSpriteTest, FeverSpinsThroughTheDirectionsAndStopsBackToWalking) {
    Player* hero = onField(Player::create(0, kPlayerDirection3, true));
    hero->feverStart();
    EXPECT_TRUE(hero->getIsFever());
    // Directions change every 0.1 s in the order 0, 1, 3, 2. The two half steps put each check in
    // the middle of a slot, and the fifth check proves that the spin wraps round.
    for (int direction : {0, 1, 3, 2, 0}) {
        driver.step(0.05);
        EXPECT_TRUE(shows(hero, 1, direction)) << direction;
        driver.step(0.05);
    }
    hero->feverStop();
    EXPECT_FALSE(hero->getIsFever());
    // Walking restarts at pose 0 in direction 3, the one given at creation: 0.2 s is mid-pose 0
    // and 0.6 s is mid-pose 1.
    driver.step(0.2);
    EXPECT_TRUE(shows(hero, 0, 3));
    driver.step(0.4);
    EXPECT_TRUE(shows(hero, 1, 3));
}

TEST_F(FieldSpriteTest, JumpHopsThreePointsAndLands) {
    Player* hero = onField(Player::create(0, kPlayerDirection3, false));
    // The hop rises for 0.1 s and falls for 0.1 s. The hero was created without animation, so
    // jump() works without a loop running.
    hero->jump();
    driver.step(0.1);
    EXPECT_FLOAT_EQ(hero->getPosition().y, 103.f);
    driver.step(0.1);
    EXPECT_FLOAT_EQ(hero->getPosition().y, 100.f);
}

TEST_F(FieldSpriteTest, PresentBoxWobblesAfterItsRandomDelayForever) {
    // Seeding twice with the same number replays the same draw, so the test knows the delay the
    // box will pick: 1 to 30 twentieths of a second, 0.05 to 1.5 s. This holds only while the
    // box's delay is the first number drawn after the second seeding.
    engine::Random::seed(42);
    double delay = (engine::Random::next32() % 30 + 1) / 20.0;
    engine::Random::seed(42);
    PresentBox* box = onField(PresentBox::create(), {50, 50});
    box->animateStart();
    // The random delay happens once, followed by the 2 s wait that opens a round.
    driver.step(delay + 2.0);
    EXPECT_FLOAT_EQ(box->getPosition().y, 50.f);
    // A round lasts 4.7 s from one opening wait to the next. The second pass shows that it repeats
    // without a new random delay. Values are compared with a tolerance because rounding adds up
    // over the steps.
    for (int cycle = 0; cycle < 2; ++cycle) {
        driver.step(0.1);
        EXPECT_NEAR(box->getPosition().y, 58.f, 1e-3) << cycle;
        driver.step(0.2);
        EXPECT_NEAR(box->getPosition().y, 56.f, 1e-3);
        driver.step(0.1);
        EXPECT_NEAR(box->getPosition().y, 50.f, 1e-3);
        driver.step(2.1);
        EXPECT_NEAR(box->getRotation(), 4.f, 1e-3);
        driver.step(0.1);
        EXPECT_NEAR(box->getRotation(), -4.f, 1e-3);
        driver.step(0.1);
        EXPECT_NEAR(box->getRotation(), 0.f, 1e-3);
        driver.step(2.0);  // the next round's first wait
    }
    EXPECT_NE(box->getActionByTag(PresentBox::kLoopActionTag), nullptr);
}

TEST_F(FieldSpriteTest, PresentBoxHitTestUsesItsSizeAroundItsPosition) {
    PresentBox* box = onField(PresentBox::create(), {50, 50});  // 30 x 24
    // Centred on (50, 50), the 30 x 24 box covers x from 35 to 65 and y from 38 to 62. The two
    // misses below lie one point outside, one on each axis.
    EXPECT_TRUE(box->checkTouched({64, 61}));
    EXPECT_TRUE(box->checkTouched({64, 61}));  // no enabled flag: the caller removes it
    EXPECT_FALSE(box->checkTouched({66, 50}));
    EXPECT_FALSE(box->checkTouched({50, 63}));
}

}  // namespace
}  // namespace widgets_test
