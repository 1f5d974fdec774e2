#include "BossScene.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "AchievementManager.h"
#include "BackKeyScreen.h"
#include "Boss.h"
#include "BossData.h"
#include "DataKeeper.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "HxEffect/EffectManager.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "MenuItemImageEx.h"
#include "Player.h"
#include "ScaleLabelBMFont.h"
#include "StatusMeter.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "framework/GameSettings.h"
#include "framework/HxAdLauncher.h"
#include "framework/HxAlertView.h"
#include "framework/HxSocialLauncher.h"
#include "framework/HxTrackerLauncher.h"
#include "framework/HxUtilityLauncher.h"

using namespace boss_data;

namespace {

// The one key under which the attack is scheduled and unscheduled.
constexpr const char* kAtackTimer = "bossAtack";
// The result stays readable above the alert that follows it (the alert's
// panel covers the middle third of the window).
constexpr float kResultHeightShare = 0.86f;
constexpr float kStartSeconds = 0.8f;
constexpr float kHitMargin = 40.f;
constexpr int kFirstBossOfferingReview = 3;

engine::Size win() {
    return engine::Director::getInstance().getWinSize();
}

engine::AudioEngine& audio() {
    return engine::AudioEngine::getInstance();
}

// A random point `kHitMargin` inside each edge of a `length` long side; the
// centre when the side is too short to have one.
float hitCoordinate(float length) {
    // A side of 200 gives a span of 120 and so results from 40 to 159; a side of 80 gives 0 and
    // the centre, 40. Signed numbers let a short side go below zero here instead of wrapping to a
    // huge span.
    const auto span = static_cast<std::int64_t>(length) - static_cast<std::int64_t>(2 * kHitMargin);
    if (span <= 0) return length * 0.5f;
    return static_cast<float>(engine::Random::next32() % static_cast<std::uint32_t>(span)) +
           kHitMargin;
}

bool onApple() {
    // All other platforms get the Android review text and link.
    const engine::Platform platform = engine::Device::getTargetPlatform();
    return platform == engine::Platform::IPhone || platform == engine::Platform::IPad;
}

// "1.2" -> 120: the version's leading decimal number times 100, truncated.
// The small bias keeps 1.2 x 100 from landing at 119.99...
long long versionTimes100(const std::string& version) {
    // atof stops at the second dot, so "1.2.3" also gives 120, and "1.10" reads as 1.1 and gives
    // 110.
    return static_cast<long long>(std::floor(std::atof(version.c_str()) * 100.0 + 1e-6));
}

}  // namespace

engine::Scene* BossScene::scene(int bossId) {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, but an empty one.
    if (BossScene* layer = BossScene::create(bossId)) scene->addChild(layer);
    return scene;
}

bool BossScene::init(int bossId) {
    if (!Layer::init()) return false;
    bossId_ = bossId;
    // The battle works on its own copies. The hero's strength is fixed by the level at entry.
    bossHP_ = integerField(kMasterFile, bossId, kHp);
    bossAtack_ = integerField(kMasterFile, bossId, kAtack);
    bossAtackDuration_ = static_cast<float>(decimalField(kMasterFile, bossId, kAtackInterval));
    const long long level = DataKeeper::getInstance()->getLevel();
    heroHP_ = GameCalculator::getHeroHp(level);
    heroAtack_ = GameCalculator::getHeroAtack(level);

    const engine::Size w = win();
    char file[32];
    std::snprintf(file, sizeof file, "Background_%d.png", bossId);
    if (engine::Sprite* background = engine::Sprite::create(file)) {
        // Puts the picture's top edge at the top of the window, whatever its height.
        background->setPosition(w.width * 0.5f,
                                w.height - background->getContentSize().height * 0.5f);
        addChild(background, 1, kTagBackground);
    }
    // Darkens the field and the fighters below it (z 3 over 1 and 2) until the start banner is
    // done.
    if (auto* overlay = engine::LayerColor::create({0, 0, 0, 100}, w.width, w.height * 3))
        addChild(overlay, 3, kTagOverlay);
    installBoss();
    installHero();
    installBtn();
    HxTrackerLauncher::trackLog("ContentView", "View_BossScene");
    return true;
}

void BossScene::installBoss() {
    const engine::Size w = win();
    if (Boss* boss = Boss::create(bossId_)) {
        boss->setPosition(w.width * 0.5f, w.height * 0.6f);
        addChild(boss, 2, kTagBoss);
    }
    // Current and full points are the same at the start, so the meter begins full.
    if (StatusMeter* meter = StatusMeter::create(kMeterVerBossHp, bossHP_, bossHP_)) {
        meter->setPosition(w.width * 0.5f, w.height * 0.78f);
        addChild(meter, 2, kTagBossMeter);
    }
}

