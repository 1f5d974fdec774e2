#include "BossLayer.h"

#include <cstdio>

#include "BossBtn.h"
#include "BossData.h"
#include "BossScene.h"
#include "DataKeeper.h"
#include "GameApplication.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "GameController.h"
#include "GameUtility.h"
#include "HeartMeter.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "Player.h"
#include "ScaleLabelBMFont.h"
#include "ShopPanel.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/scene/Director.h"
#include "framework/HxAlertView.h"
#include "framework/HxTrackerLauncher.h"

using namespace shop_panel;

namespace {

constexpr float kHeartMeterX = 0.2f;
constexpr float kHeartMeterY = 0.945f;

// Null whenever the running scene is not the main scene, so each caller tests it.
MainScene* mainScene() {
    return dynamic_cast<MainScene*>(GameUtility::getRunningScene());
}

engine::Action* call(std::function<void()> fn) {
    return engine::CallFunc::create(std::move(fn));
}

}  // namespace

bool BossLayer::init() {
    if (!Layer::init()) return false;
    pressBtnId_ = 0;
    // The panel comes first: installHeart, installBtn and stateUpdate all find it by tag, and the
    // list takes its height from it.
    if (engine::Sprite* panel = addPanel(this)) {
        const engine::Size s = panel->getContentSize();
        if (Player* hero = Player::create(0, kPlayerDirection0, false)) {
            hero->setScale(0.7f);
            // The status line below already gives the level.
            hero->levelLblRemove();
            hero->setPosition(s.width * 0.08f, s.height * 0.94f);
            panel->addChild(hero, 2, kTagPortrait);
        }
        if (auto* status = ScaleLabelBMFont::create("", kMainFont, s.width * 0.6f, 0.8f)) {
            status->setAnchorPoint({0, 0.5f});
            status->setPosition(s.width * 0.05f, s.height * 0.88f);
            panel->addChild(status, 2, kTagStatus);
        }
        addCloseMenu(panel, [this](engine::MenuItem* item) { pressCloseBtn(item); });
    }
    installHeart();
    installBtn();
    stateUpdate();
    // The layer stays in the scene while hidden, so its controls must be off until show.
    setControll(false);
    setVisible(false);
    return true;
}

void BossLayer::show() {
    HxTrackerLauncher::trackLog("ContentView", "View_BossLayer");
    setControll(true);
    setVisible(true);
    // The level may have risen since the panel was built.
    stateUpdate();
}

void BossLayer::close() {
    // Gives the main scene its buttons and touches back; show does not take them away itself.
    if (MainScene* main = mainScene()) {
        main->setBtnEnabled(true);
        main->setTouchEnabled(true);
    }
    setControll(false);
    setVisible(false);
    HxTrackerLauncher::trackLog("ContentView", "View_MainScene");
}

void BossLayer::installBtn() {
    // A description row, then one row per boss: row i shows boss i.
    const int n = boss_data::titleCount() + 1;
    engine::Node* panel = getChildByTag(kTagPanel);
    // The list gets the panel's height less one and a half times the end picture's height plus 3.
    // A panel of 400 with an end picture of 17 leaves 400 - 20 * 1.5 = 370.
    const float visible = (panel ? panel->getContentSize().height : 0.f) -
                          (pictureHeight(kListEndPicture) + 3) * 1.5f;
    MenuEx* menu = installList(this, n, visible, topOffset(n, visible));
    auto press = [this](engine::MenuItem* item) { pressBtn(item); };
    for (int i = 0; i < n; ++i) {
        BossBtn* row = BossBtn::create(press, i);
        // A row that cannot be made leaves a gap, since the others are placed by their own index.
        if (!row) continue;
        row->setPosition(rowPosition(this, i, n));
        menu->addChild(row, 2, i);
    }
}

void BossLayer::installHeart() {
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return;
    // Removing by tag first keeps a single meter on the panel, however often this runs.
    panel->removeChildByTag(kTagHeartMeter);
    if (HeartMeter* meter = HeartMeter::create()) {
        const engine::Size s = panel->getContentSize();
        meter->setPosition(s.width * kHeartMeterX, s.height * kHeartMeterY);
        panel->addChild(meter, 2, kTagHeartMeter);
    }
}

