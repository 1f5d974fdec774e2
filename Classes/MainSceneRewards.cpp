// Fever, level-up prompts and reward movies on the field.
#include "AchievementManager.h"
#include "DataKeeper.h"
#include "FeverBanner.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "Player.h"
#include "engine/actions/Action.h"
#include "engine/platform/Audio.h"
#include "framework/HxAdLauncher.h"
#include "framework/HxAlertView.h"
#include "framework/HxTrackerLauncher.h"

namespace {

constexpr float kFeverAdventInterval = 1.5f;
constexpr float kFeverSeconds = 30.f;
// The pending end of a fever, so a new fever replaces it instead of ending early.
constexpr int kFeverEndActionTag = 0x46455652;
constexpr float kAfterMovie = 0.1f;
// The length of "System_LevelUp.wav".
constexpr float kLevelUpSoundSeconds = 0.9f;

// The amount is a number held as text, so it gets its commas without passing through an integer
// that could overflow.
std::string presentWithCommas() {
    return GameUtility::numStringAddComma(GameCalculator::getPresentExp());
}

}  // namespace

// --- fever ---

void MainScene::feverCheck() {
    DataKeeper* keeper = DataKeeper::getInstance();
    if (keeper->getTutorial() == 3) {
        // Step 3 saved before its alert was confirmed: the fever ends the
        // tutorial without its reward. It costs a jewel; without one the
        // final alert comes again, so the tutorial can still be finished.
        removeChildByTag(kTagTutorial);
        removeArrow();
        if (keeper->getJewel() <= 0) {
            tutorialFourthAlert();
            return;
        }
        feverStart();
        setBtnEnabled(false);
        keeper->setTutorial(4);
        return;
    }
    if (keeper->getJewel() <= 0) {
        showAlert(LocalizedString("SHORT_JEWEL"), &MainScene::alertCancel, kHxAlertOkOnly);
    } else {
        showAlert(LocalizedString("ALERT_FEVER_CHECK"), &MainScene::feverStart, kHxAlertOkCancel);
    }
}

// The paid way into a fever. It takes the jewel without testing the count, so callers must make
// sure there is at least one, as feverCheck does on both of its paths here.
void MainScene::feverStart() {
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setJewel(keeper->getJewel() - 1);
    updateJewel();
    beginFever();
    HxTrackerLauncher::trackLog("Event", "JewelFever");
}

void MainScene::beginFever() {
    // A fever that starts while one runs keeps its music going.
    if (!isFever_) engine::AudioEngine::getInstance().playBackgroundMusic("BGM_1.mp3", true);
    isFever_ = true;
    setTouchEnabled(true);
    setBtnEnabled(false);
    if (auto* hero = dynamic_cast<Player*>(getChildByTag(kTagPlayer))) hero->feverStart();
    scheduleAdvent(kFeverAdventInterval);
    stopActionByTag(kFeverEndActionTag);
    engine::Action* end = engine::Sequence::create(
        engine::DelayTime::create(kFeverSeconds), engine::CallFunc::create([this] { feverEnd(); }));
    end->setTag(kFeverEndActionTag);
    runAction(end);
    removeChildByTag(kTagFeverBanner);
    if (auto* banner = FeverBanner::create(kFeverSeconds, win().width * 0.7f)) {
        banner->setPosition(win().width * 0.5f,
                            underStateBox() - banner->getContentSize().height * 0.5f - 2.f);
        addChild(banner, 5, kTagFeverBanner);
    }
}

void MainScene::feverEnd() {
    isFever_ = false;
    removeChildByTag(kTagFeverBanner);
    if (inputBeforeDialog_) {
        // A dialog is up: its closing gives the buttons back.
        for (auto& entry : inputBeforeDialog_->items) entry.second = true;
    } else {
        setBtnEnabled(true);
    }
    engine::AudioEngine::getInstance().playBackgroundMusic("BGM_0.mp3", true);
    if (auto* hero = dynamic_cast<Player*>(getChildByTag(kTagPlayer))) hero->feverStop();
    startAdvent();
}

// --- level-up ---

void MainScene::levelUp() {
    // Quick purchases in a row let the jingle play out instead of restarting it.
    if (levelUpSoundLeft_ <= 0.f) {
        engine::AudioEngine::getInstance().playEffect("System_LevelUp.wav");
        levelUpSoundLeft_ = kLevelUpSoundSeconds;
    }
    if (auto* hero = dynamic_cast<Player*>(getChildByTag(kTagPlayer))) hero->levelUp();
    AchievementManager::getInstance()->setRecord(AchievementCounter::PlayerLevel,
                                                 DataKeeper::getInstance()->getLevel());
}

