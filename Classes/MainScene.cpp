#include "MainScene.h"

#include <algorithm>

#include "AchievementManager.h"
#include "AwayBanner.h"
#include "BackKeyScreen.h"
#include "BossData.h"
#include "BossLayer.h"
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "FeverBtn.h"
#include "GameApplication.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "GameController.h"
#include "HxEffect/EffectManager.h"
#include "LocalizedString.h"
#include "MainMenuBtn.h"
#include "MenuItemImageEx.h"
#include "Player.h"
#include "ScaleLabelBMFont.h"
#include "ScorePosting.h"
#include "SettingLayer.h"
#include "StateBox.h"
#include "TapGainLabels.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Device.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "framework/HxAPIManager.h"
#include "framework/HxAdLauncher.h"
#include "framework/HxAlertView.h"
#include "framework/HxRetiredAccount.h"
#include "framework/HxTrackerLauncher.h"
#include "records/ServerTables.h"

using engine::Vec2;

namespace {

constexpr float kAchievementInterval = 60.0f;
// The "Tutorial" step from which the guide is over.
constexpr long long kTutorialEndedByFever = 4;
// Our addition to the save moments: a crash loses at most a minute of play.
constexpr float kAutosaveInterval = 60.0f;
// How often the next-goal badges look at the gold and the hero's level.
constexpr float kGoalInterval = 1.0f;
constexpr engine::Color3B kFeverCaptionColour{190, 20, 70};

// A sprite batch on `file` drawing with `mode`, or a plain node when the sheet
// is missing, so the field still shows its monsters one by one.
engine::Node* batchOrNode(const char* file, std::size_t capacity, engine::BlendMode mode) {
    if (auto* batch = engine::SpriteBatchNode::create(file, capacity)) {
        batch->setBlendMode(mode);
        return batch;
    }
    engine::log("MainScene: no batch for %s, drawing without it", file);
    return engine::Node::create();
}

}  // namespace

engine::Size MainScene::win() {
    return engine::Director::getInstance().getWinSize();
}

Vec2 MainScene::centre() {
    return {win().width * 0.5f, win().height * 0.5f};
}

engine::Scene* MainScene::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (MainScene* layer = MainScene::create()) scene->addChild(layer);
    return scene;
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    const engine::Size w = win();
    const engine::Platform platform = engine::Device::getTargetPlatform();
    const bool japanese = engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese;

    if (auto* background = engine::Sprite::create("Background_0.png")) {
        background->setPosition(w.width * 0.5f,
                                w.height - background->getContentSize().height * 0.5f);
        addChild(background, 1, kTagBackground);
    }
    bool apple = platform == engine::Platform::IPhone || platform == engine::Platform::IPad;
    const char* bannerFile =
        apple ? (japanese ? "Banner.png" : "Banner_En.png") : "Banner_Android.png";
    if (auto* banner = engine::Sprite::create(bannerFile)) {
        banner->setAnchorPoint({0, 0});
        banner->setPosition(0, 0);
        addChild(banner, 9, kTagBanner);
    }
    if (auto* hero = Player::create(0, kPlayerDirection3, true)) {
        hero->setPosition(w.width * 0.5f, w.height * 0.22f);
        addChild(hero, 4, kTagPlayer);
    }
    if (auto* box = StateBox::create(kStateBoxVerExp)) {
        box->setPosition(w.width * 0.5f, w.height * 0.96f);
        addChild(box, 3, kTagStateBox);
    }
    updateExp();

    addChild(batchOrNode("Monster.png", 1024, engine::BlendMode::Normal), 3, kTagMonsterBatch);
    // Under the panels, which come later at the same z-order.
    if (TapGainLabels* gains = TapGainLabels::create()) addChild(gains, 6, kTagTapGains);
    // The circle's sheet is black where it does not glow: it only adds light.
    engine::Node* circles = batchOrNode("magicCircle.png", 256, engine::BlendMode::Additive);
    addChild(circles, 2, kTagMagicCircleBatch);
    // Never played: it keeps the circle sheet loaded for the fusions.
    if (BaseEffect* keep = EffectManager::getBaseEffect(kEffectMagicCircle)) {
        keep->setPosition(-100, -100);
        keep->setScale(0.5f);
        circles->addChild(keep, 2, 1);
    }

    if ((equipmentLayer_ = EquipmentLayer::create())) {
        equipmentLayer_->setPosition(0, 0);
        addChild(equipmentLayer_, 6, kTagEquipmentLayer);
    }
    // The heart meter hands back what the hours away owe as soon as it runs;
    // the welcome-back note counts from the hearts stored before that.
    heartsWhenLeft_ = DataKeeper::getInstance()->getHeart();
    if ((bossLayer_ = BossLayer::create())) {
        bossLayer_->setPosition(0, 0);
        addChild(bossLayer_, 6, kTagBossLayer);
    }

    installBtn();
    return true;
}

