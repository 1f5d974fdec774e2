#include "InputLayer.h"

#include "AppToAppLayer.h"
#include "DataKeeper.h"
#include "GameConstants.h"
#include "GameController.h"
#include "LocalizedString.h"
#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"
#include "ServerScreenParts.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "framework/HxAPIManager.h"
#include "framework/HxJSON.h"
#include "framework/HxServerAccount.h"
#include "framework/HxTrackerLauncher.h"

using menu_screen::format;
using menu_screen::playEffect;

namespace {

constexpr engine::Color4B kShade{0, 0, 0, 100};
constexpr engine::Size kEditBoxSize{160, 30};
constexpr float kFontSize = 16.f;
constexpr std::uint8_t kSendOffOpacity = 155;

// Returns a reference, so the shared controller must exist by the time it is used.
GameController& controller() {
    return *GameController::sharedInstance();
}

}  // namespace

bool InputLayer::init() {
    if (!Layer::init()) return false;
    HxTrackerLauncher::trackLog("ContentView", "View_InputLayer");
    const engine::Size w = menu_screen::win();
    auto* shade = engine::LayerColor::create(kShade, w.width, w.height);
    shade->setPosition(0, 0);
    addChild(shade);
    // The window width stands in when the panel picture is missing, so the caption still gets a
    // limit. A panel 300 wide limits it to 270.
    float panelWidth = w.width;
    if (engine::Sprite* panel = engine::Sprite::create("Box_InputBox.png")) {
        panel->setPosition(w.width * 0.5f, w.height * 0.65f);
        addChild(panel, 1, kTagPanel);
        panelWidth = panel->getContentSize().width;
    }
    // Squeezed to the panel: a long translation would run past its edges.
    if (auto* caption = ScaleLabelBMFont::create(LocalizedString("INVITATION_ID_INPUT_LBL"),
                                                 kMainFont, panelWidth * 0.9f, 1.f)) {
        caption->setPosition(w.width * 0.5f, w.height * 0.75f);
        addChild(caption, 2, kTagCaption);
    }
    addEditBox();
    addButtons();
    return true;
}

void InputLayer::addEditBox() {
    const engine::Size w = menu_screen::win();
    engine::EditBox* box = engine::EditBox::create(kEditBoxSize, "Box_EditBox.png");
    // Without its picture the dialog goes on without a box; postInvitationId allows for that.
    if (!box) return;
    box->setFont(kMainFont, kFontSize);
    box->setFontColor(engine::kWhite);
    box->setMaxLength(kMaxIdLength);
    box->setInputMode(engine::EditBoxInputMode::SingleLine);
    box->setReturnType(engine::EditBoxReturnType::Done);
    box->setDelegate(this);
    box->setTouchPriority(getTouchPriority() - 2);
    box->setPosition(w.width * 0.5f, w.height * 0.6f);
    addChild(box, 2, kTagEditBox);
}

void InputLayer::addButtons() {
    const engine::Size w = menu_screen::win();
    engine::Menu* menu = server_screen::menuWith(
        server_screen::createCaptionedItem("INVITATION_ID_INPUT_POST", {w.width * 0.5f, 170},
                                           [this](engine::MenuItem*) { postInvitationId(); }));
    if (engine::MenuItem* back = server_screen::createCaptionedItem(
            "MENU_BACK", {w.width * 0.5f, 90}, [this](engine::MenuItem*) { close(); }))
        menu->addChild(back);
    addChild(menu, 0, kTagMenu);
    enableSend("");
}

void InputLayer::enableSend(const std::string& text) {
    engine::Node* menu = getChildByTag(kTagMenu);
    auto* send = menu && !menu->getChildren().empty()
                     ? dynamic_cast<engine::MenuItem*>(menu->getChildren().front())
                     : nullptr;
    if (!send) return;
    const bool whole = text.size() == static_cast<std::size_t>(kMaxIdLength);
    send->setEnabled(whole);
    send->setCascadeOpacityEnabled(true);
    send->setOpacity(whole ? 255 : kSendOffOpacity);
}

