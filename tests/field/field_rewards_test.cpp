// The field's rewards: the present box and its gold movie, the jewel fever,
// the level prompts every 10 and 50 levels, and the sharing posts.
#include "AchievementManager.h"
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "FieldFixture.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "Monster.h"
#include "Player.h"
#include "ScrollViewEx.h"
#include "ShopPanel.h"
#include "engine/backends/headless/RecordingAudio.h"
#include "engine/render/LabelBMFont.h"
#include "engine/scene/Director.h"

namespace {

class FieldRewardsTest : public FieldTest {
  protected:
    engine::Node* presentBox() { return field()->getChildByTag(MainScene::kTagPresentBox); }
    Player* hero() { return dynamic_cast<Player*>(field()->getChildByTag(MainScene::kTagPlayer)); }
    std::string jewelLabel() {
        return static_cast<engine::LabelBMFont*>(
                   mainButton(MainScene::kTagFeverBtn)->getChildByTag(MainScene::kTagFeverLabel))
            ->getString();
    }
    std::size_t advents() { return driver->audio().count("playEffect System_AdventMonster.wav"); }
    void openAndCloseEquipmentMenu() {
        tap(mainButton(MainScene::kTagEquipmentBtn));
        ASSERT_TRUE(field()->getEquipmentLayer()->isVisible());
        tap(field()
                ->getEquipmentLayer()
                ->getChildByTag(shop_panel::kTagPanel)
                ->getChildByTag(shop_panel::kTagCloseMenu)
                ->getChildByTag(shop_panel::kTagClosePicture));
        ASSERT_FALSE(field()->getEquipmentLayer()->isVisible());
    }
    // Plays until the first present box is on the field (61 s after entry).
    void waitForPresentBox() {
        driver->step(60.7);
        ASSERT_EQ(presentBox(), nullptr) << "too early";
        driver->step(0.3);
        ASSERT_NE(presentBox(), nullptr);
    }
    std::string movieText() {
        return std::string(LocalizedString("MOVIE_PRESENT_ALERT_PRE")) + " 30 " +
               LocalizedString("MOVIE_PRESENT_ALERT_SU");
    }
    void volumesAre(float volume) {
        EXPECT_FLOAT_EQ(driver->audio().getBackgroundMusicVolume(), volume);
        EXPECT_FLOAT_EQ(driver->audio().getEffectsVolume(), volume);
    }
    long long boxesOpened() {
        return AchievementManager::getInstance()->getAchievementRecord(8)->getRecord();
    }
};

// Kind 1 bought once: its next price is 20, so a present pays 30 gold.
void ownFirstKind(DataKeeper& keeper) {
    // Gives the present a known price to work from, and starting sums that make the payment easy
    // to see: 5 + 30 = 35 gold in hand and 500 + 30 = 530 in total.
    keeper.getMonsterData(1)->setLevel(1);
    keeper.setMonsterData(keeper.getMonsterData(1));
    keeper.setExp("5");
    keeper.setTotalExp("500");
}

TEST_F(FieldRewardsTest, PresentBoxAfterSixtyOneSecondsPaysItsGoldMovie) {
    savedGame(ownFirstKind);
    start();
    waitForPresentBox();
    const engine::Size win = engine::Director::getInstance().getWinSize();
    EXPECT_EQ(presentBox()->getZOrder(), 3);
    EXPECT_EQ(presentBox()->getPosition(), engine::Vec2(win.width * 0.5f, win.height * 0.81f));
    driver->step(0.3);
    EXPECT_FLOAT_EQ(presentBox()->getScale(), 1.f);

    // Clears the log so that the single alert sound counted below belongs to the tap on the box.
    driver->audio().clearEvents();
    tap(presentBox());
    EXPECT_EQ(presentBox(), nullptr);
    EXPECT_EQ(boxesOpened(), 1);
    EXPECT_EQ(driver->audio().count("playEffect System_Alert.wav"), 1u);
    EXPECT_EQ(alertText(), movieText());
    EXPECT_FALSE(anyMainButtonEnabled());

    answer(true);
    ASSERT_EQ(host.callsNamed("showMovieRewards").size(), 1u);
    EXPECT_EQ(tracked("Event"),
              (std::vector<std::string>{"ShowMovieForGold", "AdViewing_Movie", "AdViewing_All"}));
    // The game is silent while the movie plays, and the check for new boxes is stopped with it.
    // Both must come back once the movie completes.
    volumesAre(0.f);
    EXPECT_FALSE(field()->isScheduled("adventPresentCheck"));
    EXPECT_TRUE(allMainButtonsEnabled());

    // The incentive alone pays. The completion that follows restores the sound and brings the
    // success alert, so the sums are checked between the two calls.
    host.fireMovieIncentive(true);
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), "35");
    EXPECT_EQ(DataKeeper::getInstance()->getTotalExp(), "530");
    host.fireMovieComplete(true);
    // 0.05 s is still inside the alert's 0.1 s delay; the next step brings the total to 0.15 s,
    // which is past it.
    driver->step(0.05);
    EXPECT_EQ(alert(), nullptr) << "the success alert waits 0.1 s";
    driver->step(0.1);
    EXPECT_EQ(alertText(), "30\n" + std::string(LocalizedString("MOVIE_PRESENT_ALERT_SUCCESS")));
    volumesAre(1.f);
    EXPECT_TRUE(field()->isScheduled("adventPresentCheck"));
    answer(true);
    EXPECT_TRUE(allMainButtonsEnabled());
    EXPECT_TRUE(field()->isTouchEnabled());
    // Read again after the completion and the answered alert, since neither of them may add the 30
    // gold a second time.
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), "35") << "paid once";
}