void MainScene::installBtn() {
    const engine::Size w = win();
    const float y0 =
        engine::Device::getCurrentLanguage() == engine::LanguageType::Japanese ? 50.f : 0.f;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    auto press = [this](engine::MenuItem* item) { pressBtn(item); };

    MainMenuBtn* monster = MainMenuBtn::create("Icon_MainMenu_Equipment.png", "MONSTER", press);
    MainMenuBtn* boss = MainMenuBtn::create("Icon_MainMenu_Boss.png", "BOSS", press);
    MainMenuBtn* settings = MainMenuBtn::create("Icon_MainMenu_Menu.png", "MENU", press);
    const float b = monster ? monster->getContentSize().width : w.width / 3.f;
    struct Placed {
        engine::MenuItem* item;
        int tag;
        Vec2 position;
        bool corner;
    };
    const Placed items[] = {
        {monster, kTagEquipmentBtn, {2 * b, y0}, true},
        {boss, kTagBossBtn, {b, y0}, true},
        {settings, kTagMenuBtn, {0, y0}, true},
        {MenuItemImageEx::create("Icon_Twitter.png", press),
         kTagTweetBtn,
         {w.width * 0.08f, w.height * 0.96f},
         false},
        {FeverBtn::create(press), kTagFeverBtn, {w.width * 0.92f, w.height * 0.96f}, false},
    };
    for (const Placed& p : items) {
        if (!p.item) continue;
        if (p.corner) p.item->setAnchorPoint({0, 0});
        p.item->setPosition(p.position);
        menu->addChild(p.item, 3, p.tag);
    }
    if (engine::Node* fever = menu->getChildByTag(kTagFeverBtn)) {
        const engine::Size s = fever->getContentSize();
        // Squeezed to the button: a count of any length stays on it.
        if (auto* label = ScaleLabelBMFont::create("0", kMainFont, s.width * 0.9f, 1.f)) {
            label->setColor(engine::kBlack);
            label->setPosition(s.width * 0.5f, s.height * 0.5f);
            fever->addChild(label, 3, kTagFeverLabel);
        }
        // Says what the jewel button does, once the tutorial has shown it.
        if (auto* caption = ScaleLabelBMFont::create(LocalizedString("FEVER_BTN_CAPTION"),
                                                     kMainFont, s.width, 0.6f)) {
            caption->setColor(kFeverCaptionColour);
            caption->setPosition(s.width * 0.5f, -6.f);
            fever->addChild(caption, 3, kTagFeverCaption);
        }
    }
    addChild(menu, 5, kTagMainMenu);
    updateJewel();
}

void MainScene::pressBtn(engine::MenuItem* item) {
    engine::AudioEngine::getInstance().playEffect(kButtonSound);
    switch (item->getTag()) {
        case kTagEquipmentBtn:
            openEquipmentLayer();
            break;
        case kTagBossBtn:
            openBossLayer();
            break;
        case kTagMenuBtn:
            openMenuLayer();
            break;
        case kTagTweetBtn:
            tweet();
            break;
        case kTagFeverBtn:
            feverCheck();
            break;
        default:
            break;
    }
}

void MainScene::openEquipmentLayer() {
    if (DataKeeper::getInstance()->getTutorial() == 1) {
        removeChildByTag(kTagTutorial);
        removeArrow();
    }
    setTouchEnabled(false);
    setBtnEnabled(false);
    if (equipmentLayer_) equipmentLayer_->show();
}