void BossScene::installHero() {
    const engine::Size w = win();
    if (Player* hero = Player::create(0, kPlayerDirection3, true)) {
        hero->setPosition(w.width * 0.5f, w.height * 0.32f);
        addChild(hero, 2, kTagHero);
    }
    if (StatusMeter* meter = StatusMeter::create(kMeterVerHeroHp, heroHP_, heroHP_)) {
        meter->setPosition(w.width * 0.5f, w.height * 0.22f);
        addChild(meter, 2, kTagHeroMeter);
    }
}

void BossScene::installBtn() {
    const engine::Size w = win();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // The way out during the fight; battleEnd disables this menu.
    if (MenuItemImageEx* map =
            MenuItemImageEx::create("Icon_Map.png", [this](engine::MenuItem*) { mainScene(); })) {
        map->setPosition(w.width * 0.92f, w.height * 0.96f);
        menu->addChild(map, 0, kTagMapBtn);
    }
    addChild(menu, 2, kTagMenu);
}

void BossScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Started only now, so that the banner is not spent while the scene is still coming in.
    battleStart();
}

void BossScene::onExit() {
    // Stops the attack on every way out of the scene.
    unschedule(kAtackTimer);
    Layer::onExit();
}

engine::Node* BossScene::bigLabel(const char* text, float heightShare) const {
    const engine::Size w = win();
    // May be null, so each caller tests the label before adding it.
    ScaleLabelBMFont* label = ScaleLabelBMFont::create(text, "LevelUp_En.fnt", w.width, 2.f);
    if (label) label->setPosition(w.width * 0.5f, w.height * heightShare);
    return label;
}

void BossScene::battleStart() {
    audio().playBackgroundMusic("BGM_2.mp3", true);
    engine::Node* overlay = getChildByTag(kTagOverlay);
    // Without the overlay there is nothing to carry the banner or its delay, so the fight starts
    // at once.
    if (!overlay) {
        battleScheduleStart();
        return;
    }
    if (engine::Node* label = bigLabel("Battle Start")) overlay->addChild(label, 2, kTagStartLabel);
    // The sequence runs on the overlay and removes it last, taking the banner along. The removal
    // must follow the callback, since the overlay carries the actions.
    overlay->runAction(engine::Sequence::create(
        engine::DelayTime::create(kStartSeconds),
        engine::CallFunc::create([this] { battleScheduleStart(); }), engine::RemoveSelf::create()));
}