TEST_F(FieldRewardsTest, MovieThatDoesNotPayOnlyRestoresTheSound) {
    savedGame(ownFirstKind);
    start();
    waitForPresentBox();
    tap(presentBox());
    answer(true);
    host.fireMovieIncentive(false);
    host.fireMovieComplete(false);
    // Waits well past the 0.1 s after which a paid movie would show its success alert, so the
    // missing alert is not just a late one.
    driver->step(0.3);
    EXPECT_EQ(alert(), nullptr);
    volumesAre(1.f);
    EXPECT_EQ(DataKeeper::getInstance()->getExp(), "5");
    EXPECT_FALSE(field()->isScheduled("adventPresentCheck")) << "until the next startAdvent";
}

TEST_F(FieldRewardsTest, CancelledOfferShowsNoMovie) {
    savedGame(ownFirstKind);
    start();
    waitForPresentBox();
    tap(presentBox());
    answer(false);
    EXPECT_TRUE(host.callsNamed("showMovieRewards").empty());
    EXPECT_TRUE(allMainButtonsEnabled());
    EXPECT_TRUE(field()->isTouchEnabled());
    // The box counts as opened at the tap, so refusing the movie does not take the record back.
    EXPECT_EQ(boxesOpened(), 1);
}

TEST_F(FieldRewardsTest, WithoutMoviesTheBoxIsConsumedSilentlyAndNoNewOneComes) {
    savedGame(ownFirstKind);
    start();
    waitForPresentBox();
    // Movies are switched off only after the box has appeared, which tests the tap on an existing
    // box. The later wait covers the other half, where no new box may come.
    host.movieRewardsAvailable = false;
    driver->audio().clearEvents();
    tap(presentBox());
    EXPECT_EQ(presentBox(), nullptr);
    EXPECT_EQ(boxesOpened(), 1);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(driver->audio().count("playEffect System_Alert.wav"), 0u);
    // At 61 s the count starts over even though no box is placed, so about one second has been
    // counted when 62 s have passed.
    driver->step(62.0);
    EXPECT_EQ(presentBox(), nullptr);
    EXPECT_LE(field()->getAppFGTime(), 2) << "the count restarted after 61 s all the same";
}

TEST_F(FieldRewardsTest, FeverWithoutJewelsShowsTheShortage) {
    savedGame();
    start();
    tap(mainButton(MainScene::kTagFeverBtn));
    EXPECT_EQ(alertText(), LocalizedString("SHORT_JEWEL"));
    answer(true);
    EXPECT_FALSE(field()->getIsFever());
    EXPECT_TRUE(allMainButtonsEnabled());
    EXPECT_TRUE(field()->isTouchEnabled());
}