// Offers at most one prompt per call. The stored marks count tens and fifties of levels already
// prompted. At level 50 with marks 4 and 0, the first call stores 5 and offers the post; the next
// call finds 5 < 5 false and 0 < 1 true, so it offers the movie.
void MainScene::levelCheck() {
    DataKeeper* keeper = DataKeeper::getInstance();
    const long long level = keeper->getLevel();
    if (keeper->getLevelTweet() < level / 10) {
        // The mark is stored before the player answers, so a declined prompt does not return until
        // the next ten. A jump from level 9 to 35 stores 3 at once and gives one prompt, not
        // three.
        keeper->setLevelTweet(level / 10);
        levelUpTweetCheck();
    } else if (keeper->getMovieTweet() < level / 50) {
        keeper->setMovieTweet(level / 50);
        levelUpMovieCheck();
    }
}

void MainScene::levelUpMovieCheck() {
    if (!HxAdLauncher::canShowMovieRewards()) return;
    showAlert(LocalizedString("MOVIE_LEVEL_ALERT"), &MainScene::jewelMovieStart, kHxAlertOkCancel);
}

// --- reward movies ---

void MainScene::expMovieCheck() {
    AchievementManager::getInstance()->addRecord(AchievementCounter::PresentBoxes, 1);
    if (!HxAdLauncher::canShowMovieRewards()) return;
    engine::AudioEngine::getInstance().playEffect(kAlertSound);
    // One sentence: the amount stays beside its words rather than on a line alone.
    std::string text = std::string(LocalizedString("MOVIE_PRESENT_ALERT_PRE")) + " " +
                       presentWithCommas() + " " + LocalizedString("MOVIE_PRESENT_ALERT_SU");
    showAlert(text, &MainScene::expMovieStart, kHxAlertOkCancel);
}

void MainScene::expMovieStart() {
    showMovie(&MainScene::expMovieIncentive, &MainScene::expMovieShowed, "ShowMovieForGold");
}

void MainScene::jewelMovieStart() {
    showMovie(&MainScene::jewelMovieIncentive, &MainScene::jewelMovieShowed, "ShowMovieForJewel");
}

// Common start of both reward movies. The two member pointers split the work: incentive changes
// the saved values, showed brings back the sound and opens the success alert. Both receive the
// result flag and are bound to this scene.
void MainScene::showMovie(void (MainScene::*incentive)(bool), void (MainScene::*showed)(bool),
                          const char* trackingLabel) {
    schedulePresentCheck(false);
    alertCancel();
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    // Music and effects are muted so they do not play over the movie; both showed handlers queue
    // resumeVolume whatever the result.
    audio.setBackgroundMusicVolume(0.f);
    audio.setEffectsVolume(0.f);
    HxAdLauncher::showMovieRewards(
        this, [this, incentive](bool ok) { (this->*incentive)(ok); },
        [this, showed](bool ok) { (this->*showed)(ok); });
    // Three entries per request: one for the kind of reward, one for movies and one for ads as a
    // whole. They are logged on the request, not on the reward.
    HxTrackerLauncher::trackLog("Event", trackingLabel);
    HxTrackerLauncher::trackLog("Event", "AdViewing_Movie");
    HxTrackerLauncher::trackLog("Event", "AdViewing_All");
}

void MainScene::expMovieIncentive(bool ok) {
    if (!ok) return;
    DataKeeper* keeper = DataKeeper::getInstance();
    // Read once, so that the spendable and the lifetime totals grow by the same amount. stringSum
    // adds the numbers as text.
    const std::string present = GameCalculator::getPresentExp();
    keeper->setExp(GameCalculator::stringSum(keeper->getExp(), present));
    keeper->setTotalExp(GameCalculator::stringSum(keeper->getTotalExp(), present));
    updateExp();
}

void MainScene::jewelMovieIncentive(bool ok) {
    if (!ok) return;
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setJewel(keeper->getJewel() + 1);
    updateJewel();
}

void MainScene::expMovieShowed(bool ok) {
    if (ok) runAfter(kAfterMovie, &MainScene::getExp);
    // Outside the test on purpose: a movie that fails must still give the sound back.
    runAfter(kAfterMovie, &MainScene::resumeVolume);
}

void MainScene::jewelMovieShowed(bool ok) {
    if (ok) runAfter(kAfterMovie, &MainScene::getJewel);
    runAfter(kAfterMovie, &MainScene::resumeVolume);
}

void MainScene::getExp() {
    // Reverses the schedulePresentCheck(false) made by showMovie.
    schedulePresentCheck(true);
    engine::AudioEngine::getInstance().playEffect(kAlertSound);
    showAlert(presentWithCommas() + "\n" + LocalizedString("MOVIE_PRESENT_ALERT_SUCCESS"),
              &MainScene::alertCancel, kHxAlertOkOnly);
}

void MainScene::getJewel() {
    schedulePresentCheck(true);
    engine::AudioEngine::getInstance().playEffect(kAlertSound);
    showAlert(LocalizedString("MOVIE_LEVEL_ALERT_SUCCESS"), &MainScene::alertCancel,
              kHxAlertOkOnly);
}
