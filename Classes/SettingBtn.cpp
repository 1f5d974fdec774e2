/*
 * Builds a list row by putting a label and an optional icon on a picture button. The picture has
 * to load first, since its size places both children. After that init succeeds whatever else is
 * missing: a label or icon that could not be created is simply left out.
 */
#include "SettingBtn.h"

#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"

using namespace menu_screen;

namespace {
constexpr float kTextLimit = 220.f;
constexpr float kIconLimit = 50.f;
constexpr float kIconX = 30.f;
}  // namespace

SettingBtn* SettingBtn::create(engine::MenuCallback press, const std::string& text,
                               const std::string& icon) {
    return engine::createAutoreleased<SettingBtn>(std::move(press), text, icon);
}

bool SettingBtn::initWithTarget(engine::MenuCallback press, const std::string& text,
                                const std::string& icon) {
    const char* picture = "Box_MessageBtn.png";
    if (!MenuItemImage::init(picture, picture, picture, std::move(press))) return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    getDisabledImage()->setColor(kDisabledTint);
    const engine::Size size = getContentSize();
    ScaleLabelBMFont* label = ScaleLabelBMFont::create(text, kMainFont, kTextLimit, 1.f);
    if (label) addChild(label, 1, kTagLabel);
    engine::Sprite* sprite = icon.empty() ? nullptr : engine::Sprite::create(icon);
    if (sprite) {
        sprite->setPosition(kIconX, size.height * 0.5f);
        const float width = sprite->getContentSize().width;
        // Only shrinks: an icon 80 wide is scaled by 0.625, one 40 wide keeps its size. The height
        // is not limited.
        if (width > kIconLimit) sprite->setScale(kIconLimit / width);
        addChild(sprite, 1, kTagIcon);
    }
    if (!label) return true;
    // Decided by the name, not by the sprite: when a named icon fails to load, the text still
    // starts at a quarter of the row.
    if (!icon.empty()) {
        label->setAnchorPoint({0.f, 0.5f});
        label->setAlignment(engine::TextAlignment::Left);
        label->setPosition(size.width * 0.25f, size.height * 0.5f);
    } else {
        label->setAlignment(engine::TextAlignment::Center);
        label->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    return true;
}
