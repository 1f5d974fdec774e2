#include "MainMenuBtn.h"

#include "Badge.h"
#include "GameConstants.h"
#include "ScaleLabelBMFont.h"
#include "engine/render/Sprite.h"

namespace {
constexpr std::uint8_t kDimmed = 155;
}  // namespace

MainMenuBtn* MainMenuBtn::create(const char* icon, const char* text,
                                 engine::MenuCallback callback) {
    return engine::createAutoreleased<MainMenuBtn>(icon, text, std::move(callback));
}

bool MainMenuBtn::initWithTarget(const char* icon, const char* text,
                                 engine::MenuCallback callback) {
    if (!MenuItemImageEx::initWithTarget("Box_MainMenu.png", std::move(callback))) return false;
    getDisabledImage()->setOpacity(kDimmed);
    const engine::Size& size = getContentSize();
    float iconWidth = 0.f;
    if (engine::Sprite* picture = icon ? engine::Sprite::create(icon) : nullptr) {
        iconWidth = picture->getContentSize().width;
        picture->setPosition(iconWidth * 0.55f, size.height * 0.5f);
        addChild(picture, 1, kIconTag);
    }
    lbl_ = ScaleLabelBMFont::create(text ? text : "", kMainFont, size.width - iconWidth, 0.9f);
    if (lbl_) {
        lbl_->setPosition(iconWidth * 0.5f + size.width * 0.5f, size.height * 0.48f);
        addChild(lbl_, 1, kTextTag);
    }
    return true;
}

void MainMenuBtn::setEnabled(bool enabled) {
    MenuItemImageEx::setEnabled(enabled);
    std::uint8_t opacity = enabled ? 255 : kDimmed;
    if (lbl_) lbl_->setOpacity(opacity);
    if (engine::Node* icon = getChildByTag(kIconTag)) icon->setOpacity(opacity);
}

void MainMenuBtn::setBadge(int count) {
    if (auto* badge = static_cast<Badge*>(getChildByTag(kBadgeTag))) {
        badge->setCntLbl(count);
        return;
    }
    // Over the icon's upper right; over the button's without an icon.
    engine::Node* icon = getChildByTag(kIconTag);
    const engine::Size& own = getContentSize();
    engine::Vec2 centre =
        icon ? icon->getPosition() : engine::Vec2{own.width * 0.5f, own.height * 0.5f};
    engine::Size extent = icon ? icon->getContentSize() : own;
    if (auto* badge = Badge::create(count)) {
        badge->setPosition(centre.x + extent.width * 0.4f, centre.y + extent.height * 0.4f);
        addChild(badge, 1, kBadgeTag);
    }
}

void MainMenuBtn::removeBadge() {
    removeChildByTag(kBadgeTag);
}
