#include "MainScene.h"

#include <algorithm>

#include "AchievementManager.h"
#include "BigMonster.h"
#include "DataKeeper.h"
#include "EffectManager.h"
#include "FeverBtn.h"
#include "GameCalculator.h"
#include "GameController.h"
#include "HxAdLauncher.h"
#include "HxTrackerLauncher.h"
#include "MainMenuBtn.h"
#include "MenuItemImageEx.h"
#include "Monster.h"
#include "Player.h"
#include "PresentBox.h"
#include "ScorePosting.h"
#include "ServerTables.h"
#include "StateBox.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Device.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"

using engine::Vec2;
using BigInt = GameCalculator::BigInt;

namespace {

constexpr float kAdventInterval = 5.0f;
constexpr float kPresentInterval = 1.0f;
constexpr float kAchievementInterval = 60.0f;
// Past this many new monsters in one advent the rest of the budget feeds the
// big monster, so no budget can flood the field (the batch holds 1024).
constexpr long kMaxAdventMonsters = 512;

engine::Size win() {
    return engine::Director::getInstance().getWinSize();
}

Vec2 centre() {
    return {win().width * 0.5f, win().height * 0.5f};
}

// A sprite batch on `file`, or a plain node when the sheet is missing, so the
// field still shows its monsters one by one.
engine::Node* batchOrNode(const char* file, std::size_t capacity) {
    if (auto* batch = engine::SpriteBatchNode::create(file, capacity)) return batch;
    engine::log("MainScene: no batch for %s, drawing without it", file);
    return engine::Node::create();
}

// A monster kind's earn; null when it cannot pay (zero or unreadable).
bool kindEarn(MonsterMaster* master, BigInt& earn) {
    earn = GameCalculator::toBigInt(master->getEarn());
    if (earn > 0) return true;
    engine::log("MainScene: monster kind %d has no earn, skipped", master->getId());
    return false;
}

}  // namespace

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

    addChild(batchOrNode("Monster.png", 1024), 3, kTagMonsterBatch);
    engine::Node* circles = batchOrNode("magicCircle.png", 256);
    addChild(circles, 2, kTagMagicCircleBatch);
    // Never played: it keeps the circle sheet loaded for the fusions.
    if (BaseEffect* keep = EffectManager::getBaseEffect(kEffectMagicCircle)) {
        keep->setPosition(-100, -100);
        keep->setScale(0.5f);
        circles->addChild(keep, 2, 1);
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
        if (auto* label = engine::LabelBMFont::create("0", "LevelUp.fnt")) {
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
    engine::AudioEngine::getInstance().playEffect("System_BtnPush.wav");
    (void)item;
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
    setTouchEnabled(true);
    setBtnEnabled(true);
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
    engine::AudioEngine::getInstance().playBackgroundMusic("BGM_0.mp3", true);
    DataKeeper* keeper = DataKeeper::getInstance();
    if (keeper->getFieldEarn() != "0") {
        adventCheckWithStr(keeper->getFieldEarn());
        keeper->setFieldEarn("0");
    }
    stateCheck();
    if (keeper->getTutorial() == 0) stopAdvent();
}

void MainScene::onExit() {
    Layer::onExit();
    engine::AudioEngine::getInstance().stopBackgroundMusic();
}

void MainScene::update(float dt) {
    dt_ = dt;
}

void MainScene::stateCheck() {
    runAction(engine::Sequence::create(engine::DelayTime::create(0.01f),
                                       engine::CallFunc::create([this] { stateCheckAfter(); })));
}

void MainScene::stateCheckAfter() {
    adventCheckWithStr(GameCalculator::bgEarnCheck());
    GameCalculator::bgRecoverTimeCheck();
    GameController* controller = GameController::sharedInstance();
    controller->removeLocalPush();
    controller->setAppBgTime();
    HxTrackerLauncher::trackLog("ContentView", "View_MainScene");
    AchievementManager::getInstance()->logInCheck();
    achievementCheck();
    schedule("achievementCheck", kAchievementInterval, [this](float) { achievementCheck(); });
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
    DataKeeper::getInstance()->save();
    AchievementManager::getInstance()->save();
    HxAdLauncher::showExitAd();
}

// --- advent ---

void MainScene::startAdvent() {
    schedule("adventCheck", kAdventInterval, [this](float dt) { adventCheck(dt); });
    schedule("adventPresentCheck", kPresentInterval, [this](float dt) { adventPresentCheck(dt); });
}

void MainScene::stopAdvent() {
    unschedule("adventCheck");
}

void MainScene::adventCheck(float) {
    adventMonster("");
}

void MainScene::adventCheckWithStr(const std::string& amount) {
    adventMonster(amount);
}

BigMonster* MainScene::bigMonster() {
    engine::Node* batch = monsterBatch();
    if (auto* big = dynamic_cast<BigMonster*>(batch->getChildByTag(kTagBigMonster))) return big;
    BigMonster* big = BigMonster::create();
    if (!big) return nullptr;
    big->setPosition(centre());
    batch->addChild(big, 99, kTagBigMonster);
    return big;
}

void MainScene::revealKind(int kind) {
    DataKeeper* keeper = DataKeeper::getInstance();
    MonsterData* row = keeper->getMonsterData(kind);
    if (!row || row->getHidden() == 0) return;
    row->setHidden(0);
    keeper->setMonsterData(row);
}

void MainScene::adventMonster(const std::string& amount) {
    DataKeeper* keeper = DataKeeper::getInstance();
    BigInt budget = GameCalculator::toBigInt(amount.empty() ? keeper->getTotalEarn() : amount);
    if (budget <= 0) return;
    const auto& masters = keeper->getMonsterMasters();
    if (masters.empty()) {
        engine::log("MainScene: no monster kinds, no advent");
        return;
    }

    // The top kind's share goes to the big monster, computed in big integers
    // so no budget is too large for it.
    MonsterMaster* top = masters.back().get();
    BigInt topEarn;
    const int topCarry = top->getCarry();
    if (kindEarn(top, topEarn) && topCarry > 0 && topEarn < budget) {
        BigInt groups = budget / topEarn / topCarry;
        if (groups > 0) {
            BigInt share = topEarn * 5 * groups;
            budget -= share;
            if (BigMonster* big = bigMonster()) big->addEarn(GameCalculator::toString(share));
        }
    }

    const engine::Size w = win();
    engine::Node* batch = monsterBatch();
    long made = 0;
    for (auto it = masters.rbegin(); it != masters.rend() && budget > 0; ++it) {
        MonsterMaster* master = it->get();
        BigInt earn;
        if (!kindEarn(master, earn) || earn > budget) continue;
        BigInt wanted = budget / earn;
        long room = kMaxAdventMonsters - made;
        long count = wanted > room ? room : static_cast<long>(wanted);
        for (long i = 0; i < count; ++i) {
            int column = 1 + static_cast<int>(engine::Random::next32() % 7);
            int row = 7 + static_cast<int>(engine::Random::next32() % 7);
            Monster* monster = Monster::create(master);
            if (!monster) continue;
            monster->setPosition(w.width * column * 0.125f, w.height * row / 20.f);
            batch->addChild(monster, -row, kTagAdventMonster);
            monster->setScale(0.f);
            monster->runAction(engine::ScaleTo::create(0.2f, 1.f));
        }
        budget -= earn * count;
        made += count;
        if (count > 0) revealKind(master->getId());
        if (made >= kMaxAdventMonsters && budget >= earn) {
            if (BigMonster* big = bigMonster()) big->addEarn(GameCalculator::toString(budget));
            budget = 0;
        }
    }

    engine::AudioEngine::getInstance().playEffect("System_AdventMonster.wav");
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                       engine::CallFunc::create([this] { checkFusion(); })));
}

