#include "EquipmentLayer.h"

#include <cstdio>

#include "DataKeeper.h"
#include "EquipmentBtn.h"
#include "GameApplication.h"
#include "GameCalculator.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "NumLbl.h"
#include "ShopPanel.h"
#include "engine/actions/Action.h"
#include "engine/platform/Audio.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "framework/HxTrackerLauncher.h"

using namespace shop_panel;

namespace {

constexpr int kTutorialPurchase = 1;
constexpr float kArrowBob = 10.f;
constexpr float kArrowBobSeconds = 0.5f;
constexpr float kCloseArrowGap = 22.f;  // the arrow's half length and a little air

MainScene* mainScene() {
    // Null while a scene of another class is running, so callers test the result.
    return dynamic_cast<MainScene*>(GameUtility::getRunningScene());
}

bool atTutorialPurchase() {
    return DataKeeper::getInstance()->getTutorial() == kTutorialPurchase;
}

int kindCount() {
    // The list makes rows for ids 1 up to this count, so the ids have to run without gaps.
    return static_cast<int>(DataKeeper::getInstance()->getMonsterMasters().size());
}

void playEffect(const char* file) {
    engine::AudioEngine::getInstance().playEffect(file);
}

}  // namespace

bool EquipmentLayer::init() {
    if (!Layer::init()) return false;
    offset_ = 0.f;
    if (engine::Sprite* panel = addPanel(this)) {
        const engine::Size s = panel->getContentSize();
        if (NumLbl* exp = NumLbl::create()) {
            exp->setLimitWidth(s.width * 0.7f);
            exp->setAnchorPoint({0, 0.5f});
            exp->setPosition(s.width * 0.05f, s.height - 26);
            panel->addChild(exp, 2, kTagExpLabel);
        }
        addCloseMenu(panel, [this](engine::MenuItem* item) { pressCloseBtn(item); });
    }
    installBtn();
    // Comes after the panel, its close menu and the list have been built, so they are there to be
    // switched off.
    setControll(false);
    setVisible(false);
    return true;
}

void EquipmentLayer::show() {
    HxTrackerLauncher::trackLog("ContentView", "View_EquipmentLayer");
    setControll(true);
    setVisible(true);
    stateUpdate();
    // Fusions reveal kinds while the menu is closed.
    for (EquipmentBtn* row : rows()) row->installInfo();
    // installInfo can only disable rows, so this pass is what enables those that gold earned in
    // the meantime now covers.
    isEnabledCheck();
    // Has to follow setControll(true) above, because the tutorial switches most controls off
    // again.
    if (atTutorialPurchase()) tutorialFirst();
}

void EquipmentLayer::close() {
    if (MainScene* main = mainScene()) {
        main->setBtnEnabled(true);
        main->setTouchEnabled(true);
        main->levelCheck();
        if (atTutorialPurchase()) main->tutorialSecond();
    }
    if (atTutorialPurchase()) {
        if (engine::Node* panel = getChildByTag(kTagPanel)) panel->removeChildByTag(kTagArrow);
    }
    setControll(false);
    setVisible(false);
    HxTrackerLauncher::trackLog("ContentView", "View_MainScene");
}

void EquipmentLayer::installBtn() {
    if (engine::Node* old = getChildByTag(kTagScrollView))
        offset_ = static_cast<engine::ScrollView*>(old)->getContentOffset().y;
    const int n = kindCount();
    engine::Node* panel = getChildByTag(kTagPanel);
    const float visible =
        (panel ? panel->getContentSize().height : 0.f) - (pictureHeight(kListEndPicture) + 3);
    // An offset_ of 0 counts as nothing remembered, and the list then starts at topOffset.
    MenuEx* menu = installList(this, n, visible, offset_ != 0.f ? offset_ : topOffset(n, visible));
    auto press = [this](engine::MenuItem* item) { pressBtn(item); };
    for (int i = 0; i < n; ++i) {
        // Ids count from 1 but child tags from 0: the first row has id 1 and tag 0, and
        // tutorialFirst finds it by that tag.
        EquipmentBtn* row = EquipmentBtn::create(press, i + 1);
        if (!row) continue;
        row->setPosition(rowPosition(this, i, n));
        menu->addChild(row, 2, i);
    }
}

void EquipmentLayer::stateUpdate() {
    if (MainScene* main = mainScene()) main->updateExp();
    engine::Node* panel = getChildByTag(kTagPanel);
    auto* exp = panel ? dynamic_cast<NumLbl*>(panel->getChildByTag(kTagExpLabel)) : nullptr;
    if (!exp) return;
    char prefix[128];
    // snprintf cuts a translation that is too long for the buffer instead of writing past its end.
    std::snprintf(prefix, sizeof prefix, "%s: ", LocalizedString("STATE_TITLE_EXP"));
    exp->setStr(DataKeeper::getInstance()->getExp(), prefix, "");
}

std::vector<EquipmentBtn*> EquipmentLayer::rows() const {
    std::vector<EquipmentBtn*> found;
    engine::Node* list = getChildByTag(kTagScrollView);
    auto* menu = list ? static_cast<ScrollViewEx*>(list)->getMenu() : nullptr;
    // With no list or menu the result is empty, and loops over the rows simply do nothing.
    if (!menu) return found;
    for (engine::Node* child : menu->getChildren())
        if (auto* row = dynamic_cast<EquipmentBtn*>(child)) found.push_back(row);
    return found;
}

void EquipmentLayer::isEnabledCheck() {
    // Exp is converted once for the whole pass, while each row needs its own price.
    const auto exp = GameCalculator::toBigInt(DataKeeper::getInstance()->getExp());
    for (EquipmentBtn* row : rows()) {
        const auto price =
            GameCalculator::toBigInt(GameCalculator::getEquipmentLevelUpPrice(row->getId()));
        row->setOriginalEnabled(exp >= price);
    }
}