void BossLayer::stateUpdate() {
    engine::Node* panel = getChildByTag(kTagPanel);
    auto* status =
        panel ? dynamic_cast<ScaleLabelBMFont*>(panel->getChildByTag(kTagStatus)) : nullptr;
    if (!status) return;
    const long long level = DataKeeper::getInstance()->getLevel();
    char text[96];
    std::snprintf(text, sizeof text, "Level:%lld HP:%lld Attack:%lld", level,
                  GameCalculator::getHeroHp(level), GameCalculator::getHeroAtack(level));
    status->setString(text);
}

void BossLayer::setControll(bool enabled) {
    shop_panel::setControll(this, enabled);
}

void BossLayer::pressBtn(engine::MenuItem* item) {
    auto* row = dynamic_cast<BossBtn*>(item);
    if (!row) return;
    engine::AudioEngine::getInstance().playEffect(kButtonSound);
    // Kept in a member because the battle is created only after the heart's flight.
    pressBtnId_ = row->getId();
    // Locked before the heart is checked: a second press during the flight would spend another
    // heart.
    setControll(false);
    heartCheck();
}

// Alerts with only an OK button pass null for cancel.
void BossLayer::alert(const char* key, int alertType, engine::Action* ok, engine::Action* cancel) {
    HxAlertView::showAlert(ok, cancel, this, LocalizedString(key), alertType);
}

void BossLayer::heartCheck() {
    if (DataKeeper::getInstance()->getHeart() >= 1) {
        consumeHeart();
        return;
    }
    alert("BOSS_HEART_SHORT_ALERT", kHxAlertOkCancel, call([this] { recoverHeart(); }),
          call([this] { alertAfter(); }));
}

void BossLayer::consumeHeart() {
    engine::Node* panel = getChildByTag(kTagPanel);
    auto* meter = panel ? dynamic_cast<HeartMeter*>(panel->getChildByTag(kTagHeartMeter)) : nullptr;
    // The meter does the spending, so without one no heart is taken, no battle starts and the
    // controls come back.
    if (!meter) {
        engine::log("BossLayer: no heart meter, battle not started");
        alertAfter();
        return;
    }
    // The meter returns how long its animation lasts, and the scene change waits for exactly that.
    const float delay = meter->consumeHeart();
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       call([this] { transitionBossScene(); })));
}

void BossLayer::transitionBossScene() {
    // Must come before replaceScene, while the main scene is still the running one and can be
    // asked for its earnings.
    if (MainScene* main = mainScene())
        DataKeeper::getInstance()->setFieldEarn(main->getFieldEarn());
    // The field stops here: only the battle's own seconds are time away.
    GameController::sharedInstance()->setAppBgTime();
    engine::Director::getInstance().replaceScene(BossScene::scene(pressBtnId_));
}

void BossLayer::recoverHeart() {
    DataKeeper* keeper = DataKeeper::getInstance();
    // Nothing has been changed yet, so the refusal only needs to unlock the controls.
    if (keeper->getJewel() == 0) {
        alert("BOSS_JEWEL_SHORT_ALERT", kHxAlertOkOnly, call([this] { alertAfter(); }), nullptr);
        return;
    }
    // The old meter goes before the stock changes, and installHeart makes the new one after the
    // hearts and the recover time are stored.
    if (engine::Node* panel = getChildByTag(kTagPanel)) panel->removeChildByTag(kTagHeartMeter);
    keeper->setJewel(keeper->getJewel() - 1);
    keeper->setHeart(HeartMeter::kHeartMax);
    keeper->setRecoverTime(0);
    if (MainScene* main = mainScene()) main->updateJewel();
    installHeart();
    // The refill does not start the battle; the player presses the boss again.
    alert("BOSS_JEWEL_RECOVER_ALERT", kHxAlertOkOnly, call([this] { alertAfter(); }), nullptr);
    HxTrackerLauncher::trackLog("Event", "RecoverHeart");
}

void BossLayer::alertAfter() {
    setControll(true);
}

void BossLayer::pressCloseBtn(engine::MenuItem*) {
    engine::AudioEngine::getInstance().playEffect(kButtonSound);
    close();
    GameApplication::savePlayerState();
}

engine::MenuItem* BossLayer::backKeyItem() const {
    return itemAt(this, {kTagPanel, kTagCloseMenu, kTagClosePicture});
}
