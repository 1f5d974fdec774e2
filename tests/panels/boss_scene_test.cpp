// The boss battle, played with a test boss: hit points 10, attack 30 every
// 1.5 s, against the level-1 hero (hit points 100, attack 2).
#include <vector>

#include "AchievementManager.h"
#include "BossBtn.h"
#include "BossLayer.h"
#include "BossScene.h"
#include "DataKeeper.h"
#include "Geometry.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "PanelFixture.h"
#include "ShopPanel.h"
#include "StatusMeter.h"
#include "engine/render/LabelBMFont.h"
#include "framework/HxAlertView.h"

namespace {

// Starts battles directly, without the panel or a heart, and steps the clock by hand. Expected
// values follow from three facts: the fight begins about 0.8 s after the scene, a level-1 tap
// takes 2 hit points, and the attack timer counts from the start of the fight.
class BossSceneTest : public PanelTest {
  protected:
    // The file must be replaced before a battle reads its boss. The columns are id, English name,
    // Japanese name, hit points, attack, seconds between attacks and the jewels for the first win.
    void SetUp() override {
        // Boss 3 falls to two taps and hits softly, for the review prompt.
        overrideResource("BossMaster.csv",
                         "1,Test Toad,テストガエル,10,30,1.5,2\n"
                         "2,Thorn Boar,トゲイノシシ,387,81,1.95,2\n"
                         "3,Mud Golem,ドロゴーレム,4,1,5.0,3\n");
        keeper->setLevel(1);
    }
    // One frame is enough for the scene to be running; the result is null if the running layer is
    // no battle.
    BossScene* startBattle(int id) {
        driver->runScene(BossScene::scene(id));
        driver->stepFrames(1);
        return battle();
    }
    BossScene* battle() const { return dynamic_cast<BossScene*>(runningLayer()); }
    void tapScreen() { driver->tap({100, 200}); }
    // Past "Battle Start", then `taps` taps.
    void fight(int taps) {
        // Taps before the fight has begun are ignored, so 0.9 s go by first. That also uses up
        // about 0.1 s of the first attack interval.
        driver->step(0.9);
        for (int i = 0; i < taps; ++i) tapScreen();
    }
    // Records may already hold a count when a battle begins, so tests compare against a value read
    // beforehand.
    long long record(int id) {
        return AchievementManager::getInstance()->getAchievementRecord(id)->getRecord();
    }
    // One slash sounds per boss attack, so this count stands for the attacks since the audio
    // events were last cleared.
    std::size_t slashes() { return played("Effect_Slash_0.wav"); }
    // Empty until the battle is decided, because the result label does not exist before then.
    std::string resultText() {
        auto* label =
            dynamic_cast<engine::LabelBMFont*>(battle()->getChildByTag(BossScene::kTagResult));
        return label ? label->getString() : "";
    }
    // The result label is drawn whole, above the alert's panel.
    void expectResultClearOfTheAlert(BossScene* scene) {
        auto* result =
            dynamic_cast<engine::LabelBMFont*>(scene->getChildByTag(BossScene::kTagResult));
        ASSERT_NE(result, nullptr);
        // The box of the drawn pixels is measured rather than the node's size. With y growing
        // upwards, the lowest ink must lie above the panel's top edge, and the whole text must fit
        // the 320 by 568 screen.
        const engine::Rect ink = test::inkBox(result);
        const engine::Rect panel =
            test::worldBox(alert(scene)->getChildByTag(HxAlertView::kPanelTag));
        EXPECT_GT(ink.minY(), panel.maxY())
            << test::describe(ink) << " vs " << test::describe(panel);
        EXPECT_TRUE(test::inside(ink, engine::Rect(0, 0, 320, 568))) << test::describe(ink);
    }
    // After an alert's last button: the fade back to a new main scene.
    MainScene* backOnTheField() {
        // Null if the battle is still the running scene after the fade time, so a caller's null
        // check also catches an exit that never happened.
        driver->step(0.7);
        return dynamic_cast<MainScene*>(runningLayer());
    }
};

TEST_F(BossSceneTest, FiveTapsWinAndTheFirstClearPaysOnce) {
    keeper->setJewel(1);
    const long long cleared = record(2), damage = record(7);
    BossScene* scene = startBattle(1);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getHeroHP(), 100);
    EXPECT_EQ(scene->getBossAtackDuration(), 1.5f);
    EXPECT_TRUE(tracked("ContentView", "View_BossScene"));

    tapScreen();  // during "Battle Start"
    EXPECT_EQ(scene->getBossHP(), 10);
    EXPECT_EQ(played("Effect_Ice_1.wav"), 0u);

