#include "MenuBtn.h"

#include "Badge.h"
#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"
#include "engine/render/Sprite.h"

using namespace menu_screen;

namespace {
constexpr float kIconLimit = 50.f;
constexpr float kCaptionScale = 0.76f;
constexpr float kCaptionWidth = 0.95f;
}  // namespace

MenuBtn* MenuBtn::create(engine::MenuCallback press, const std::string& icon,
                         const std::string& caption, float iconScale) {
    return engine::createAutoreleased<MenuBtn>(std::move(press), icon, caption, iconScale);
}

bool MenuBtn::initWithTarget(engine::MenuCallback press, const std::string& icon,
                             const std::string& caption, float iconScale) {
    if (!MenuItemImage::init(kCellPicture, kCellPicture, kCellPicture, std::move(press)))
        return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    getDisabledImage()->setOpacity(kPressedOpacity);
    const engine::Size size = getContentSize();
    if (engine::Sprite* sprite = engine::Sprite::create(icon)) {
        sprite->setPosition(size.width * 0.5f, size.height * 0.65f);
        // A cell wider than 50 points overrides the given scale.
        sprite->setScale(size.width > kIconLimit ? kIconLimit / size.width : iconScale);
        addChild(sprite, 1, kTagIcon);
    }
    // Long captions ("Achievements") are squeezed to stay inside the cell.
    if (auto* label =
            ScaleLabelBMFont::create(caption, kFont, size.width * kCaptionWidth, kCaptionScale)) {
        label->setPosition(size.width * 0.5f, size.height * 0.14f);
        addChild(label, 1, kTagCaption);
    }
    return true;
}

void MenuBtn::addBadge() {
    if (auto* badge = dynamic_cast<Badge*>(getChildByTag(kTagBadge))) {
        badge->incrementCnt();
        return;
    }
    Badge* badge = Badge::create(1);
    if (!badge) return;
    const engine::Size size = getContentSize();
    badge->setPosition(size.width * 0.7f, size.height * 0.75f);
    addChild(badge, 1, kTagBadge);
}

void MenuBtn::removeBadge() {
    removeChildByTag(kTagBadge);
}
