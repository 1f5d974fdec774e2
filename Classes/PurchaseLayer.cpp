#include "PurchaseLayer.h"

#include "DataKeeper.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "MenuScreenParts.h"
#include "NumberNotation.h"
#include "PurchaseBtn.h"
#include "ScaleLabelBMFont.h"
#include "SettingBtn.h"
#include "SettingLayer.h"
#include "SettingListParts.h"
#include "engine/actions/Action.h"
#include "engine/ui/Menu.h"
#include "framework/GameSettings.h"
#include "framework/HxAlertView.h"
#include "framework/HxTrackerLauncher.h"

using namespace menu_screen;

namespace {

// Answers are matched against these, in this order.
constexpr int kKnownProducts[] = {1, 5, 15, 30, 50, 100, 250};
constexpr float kPriceDelay = 0.01f;
constexpr float kGridRefreshDelay = 0.01f;

std::string productId(int jewels) {
    return GameSettings::getInstance().productId(jewels);
}

HxInAppPurchaseReciever& receiver() {
    return *HxInAppPurchaseReciever::sharedInstance();
}

}  // namespace

bool PurchaseLayer::init() {
    if (!Layer::init()) return false;
    priceCnt_ = 0;
    // The list screens' frame: its button menu (tag 3) holds the packs.
    addPacks(setting_list::addFrame(this, "MENU_JEWEL"));
    addBackButton();
    addJewelLines();
    return true;
}

void PurchaseLayer::addJewelLines() {
    const engine::Size w = win();
    const float width = w.width * 0.8f;
    const struct {
        int tag;
        float y;
    } lines[] = {{kTagJewelCount, w.height - 392}, {kTagConfirmation, w.height - 416}};
    for (const auto& line : lines) {
        if (auto* label = ScaleLabelBMFont::create("", kMainFont, width, 0.8f)) {
            label->setPosition(w.width * 0.5f, line.y);
            addChild(label, 1, line.tag);
        }
    }
    showJewelCount();
}

void PurchaseLayer::showJewelCount() {
    if (auto* count = dynamic_cast<ScaleLabelBMFont*>(getChildByTag(kTagJewelCount)))
        count->setString(
            format(LocalizedString("PURCHASE_JEWEL_COUNT"),
                   number_notation::format(std::to_string(DataKeeper::getInstance()->getJewel()),
                                           NumberNotation::Full)
                       .c_str()));
}

void PurchaseLayer::addPacks(engine::Menu* menu) {
    const engine::Size w = win();
    // Unlocked by priceResult, through a different switch from the one setControl uses.
    menu->setEnabled(false);
    for (int k = 0; k < kPackCount; ++k) {
        const std::string text = format(
            "%d%s", kPackJewels[k], LocalizedCountString("MENU_BUY_POTION_STR", kPackJewels[k]));
        PurchaseBtn* pack = PurchaseBtn::create([this](engine::MenuItem* i) { pressBtn(i); }, text);
        if (!pack) continue;
        pack->setAnchorPoint({0.5f, 1});
        // The top edge moves down 50 per pack: pack 0 sits 30 below the window's top, pack 5 sits
        // 280 below it, and the back button follows at 330.
        pack->setPosition(w.width * 0.5f, w.height - 30 - 50.f * k);
        menu->addChild(pack, 1, k);
    }
}

void PurchaseLayer::addBackButton() {
    const engine::Size w = win();
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagBackMenu);
    SettingBtn* back = SettingBtn::create([this](engine::MenuItem* i) { pressBackBtn(i); },
                                          LocalizedString("MENU_BACK"), "");
    if (!back) return;
    back->setAnchorPoint({0.5f, 1});
    back->setPosition(w.width * 0.5f, w.height - 300 - 30);
    menu->addChild(back, 1, kTagBackBtn);
}

void PurchaseLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    scheduleOnce("requestPrice", kPriceDelay, [this](float) { requestPrice(); });
    HxTrackerLauncher::trackLog("ContentView", "View_PurchaseLayer");
}

void PurchaseLayer::onExit() {
    leaveReceiver();
    Layer::onExit();
}

void PurchaseLayer::leaveReceiver() {
    // Another object may have claimed the shared receiver since, and its delegate must stay.
    if (receiver().getDelegate() == this) receiver().setDelegate(nullptr);
}