    // Four taps of 2 take 8 of the 10 hit points, which leaves 2 for the boss and for its meter.
    fight(4);
    EXPECT_EQ(scene->getChildByTag(BossScene::kTagOverlay), nullptr);
    EXPECT_EQ(played("System_BattleStart.wav"), 1u);
    EXPECT_EQ(scene->getBossHP(), 2);
    auto* bar = static_cast<StatusMeter*>(scene->getChildByTag(BossScene::kTagBossMeter));
    EXPECT_EQ(bar->getMeterStatusPoint(), 2);

    tapScreen();
    EXPECT_EQ(scene->getBossHP(), 0);
    EXPECT_TRUE(tracked("Event", "BossClear_1"));
    EXPECT_EQ(record(2), cleared + 1);
    // Five hits of 2 make 10 points of damage; the winning tap counts in full.
    EXPECT_EQ(record(7), damage + 10);
    EXPECT_EQ(driver->audio().currentMusic(), "BGM_Clear.mp3");
    EXPECT_EQ(scene->getChildByTag(BossScene::kTagBossMeter), nullptr);
    EXPECT_EQ(resultText(), "Battle Win");

    // Nothing hits after the end: no boss attack, no tap.
    const std::size_t slashesAtWin = slashes();
    tapScreen();
    EXPECT_EQ(scene->getBossHP(), 0);
    driver->step(2.0);
    EXPECT_EQ(slashes(), slashesAtWin);
    EXPECT_EQ(scene->getHeroHP(), 100 - 30 * static_cast<long long>(slashesAtWin));

    EXPECT_EQ(keeper->getBossClear(), 1);
    // The starting jewel plus the 2 of boss 1's line.
    EXPECT_EQ(keeper->getJewel(), 3);
    EXPECT_EQ(alertText(scene), std::string(LocalizedString("BOSS_FIRST_CLEAR_ALERT_PRE")) +
                                    "Test Toad" + LocalizedString("BOSS_FIRST_CLEAR_ALERT_CENTER") +
                                    "\n2" + LocalizedString("BOSS_FIRST_CLEAR_ALERT_SU"));
    saveScreen("boss_battle_won");
    expectNothingMissing();
    expectResultClearOfTheAlert(scene);
    answer(false);  // boss 1 offers no review
    MainScene* main = backOnTheField();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(keeper->getJewel(), 3) << "the reward is paid once";

    // The new field's boss panel opens boss 2.
    BossLayer* panel = bossLayer();
    // The panel of the new scene is built from the saved progress, so a BossClear of 1 must have
    // opened row 2.
    auto* list = static_cast<ScrollViewEx*>(panel->getChildByTag(shop_panel::kTagScrollView));
    EXPECT_TRUE(static_cast<BossBtn*>(list->getMenu()->getChildByTag(2))->isEnabled());
}

TEST_F(BossSceneTest, WithoutTapsTheHeroFallsToTheFourthAttackAtSixSeconds) {
    keeper->setJewel(1);
    BossScene* scene = startBattle(1);
    driver->step(0.8 + 5.8);
    EXPECT_EQ(slashes(), 3u);
    EXPECT_EQ(scene->getHeroHP(), 10);
    EXPECT_EQ(resultText(), "");
    saveScreen("boss_battle");
    expectNothingMissing();

    driver->step(0.3);
    EXPECT_EQ(slashes(), 4u);
    EXPECT_EQ(scene->getHeroHP(), -20);
    EXPECT_EQ(resultText(), "Battle Lose");
    EXPECT_FLOAT_EQ(scene->getChildByTag(BossScene::kTagHero)->getRotation(), 90.f);
    EXPECT_EQ(driver->audio().currentMusic(), "BGM_Lose.mp3");
    EXPECT_EQ(alertText(scene), LocalizedString("BOSS_LOSE_ALERT"));
    EXPECT_EQ(alert(scene)
                  ->getChildByTag(HxAlertView::kPanelTag)
                  ->getChildByTag(HxAlertView::kMenuTag)
                  ->getChildrenCount(),
              1u)
        << "OK only";
    expectResultClearOfTheAlert(scene);
    tapScreen();
    driver->step(3.0);
    EXPECT_EQ(slashes(), 4u);
    EXPECT_EQ(scene->getBossHP(), 10);

    driver->pressBack();  // answers the alert as its OK does
    driver->step(0.1);
    EXPECT_NE(backOnTheField(), nullptr);
    EXPECT_EQ(keeper->getBossClear(), 0);
    EXPECT_EQ(keeper->getJewel(), 1);
}

