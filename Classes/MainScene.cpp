#include "MainScene.h"

#include "AchievementManager.h"
#include "AwayBanner.h"
#include "BossLayer.h"
#include "DataKeeper.h"
#include "EquipmentLayer.h"
#include "FeverBtn.h"
#include "GameApplication.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "GameController.h"
#include "HxEffect/EffectManager.h"
#include "MainMenuBtn.h"
#include "MenuItemImageEx.h"
#include "Player.h"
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
// "Tutorial" steps: monsters may be tapped at step 2; from step 4 on it is over.
constexpr long long kTutorialTapStep = 2;
constexpr long long kTutorialEndedByFever = 4;
// Our addition to the save moments: a crash loses at most a minute of play.
constexpr float kAutosaveInterval = 60.0f;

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
    heartsAtEntry_ = DataKeeper::getInstance()->getHeart();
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
        if (auto* label = engine::LabelBMFont::create("0", kMainFont)) {
            label->setColor(engine::kBlack);
            const engine::Size s = fever->getContentSize();
            label->setPosition(s.width * 0.5f, s.height * 0.5f);
            fever->addChild(label, 3, kTagFeverLabel);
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
}

void MainScene::updateJewel() {
    engine::Node* menu = getChildByTag(kTagMainMenu);
    engine::Node* fever = menu ? menu->getChildByTag(kTagFeverBtn) : nullptr;
    auto* label =
        fever ? dynamic_cast<engine::LabelBMFont*>(fever->getChildByTag(kTagFeverLabel)) : nullptr;
    if (label) label->setString(std::to_string(DataKeeper::getInstance()->getJewel()));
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
    const long long step = DataKeeper::getInstance()->getTutorial();
    const bool tutorialRunning = step < kTutorialEndedByFever;
    setTouchEnabled(!tutorialRunning || step == kTutorialTapStep);
    setBtnEnabled(!tutorialRunning);
}

void MainScene::showAlert(const std::string& text, void (MainScene::*ok)(), int alertType) {
    if (auto* banner = dynamic_cast<AwayBanner*>(getChildByTag(kTagAwayBanner))) banner->dismiss();
    setTouchEnabled(false);
    setBtnEnabled(false);
    auto call = [this](void (MainScene::*step)()) {
        return engine::CallFunc::create([this, step] { (this->*step)(); });
    };
    engine::Action* cancel =
        alertType == kHxAlertOkCancel ? call(&MainScene::alertCancel) : nullptr;
    HxAlertView::showAlert(call(ok), cancel, this, text.c_str(), alertType);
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
}

void MainScene::stateCheck() {
    runAfter(0.01f, &MainScene::stateCheckAfter);
}

void MainScene::stateCheckAfter() {
    DataKeeper* keeper = DataKeeper::getInstance();
    AwayCredit credit;
    // No stamp yet (a first start) means nothing was away.
    if (keeper->getAppBGTime() > 0) credit.seconds = GameCalculator::secondsAway();
    credit.gold = GameCalculator::bgEarnCheck();
    adventCheckWithStr(credit.gold);
    GameCalculator::bgRecoverTimeCheck();
    credit.hearts = keeper->getHeart() - heartsAtEntry_;
    showAwaySummary(credit);
    if (bossLayer_) bossLayer_->installHeart();
    GameController* controller = GameController::sharedInstance();
    controller->removeLocalPush();
    controller->setAppBgTime();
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
    engine::Node* box = getChildByTag(kTagStateBox);
    if (!banner || !box) return;
    const float below = box->getPosition().y - box->getContentSize().height * 0.5f;
    banner->setPosition(win().width * 0.5f, below - banner->getContentSize().height * 0.5f - 2.f);
    addChild(banner, 5, kTagAwayBanner);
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
        setTouchEnabled(false);
        setBtnEnabled(false);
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

void MainScene::keyBackClicked() {
    GameController* controller = GameController::sharedInstance();
    controller->setAppBgTime();
    controller->removeLocalPush();
    controller->setLocalPush();
    postPlayerScores();
    GameApplication::savePlayerState();
    HxAdLauncher::showExitAd();
}