void BossScene::battleScheduleStart() {
    // Left during "Battle Start": the old scene fades out without a fight.
    if (ended_) return;
    audio().playEffect("System_BattleStart.wav");
    schedule(kAtackTimer, bossAtackDuration_, [this](float) { bossAtack(); });
    // Touches and the back key are enabled only here, so taps during the banner do not count.
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

bool BossScene::onTouchBegan(engine::Touch*) {
    // The hit falls when the finger lands; moving or lifting it adds nothing.
    tap();
    return true;
}

void BossScene::keyBackClicked() {
    // After the fight the key answers the result's alert, as on the field.
    if (ended_) {
        back_key::closeTopmost(this);
        return;
    }
    mainScene();
}

void BossScene::showResultAlert(engine::Action* ok, engine::Action* cancel, engine::Layer* parent,
                                const char* text, int alertType) {
    HxAlertView::showAlert(ok, cancel, parent, text, alertType);
    setKeypadEnabled(true);
}

void BossScene::tap() {
    if (ended_) return;
    // Records the full attack even when the boss had less left: a hit of 20 on a boss with 5
    // points adds 20.
    AchievementManager::getInstance()->addRecord(AchievementCounter::BossDamage, heroAtack_);
    audio().playEffect("Effect_Ice_1.wav");
    // With 100 points and an attack of 30 the boss goes 70, 40, 10, -20, and the fourth tap wins.
    bossHP_ -= heroAtack_;
    if (auto* meter = dynamic_cast<StatusMeter*>(getChildByTag(kTagBossMeter)))
        meter->setPoint(bossHP_, false);
    if (engine::Node* boss = getChildByTag(kTagBoss)) {
        // The two moves add up to zero, so the boss ends where it stood.
        boss->runAction(engine::Sequence::create(engine::MoveBy::create(0.05f, {0, 5}),
                                                 engine::MoveBy::create(0.05f, {0, -5})));
        if (BaseEffect* hit = EffectManager::getBaseEffect(kEffectIceMedium)) {
            const engine::Size s = boss->getContentSize();
            hit->setScale(0.7f);
            // The effect is a child of the boss, so the point is measured within the boss's
            // picture.
            const float x = hitCoordinate(s.width);
            const float y = hitCoordinate(s.height);
            hit->setPosition(x, y);
            hit->setRotation(static_cast<float>(engine::Random::next32() % 360));
            boss->addChild(hit, 2, kTagEffect);
            hit->effect();
        }
    }
    if (bossHP_ <= 0) {
        // battleEnd goes first: from here no attack can turn the win into a loss, and no tap can
        // win a second time.
        battleEnd();
        battleWin();
    }
}

void BossScene::bossAtack() {
    if (ended_) return;
    audio().playEffect("Effect_Slash_0.wav");
    heroHP_ -= bossAtack_;
    if (auto* meter = dynamic_cast<StatusMeter*>(getChildByTag(kTagHeroMeter)))
        meter->addPoint(-bossAtack_, false);
    if (engine::Node* hero = getChildByTag(kTagHero)) {
        hero->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, {0, -10}),
                                                 engine::MoveBy::create(0.2f, {0, 10})));
        if (BaseEffect* claw = EffectManager::getBaseEffect(kEffectArm1)) {
            const engine::Size s = hero->getContentSize();
            claw->setScale(2.5f);
            claw->setPosition(s.width * 0.5f, s.height * 0.5f);
            hero->addChild(claw, 2, kTagEffect);
            claw->effect();
        }
    }
    if (engine::Node* boss = getChildByTag(kTagBoss)) {
        // A lunge downwards, towards the hero, and back.
        boss->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, {0, -30}),
                                                 engine::MoveBy::create(0.2f, {0, 30})));
    }
    if (heroHP_ <= 0) {
        // The same order as for a win: stop the fight, then show the result.
        battleEnd();
        battleLose();
    }
}

void BossScene::battleEnd() {
    // The flag is needed besides the unscheduling, because the start banner's callback runs as an
    // action and not as a scheduled call. Running battleEnd again changes nothing, which mainScene
    // relies on.
    ended_ = true;
    unscheduleAllCallbacks();
    setTouchEnabled(false);
    setKeypadEnabled(false);
    setControll(false);
}

void BossScene::battleWin() {
    char label[32];
    std::snprintf(label, sizeof label, "BossClear_%d", bossId_);
    HxTrackerLauncher::trackLog("Event", label);
    AchievementManager::getInstance()->addRecord(AchievementCounter::BossClears, 1);
    audio().playBackgroundMusic("BGM_Clear.mp3", true);
    audio().playEffect("Effect_Blast_1.wav");
    if (engine::Node* result = bigLabel("Battle Win", kResultHeightShare)) {
        result->setOpacity(0);
        result->runAction(
            engine::Sequence::create(engine::DelayTime::create(1.f), engine::FadeIn::create(1.f)));
        addChild(result, 3, kTagResult);
    }
    if (auto* hero = dynamic_cast<Player*>(getChildByTag(kTagHero))) hero->levelUp();
    if (engine::Node* boss = getChildByTag(kTagBoss)) boss->runAction(engine::FadeOut::create(1.f));
    removeChildByTag(kTagBossMeter);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(2.f), call(&BossScene::battleWinAfter)));
}

void BossScene::battleWinAfter() {
    DataKeeper* keeper = DataKeeper::getInstance();
    const std::string name = localizedName(kMasterFile, bossId_);
    const std::string reward = field(kMasterFile, bossId_, kReward);
    const bool firstClear = keeper->getBossClear() < bossId_;
    if (firstClear) {
        keeper->setBossClear(bossId_);
        keeper->setJewel(keeper->getJewel() + integerField(kMasterFile, bossId_, kReward));
    }
    audio().playEffect(kAlertSound);
    if (firstClear) {
        char text[512];
        std::snprintf(text, sizeof text, "%s%s%s\n%s%s",
                      LocalizedString("BOSS_FIRST_CLEAR_ALERT_PRE"), name.c_str(),
                      LocalizedString("BOSS_FIRST_CLEAR_ALERT_CENTER"), reward.c_str(),
                      LocalizedCountString("BOSS_FIRST_CLEAR_ALERT_SU",
                                           integerField(kMasterFile, bossId_, kReward)));
        showResultAlert(call(&BossScene::tweet), call(&BossScene::afterWinPrompt), this, text,
                        kHxAlertOkCancel);
    } else {
        showResultAlert(call(&BossScene::tweet), call(&BossScene::alertAfter), this,
                        LocalizedString("BOSS_CLEAR_ALERT"), kHxAlertOkCancel);
    }
}