std::string MainScene::getFieldEarn() const {
    BigInt sum = 0;
    for (engine::Node* child : monsterBatch()->getChildren())
        if (auto* monster = dynamic_cast<Monster*>(child))
            sum += GameCalculator::toBigInt(monster->getEarn());
    return GameCalculator::toString(sum);
}

// --- tapping ---

bool MainScene::onTouchBegan(engine::Touch* touch) {
    Vec2 point = touch->getLocation();
    tapField(point);
    if (auto* box = dynamic_cast<StateBox*>(getChildByTag(kTagStateBox))) box->checkTouched(point);
    return true;
}

void MainScene::onTouchMoved(engine::Touch* touch) {
    tapField(touch->getLocation());
}

void MainScene::tapField(Vec2 point) {
    for (engine::Node* child : std::vector<engine::Node*>(monsterBatch()->getChildren())) {
        auto* monster = dynamic_cast<Monster*>(child);
        if (monster && monster->checkTouched(point)) {
            touchMonster(monster);
            return;
        }
    }
    auto* box = dynamic_cast<PresentBox*>(getChildByTag(kTagPresentBox));
    if (box && box->checkTouched(point) && !isFever_) box->removeFromParent();
}

void MainScene::touchMonster(Monster* monster) {
    heroAction();
    monster->setOpacity(155);
    monster->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.05f, {2, 0}), engine::MoveBy::create(0.1f, {-4, 0}),
        engine::MoveBy::create(0.1f, {4, 0}), engine::MoveBy::create(0.05f, {-2, 0})));
    long long setting = DataKeeper::getInstance()->getEffect();
    bool withEffect = setting == 1 || (setting != 0 && dt_ < 1.f / 15.f);
    if (withEffect) {
        effectInPosition(monster);
    } else {
        noEffect(monster);
    }
}

