#include "AppToAppLayer.h"

#include "DataKeeper.h"
#include "GameConstants.h"
#include "GameUtility.h"
#include "InputLayer.h"
#include "LabelIconBtn.h"
#include "ListFrame.h"
#include "LocalizedString.h"
#include "MenuEx.h"
#include "MenuScreenParts.h"
#include "ScrollViewEx.h"
#include "ServerScreenParts.h"
#include "SettingLayer.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/render/Sprite.h"
#include "framework/GameSettings.h"
#include "framework/HxAPIManager.h"
#include "framework/HxAdLauncher.h"
#include "framework/HxAlertView.h"
#include "framework/HxApp2AppLauncher.h"
#include "framework/HxJSON.h"
#include "framework/HxRetiredAccount.h"
#include "framework/HxServerAccount.h"
#include "framework/HxSocialLauncher.h"
#include "framework/HxTrackerLauncher.h"
#include "records/HxTransaction.h"

using menu_screen::format;
using menu_screen::playEffect;

namespace {

// The two text keys surround the reward number in the success alert, and the last string is the
// tracker label. Presents and invitations share their texts and differ only in the label.
constexpr AppToAppLayer::ClaimKind kOfferClaim{"MENU_RECCOMEND_HXAPP_DL_ALERT_PREFIX",
                                               "MENU_RECCOMEND_HXAPP_DL_ALERT_SUFIX",
                                               "HxApps_AppToAppReward"};
constexpr AppToAppLayer::ClaimKind kPresentClaim{
    "INVITATION_ID_PRESENT_GET_PRE", "INVITATION_ID_PRESENT_GET_SU", "HxApps_PresentReward"};
constexpr AppToAppLayer::ClaimKind kInvitationClaim{
    "INVITATION_ID_PRESENT_GET_PRE", "INVITATION_ID_PRESENT_GET_SU", "HxApps_InvitationReward"};

// False on every platform other than iPhone and iPad, so all of those get the Android store page
// in pressAppToAppBtn.
bool onApple() {
    const engine::Platform p = engine::Device::getTargetPlatform();
    return p == engine::Platform::IPhone || p == engine::Platform::IPad;
}

}  // namespace

bool AppToAppLayer::init() {
    if (!Layer::init()) return false;
    HxTrackerLauncher::trackLog("ContentView", "View_AppToAppLayer");
    const engine::Size w = menu_screen::win();
    server_screen::addFullPanel(this, 1, kTagPanel);
    addChild(server_screen::menuWith(server_screen::createCaptionedItem(
                 "MENU_BACK", {w.width * 0.5f, 90}, [this](engine::MenuItem*) { close(); })),
             1, kTagCloseMenu);
    server_screen::addTitle(this, "MENU_TREASURE", 1, kTagTitle);
    // Comes after the panel and the close menu: installBtn does nothing without the panel, and its
    // last step enables the close menu.
    installBtn();
    return true;
}

void AppToAppLayer::installBtn() {
    engine::Node* panel = getChildByTag(kTagPanel);
    if (!panel) return;
    panel->removeChildByTag(kTagScrollView);
    const engine::Size p = panel->getContentSize();
    const std::size_t rows = AppToAppManager::create()->getAppToApps().size() +
                             PresentManager::create()->getPresents().size() +
                             InvitationManager::create()->getInvitations().size();
    const float content = static_cast<float>(rows + 2) * kRowPitch;

    ScrollViewEx* list = ScrollViewEx::create({p.width, p.height - 80 - 30});
    list->setAnchorPoint({0, 0});
    list->setPosition(0, 80);
    list->setContentSize({p.width, content});
    list->setContentOffset({0, p.height - 110 - content});
    list->setDirection(engine::ScrollDirection::Vertical);
    panel->addChild(list, 2, kTagScrollView);

    MenuEx* menu = MenuEx::create();
    menu->setPosition(0, 0);
    menu->setViewRect({list->getPosition().x, list->getPosition().y + 50, p.width, p.height - 110});
    list->getContainer()->addChild(menu, 1, kTagListMenu);
    list->setMenu(menu);
    addRows(menu, content, p.width);
    engine::Sprite* row = engine::Sprite::create("Box_MessageBtn.png");
    const float rowWidth = row ? row->getContentSize().width : p.width;
    addListFrame(panel, {(p.width - rowWidth) * 0.5f, 80, rowWidth, p.height - 110}, 3,
                 kTagListFrame);
    setControl(true);
}