void InputLayer::editBoxTextChanged(engine::EditBox*, const std::string& text) {
    enableSend(text);
}

void InputLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Done here and not in init, because a layer has no parent until it is added to one. A parent
    // that is not a Layer leaves the priority unchanged.
    if (auto* parent = dynamic_cast<engine::Layer*>(getParent()))
        setTouchPriority(parent->getTouchPriority() - 1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

void InputLayer::postInvitationId() {
    auto* box = dynamic_cast<engine::EditBox*>(getChildByTag(kTagEditBox));
    const std::string id = box ? box->getText() : "";
    if (id.size() != static_cast<std::size_t>(kMaxIdLength)) return;
    playEffect(kButtonSound);
    controller().setControll(false, this);
    if (HxServerAccount::getUserId().empty()) {
        showResult(server_screen::kErrorText);
        return;
    }
    // Marked before it goes: if the answer is lost, the server's answer to
    // the retry pays it.
    DataKeeper* keeper = DataKeeper::getInstance();
    markBefore_ = keeper->getInvitationEntry();
    if (markBefore_ != DataKeeper::kInvitationEntryPaid) {
        keeper->setInvitationEntry(DataKeeper::kInvitationEntrySent);
        keeper->save();
    }
    // The request keeps this layer alive; the answer pays even if it closed.
    HxAPIManager::sharedInstance()->postInvitation(
        id, true, this,
        [this](engine::HttpClient* c, engine::HttpResponse* r) { responseInvitationId(c, r); });
}

void InputLayer::responseInvitationId(engine::HttpClient*, engine::HttpResponse* response) {
    HxJSON* answer = HxJSON::createObjectWithResponse(response);
    const std::optional<int> reward =
        server_screen::readCount(answer ? answer->getJSON("invitation") : nullptr, "num");
    if (!reward) {
        if (isRunning()) server_screen::showFailure(this, response, [this] { close(); });
        return;
    }
    switch (payEntry(*reward, answer->getBool("already_entered"))) {
        case Payment::Paid:
            break;
        case Payment::PaidBefore:
            engine::log("invitation id answered again after it was paid; nothing paid");
            if (isRunning()) close();
            return;
        case Payment::NotWritten:
            if (isRunning()) showResult(server_screen::kErrorText);
            return;
    }
    HxTrackerLauncher::trackLog("Event", "HxApps_InvitationReward");
    if (!isRunning()) return;
    playEffect(kAlertSound);
    showResult(format("%s%d%s", LocalizedString("INVITATION_ID_PRESENT_GET_PRE"), *reward,
                      LocalizedCountString("INVITATION_ID_PRESENT_GET_SU", *reward)));
}

InputLayer::Payment InputLayer::payEntry(int reward, bool repeated) {
    DataKeeper* keeper = DataKeeper::getInstance();
    const long long mark = keeper->getInvitationEntry();
    // A repeat pays only a retry: this device sent the entry before and has
    // not been paid for it. Otherwise it was entered elsewhere or paid.
    if (repeated && markBefore_ != DataKeeper::kInvitationEntrySent) {
        if (mark != markBefore_) {
            keeper->setInvitationEntry(markBefore_);
            keeper->save();
        }
        return Payment::PaidBefore;
    }
    const long long jewels = keeper->getJewel();
    keeper->setJewel(jewels + reward);
    keeper->setInvitationEntry(DataKeeper::kInvitationEntryPaid);
    if (keeper->save()) return Payment::Paid;
    keeper->setJewel(jewels);
    keeper->setInvitationEntry(mark);
    engine::log("invitation reward could not be written; nothing paid");
    return Payment::NotWritten;
}

void InputLayer::showResult(const std::string& text) {
    controller().showAlert(engine::CallFunc::create([this] { close(); }), nullptr, this,
                           text.c_str(), 1);
}

void InputLayer::close() {
    playEffect(kButtonSound);
    // The parent has to be told before the removal, since getParent() no longer leads to it
    // afterwards and the layer itself may be gone. Any other kind of parent is skipped.
    if (auto* treasure = dynamic_cast<AppToAppLayer*>(getParent())) treasure->installBtn();
    removeFromParent();
}