void MainScene::heroAction() {
    if (auto* hero = dynamic_cast<Player*>(getChildByTag(kTagPlayer))) hero->jump();
}

void MainScene::effectInPosition(Monster* monster) {
    auto magic = static_cast<ComboEffects>(DataKeeper::getInstance()->getMagic());
    BaseEffectManager* effect = EffectManager::getComboEffect(magic);
    if (!effect) {
        noEffect(monster);
        return;
    }
    effect->setPosition(monster->getPosition());
    addChild(effect, 6, kTagTapEffect);
    engine::RefPtr<Monster> keep(monster);
    effect->setCallBack(engine::CallFunc::create(
        [this, keep](engine::Node* sender) { effectCallBack(sender, keep.get()); }));
    effect->effect();
}

void MainScene::noEffect(Monster* monster) {
    engine::AudioEngine::getInstance().playEffect("Effect_Fire_0.wav");
    monster->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this](engine::Node* sender) {
            effectCallBack(sender, static_cast<Monster*>(sender));
        })));
}

void MainScene::effectCallBack(engine::Node*, Monster* monster) {
    DataKeeper* keeper = DataKeeper::getInstance();
    int times = GameCalculator::getMagicMagnification(static_cast<int>(keeper->getMagic()));
    std::string gain =
        GameCalculator::stringMultiplication(monster->getEarn(), std::to_string(times));
    keeper->setExp(GameCalculator::stringSum(keeper->getExp(), gain));
    keeper->setTotalExp(GameCalculator::stringSum(keeper->getTotalExp(), gain));
    updateExp();
    AchievementManager* achievements = AchievementManager::getInstance();
    achievements->addRecord(5, 1);
    if (monster->getId() == 1) achievements->addRecord(1, 1);
    monster->removeFromParent();
}

// --- present box ---

void MainScene::adventPresentCheck(float dt) {
    int seconds = static_cast<int>(static_cast<float>(appFGTime_) + dt);
    if (seconds > 60) {
        appFGTime_ = 0;
        adventPresent();
    } else {
        appFGTime_ = seconds;
    }
}

void MainScene::adventPresent() {
    if (getChildByTag(kTagPresentBox) || !HxAdLauncher::canShowMovieRewards()) return;
    PresentBox* box = PresentBox::create();
    if (!box) return;
    const engine::Size w = win();
    box->setPosition(w.width * 0.5f, w.height * 0.81f);
    addChild(box, 3, kTagPresentBox);
    box->setScale(0.f);
    box->animateStart();
    box->runAction(engine::ScaleTo::create(0.2f, 1.f));
}

// --- fusion ---

void MainScene::checkFusion() {
    if (isFusion_) return;
    std::size_t kinds = DataKeeper::getInstance()->getMonsterMasters().size();
    const auto children = monsterBatch()->getChildren();
    for (int kind = 1; kind <= static_cast<int>(kinds); ++kind) {
        std::vector<Monster*> group;
        for (engine::Node* child : children) {
            auto* monster = dynamic_cast<Monster*>(child);
            if (!monster || monster->getId() != kind || !monster->getIsEnabled() ||
                monster->getTag() == kTagBigMonster)
                continue;
            group.push_back(monster);
            if (static_cast<int>(group.size()) >= std::max(2, monster->getCarry())) {
                isFusion_ = true;
                fusionMove(group);
                return;
            }
        }
    }
}

