#include "AchievementLayer.h"

#include "AchievementBtn.h"
#include "AchievementManager.h"
#include "GameConstants.h"
#include "ListFrame.h"
#include "LocalizedString.h"
#include "MenuEx.h"
#include "MenuScreenParts.h"
#include "ScrollViewEx.h"
#include "SettingLayer.h"
#include "engine/ui/Menu.h"
#include "framework/HxAlertView.h"
#include "framework/HxTrackerLauncher.h"

using namespace menu_screen;

namespace {
constexpr float kListBottom = 140.f;
constexpr float kListTopMargin = 30.f;
constexpr float kPanelBottom = 50.f;
}  // namespace

bool AchievementLayer::init() {
    if (!Layer::init()) return false;
    AchievementManager::getInstance()->levelTenMonsterCheck();
    const float panelHeight = pictureSize("Box_SettingBox.png").height;
    addPanel(this, "Box_SettingBox.png", kPanelBottom + panelHeight * 0.5f, 1, kTagPanel);
    addTitle(this, "MENU_ACHIEVEMENT", 1, kTagTitle);
    installBtn();
    return true;
}

void AchievementLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    HxTrackerLauncher::trackLog("ContentView", "View_AchievementLayer");
}

void AchievementLayer::installBtn() {
    removeChildByTag(kTagScrollView);
    const float rowHeight = pictureSize("Box_AchievementBtn.png").height;
    const int rows =
        static_cast<int>(AchievementManager::getInstance()->getAchievementMasters().size());
    const engine::Size window = win();
    const float contentHeight = rowHeight * static_cast<float>(rows);
    const engine::Size visible{window.width, window.height - kListBottom - kListTopMargin};

    ScrollViewEx* list = ScrollViewEx::create(visible);
    list->setDirection(engine::ScrollDirection::Vertical);
    list->setAnchorPoint({0, 0});
    list->setPosition(0, kListBottom);
    list->setContentSize({window.width, contentHeight});
    list->setContentOffset({0, visible.height - contentHeight});
    addChild(list, 1, kTagScrollView);

    MenuEx* menu = MenuEx::create();
    menu->setPosition(0, 0);
    menu->setViewRect({list->getPosition().x, list->getPosition().y, window.width,
                       window.height - kListBottom - kListTopMargin});
    list->getContainer()->addChild(menu, 1, kTagListMenu);
    list->setMenu(menu);

    auto press = [this](engine::MenuItem* item) { pressAchievementBtn(item); };
    for (int i = 0; i < rows; ++i) {
        AchievementBtn* row = AchievementBtn::create(press, i + 1);
        if (!row) continue;
        row->setPosition(window.width * 0.5f, contentHeight - rowHeight * i - rowHeight * 0.5f);
        menu->addChild(row, 1, i);
    }
    const float rowWidth = pictureSize("Box_AchievementBtn.png").width;
    addListFrame(this, {(window.width - rowWidth) * 0.5f, kListBottom, rowWidth, visible.height}, 2,
                 kTagListFrame);
    installCloseMenu();
}

void AchievementLayer::installCloseMenu() {
    // installBtn may run again; one close menu is enough.
    removeChildByTag(kTagCloseMenu);
    engine::Menu* close = engine::Menu::create();
    close->setPosition(0, 0);
    if (auto* item = createCloseItem([this](engine::MenuItem* i) { pressBackBtn(i); }))
        close->addChild(item);
    addChild(close, 1, kTagCloseMenu);
}

void AchievementLayer::setControll(bool enabled) {
    setMenuEnabled(this, kTagCloseMenu, enabled);
    if (auto* list = dynamic_cast<ScrollViewEx*>(getChildByTag(kTagScrollView))) {
        list->setTouchEnabled(enabled);
        if (MenuEx* menu = list->getMenu()) menu->setEnabled(enabled);
    }
}

void AchievementLayer::pressAchievementBtn(engine::MenuItem* item) {
    auto* row = dynamic_cast<AchievementBtn*>(item);
    if (!row) return;
    playEffect(kAlertSound);
    HxAlertView::showAlert(engine::CallFunc::create([this] { alertAfter(); }), nullptr, this,
                           LocalizedString("ACHIEVEMENT_REWARD_ALERT"), kHxAlertOkOnly);
    // The reward is paid now, not when the alert is confirmed. Only the contents of the row's
    // container are rebuilt, so the row itself can still be used below.
    row->rewardGet();
    HxTrackerLauncher::trackLog("Event", format("Achievement:%d", row->getId()));
    if (auto* settings = dynamic_cast<SettingLayer*>(getParent())) settings->installBtn();
    setControll(false);
}

void AchievementLayer::alertAfter() {
    setControll(true);
}

void AchievementLayer::pressBackBtn(engine::MenuItem*) {
    playEffect(kButtonSound);
    // The parent is looked up before removeFromParent, which cuts the link to it.
    if (auto* settings = dynamic_cast<SettingLayer*>(getParent())) settings->setControll(true);
    removeFromParent();
}