void MainScene::openBossLayer() {
    setTouchEnabled(false);
    setBtnEnabled(false);
    if (bossLayer_) bossLayer_->show();
}

void MainScene::openMenuLayer() {
    engine::Node* menu = getChildByTag(kTagMainMenu);
    if (auto* btn = menu ? dynamic_cast<MainMenuBtn*>(menu->getChildByTag(kTagMenuBtn)) : nullptr)
        btn->removeBadge();
    setTouchEnabled(false);
    setBtnEnabled(false);
    if (SettingLayer* settings = SettingLayer::create()) {
        settings->setPosition(0, 0);
        addChild(settings, 6, kTagSettingLayer);
    }
    GameApplication::savePlayerState();
}

// --- the frame ---

void MainScene::updateExp() {
    auto* box = dynamic_cast<StateBox*>(getChildByTag(kTagStateBox));
    if (!box) return;
    DataKeeper* keeper = DataKeeper::getInstance();
    switch (box->getVer()) {
        case kStateBoxVerTotalExp:
            box->updateExpLdl(keeper->getTotalExp());
            break;
        case kStateBoxVerTotalEarn:
            box->updateExpLdl(keeper->getTotalEarn());
            break;
        default:
            box->updateExpLdl(keeper->getExp());
            break;
    }
    box->updateEarnLbl(keeper->getTotalEarn());
}

void MainScene::updateJewel() {
    engine::Node* menu = getChildByTag(kTagMainMenu);
    engine::Node* fever = menu ? menu->getChildByTag(kTagFeverBtn) : nullptr;
    auto* label =
        fever ? dynamic_cast<engine::LabelBMFont*>(fever->getChildByTag(kTagFeverLabel)) : nullptr;
    if (label) label->setString(std::to_string(DataKeeper::getInstance()->getJewel()));
    refreshFeverCaption();
}

void MainScene::refreshFeverCaption() {
    engine::Node* menu = getChildByTag(kTagMainMenu);
    engine::Node* fever = menu ? menu->getChildByTag(kTagFeverBtn) : nullptr;
    if (engine::Node* caption = fever ? fever->getChildByTag(kTagFeverCaption) : nullptr)
        caption->setVisible(DataKeeper::getInstance()->getTutorial() >= kTutorialEndedByFever);
}

void MainScene::setBtnEnabled(bool enabled) {
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        if (!dynamic_cast<engine::Menu*>(child)) continue;
        for (engine::Node* item : std::vector<engine::Node*>(child->getChildren()))
            if (auto* menuItem = dynamic_cast<engine::MenuItem*>(item))
                menuItem->setEnabled(enabled);
    }
}

void MainScene::alertCancel() {
    if (!inputBeforeDialog_) return;
    const FieldInput before = std::move(*inputBeforeDialog_);
    inputBeforeDialog_.reset();
    setTouchEnabled(before.touch);
    for (const auto& [item, enabled] : before.items) item->setEnabled(enabled && !isFever_);
}

void MainScene::lockForDialog() {
    if (!inputBeforeDialog_) {
        FieldInput now;
        now.touch = isTouchEnabled();
        for (engine::Node* child : getChildren()) {
            if (!dynamic_cast<engine::Menu*>(child)) continue;
            for (engine::Node* node : child->getChildren())
                if (auto* item = dynamic_cast<engine::MenuItem*>(node))
                    now.items.emplace_back(engine::RefPtr<engine::MenuItem>(item),
                                           item->isEnabled());
        }
        inputBeforeDialog_ = std::move(now);
    }
    setTouchEnabled(false);
    setBtnEnabled(false);
}

void MainScene::showAlert(const std::string& text, void (MainScene::*ok)(), int alertType) {
    if (alertShown_) {
        queuedAlerts_.push_back({text, ok, alertType});
        return;
    }
    if (auto* banner = dynamic_cast<AwayBanner*>(getChildByTag(kTagAwayBanner))) banner->dismiss();
    lockForDialog();
    alertShown_ = true;
    auto call = [this](void (MainScene::*step)()) {
        return engine::CallFunc::create([this, step] { closeAlert(step); });
    };
    engine::Action* cancel =
        alertType == kHxAlertOkCancel ? call(&MainScene::alertCancel) : nullptr;
    HxAlertView::showAlert(call(ok), cancel, this, text.c_str(), alertType);
}