engine::Menu* PurchaseLayer::packMenu() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kTagPackMenu));
}

void PurchaseLayer::requestPrice() {
    receiver().setDelegate(this);
    for (int jewels : kPackJewels) HxInAppPurchaseLauncher::requestPurchasePrice(productId(jewels));
}

void PurchaseLayer::requestPurchase(int jewels) {
    receiver().setDelegate(this);
    // Blocks a second purchase and the way back while this one is open; purchaseResult or
    // alertCallBack lifts the block again.
    setControl(false);
    HxInAppPurchaseLauncher::requestPurchase(productId(jewels));
}

void PurchaseLayer::pressBtn(engine::MenuItem* item) {
    playEffect(kButtonSound);
    const int tag = item->getTag();
    // The tag is the index into kPackJewels: tag 3 buys 30 jewels.
    if (tag >= 0 && tag < kPackCount) requestPurchase(kPackJewels[tag]);
}

void PurchaseLayer::pressBackBtn(engine::MenuItem*) {
    setting_list::closeScreen(this);
}

void PurchaseLayer::setControl(bool enabled) {
    if (engine::Menu* packs = packMenu()) packs->setTouchEnabled(enabled);
    setMenuEnabled(this, kTagBackMenu, enabled);
}

void PurchaseLayer::alertCallBack() {
    setControl(true);
}

// Compares the id with the configured id of each known count, so a match with the id for 30
// returns 30; an unknown id gives 0, which adds nothing to the player's jewels.
int PurchaseLayer::jewelsOfProduct(const std::string& id) {
    for (int jewels : kKnownProducts) {
        if (productId(jewels) == id) return jewels;
    }
    return 0;
}

void PurchaseLayer::priceResult(const std::string& price, const std::string& id) {
    // Counts each answer, even one whose id fits no pack or whose price is empty, so such an
    // answer does not hold up the unlocking.
    ++priceCnt_;
    for (int k = 0; k < kPackCount; ++k) {
        if (productId(kPackJewels[k]) != id) continue;
        engine::Menu* packs = packMenu();
        if (auto* pack = packs ? dynamic_cast<PurchaseBtn*>(packs->getChildByTag(k)) : nullptr)
            pack->setPrice(price);
        break;
    }
    if (priceCnt_ == kPackCount) {
        if (engine::Menu* packs = packMenu()) packs->setEnabled(true);
        leaveReceiver();
    }
}

void PurchaseLayer::purchaseResult(bool ok, const std::string& id, bool showAlert) {
    const char* message = LocalizedString("PURCHASE_BUY_POTION_ALERT_NO");
    const char* sound = kCancelSound;
    if (ok) {
        const int jewels = jewelsOfProduct(id);
        DataKeeper* keeper = DataKeeper::getInstance();
        keeper->setJewel(keeper->getJewel() + jewels);
        message = LocalizedString("PURCHASE_BUY_POTION_ALERT_OK");
        sound = kAlertSound;
        auto* settings = dynamic_cast<SettingLayer*>(getParent());
        if (settings && dynamic_cast<MainScene*>(GameUtility::getRunningScene())) {
            settings->scheduleOnce("installBtn", kGridRefreshDelay,
                                   [settings](float) { settings->installBtn(); });
        }
        HxTrackerLauncher::trackLog("Event", format("PurchaseJewel_%d", jewels));
        showJewelCount();
        // The store's own alert is not coming: say in one line what came in.
        auto* done = dynamic_cast<ScaleLabelBMFont*>(getChildByTag(kTagConfirmation));
        if (done && !showAlert)
            done->setString(format(LocalizedCountString("PURCHASE_DONE_LINE", jewels), jewels));
    }
    if (showAlert) {
        playEffect(sound);
        HxAlertView::showAlert(engine::CallFunc::create([this] { alertCallBack(); }), nullptr, this,
                               message, kHxAlertOkOnly);
    } else {
        setControl(true);
    }
    leaveReceiver();
}

void PurchaseLayer::purchaseResultWithReceipt(bool ok, const std::string& id, bool showAlert,
                                              const std::string&, const std::string&) {
    purchaseResult(ok, id, showAlert);
}
