#include "framework/HxAlertView.h"

#include "GameConstants.h"
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
constexpr const char* kButtonPicture = "AlertViewBtn.png";
// Stand-ins when a picture is missing, so the alert can still be closed.
constexpr engine::Size kFallbackPanelSize{280, 180};
constexpr engine::Size kFallbackButtonSize{110, 44};

// An "OK"/"CANCEL" button; a plain hit area of a fixed size without its picture.
engine::MenuItem* makeButton(const char* title, engine::MenuCallback callback) {
    engine::MenuItem* item = nullptr;
    if (auto* image = engine::MenuItemImage::create(kButtonPicture, kButtonPicture, "", callback)) {
        image->getSelectedImage()->setOpacity(155);
        item = image;
    } else {
        item = engine::MenuItem::create(std::move(callback));
        item->setContentSize(kFallbackButtonSize);
    }
    if (auto* label = engine::LabelBMFont::create(title, kMainFont)) {
        const engine::Size& size = item->getContentSize();
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
        item->addChild(label, 1);
    }
    return item;
}
}  // namespace

HxAlertView* HxAlertView::create(engine::Action* okAction, engine::Action* cancelAction,
                                 engine::Layer* parentLayer, const char* text, int alertType) {
    return engine::createAutoreleased<HxAlertView>(okAction, cancelAction, parentLayer, text,
                                                   alertType);
}

void HxAlertView::showAlert(engine::Action* okAction, engine::Action* cancelAction,
                            engine::Layer* parentLayer, const char* text, int alertType) {
    if (!parentLayer) {
        engine::log("HxAlertView: no parent layer for \"%s\"", text ? text : "");
        return;
    }
    HxAlertView* view = create(okAction, cancelAction, parentLayer, text, alertType);
    if (!view) return;
    engine::Size win = engine::Director::getInstance().getWinSize();
    view->setPosition(win.width * 0.5f, win.height * 0.5f);
    parentLayer->addChild(view, kZOrder);
    view->show();
}

bool HxAlertView::init(engine::Action* okAction, engine::Action* cancelAction,
                       engine::Layer* parentLayer, const char* text, int alertType) {
    if (!Layer::init()) return false;
    parentLayer_ = parentLayer;
    okAction_ = okAction;
    cancelAction_ = cancelAction;
    addBackdrop();
    engine::Node* panel = addPanel();
    addMessage(panel, text ? text : "");
    addButtons(panel, alertType);
    return true;
}

void HxAlertView::addBackdrop() {
    engine::Size win = engine::Director::getInstance().getWinSize();
    // Three window heights tall: the view sits at the window centre.
    auto* backdrop = engine::LayerColor::create({0, 0, 0, 100}, win.width, win.height * 3.f);
    backdrop->setPosition(-win.width * 0.5f, -win.height);
    addChild(backdrop);
}

engine::Node* HxAlertView::addPanel() {
    engine::Node* panel = engine::Sprite::create("AlertView.png");
    if (!panel) {
        panel = engine::Node::create();
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setContentSize(kFallbackPanelSize);
    }
    panel->setScale(0.f);
    addChild(panel, 0, kPanelTag);
    return panel;
}

void HxAlertView::addMessage(engine::Node* panel, const char* text) {
    const engine::Size& size = panel->getContentSize();
    auto* label = engine::LabelBMFont::create(text, kMainFont, size.width * 0.8f,
                                              engine::TextAlignment::Center);
    if (!label) return;
    // The label's own wrapping already breaks text without spaces (Japanese)
    // between characters; breaking everywhere would split English words.
    label->setAnchorPoint({0.5f, 1.f});
    label->setPosition(size.width * 0.5f, size.height * 0.85f);
    label->setScale(0.9f);
    panel->addChild(label);
}

void HxAlertView::addButtons(engine::Node* panel, int alertType) {
    const engine::Size& size = panel->getContentSize();
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    engine::MenuItem* ok = makeButton("OK", [this](engine::MenuItem*) { pressOkBtn(); });
    if (alertType == kHxAlertOkOnly) {
        ok->setPosition(size.width * 0.5f, size.height * 0.25f);
        ok->setScale(1.1f);
    } else {
        ok->setPosition(size.width * 0.75f, size.height * 0.24f);
        engine::MenuItem* cancel =
            makeButton("CANCEL", [this](engine::MenuItem*) { pressNoBtn(); });
        cancel->setPosition(size.width * 0.25f, size.height * 0.24f);
        hasCancel_ = true;
        menu->addChild(cancel);
    }
    menu->addChild(ok);
    panel->addChild(menu, 1, kMenuTag);
}

void HxAlertView::show() {
    int base = parentLayer_ ? parentLayer_->getTouchPriority() : 0;
    setTouchPriority(base - 1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    engine::Node* panel = getChildByTag(kPanelTag);
    if (auto* menu = static_cast<engine::Menu*>(panel->getChildByTag(kMenuTag))) {
        menu->setTouchPriority(base - 2);
    }
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.1f),
                                              engine::ScaleTo::create(0.15f, 0.9f),
                                              engine::ScaleTo::create(0.15f, 1.0f)));
}

bool HxAlertView::onTouchBegan(engine::Touch*) {
    return true;
}

void HxAlertView::pressOkBtn() {
    close(okAction_.get());
}

void HxAlertView::pressNoBtn() {
    close(cancelAction_.get());
}

void HxAlertView::pressBackKey() {
    if (hasCancel_) {
        pressNoBtn();
    } else {
        pressOkBtn();
    }
}

void HxAlertView::close(engine::Action* action) {
    if (closing_) return;
    closing_ = true;
    setVisible(false);
    engine::AudioEngine::getInstance().playEffect(kButtonSound);
    if (parentLayer_ && action) {
        runAction(engine::Sequence::create(action, engine::RemoveSelf::create()));
    } else {
        runAction(engine::RemoveSelf::create());
    }
}
