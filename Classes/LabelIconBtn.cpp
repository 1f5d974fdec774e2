#include "LabelIconBtn.h"

#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"

using namespace menu_screen;

namespace {
constexpr float kTextLimit = 200.f;
constexpr float kIconLimit = 40.f;
}  // namespace

LabelIconBtn* LabelIconBtn::create(engine::MenuCallback press, const std::string& text,
                                   const std::string& icon) {
    return engine::createAutoreleased<LabelIconBtn>(std::move(press), text, icon);
}

bool LabelIconBtn::initWithTarget(engine::MenuCallback press, const std::string& text,
                                  const std::string& icon) {
    const char* picture = "Box_MessageBtn.png";
    if (!MenuItemImage::init(picture, picture, picture, std::move(press))) return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    setAnchorPoint({0.5f, 1.f});
    const engine::Size size = getContentSize();
    if (auto* label = engine::LabelBMFont::create(text, kMainFont)) {
        label->setPosition(size.width * 0.55f, size.height * 0.5f);
        const float width = label->getContentSize().width;
        if (width > kTextLimit) label->setScale(kTextLimit / width);
        addChild(label, 1, kTagLabel);
    }
    if (icon.empty()) return true;
    if (engine::Sprite* sprite = engine::Sprite::create(icon)) {
        sprite->setPosition(size.width * 0.075f, size.height * 0.5f);
        const float height = sprite->getContentSize().height;
        if (height > kIconLimit) sprite->setScale(kIconLimit / height);
        addChild(sprite, 1, kTagIcon);
    }
    return true;
}
