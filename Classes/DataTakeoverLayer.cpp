#include "DataTakeoverLayer.h"

#include "GameConstants.h"
#include "GameController.h"
#include "GameDataConverter.h"
#include "LabelOnBtn.h"
#include "LocalizedString.h"
#include "MainScene.h"
#include "MenuScreenParts.h"
#include "ServerScreenParts.h"
#include "engine/actions/Action.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelFit.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "framework/HxAPIManager.h"
#include "framework/HxJSON.h"
#include "framework/HxServerAccount.h"
#include "framework/HxTrackerLauncher.h"

using menu_screen::format;
using menu_screen::playEffect;

namespace {

constexpr engine::Size kEditBoxSize{160, 30};
constexpr float kCautionScale = 0.9f;
constexpr float kCautionWidth = 0.9f;    // of the window
constexpr float kCautionBottom = 195.f;  // above the send button (170, 40 tall)
constexpr float kCautionAbove = 66.f;    // up to below the password box

GameController& controller() {
    return *GameController::sharedInstance();
}

engine::CallFunc* call(std::function<void()> fn) {
    return engine::CallFunc::create(std::move(fn));
}

}  // namespace

bool DataTakeoverLayer::init() {
    if (!Layer::init()) return false;
    HxTrackerLauncher::trackLog("ContentView", "View_DataTakeoverLayer");
    const engine::Size w = menu_screen::win();
    server_screen::addFullPanel(this, 1, kTagPanel);
    // The back button has a menu and tag of its own, so it remains when the steps below remove
    // kTagMenu.
    addChild(server_screen::menuWith(server_screen::createCaptionedItem(
                 "MENU_BACK", {w.width * 0.5f, 90}, [this](engine::MenuItem*) { close(); })),
             1, kTagCloseMenu);
    server_screen::addTitle(this, "MENU_DATA_TAKEOVER", 1, kTagLabel);
    installMenuBtn();
    return true;
}

void DataTakeoverLayer::installMenuBtn() {
    const engine::Size w = menu_screen::win();
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    struct Button {
        const char* key;
        float y;
        void (DataTakeoverLayer::*press)();
    };
    // The y values are top edges, since the buttons are anchored at their top centre. In a window
    // 480 high they are 450 and 399, which puts the second button 51 below the first.
    const Button buttons[] = {
        {"MENU_SETTING_DATA_SAVE", w.height - 30, &DataTakeoverLayer::pressSaveBtn},
        {"MENU_SETTING_DATA_LOAD", w.height - 51 - 30, &DataTakeoverLayer::pressLoadBtn}};
    for (const Button& b : buttons) {
        // The member pointer is copied into the handler because the button table is local and gone
        // by the time a tap arrives.
        LabelOnBtn* button =
            LabelOnBtn::create("Box_MessageBtn.png", LocalizedString(b.key),
                               [this, press = b.press](engine::MenuItem*) { (this->*press)(); });
        // A button that cannot be created is left out, and the other one is still placed.
        if (!button) continue;
        button->setAnchorPoint({0.5f, 1});
        button->setPosition(w.width * 0.5f, b.y);
        menu->addChild(button, 1, kTagLabel);
    }
}

// The parent's controls are locked for as long as this layer is open; close() is the counterpart
// that releases them. A parent that is not a Layer is left as it is.
void DataTakeoverLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (auto* parent = dynamic_cast<engine::Layer*>(getParent()))
        controller().setControll(false, parent);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

// Nothing is sent until the player confirms. The layer is locked before the alert opens and
// remains locked when dataSave() runs; declining releases it through alertCancel().
void DataTakeoverLayer::pressSaveBtn() {
    playEffect(kButtonSound);
    controller().setControll(false, this);
    controller().showAlert(call([this] { dataSave(); }), call([this] { alertCancel(); }), this,
                           LocalizedString("DATA_TAKEOVER_ALERT_SAVE"), 0);
}