TEST_F(BossSceneTest, AttacksComeEveryFullIntervalAfterTheBattleStartSound) {
    startBattle(1);
    int frame = 0, started = -1;
    std::vector<int> attacks;
    // Stops at the result or after 600 frames, ten seconds, so a battle that never ends cannot
    // hang the test.
    while (resultText().empty() && frame < 60 * 10) {
        driver->stepFrames(1);
        ++frame;
        if (started < 0 && played("System_BattleStart.wav") == 1) started = frame;
        // Frames are counted from the one in which the start sound was first heard. At 60 frames a
        // second, 1.5 s is 90 frames, so any delay that builds up between attacks would show in
        // the later numbers.
        if (slashes() > attacks.size()) attacks.push_back(frame - started);
    }
    EXPECT_EQ(attacks, (std::vector<int>{90, 180, 270, 360})) << "1.5 s apart, the loss at 6.0 s";
}

TEST_F(BossSceneTest, TapsDuringBattleStartDoNothingAndEachLaterTapHitsOnce) {
    BossScene* scene = startBattle(2);
    for (int frame = 0; frame < 45; ++frame) {  // 0.75 s of taps, one per frame
        driver->touchDown({100, 200});
        driver->touchUp({100, 200});
        driver->stepFrames(1);
    }
    EXPECT_EQ(scene->getBossHP(), 387);
    EXPECT_EQ(played("Effect_Ice_1.wav"), 0u);
    driver->stepFrame(0.0);
    // The part of this frame that lies after the start is not credited to the attack timer, so no
    // slash may sound yet.
    driver->stepFrame(2.0);  // the start comes within a long frame
    EXPECT_EQ(played("System_BattleStart.wav"), 1u);
    EXPECT_EQ(slashes(), 0u) << "the attacks count from the start";
    // Four seconds would hold two of this boss's intervals of 1.95 s, but a frame delivers one
    // attack at most.
    driver->stepFrame(4.0);
    EXPECT_EQ(slashes(), 1u) << "a long frame brings one attack, not two";
    for (int i = 0; i < 3; ++i) tapScreen();
    EXPECT_EQ(scene->getBossHP(), 387 - 3 * 2);
}

TEST_F(BossSceneTest, LeavingDuringBattleStartRunsNothingOfTheBattle) {
    BossScene* scene = startBattle(1);
    driver->step(0.4);
    // Cleared just before leaving, so the counts below cover nothing but the way out.
    driver->audio().clearEvents();
    tap(scene->getChildByTag(BossScene::kTagMenu)->getChildByTag(BossScene::kTagMapBtn));
    // 0.4 + 0.45 s takes the scene past its 0.8 s start delay while it is fading; a start that was
    // not cancelled would play its sound here.
    driver->step(0.45);  // the start's delay ends while the scene fades out
    EXPECT_FALSE(scene->isTouchEnabled());
    EXPECT_FALSE(scene->isKeypadEnabled());
    // The back key and the taps reach a scene that is already leaving. The single button sound
    // below shows that the exit was not taken twice.
    driver->pressBack();
    for (int i = 0; i < 5; ++i) tapScreen();
    ASSERT_NE(backOnTheField(), nullptr);
    driver->step(2.0);
    EXPECT_EQ(played("System_BattleStart.wav"), 0u);
    EXPECT_EQ(played("System_BtnPush.wav"), 1u) << "one way out";
    EXPECT_EQ(slashes(), 0u);
    EXPECT_EQ(played("Effect_Ice_1.wav"), 0u) << "no tap reached the boss";
}

TEST_F(BossSceneTest, ATapStormLeavesTheBossAndTheHeroWhereTheyStood) {
    BossScene* scene = startBattle(2);  // 387 hit points, an attack every 1.95 s
    engine::Node* boss = scene->getChildByTag(BossScene::kTagBoss);
    engine::Node* hero = scene->getChildByTag(BossScene::kTagHero);
    // The resting places, taken before any hit. Hits may move the figures, but overlapping ones
    // must not add up to a lasting shift.
    const engine::Vec2 bossAt = boss->getPosition(), heroAt = hero->getPosition();
    driver->step(0.9);
    // 120 frames are two seconds, on top of the 0.1 s already fought, so the attack at 1.95 s
    // falls among the taps. The half second afterwards lets the movements settle and stays well
    // short of the second attack at 3.9 s.
    for (int i = 0; i < 60; ++i) {  // a tap every other frame, through an attack
        driver->touchDown({100, 200});
        driver->stepFrames(1);
        driver->touchUp({100, 200});
        driver->stepFrames(1);
    }
    driver->step(0.5);
    ASSERT_EQ(slashes(), 1u);
    EXPECT_EQ(scene->getBossHP(), 387 - 60 * 2);
    EXPECT_NEAR(boss->getPosition().x, bossAt.x, 1e-3);
    EXPECT_NEAR(boss->getPosition().y, bossAt.y, 1e-3);
    EXPECT_NEAR(hero->getPosition().x, heroAt.x, 1e-3);
    EXPECT_NEAR(hero->getPosition().y, heroAt.y, 1e-3);
}