void EquipmentLayer::setControll(bool enabled) {
    shop_panel::setControll(this, enabled);
}

void EquipmentLayer::pressBtn(engine::MenuItem* item) {
    auto* row = dynamic_cast<EquipmentBtn*>(item);
    if (!row) return;
    const int id = row->getId();
    DataKeeper* keeper = DataKeeper::getInstance();
    MonsterData* data = keeper->getMonsterData(id);
    MonsterMaster* master = keeper->getMonsterMaster(id);
    // Taken before the level goes up, since the price depends on the level. With a master price of
    // 100, level 0 costs 100 and level 1 costs 200; read after the raise, the first purchase would
    // cost 200.
    const std::string price = GameCalculator::getEquipmentLevelUpPrice(id);
    // The gold is compared again at the press itself, so a purchase never relies on the row's
    // enabled state alone. A refused press changes nothing.
    if (!data || !master ||
        GameCalculator::toBigInt(price) > GameCalculator::toBigInt(keeper->getExp())) {
        playEffect(kCancelSound);
        return;
    }
    data->setLevel(data->getLevel() + 1);
    data->setHidden(0);
    keeper->setMonsterData(data);
    // Shows the new level and price while Exp still includes the gold being spent; isEnabledCheck
    // below settles the rows once Exp has been lowered.
    row->installInfo();
    keeper->setExp(GameCalculator::stringSubtraction(keeper->getExp(), price));
    playEffect(kAlertSound);
    // Adds the kind's earnings once per level bought: three levels of a kind that earns 5 add 15
    // to TotalEarn.
    keeper->setTotalEarn(GameCalculator::stringSum(keeper->getTotalEarn(), master->getEarn()));
    keeper->setLevel(keeper->getLevel() + 1);
    stateUpdate();
    isEnabledCheck();
    MainScene* main = mainScene();
    if (main) {
        main->updateExp();
        main->levelUp();
    }
    if (atTutorialPurchase()) {
        // The tutorial arrow hangs in the list's container, so rebuilding the list takes it away
        // before the next arrow appears at the close button. The panel stays open here even though
        // this may be the kind's first level.
        installBtn();
        tutorialSecond();
    } else if (data->getLevel() == 1) {
        // Level 1 straight after the raise means this was the first purchase of the kind.
        if (main) {
            main->setBtnEnabled(true);
            main->setTouchEnabled(true);
        }
        char label[32];
        std::snprintf(label, sizeof label, "MonsterUnlock_%d", id);
        HxTrackerLauncher::trackLog("Event", label);
        close();
        if (main) main->unlockTweetCheck(id);
    }
}

void EquipmentLayer::pressCloseBtn(engine::MenuItem*) {
    playEffect(kButtonSound);
    GameApplication::savePlayerState();
    close();
}

void EquipmentLayer::alertAfter() {
    setControll(true);
}

engine::Node* EquipmentLayer::makeArrow(engine::Vec2 at, float rotation, engine::Vec2 bob) {
    engine::Sprite* arrow = engine::Sprite::create("Icon_Arrow.png");
    if (!arrow) return nullptr;
    arrow->setPosition(at);
    arrow->setRotation(rotation);
    // The second move undoes the first, so the arrow is back at its start after each 1 s cycle and
    // never drifts.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(kArrowBobSeconds, bob),
                                 engine::MoveBy::create(kArrowBobSeconds, {-bob.x, -bob.y}))));
    return arrow;
}

void EquipmentLayer::tutorialFirst() {
    setControll(false);
    auto* list = dynamic_cast<ScrollViewEx*>(getChildByTag(kTagScrollView));
    if (!list) return;
    // Only the list and its menu come back on, so the player can scroll and buy but not close the
    // panel yet.
    list->setTouchEnabled(true);
    if (MenuEx* menu = list->getMenu()) menu->setTouchEnabled(true);
    engine::Node* first = list->getMenu() ? list->getMenu()->getChildByTag(0) : nullptr;
    if (!first) return;
    const engine::Vec2 at = first->getPosition();
    // Placed 25 below the row's position and added to the scrolling container, so it moves along
    // with the row.
    if (engine::Node* arrow = makeArrow({at.x, at.y - 25}, 180.f, {0, kArrowBob}))
        list->getContainer()->addChild(arrow, 6, kTagArrow);
}

void EquipmentLayer::tutorialSecond() {
    setControll(false);
    engine::Node* panel = getChildByTag(kTagPanel);
    auto* close =
        panel ? dynamic_cast<engine::Menu*>(panel->getChildByTag(kTagCloseMenu)) : nullptr;
    if (!close) return;
    // Leaves closing the panel as the one thing the player can do here.
    close->setTouchEnabled(true);
    engine::Node* picture = close->getChildByTag(kTagClosePicture);
    if (!picture) return;
    // From the left, pointing right: above the button it would cover the
    // jewel counter at the top of the field.
    const engine::Vec2 at = picture->getPosition();
    // Distance from the middle of the button to the middle of the arrow: a picture 40 wide gives
    // 20 + 22 = 42.
    const float reach = picture->getContentSize().width * 0.5f + kCloseArrowGap;
    if (engine::Node* arrow = makeArrow({at.x - reach, at.y}, 270.f, {-kArrowBob, 0}))
        panel->addChild(arrow, 6, kTagArrow);
}

engine::MenuItem* EquipmentLayer::backKeyItem() const {
    return itemAt(this, {kTagPanel, kTagCloseMenu, kTagClosePicture});
}
