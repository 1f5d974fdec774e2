// Sharing prompts: the free post, the unlock post (one jewel) and the level
// post (a free fever).
#include "DataKeeper.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "framework/GameSettings.h"
#include "framework/HxAlertView.h"
#include "framework/HxSocialLauncher.h"
#include "framework/HxTrackerLauncher.h"

// Builds prefix + value + suffix, a space and the hash tag, with a link that carries the current
// language. The result reaches done later, while the tracking entry is written straight after the
// request and so also counts posts that fail.
void MainScene::sendPost(const char* prefixKey, const std::string& value, const char* suffixKey,
                         const std::function<void(bool)>& done, const char* trackingLabel) {
    const std::string text = std::string(LocalizedString(prefixKey)) + value +
                             LocalizedString(suffixKey) + " " + LocalizedString("TWEET_HASH_TAG");
    const std::string link = GameSettings::getInstance().sharePageUrl +
                             "/Grazmoor/?la=" + GameUtility::getCurrentLanguageStr();
    HxSocialLauncher::tweet(text, link, 1, this, done);
    HxTrackerLauncher::trackLog("Event", trackingLabel);
}

void MainScene::tweet() {
    sendPost(
        "TWEET_MAIN_PRE", DataKeeper::getInstance()->getTotalExp(), "TWEET_MAIN_SU",
        [this](bool) { alertCancel(); }, "ButtonTweet");
}

void MainScene::unlockTweetCheck(int id) {
    // The alert's handler takes no argument, so the kind waits in this field until unlockTweet
    // reads it. A later call replaces the id.
    tweetId_ = id;
    showAlert(LocalizedString("TWEET_UNLOCK_ALERT"), &MainScene::unlockTweet, kHxAlertOkCancel);
}

void MainScene::unlockTweet() {
    // Closed before the lookup, so the alert goes away even when the kind is not found.
    alertCancel();
    MonsterMaster* kind = DataKeeper::getInstance()->getMonsterMaster(tweetId_);
    if (!kind) {
        engine::log("MainScene: no monster kind %d to share", tweetId_);
        return;
    }
    const bool japanese = engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese;
    sendPost(
        "TWEET_UNLOCK_PRE", japanese ? kind->getJaName() : kind->getName(), "TWEET_UNLOCK_SU",
        [this](bool ok) { unlockTweetAfter(ok); }, "UnlockTweet");
}

void MainScene::unlockTweetAfter(bool ok) {
    // The jewel is paid on a successful post; a failed one ends here with no further alert.
    if (!ok) return;
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setJewel(keeper->getJewel() + 1);
    updateJewel();
    showAlert(LocalizedString("TWEET_UNLOCK_ALERT_SUCCESS"), &MainScene::alertCancel,
              kHxAlertOkOnly);
}

void MainScene::levelUpTweetCheck() {
    showAlert(LocalizedString("TWEET_LEVEL_ALERT"), &MainScene::levelUpTweet, kHxAlertOkCancel);
}

void MainScene::levelUpTweet() {
    alertCancel();
    sendPost(
        "TWEET_LEVEL_PRE", std::to_string(DataKeeper::getInstance()->getLevel()), "TWEET_LEVEL_SU",
        [this](bool ok) { levelUpTweetAfter(ok); }, "LevelUpTweet");
}

void MainScene::levelUpTweetAfter(bool ok) {
    // Calls beginFever rather than feverStart, so no jewel is taken and no "JewelFever" entry is
    // logged.
    if (ok) beginFever();
}