void MainScene::fusionMove(const std::vector<Monster*>& group) {
    DataKeeper* keeper = DataKeeper::getInstance();
    int highest = 1;
    const auto& rows = keeper->getMonsterDatas();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if ((*it)->getLevel() > 0) {
            highest = (*it)->getId();
            break;
        }
    }

    Vec2 point(0, 9999);
    int zOrder = group.front()->getZOrder();
    int kind = group.front()->getId();
    for (Monster* monster : group) {
        monster->setIsEnabled(false);
        if (monster->getId() >= highest && monster->getPosition().y < point.y) {
            point = monster->getPosition();
            zOrder = monster->getZOrder();
            kind = monster->getId();
        }
    }
    if (group.back()->getId() < highest) {
        Monster* chosen = group[engine::Random::next32() % group.size()];
        point = chosen->getPosition();
        zOrder = chosen->getZOrder();
        kind = chosen->getId();
    }
    if (kind >= static_cast<int>(keeper->getMonsterMasters().size())) point = centre();

    for (Monster* monster : group) {
        if (monster->getPosition() == point) {
            monster->runAction(engine::Sequence::create(engine::DelayTime::create(0.4f),
                                                        engine::RemoveSelf::create()));
        } else {
            monster->runAction(engine::Sequence::create(
                engine::MoveBy::create(0.05f, {5, 0}), engine::MoveBy::create(0.05f, {-5, 0}),
                engine::MoveTo::create(0.3f, point), engine::RemoveSelf::create()));
        }
    }
    fusion(kind, zOrder, point);
}

void MainScene::fusion(int kind, int zOrder, Vec2 point) {
    DataKeeper* keeper = DataKeeper::getInstance();
    int kinds = static_cast<int>(keeper->getMonsterMasters().size());
    if (kind >= kinds) {
        point = centre();
        MonsterMaster* top = keeper->getMonsterMaster(kind);
        if (BigMonster* big = bigMonster(); big && top)
            big->addEarn(GameCalculator::stringMultiplication(top->getEarn(), "5"));
    } else if (MonsterMaster* next = keeper->getMonsterMaster(kind + 1)) {
        if (Monster* monster = Monster::create(next)) {
            monster->setPosition(point);
            monster->setScale(0.f);
            monsterBatch()->addChild(monster, zOrder, kTagFusedMonster);
            monster->runAction(engine::Sequence::create(engine::DelayTime::create(0.31f),
                                                        engine::ScaleTo::create(0.2f, 1.f)));
        }
        revealKind(kind + 1);
    }
    if (BaseEffect* circle = EffectManager::getBaseEffect(kEffectMagicCircle)) {
        circle->setScale(0.5f);
        getChildByTag(kTagMagicCircleBatch)->addChild(circle, 2, 1);
        circle->effectInPosition(point);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(0.005f),
                                       engine::CallFunc::create([this] { checkFusion(); })));
    isFusion_ = false;
    AchievementManager::getInstance()->addRecord(3, 1);
}

// Placeholders until the flows land; they keep the panels linking.
void MainScene::openEquipmentLayer() {}
void MainScene::openBossLayer() {}
void MainScene::openMenuLayer() {}
void MainScene::feverCheck() {}
void MainScene::feverStart() {}
void MainScene::feverEnd() {}
void MainScene::levelUp() {}
void MainScene::levelCheck() {}
void MainScene::levelUpMovieCheck() {}
void MainScene::expMovieCheck() {}
void MainScene::expMovieStart() {}
void MainScene::jewelMovieStart() {}
void MainScene::expMovieIncentive(bool) {}
void MainScene::jewelMovieIncentive(bool) {}
void MainScene::expMovieShowed(bool) {}
void MainScene::jewelMovieShowed(bool) {}
void MainScene::getExp() {}
void MainScene::getJewel() {}
void MainScene::pretutorial() {}
void MainScene::pushPretutorial() {}
void MainScene::tutorialFirst() {}
void MainScene::tutorialFirstAlert() {}
void MainScene::tutorialFirstAlertAfter() {}
void MainScene::tutorialSecond() {}
void MainScene::tutorialSecondAlert() {}
void MainScene::tutorialSecondAlertAfter() {}
void MainScene::tutorialThird() {}
void MainScene::tutorialFourthAlert() {}
void MainScene::tutorialFourthAlertAfter() {}
void MainScene::addArrow(engine::Vec2, int) {}
void MainScene::removeArrow() {}
void MainScene::tweet() {}
void MainScene::unlockTweetCheck(int) {}
void MainScene::unlockTweet() {}
void MainScene::unlockTweetAfter(bool) {}
void MainScene::levelUpTweetCheck() {}
void MainScene::levelUpTweet() {}
void MainScene::levelUpTweetAfter(bool) {}