void DataTakeoverLayer::dataSave() {
    // Without a user ID no request is made, and the failure alert releases the lock taken in
    // pressSaveBtn().
    if (HxServerAccount::getUserId().empty()) {
        showFailure(server_screen::kErrorText);
        return;
    }
    HxAPIManager::sharedInstance()->postAccountStore(
        GameDataConverter::playerDataToJsonStr(), this,
        server_screen::answerIfShown(
            this, [this](engine::HttpResponse* r) { responseDataSave(nullptr, r); }));
}

void DataTakeoverLayer::responseDataSave(engine::HttpClient*, engine::HttpResponse* response) {
    HxJSON* answer = HxJSON::createObjectWithResponse(response);
    HxJSON* user = answer ? answer->getJSON("user") : nullptr;
    // A missing answer, a missing "user" object and an empty field all end as an empty string, so
    // the single check below covers every incomplete answer.
    const std::string userId = user ? user->getString("user_id") : "";
    const std::string password = user ? user->getString("password") : "";
    if (userId.empty() || password.empty()) {
        showFailedAnswer(response);
        return;
    }
    // Both choices go away once the data is stored, so neither can be pressed while the ID and
    // password are on display. Only the back button is left.
    removeChildByTag(kTagMenu);
    const engine::Size w = menu_screen::win();
    addLabel("ID\n" + userId, {w.width * 0.5f, w.height * 0.8f});
    addLabel("Password\n" + password, {w.width * 0.5f, w.height * 0.7f});
    addLabel(LocalizedString("DATA_TAKEOVER_CAUTION_SAVE"), {w.width * 0.5f, w.height * 0.5f},
             true);
    // Success shows no alert, so the lock from pressSaveBtn() has to be released here; otherwise
    // the back button would stay locked.
    controller().setControll(true, this);
}

void DataTakeoverLayer::pressLoadBtn() {
    playEffect(kButtonSound);
    removeChildByTag(kTagMenu);
    const engine::Size w = menu_screen::win();
    // Each caption sits above its box: in a window 480 high the captions are at 384 and 336, the
    // boxes at 360 and 312. dataLoad() finds the boxes again by these two tags.
    addEditBox({w.width * 0.5f, w.height * 0.75f}, kTagIdBox);
    addEditBox({w.width * 0.5f, w.height * 0.65f}, kTagPasswordBox);
    addLabel("ID", {w.width * 0.5f, w.height * 0.8f});
    addLabel("Password", {w.width * 0.5f, w.height * 0.7f});
    addLabel(LocalizedString("DATA_TAKEOVER_CAUTION_LOAD"), {w.width * 0.5f, w.height * 0.5f},
             true);
    // The post button takes over the tag of the menu removed above, so kTagMenu stands for the
    // current step's buttons.
    addChild(server_screen::menuWith(server_screen::createCaptionedItem(
                 "INVITATION_ID_INPUT_POST", {w.width * 0.5f, 170},
                 [this](engine::MenuItem*) { dataLoad(); })),
             1, kTagMenu);
}

void DataTakeoverLayer::dataLoad() {
    // Locking comes before the ID check because both outcomes expect it: the failure alert
    // releases the lock, and a request needs it held until its answer arrives.
    controller().setControll(false, this);
    if (HxServerAccount::getUserId().empty()) {
        showFailure(server_screen::kErrorText);
        return;
    }
    HxAPIManager::sharedInstance()->postAccountRestore(
        editBoxText(kTagIdBox), editBoxText(kTagPasswordBox), this,
        server_screen::answerIfShown(
            this, [this](engine::HttpResponse* r) { responseDataLoad(nullptr, r); }));
}

