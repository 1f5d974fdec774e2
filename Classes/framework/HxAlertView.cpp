#include "framework/HxAlertView.h"

#include <algorithm>

#include "GameConstants.h"
#include "engine/base/Log.h"
#include "engine/platform/Audio.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelFit.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {
constexpr const char* kButtonPicture = "AlertViewBtn.png";
// Stand-ins when a picture is missing, so the alert can still be closed.
constexpr engine::Size kFallbackPanelSize{280, 180};
constexpr engine::Size kFallbackButtonSize{110, 44};
constexpr float kMessageScale = 0.9f;
constexpr float kMessageWidth = 0.8f;  // of the panel, in label points
constexpr float kMessageTop = 0.15f;   // of the picture's height, above the text
// The buttons' centres, from the panel's foot, as shares of the picture's height.
constexpr float kOkOnlyY = 0.25f;
constexpr float kTwoButtonsY = 0.24f;
constexpr float kButtonGap = 4.f;
// The picture's frame, kept when the panel grows to a long text.
constexpr engine::Rect kPanelCaps{24, 24, 232, 142};
constexpr float kWindowMargin = 20.f;

// An "OK"/"CANCEL" button; a plain hit area of a fixed size without its picture.
engine::MenuItem* makeButton(const char* title, engine::MenuCallback callback) {
    engine::MenuItem* item = nullptr;
    if (auto* image = engine::MenuItemImage::create(kButtonPicture, kButtonPicture, "", callback)) {
        // Both states use the same picture, so the lower opacity is what makes a pressed button
        // look different.
        image->getSelectedImage()->setOpacity(155);
        item = image;
    } else {
        // The attempt above was passed callback as an lvalue, so it is still whole here and can be
        // moved.
        item = engine::MenuItem::create(std::move(callback));
        item->setContentSize(kFallbackButtonSize);
    }
    if (auto* label = engine::LabelBMFont::create(title, kMainFont)) {
        // The caption is centred in the item's own area, at (55, 22) for the 110 x 44 fallback. If
        // the font is missing, the button works without a caption.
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
    addMessage(panel, text ? text : "", alertType);
    addButtons(panel, alertType);
    return true;
}

void HxAlertView::addBackdrop() {
    engine::Size win = engine::Director::getInstance().getWinSize();
    // Three window heights tall: the view sits at the window centre.
    auto* backdrop = engine::LayerColor::create({0, 0, 0, 100}, win.width, win.height * 3.f);
    // Undoes the view's centring. In a 320 x 480 window the view sits at (160, 240), so the
    // backdrop starts at (0, -240) in the parent's coordinates and reaches up to y = 1200, which
    // covers the whole window.
    backdrop->setPosition(-win.width * 0.5f, -win.height);
    addChild(backdrop);
}

engine::Node* HxAlertView::addPanel() {
    engine::Node* panel = engine::Scale9Sprite::create("AlertView.png", kPanelCaps);
    if (panel) panel->setAnchorPoint({0.5f, 0.5f});
    if (!panel) {
        panel = engine::Node::create();
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setContentSize(kFallbackPanelSize);
    }
    panel->setScale(0.f);
    addChild(panel, 0, kPanelTag);
    return panel;
}

// The message wraps at 80 % of the panel; a text taller than the room above
// the buttons makes the panel grow (up to the window), and only then is it
// fitted smaller.
void HxAlertView::addMessage(engine::Node* panel, const char* text, int alertType) {
    const engine::Size picture = panel->getContentSize();
    auto* label = engine::LabelBMFont::create(text, kMainFont, picture.width * kMessageWidth,
                                              engine::TextAlignment::Center);
    if (!label) return;
    const float buttonHeight =
        picture.height * (alertType == kHxAlertOkOnly ? kOkOnlyY : kTwoButtonsY) +
        buttonTop(alertType);
    const float top = picture.height * kMessageTop;
    const float boxWidth = picture.width * kMessageWidth * kMessageScale;
    const float textHeight = engine::fittedHeight(*label, boxWidth, kMessageScale);
    const float tallest = engine::Director::getInstance().getWinSize().height - 2 * kWindowMargin;
    const float height =
        std::min(tallest, std::max(picture.height, top + textHeight + kButtonGap + buttonHeight));
    panel->setContentSize({picture.width, height});
    const engine::Rect box((picture.width - boxWidth) * 0.5f, buttonHeight + kButtonGap, boxWidth,
                           height - top - buttonHeight - kButtonGap);
    engine::fitLabel(*label, box, {kMessageScale, 0.7f, kSmallFont, true});
    panel->addChild(label);
}

// Half the height of a button over its centre (the lone OK is drawn 10 % larger).
float HxAlertView::buttonTop(int alertType) {
    engine::Sprite* button = engine::Sprite::create(kButtonPicture);
    const float half = (button ? button->getContentSize() : kFallbackButtonSize).height * 0.5f;
    return alertType == kHxAlertOkOnly ? half * 1.1f : half;
}

void HxAlertView::addButtons(engine::Node* panel, int alertType) {
    const engine::Size& size = panel->getContentSize();
    // The buttons keep their place above the panel's foot when it grows.
    auto* nine = dynamic_cast<engine::Scale9Sprite*>(panel);
    const engine::Size picture = nine ? nine->getOriginalSize() : kFallbackPanelSize;
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    engine::MenuItem* ok = makeButton("OK", [this](engine::MenuItem*) { pressOkBtn(); });
    if (alertType == kHxAlertOkOnly) {
        ok->setPosition(size.width * 0.5f, picture.height * kOkOnlyY);
        ok->setScale(1.1f);
    } else {
        ok->setPosition(size.width * 0.75f, picture.height * kTwoButtonsY);
        engine::MenuItem* cancel =
            makeButton("CANCEL", [this](engine::MenuItem*) { pressNoBtn(); });
        cancel->setPosition(size.width * 0.25f, picture.height * kTwoButtonsY);
        hasCancel_ = true;
        menu->addChild(cancel);
    }
    menu->addChild(ok);
    panel->addChild(menu, 1, kMenuTag);
}

void HxAlertView::show() {
    // With a parent at priority 0 the view takes -1 and the menu -2, so a button gets its touch
    // before the view swallows it. Without a parent layer the base is 0.
    int base = parentLayer_ ? parentLayer_->getTouchPriority() : 0;
    setTouchPriority(base - 1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    engine::Node* panel = getChildByTag(kPanelTag);
    if (auto* menu = static_cast<engine::Menu*>(panel->getChildByTag(kMenuTag))) {
        menu->setTouchPriority(base - 2);
    }
    // Overshoots to 1.1, dips to 0.9 and settles at full size, 0.45 seconds in all.
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.1f),
                                              engine::ScaleTo::create(0.15f, 0.9f),
                                              engine::ScaleTo::create(0.15f, 1.0f)));
}

bool HxAlertView::onTouchBegan(engine::Touch*) {
    // Claiming the touch is what lets the view swallow it.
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
    // The view outlives the press until its removal action has run, so a second press, on either
    // button, has to stop here.
    if (closing_) return;
    closing_ = true;
    setVisible(false);
    engine::AudioEngine::getInstance().playEffect(kButtonSound);
    if (parentLayer_ && action) {
        // Removal comes last, so the action runs while the view is still in the scene. Without a
        // parent layer the action is skipped, but the view is still removed.
        runAction(engine::Sequence::create(action, engine::RemoveSelf::create()));
    } else {
        runAction(engine::RemoveSelf::create());
    }
}