bool BossScene::offersReview() const {
    // Offered from boss 3 on, and only until reviewPromotion has set the stored flag.
    return DataKeeper::getInstance()->getReview() == 0 && bossId_ >= kFirstBossOfferingReview;
}

void BossScene::afterWinPrompt() {
    if (offersReview()) {
        reviewPromotion();
    } else {
        alertAfter();
    }
}

void BossScene::battleLose() {
    audio().playBackgroundMusic("BGM_Lose.mp3", true);
    if (engine::Node* result = bigLabel("Battle Lose", kResultHeightShare))
        addChild(result, 2, kTagResult);
    if (auto* hero = dynamic_cast<Player*>(getChildByTag(kTagHero))) {
        hero->setRotation(90);
        hero->animateStop();
        hero->levelLblRemove();
    }
    showResultAlert(call(&BossScene::alertAfter), nullptr, this, LocalizedString("BOSS_LOSE_ALERT"),
                    kHxAlertOkOnly);
}

void BossScene::tweet() {
    const engine::Size w = win();
    // battleWin has faded the first boss out, so a new one stands in its place while the tweet is
    // handed over.
    Boss* shown = Boss::create(bossId_);
    if (shown) {
        shown->setPosition(w.width * 0.5f, w.height * 0.6f);
        addChild(shown, 2, kTagBoss);
    }
    const std::string name = localizedName(kMasterFile, bossId_);
    char text[512];
    std::snprintf(text, sizeof text, "%s%s%s %s", LocalizedString("TWEET_BOSS_PRE"), name.c_str(),
                  LocalizedString("TWEET_BOSS_SU"), LocalizedString("TWEET_HASH_TAG"));
    const std::string page = GameSettings::getInstance().webPageUrl;
    // A page address that already has a query gets "&la=", one without gets "?la=".
    const std::string link = page + (page.find('?') == std::string::npos ? "?" : "&") +
                             "la=" + GameUtility::getCurrentLanguageStr();
    // The result is ignored: posted or not, the player goes on to the same next step.
    HxSocialLauncher::tweet(text, link, 1, this, [this](bool) { afterWinPrompt(); });
    HxTrackerLauncher::trackLog("Event", "BossSceneTweet");
    // Removed through its own pointer, because the faded boss carries the same tag.
    if (shown) shown->removeFromParent();
}

void BossScene::reviewPromotion() {
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setReviewVersion(versionTimes100(HxUtilityLauncher::getAppVersion()));
    keeper->setReview(1);
    showResultAlert(
        call(&BossScene::review), call(&BossScene::alertAfter), this,
        LocalizedString(onApple() ? "BOSS_REVIEW_PROMOTION_IOS" : "BOSS_REVIEW_PROMOTION_ANDROID"),
        kHxAlertOkCancel);
}

void BossScene::review() {
    const GameSettings& settings = GameSettings::getInstance();
    HxAdLauncher::openURL(onApple() ? settings.iosReviewUrl : settings.androidReviewUrl);
    DataKeeper* keeper = DataKeeper::getInstance();
    keeper->setJewel(keeper->getJewel() + 1);
    HxTrackerLauncher::trackLog("Event", "Review");
    showResultAlert(call(&BossScene::alertAfter), nullptr, this,
                    LocalizedString("BOSS_REVIEW_DONE"), kHxAlertOkOnly);
}

void BossScene::alertAfter() {
    mainScene();
}

// The map button, the back key and the last alert all leave through here.
void BossScene::mainScene() {
    // The scene keeps running through the fade: no attack, tap or second exit.
    battleEnd();
    audio().playEffect(kButtonSound);
    engine::Director::getInstance().replaceScene(
        engine::TransitionFade::create(0.5f, MainScene::scene()));
}

void BossScene::setControll(bool enabled) {
    // Covers only the map button's menu; touches and the back key are switched separately.
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kTagMenu)))
        menu->setEnabled(enabled);
}

engine::Action* BossScene::call(void (BossScene::*step)()) {
    // The action keeps a plain pointer to the scene's layer, so it must not run after the layer is
    // gone.
    return engine::CallFunc::create([this, step] { (this->*step)(); });
}