void AppToAppLayer::addRows(MenuEx* menu, float content, float width) {
    // Counts the rows actually placed, not the records, so a row that could not be created leaves
    // no gap. With five rows they sit at 5, 4, 3, 2 and 1 pitches, from the top down.
    int k = 0;
    auto place = [&](engine::MenuItem* row, int tag) {
        if (!row) return;
        row->setPosition(width * 0.5f, content - static_cast<float>(k) * kRowPitch);
        menu->addChild(row, 1, tag);
        ++k;
    };
    for (const auto& offer : AppToAppManager::create()->getAppToApps())
        place(
            AppToAppBtn::create([this](engine::MenuItem* i) { pressAppToAppBtn(i); }, offer.get()),
            kTagRewardRow);
    for (const auto& present : PresentManager::create()->getPresents())
        place(
            PresentBtn::create([this](engine::MenuItem* i) { pressPresentBtn(i); }, present.get()),
            kTagRewardRow);
    for (const auto& invitation : InvitationManager::create()->getInvitations())
        place(InvitationBtn::create([this](engine::MenuItem* i) { pressInvitationBtn(i); },
                                    invitation.get()),
              kTagRewardRow);
    const std::string userId = HxServerAccount::getUserId();
    place(LabelIconBtn::create(
              [this](engine::MenuItem* i) { pressInvitationIdShareBtn(i); },
              format("%s: %s", LocalizedString("INVITATION_ID_LBL"), userId.c_str()), ""),
          kTagShareRow);
    place(LabelIconBtn::create([this](engine::MenuItem* i) { pressInvitationIdInputBtn(i); },
                               LocalizedString("INVITATION_ID_INPUT_BTN"), ""),
          kTagInputRow);
}

// Finds the menu through the tags each time instead of keeping a pointer, since the list is
// removed and rebuilt. Null while there is no list, for example during the id input.
MenuEx* AppToAppLayer::listMenu() const {
    engine::Node* panel = getChildByTag(kTagPanel);
    auto* list =
        panel ? dynamic_cast<ScrollViewEx*>(panel->getChildByTag(kTagScrollView)) : nullptr;
    return list ? list->getMenu() : nullptr;
}

void AppToAppLayer::setControl(bool enabled) {
    if (MenuEx* menu = listMenu()) menu->setEnabled(enabled);
    menu_screen::setMenuEnabled(this, kTagCloseMenu, enabled);
}

void AppToAppLayer::close() {
    playEffect(kButtonSound);
    if (auto* settings = dynamic_cast<SettingLayer*>(getParent())) {
        // The settings menu is rebuilt before it is unlocked, and this layer is removed last
        // because the parent can no longer be reached afterwards.
        settings->installBtn();
        settings->setControll(true);
    }
    removeFromParent();
}

void AppToAppLayer::removeList() {
    engine::Node* panel = getChildByTag(kTagPanel);
    engine::Node* list = panel ? panel->getChildByTag(kTagScrollView) : nullptr;
    if (!list) return;
    panel->removeChildByTag(kTagListFrame);
    // A row press removes the list from inside the list's own touch handling,
    // which goes on after the press: keep it alive until the frame ends.
    list->retain();
    list->autorelease();
    list->removeFromParent();
}

// Shows a message with only an OK button and calls the given member function once it is confirmed.
// This is how finishClaim chooses between rebuilding the list and closing the screen.
void AppToAppLayer::alert(const std::string& text, void (AppToAppLayer::*after)()) {
    HxAlertView::showAlert(engine::CallFunc::create([this, after] { (this->*after)(); }), nullptr,
                           this, text.c_str(), kHxAlertOkOnly);
}

bool AppToAppLayer::noAccount() {
    if (!HxServerAccount::getUserId().empty()) return false;
    // Reports the missing account through the same path as a claim's answer. The mark function
    // returns false and the reward is 0, so nothing can be paid here, and without a response no
    // alert sound is played.
    finishClaim(
        kPresentClaim, nullptr, [] { return false; }, 0);
    // True tells the press handler to stop before it sends a request, since the outcome has
    // already been handled.
    return true;
}