TEST_F(BossSceneTest, AClearedBossPaysNothingAndTheBackKeyDeclinesItsOffer) {
    keeper->setBossClear(1);
    keeper->setJewel(0);
    BossScene* scene = startBattle(1);
    fight(5);
    driver->step(2.1);
    EXPECT_EQ(alertText(scene), LocalizedString("BOSS_CLEAR_ALERT"));
    EXPECT_EQ(keeper->getJewel(), 0);
    EXPECT_EQ(keeper->getBossClear(), 1);
    driver->pressBack();  // CANCEL: no post, back to the field
    driver->step(0.1);
    EXPECT_NE(backOnTheField(), nullptr);
    EXPECT_TRUE(host.callsNamed("tweet").empty());
}

TEST_F(BossSceneTest, AClearedBossOffersToShare) {
    keeper->setBossClear(1);
    keeper->setJewel(0);
    BossScene* scene = startBattle(1);
    fight(5);
    driver->step(2.1);
    ASSERT_EQ(alertText(scene), LocalizedString("BOSS_CLEAR_ALERT"));
    host.clearCalls();
    answer(true);
    const auto tweets = host.callsNamed("tweet");
    ASSERT_EQ(tweets.size(), 1u);
    EXPECT_EQ(tweets[0].args[0], std::string(LocalizedString("TWEET_BOSS_PRE")) + "Test Toad" +
                                     LocalizedString("TWEET_BOSS_SU") + " " +
                                     LocalizedString("TWEET_HASH_TAG"));
    EXPECT_EQ(tweets[0].args[1], std::string(kWebPage) + "?la=en");
    EXPECT_TRUE(tracked("Event", "BossSceneTweet"));
    EXPECT_NE(backOnTheField(), nullptr);
}

TEST_F(BossSceneTest, TheReviewRequestComesOnceFromTheThirdBossOn) {
    keeper->setBossClear(2);
    keeper->setReview(0);
    keeper->setJewel(0);
    host.appVersion = "1.2";
    const long long cleared = record(2);
    BossScene* scene = startBattle(3);
    fight(2);
    driver->step(2.1);
    EXPECT_EQ(keeper->getJewel(), 3);
    answer(false);
    EXPECT_EQ(alertText(scene), LocalizedString("BOSS_REVIEW_PROMOTION_ANDROID"));
    EXPECT_EQ(keeper->getReview(), 1);
    EXPECT_EQ(keeper->getReviewVersion(), 120);

    answer(true);
    const auto opened = host.callsNamed("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args[0], kAndroidReview);
    EXPECT_EQ(keeper->getJewel(), 4);
    EXPECT_TRUE(tracked("Event", "Review"));
    EXPECT_EQ(alertText(scene), LocalizedString("BOSS_REVIEW_DONE"));
    answer(true);
    ASSERT_NE(backOnTheField(), nullptr);

    // Once asked, never again: sharing leads straight back.
    scene = startBattle(3);
    fight(2);
    driver->step(2.1);
    EXPECT_EQ(alertText(scene), LocalizedString("BOSS_CLEAR_ALERT"));
    answer(true);
    EXPECT_NE(backOnTheField(), nullptr);
    EXPECT_EQ(keeper->getJewel(), 4);
    EXPECT_EQ(record(2), cleared + 2) << "bosses defeated counts every victory, not only boss 1's";
}

TEST_F(BossSceneTest, MapButtonAndBackKeyLeaveTheFightWithoutAResult) {
    for (bool byMap : {true, false}) {
        SCOPED_TRACE(byMap ? "map button" : "back key");
        // Both ways out run in one test, so the sounds of the previous pass must not be counted in
        // this one.
        driver->audio().clearEvents();
        BossScene* scene = startBattle(1);
        driver->pressBack();  // ignored during "Battle Start"
        driver->stepFrames(1);
        EXPECT_EQ(battle(), scene);
        fight(2);
        // 0.9 + 1.2 puts the battle about 2.1 s in, while the first attack is due at 0.8 + 1.5 =
        // 2.3 s.
        driver->step(1.2);  // just before the first boss attack, 2.3 s in
        ASSERT_EQ(slashes(), 0u);
        if (byMap) {
            tap(scene->getChildByTag(BossScene::kTagMenu)->getChildByTag(BossScene::kTagMapBtn));
        } else {
            driver->pressBack();
        }
        // Two taps took 4 of 10. The press on the map button also touches the screen and must not
        // count as a third hit.
        EXPECT_EQ(scene->getBossHP(), 6) << "the exit press is no tap";
        ASSERT_NE(backOnTheField(), nullptr);
        // The 0.7 s of fading ran past 2.3 s, so the attack that was due must have been stopped by
        // the exit.
        EXPECT_EQ(slashes(), 0u) << "no attack while the battle fades out";
        EXPECT_EQ(keeper->getBossClear(), 0);
    }
}

}  // namespace