void DataTakeoverLayer::responseDataLoad(engine::HttpClient* client,
                                         engine::HttpResponse* response) {
    // Plays for every answer, before it is known whether the load worked, since each outcome below
    // opens an alert.
    playEffect(kAlertSound);
    HxJSON* answer = HxJSON::createObjectWithResponse(response);
    HxJSON* user = answer ? answer->getJSON("user") : nullptr;
    // The account is checked before the save replaces anything.
    if (!user || user->getString("user_id").empty() || user->getString("token").empty()) {
        showFailedAnswer(response);
        return;
    }
    if (!GameDataConverter::playerDataLoadWithJson(answer->getJSON("data"))) {
        // A damaged save changed nothing; the account stays this install's.
        showFailure(server_screen::kErrorText);
        return;
    }
    // Runs only after the data has been loaded. In the other order, a damaged save would leave the
    // new account joined to the old progress.
    HxAPIManager::sharedInstance()->responseCreateUser(client, response);
    // The controls are not released on this path, because the alert leads to refreshScene(), which
    // discards the layer.
    controller().showAlert(call([this] { refreshScene(); }), nullptr, this,
                           LocalizedString("DATA_TAKEOVER_SUCCESS"), 1);
}

// A new main scene is built so that the screen starts from the loaded state. The parent goes with
// the old scene, so its controls need no release as in close().
void DataTakeoverLayer::refreshScene() {
    engine::Director::getInstance().replaceScene(MainScene::scene());
}

// The shared ending of a declined save and of every failure. It releases this layer only; the
// parent stays locked until close().
void DataTakeoverLayer::alertCancel() {
    controller().setControll(true, this);
}

void DataTakeoverLayer::close() {
    playEffect(kButtonSound);
    // The parent must be looked up before removal, which cuts the link to it. Removal comes last
    // because it may destroy this layer.
    if (auto* parent = dynamic_cast<engine::Layer*>(getParent()))
        controller().setControll(true, parent);
    removeFromParent();
}

void DataTakeoverLayer::addLabel(const std::string& text, engine::Vec2 position, bool caution) {
    auto* label = engine::LabelBMFont::create(text, kMainFont, 0.f, engine::TextAlignment::Center);
    if (!label) return;
    label->setPosition(position);
    // The caution fills the room between the boxes above and the send button.
    if (caution) {
        const float width = menu_screen::win().width * kCautionWidth;
        engine::fitLabel(*label,
                         {position.x - width * 0.5f, kCautionBottom, width,
                          (position.y - kCautionBottom) + kCautionAbove},
                         {kCautionScale, 0.7f, kSmallFont});
    }
    addChild(label, 1, kTagLabel);
}

engine::EditBox* DataTakeoverLayer::addEditBox(engine::Vec2 position, int tag) {
    engine::EditBox* box = engine::EditBox::create(kEditBoxSize, "Box_EditBox.png");
    if (!box) return nullptr;
    box->setFont(kMainFont, 16);
    box->setFontColor(engine::kWhite);
    box->setInputMode(engine::EditBoxInputMode::SingleLine);
    box->setReturnType(engine::EditBoxReturnType::Done);
    box->setDelegate(this);
    // The layer swallows touches, so a box has to be asked before it. The value is taken from the
    // layer's priority at this moment and does not follow later changes: -128 would give -130.
    box->setTouchPriority(getTouchPriority() - 2);
    box->setPosition(position);
    addChild(box, 1, tag);
    return box;
}

// A tag with no child, or with a child of another type, reads as empty text, so callers need no
// check of their own.
std::string DataTakeoverLayer::editBoxText(int tag) const {
    auto* box = dynamic_cast<engine::EditBox*>(getChildByTag(tag));
    return box ? box->getText() : "";
}

// For failures that come with a response, which is handed on to the shared alert; showFailure()
// below serves those with a fixed text. Both end in alertCancel().
void DataTakeoverLayer::showFailedAnswer(engine::HttpResponse* response) {
    server_screen::showFailure(this, response, [this] { alertCancel(); });
}

void DataTakeoverLayer::showFailure(const std::string& text) {
    controller().showAlert(call([this] { alertCancel(); }), nullptr, this, text.c_str(), 1);
}