// Turns a member function into the callback type the requests take, so the three claim handlers
// can share it.
engine::HttpCallback AppToAppLayer::claimCallback(
    void (AppToAppLayer::*handler)(engine::HttpClient*, engine::HttpResponse*)) {
    // The request keeps this screen alive until the callback has run.
    return
        [this, handler](engine::HttpClient* c, engine::HttpResponse* r) { (this->*handler)(c, r); };
}

void AppToAppLayer::pressAppToAppBtn(engine::MenuItem* item) {
    auto* row = dynamic_cast<AppToAppBtn*>(item);
    if (!row) return;
    const std::string name = row->getAppToApp()->getName();
    // The same row has two uses: until the app is installed it opens the store page and claims
    // nothing, and afterwards it sends the claim. The state is the one read when the row was
    // built.
    if (!row->getIsInstalled()) {
        playEffect(kButtonSound);
        const std::string appId = AppToAppManager::create()->getAppId(name);
        if (onApple()) {
            HxApp2AppLauncher::openAppStore(appId);
        } else {
            // The app id becomes a query value, so it is encoded to keep special characters from
            // breaking the address.
            HxAdLauncher::openURL(GameSettings::getInstance().androidStoreDetailUrl +
                                  "?id=" + GameUtility::urlEncode(appId));
        }
        return;
    }
    // Locked before the request goes out, so a second press cannot send another claim or replace
    // the remembered row while the answer is pending.
    setControl(false);
    // The response handler gets only the HTTP answer; this remembered row tells it which record to
    // mark and how much to pay.
    setPressAppToAppBtn(row);
    if (noAccount()) return;
    HxAPIManager::sharedInstance()->postAppToApp(name, this,
                                                 claimCallback(&AppToAppLayer::responseAppToApp));
}

void AppToAppLayer::pressPresentBtn(engine::MenuItem* item) {
    auto* row = dynamic_cast<PresentBtn*>(item);
    if (!row) return;
    playEffect(kButtonSound);
    setControl(false);
    setPressPresentBtn(row);
    if (noAccount()) return;
    HxAPIManager::sharedInstance()->postPresent(row->getPresent()->getPresentId(), this,
                                                claimCallback(&AppToAppLayer::responsePresent));
}

void AppToAppLayer::pressInvitationBtn(engine::MenuItem* item) {
    auto* row = dynamic_cast<InvitationBtn*>(item);
    if (!row) return;
    playEffect(kButtonSound);
    setControl(false);
    setPressInvitationBtn(row);
    if (noAccount()) return;
    HxAPIManager::sharedInstance()->postInvitation(
        row->getInvitation()->getTargetUserId(), false, this,
        claimCallback(&AppToAppLayer::responseInvitation));
}

void AppToAppLayer::pressInvitationIdShareBtn(engine::MenuItem*) {
    playEffect(kButtonSound);
    const std::string userId = HxServerAccount::getUserId();
    HxSocialLauncher::postSNS(format("%s%s%s", LocalizedString("POST_SNS_PUREFIX"), userId.c_str(),
                                     LocalizedString("POST_SNS_SUFFIX")),
                              "", 0);
}

void AppToAppLayer::pressInvitationIdInputBtn(engine::MenuItem*) {
    playEffect(kButtonSound);
    // The list is taken away while the input is open; this also makes listMenu return null, so
    // setControl below affects just the close menu.
    removeList();
    // The close button sits where the input's back button does; only the
    // input answers until it closes (its close rebuilds the list and the
    // controls).
    setControl(false);
    if (InputLayer* input = InputLayer::create()) {
        input->setPosition(0, 0);
        addChild(input, 3, kTagInput);
    }
}

void AppToAppLayer::responseAppToApp(engine::HttpClient*, engine::HttpResponse* response) {
    // Without a remembered row the mark function returns false and the reward is 0, so even a
    // valid answer pays nothing.
    AppToApp* row = pressAppToAppBtn_ ? pressAppToAppBtn_->getAppToApp() : nullptr;
    finishClaim(
        kOfferClaim, response,
        [row] { return row && AppToAppManager::create()->setAppToAppFlag(row->getName()); },
        row ? row->getPresentNum() : 0);
    // Cleared only after finishClaim, which calls the mark function with the record of this row
    // before it returns.
    setPressAppToAppBtn(nullptr);
}

