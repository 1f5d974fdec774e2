#include "MenuBtn.h"

#include <algorithm>

#include "Badge.h"
#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/LabelFit.h"
#include "engine/render/Sprite.h"

using namespace menu_screen;

namespace {
constexpr float kIconLimit = 50.f;
constexpr float kIconMargin = 1.f;
constexpr float kCaptionScale = 0.76f;
// High enough that descenders ("g") stay inside the cell.
constexpr float kCaptionHeightShare = 0.17f;
constexpr float kCaptionWidth = 0.9f;  // inside the cell's frame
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
        // A cell wider than 50 points overrides the given scale.
        const float scale = size.width > kIconLimit ? kIconLimit / size.width : iconScale;
        sprite->setScale(scale);
        // A tall icon (the magic pictures) moves down rather than past the top.
        const float half = sprite->getContentSize().height * scale * 0.5f;
        sprite->setPosition(size.width * 0.5f,
                            std::min(size.height * 0.65f, size.height - kIconMargin - half));
        addChild(sprite, 1, kTagIcon);
    }
    // The caption fits inside the cell's frame, below the icon: long ones
    // ("Achievements", "モンスター図鑑") wrap, shrink, then take the small font.
    if (auto* label = engine::LabelBMFont::create(caption, kMainFont)) {
        const float frame = size.width * (1.f - kCaptionWidth) * 0.5f;
        const float height = size.height * kCaptionHeightShare * 2.f - frame;
        engine::fitLabel(*label, {frame, frame, size.width - 2 * frame, height},
                         {kCaptionScale, 0.7f, kSmallFont});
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
    // The count goes with the badge, so the next addBadge starts again at 1.
    removeChildByTag(kTagBadge);
}