void MainScene::closeAlert(void (MainScene::*step)()) {
    alertShown_ = false;
    (this->*step)();
    if (alertShown_) return;  // the step asked something new
    // What the step left enabled is what the next dialog gives back.
    inputBeforeDialog_.reset();
    if (queuedAlerts_.empty()) return;
    QueuedAlert next = std::move(queuedAlerts_.front());
    queuedAlerts_.pop_front();
    showAlert(next.text, next.ok, next.alertType);
}

void MainScene::runAfter(float seconds, void (MainScene::*step)()) {
    runAction(
        engine::Sequence::create(engine::DelayTime::create(seconds),
                                 engine::CallFunc::create([this, step] { (this->*step)(); })));
}

void MainScene::resumeVolume() {
    float volume = static_cast<float>(DataKeeper::getInstance()->getSound());
    engine::AudioEngine& audio = engine::AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(volume);
    audio.setEffectsVolume(volume);
}

void MainScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    startAdvent();
    scheduleUpdate();
    schedule("autosave", kAutosaveInterval, [](float) { GameApplication::autosave(); });
    goalCheck();
    schedule("goalCheck", kGoalInterval, [this](float) { goalCheck(); });
    engine::AudioEngine::getInstance().playBackgroundMusic("BGM_0.mp3", true);
    DataKeeper* keeper = DataKeeper::getInstance();
    if (keeper->getFieldEarn() != "0") {
        adventCheckWithStr(keeper->getFieldEarn());
        keeper->setFieldEarn("0");
    }
    stateCheck();
    if (keeper->getTutorial() == 0) {
        pretutorial();
        stopAdvent();
    }
}

void MainScene::onExit() {
    Layer::onExit();
    engine::AudioEngine::getInstance().stopBackgroundMusic();
}

void MainScene::update(float dt) {
    dt_ = dt;
    levelUpSoundLeft_ -= dt;
}

void MainScene::stateCheck() {
    takeAwayCredit();
    runAfter(0.01f, &MainScene::stateCheckAfter);
}

void MainScene::takeAwayCredit() {
    DataKeeper* keeper = DataKeeper::getInstance();
    AwayCredit credit;
    // No stamp yet (a first start) means nothing was away.
    const bool rebased = GameCalculator::rebaseIfClockBehind();
    if (!rebased && keeper->getAppBGTime() > 0) credit.seconds = GameCalculator::secondsAway();
    credit.gold = GameCalculator::bgEarnCheck();
    GameCalculator::bgRecoverTimeCheck();
    credit.hearts = std::max(0LL, keeper->getHeart() - heartsWhenLeft_);
    heartsWhenLeft_ = keeper->getHeart();
    GameController::sharedInstance()->setAppBgTime();
    if (creditPending_) {
        credit.seconds += pendingCredit_.seconds;
        credit.gold = GameCalculator::stringSum(credit.gold, pendingCredit_.gold);
        credit.hearts += pendingCredit_.hearts;
    }
    pendingCredit_ = credit;
    creditPending_ = true;
}

void MainScene::noteLeaving() {
    heartsWhenLeft_ = DataKeeper::getInstance()->getHeart();
}

void MainScene::stateCheckAfter() {
    if (!creditPending_) takeAwayCredit();
    const AwayCredit credit = pendingCredit_;
    creditPending_ = false;
    pendingCredit_ = {};
    adventCheckWithStr(credit.gold);
    showAwaySummary(credit);
    if (bossLayer_) bossLayer_->installHeart();
    GameController* controller = GameController::sharedInstance();
    controller->removeLocalPush();
    HxTrackerLauncher::trackLog("ContentView", "View_MainScene");
    AchievementManager::getInstance()->logInCheck();
    achievementCheck();
    schedule("achievementCheck", kAchievementInterval, [this](float) { achievementCheck(); });
    HxAPIManager::sharedInstance()->createUser(
        this, [this](engine::HttpClient* c, engine::HttpResponse* r) { responseCreateUser(c, r); });
}