void AppToAppLayer::responsePresent(engine::HttpClient*, engine::HttpResponse* response) {
    Present* row = pressPresentBtn_ ? pressPresentBtn_->getPresent() : nullptr;
    // Follows the same pattern as the offer claim, but marks the present as claimed by deleting
    // its record, so it is gone from the list after the rebuild.
    finishClaim(
        kPresentClaim, response,
        [row] { return row && PresentManager::create()->deletePresent(row->getPresentId()); },
        row ? row->getPresentNum() : 0);
    setPressPresentBtn(nullptr);
}

void AppToAppLayer::responseInvitation(engine::HttpClient*, engine::HttpResponse* response) {
    Invitation* row = pressInvitationBtn_ ? pressInvitationBtn_->getInvitation() : nullptr;
    finishClaim(
        kInvitationClaim, response,
        [row] {
            // The claim was posted with the target user's id, while the local record is marked by
            // its invitation id.
            return row && InvitationManager::create()->setPresentFlag(row->getInvitationId());
        },
        row ? row->getPresentNum() : 0);
    setPressInvitationBtn(nullptr);
}

void AppToAppLayer::finishClaim(const ClaimKind& kind, engine::HttpResponse* response,
                                const std::function<bool()>& markClaimed, int reward) {
    // The claim's answer must be the server's: a proxy's page is no proof the
    // claim was recorded.
    const bool ok = HxJSON::createObjectWithResponse(response) != nullptr;
    // Payment comes before the isRunning check below, so a claim the server has accepted is still
    // paid when this screen is no longer showing.
    if (ok && !payClaim(markClaimed, reward)) {
        // The server recorded it, but this row was paid before: nothing more.
        engine::log("claim answered again for a row already paid; nothing paid");
        // No alert in this case: rebuilding drops rows that are no longer listed and unlocks the
        // controls again.
        if (isRunning()) installBtn();
        return;
    }
    if (ok) HxTrackerLauncher::trackLog("Event", kind.trackLabel);
    // Everything from here on is display, which makes sense only while the screen is running.
    if (!isRunning()) return;
    if (response) playEffect(kAlertSound);
    // The list goes away before the alert opens, so its rows cannot be used meanwhile. installBtn
    // brings it back, unless the alert ends in close.
    removeList();
    if (ok) {
        // The reward number stands between the two texts and also selects the suffix, as in the
        // offer rows.
        alert(format("%s%d%s", LocalizedString(kind.prefixKey), reward,
                     LocalizedCountString(kind.suffixKey, reward)),
              &AppToAppLayer::installBtn);
        return;
    }
    // Checked before the general failure text, because a retired account gets the offer of a new
    // one, and the list is rebuilt from that callback.
    if (HxRetiredAccount::isRetiredAnswer(response)) {
        HxRetiredAccount::offerNewAccount(this, [this] { installBtn(); });
        return;
    }
    const std::string detail = server_screen::failureText(response);
    alert(detail,
          detail == server_screen::kErrorText ? &AppToAppLayer::close : &AppToAppLayer::installBtn);
}

bool AppToAppLayer::payClaim(const std::function<bool()>& markClaimed, int reward) {
    // The row and the jewels are written together: a claim the server answers
    // again (a retry after a lost answer) pays only while the row is unpaid.
    DataKeeper* keeper = DataKeeper::getInstance();
    // Taken before anything changes, so a failed commit can put the count in memory back: with 10
    // jewels and a reward of 5 it reads 15 until the commit fails, then 10 again.
    const long long before = keeper->getJewel();
    HxTransaction transaction(kGameDatabaseFile);
    // Marking runs inside the transaction and before the jewels are touched. When it returns
    // false, the function leaves without a commit and the jewel count is as it was.
    if (!markClaimed()) return false;
    keeper->setJewel(before + reward);
    // A failed save marks the transaction as failed, so the row is not left claimed without its
    // jewels.
    if (!keeper->save()) transaction.fail();
    if (transaction.commit()) return true;
    // The transaction covers only the database; the keeper's count in memory has to be restored by
    // hand, or a later save would store jewels that were not paid.
    keeper->setJewel(before);
    engine::log("claim could not be written; nothing paid");
    return false;
}