TEST_F(FieldRewardsTest, JewelFeverSpeedsAdventsForThirtySecondsThenEnds) {
    savedGame([](DataKeeper& keeper) {
        keeper.setJewel(1);
        keeper.setTotalEarn("1");
    });
    start();
    EXPECT_EQ(jewelLabel(), "1");
    tap(mainButton(MainScene::kTagFeverBtn));
    EXPECT_EQ(alertText(), LocalizedString("ALERT_FEVER_CHECK"));
    answer(true);

    EXPECT_TRUE(field()->getIsFever());
    // The jewel is spent when the question is answered with yes, and the label on the button has
    // to follow at once.
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 0);
    EXPECT_EQ(jewelLabel(), "0");
    EXPECT_TRUE(musicIs("BGM_1.mp3"));
    EXPECT_TRUE(hero()->getIsFever());
    EXPECT_FALSE(anyMainButtonEnabled());
    EXPECT_EQ(tracked("Event"), std::vector<std::string>{"JewelFever"});
    driver->audio().clearEvents();
    // At one advent every 1.5 s, 15 s give 10; at the normal 5 s they would give 3, which is the
    // figure checked after the fever.
    driver->step(15.0);
    EXPECT_EQ(advents(), 10u) << "one advent every 1.5 s";

    // A tap on a present box does nothing during the fever.
    field()->adventPresent();
    ASSERT_NE(presentBox(), nullptr);
    driver->step(0.3);
    tap(presentBox());
    EXPECT_NE(presentBox(), nullptr);
    EXPECT_EQ(alert(), nullptr);

    // With the 15 s and 0.3 s already played this comes to about 29.3 s, just inside the fever;
    // one more second takes it past 30 s.
    driver->step(14.0);
    EXPECT_TRUE(field()->getIsFever());
    driver->step(1.0);
    EXPECT_FALSE(field()->getIsFever());
    EXPECT_TRUE(musicIs("BGM_0.mp3"));
    EXPECT_FALSE(hero()->getIsFever());
    EXPECT_TRUE(allMainButtonsEnabled());
    driver->audio().clearEvents();
    driver->step(15.0);
    EXPECT_EQ(advents(), 3u) << "back to one every 5 s";
}

TEST_F(FieldRewardsTest, TenthLevelPromptsOnceForTheLevelPostAndItsFreeFever) {
    savedGame([](DataKeeper& keeper) { keeper.setLevel(10); });
    start();
    openAndCloseEquipmentMenu();
    // The counter holds the last prompted multiple of ten: level 10 gives 1. It is raised when the
    // prompt appears, so answering no uses the prompt up as well.
    EXPECT_EQ(DataKeeper::getInstance()->getLevelTweet(), 1);
    EXPECT_EQ(alertText(), LocalizedString("TWEET_LEVEL_ALERT"));
    answer(false);
    EXPECT_TRUE(host.callsNamed("tweet").empty());
    EXPECT_TRUE(allMainButtonsEnabled());

    openAndCloseEquipmentMenu();
    EXPECT_EQ(alert(), nullptr) << "level 10 prompts only once";

    // Level 20 gives 2, which is above the stored 1, so the next closing of the menu prompts
    // again.
    DataKeeper::getInstance()->setLevel(20);
    openAndCloseEquipmentMenu();
    answer(true);
    const auto posts = host.callsNamed("tweet");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].args[0], std::string(LocalizedString("TWEET_LEVEL_PRE")) + "20" +
                                    LocalizedString("TWEET_LEVEL_SU") + " " +
                                    LocalizedString("TWEET_HASH_TAG"));
    EXPECT_EQ(posts[0].args[1], "https://share.example.com/Grazmoor/?la=en");
    EXPECT_EQ(posts[0].args[2], "1");
    EXPECT_TRUE(field()->getIsFever());
    EXPECT_TRUE(musicIs("BGM_1.mp3"));
    // The saved game has no jewel, so a fever that took the paid route would have ended in the
    // shortage alert. The missing JewelFever event confirms the separate route.
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 0) << "the fever is free";
    const auto events = tracked("Event");
    EXPECT_EQ(std::count(events.begin(), events.end(), "LevelUpTweet"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "JewelFever"), 0);
    EXPECT_FALSE(anyMainButtonEnabled());
    driver->step(30.1);
    EXPECT_FALSE(field()->getIsFever());
    EXPECT_TRUE(allMainButtonsEnabled());
}