void MainScene::showAwaySummary(const AwayCredit& credit) {
    removeChildByTag(kTagAwayBanner);
    const bool inTutorial = DataKeeper::getInstance()->getTutorial() < 5;
    bool alertOpen = false;
    for (engine::Node* child : getChildren()) alertOpen |= !!dynamic_cast<HxAlertView*>(child);
    if (credit.seconds < AwayBanner::kMinSeconds || !AwayBanner::isOn() || inTutorial || alertOpen)
        return;
    AwayBanner* banner = AwayBanner::create(AwayBanner::text(credit), win().width * 0.94f);
    if (!banner) return;
    banner->setPosition(win().width * 0.5f,
                        underStateBox() - banner->getContentSize().height * 0.5f - 2.f);
    addChild(banner, 5, kTagAwayBanner);
}

float MainScene::underStateBox() const {
    engine::Node* box = getChildByTag(kTagStateBox);
    if (!box) return win().height;
    return box->getPosition().y - box->getContentSize().height * 0.5f - StateBox::kEarnStripHeight;
}

void MainScene::responseCreateUser(engine::HttpClient* client, engine::HttpResponse* response) {
    HxAPIManager* api = HxAPIManager::sharedInstance();
    if (response) api->responseCreateUser(client, response);
    api->getPresent(this, [this](engine::HttpClient* c, engine::HttpResponse* r) {
        responsePushPresent(c, r);
    });
}

void MainScene::responsePushPresent(engine::HttpClient* client, engine::HttpResponse* response) {
    HxAPIManager::sharedInstance()->responsePresent(client, response);
    achievementCheck();
    if (HxRetiredAccount::isRetiredAnswer(response) && isRunning()) {
        lockForDialog();
        HxRetiredAccount::offerNewAccount(this, [this] { alertCancel(); });
    }
}

void MainScene::achievementCheck() {
    int waiting = static_cast<int>(PresentManager::create()->getPresents().size()) +
                  AchievementManager::getInstance()->clearCheck();
    if (waiting == 0) return;
    engine::Node* menu = getChildByTag(kTagMainMenu);
    if (auto* btn = menu ? dynamic_cast<MainMenuBtn*>(menu->getChildByTag(kTagMenuBtn)) : nullptr)
        btn->setBadge(waiting);
}

void MainScene::goalCheck() {
    refreshFeverCaption();
    DataKeeper* keeper = DataKeeper::getInstance();
    const bool over = keeper->getTutorial() >= kTutorialEndedByFever;
    int affordable = 0;
    const int kinds = over ? static_cast<int>(keeper->getMonsterMasters().size()) : 0;
    for (int id = 1; id <= kinds; ++id) affordable += GameCalculator::canAfford(id) ? 1 : 0;
    const int nextBoss = static_cast<int>(keeper->getBossClear()) + 1;
    if (over && (bossGoal_.boss != nextBoss || bossGoal_.level != keeper->getLevel())) {
        bossGoal_ = {nextBoss, keeper->getLevel(),
                     nextBoss <= boss_data::titleCount() &&
                         boss_data::winnableAt(nextBoss, keeper->getLevel())};
    }
    const bool winnable = over && bossGoal_.winnable;
    setMainBadge(kTagEquipmentBtn, affordable);
    setMainBadge(kTagBossBtn, winnable ? 1 : 0);
}

void MainScene::setMainBadge(int tag, int count) {
    engine::Node* menu = getChildByTag(kTagMainMenu);
    auto* btn = menu ? dynamic_cast<MainMenuBtn*>(menu->getChildByTag(tag)) : nullptr;
    if (!btn) return;
    if (count > 0) {
        btn->setBadge(count);
    } else {
        btn->removeBadge();
    }
}

void MainScene::keyBackClicked() {
    // A panel, screen or alert on top closes as its own button closes it.
    if (back_key::closeTopmost(this)) return;
    GameController* controller = GameController::sharedInstance();
    controller->setAppBgTime();
    controller->removeLocalPush();
    controller->setLocalPush();
    postPlayerScores();
    GameApplication::savePlayerState();
    HxAdLauncher::showExitAd();
}