TEST_F(FieldRewardsTest, FiftiethLevelBringsTheSharePromptThenTheJewelMovie) {
    savedGame([](DataKeeper& keeper) {
        keeper.setLevel(50);
        // A stored 4 stands for level 40, so level 50 makes the share prompt due (50 / 10 = 5)
        // along with the jewel movie (50 / 50 = 1).
        keeper.setLevelTweet(4);
        keeper.setMovieTweet(0);
    });
    start();
    openAndCloseEquipmentMenu();
    EXPECT_EQ(alertText(), LocalizedString("TWEET_LEVEL_ALERT"));
    EXPECT_EQ(DataKeeper::getInstance()->getLevelTweet(), 5);
    // One closing of the menu brings one prompt. The share prompt goes first and leaves the movie
    // counter alone, so the movie offer is still due next time.
    EXPECT_EQ(DataKeeper::getInstance()->getMovieTweet(), 0);
    answer(false);

    openAndCloseEquipmentMenu();
    EXPECT_EQ(alertText(), LocalizedString("MOVIE_LEVEL_ALERT"));
    EXPECT_EQ(DataKeeper::getInstance()->getMovieTweet(), 1);
    answer(true);
    ASSERT_EQ(host.callsNamed("showMovieRewards").size(), 1u);
    host.fireMovieIncentive(true);
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 1);
    EXPECT_EQ(jewelLabel(), "1");
    host.fireMovieComplete(true);
    driver->step(0.2);
    EXPECT_EQ(alertText(), LocalizedString("MOVIE_LEVEL_ALERT_SUCCESS"));
    answer(true);
    openAndCloseEquipmentMenu();
    // Both counters have now caught up with level 50, so nothing is left to offer.
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(FieldRewardsTest, JewelMovieOfferIsSkippedWithoutMovies) {
    savedGame([](DataKeeper& keeper) {
        keeper.setLevel(50);
        // The share prompt for level 50 is already marked as shown, which leaves the movie offer
        // as the only one due.
        keeper.setLevelTweet(5);
    });
    host.movieRewardsAvailable = false;
    start();
    openAndCloseEquipmentMenu();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(DataKeeper::getInstance()->getMovieTweet(), 1) << "this multiple of 50 is spent";
}

TEST_F(FieldRewardsTest, ShareButtonPostsLifetimeGoldWithoutCommas) {
    savedGame([](DataKeeper& keeper) { keeper.setTotalExp("1234567"); });
    start();
    tap(mainButton(MainScene::kTagTweetBtn));
    const auto posts = host.callsNamed("tweet");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].args[0], std::string(LocalizedString("TWEET_MAIN_PRE")) + "1234567" +
                                    LocalizedString("TWEET_MAIN_SU") + " " +
                                    LocalizedString("TWEET_HASH_TAG"));
    EXPECT_FALSE(posts[0].args[3].empty()) << "a screenshot goes with the post";
    EXPECT_EQ(tracked("Event"), std::vector<std::string>{"ButtonTweet"});
    EXPECT_TRUE(allMainButtonsEnabled());
    EXPECT_TRUE(field()->isTouchEnabled());
}

TEST_F(FieldRewardsTest, FirstPurchaseOfAKindOffersTheUnlockPostForAJewel) {
    // Saves exactly the price of kind 2, so the purchase can go through without any further
    // income.
    savedGame([](DataKeeper& keeper) { keeper.setExp(keeper.getMonsterMaster(2)->getPrice()); });
    start();
    tap(mainButton(MainScene::kTagEquipmentBtn));
    auto* list = dynamic_cast<ScrollViewEx*>(
        field()->getEquipmentLayer()->getChildByTag(shop_panel::kTagScrollView));
    ASSERT_NE(list, nullptr);
    // The list tags its entries from 0, so tag 1 is kind 2.
    tap(list->getMenu()->getChildByTag(1));  // kind 2, "Sprout"
    // The purchase closes the menu by itself to make way for the unlock alert on the field.
    EXPECT_FALSE(field()->getEquipmentLayer()->isVisible());
    EXPECT_EQ(alertText(), LocalizedString("TWEET_UNLOCK_ALERT"));
    EXPECT_EQ(field()->getTweetId(), 2);
    answer(true);
    const auto posts = host.callsNamed("tweet");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].args[0], std::string(LocalizedString("TWEET_UNLOCK_PRE")) + "Sprout" +
                                    LocalizedString("TWEET_UNLOCK_SU") + " " +
                                    LocalizedString("TWEET_HASH_TAG"));
    // The jewel is paid as part of answering yes; unlike a movie, the post needs no callback from
    // the host.
    EXPECT_EQ(DataKeeper::getInstance()->getJewel(), 1);
    EXPECT_EQ(jewelLabel(), "1");
    EXPECT_EQ(alertText(), LocalizedString("TWEET_UNLOCK_ALERT_SUCCESS"));
    answer(true);
    EXPECT_TRUE(allMainButtonsEnabled());
    EXPECT_TRUE(field()->isTouchEnabled());
}

}  // namespace
