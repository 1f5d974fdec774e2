#include "PurchaseBtn.h"

#include "MenuScreenParts.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"

using namespace menu_screen;

namespace {
constexpr const char* kPicture = "Box_MessageBtn.png";
}  // namespace

PurchaseBtn* PurchaseBtn::create(engine::MenuCallback press, const std::string& text) {
    return engine::createAutoreleased<PurchaseBtn>(std::move(press), text);
}

bool PurchaseBtn::initWithTarget(engine::MenuCallback press, const std::string& text) {
    if (!MenuItemImage::init(kPicture, kPicture, kPicture, std::move(press))) return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    const engine::Size size = getContentSize();
    if (auto* label = engine::LabelBMFont::create(text, kFont)) {
        label->setAnchorPoint({0, 0.5f});
        label->setAlignment(engine::TextAlignment::Left);
        label->setPosition(size.width * 0.25f, size.height * 0.5f);
        addChild(label, 1, kTagText);
    }
    if (auto* price = engine::LabelBMFont::create("", kFont)) {
        price->setPosition(size.width * 0.85f, size.height * 0.5f);
        addChild(price, 1, kTagPrice);
    }
    if (engine::Sprite* icon = engine::Sprite::create("Icon_Jewel.png")) {
        icon->setPosition(size.width * 0.1f, size.height * 0.5f);
        addChild(icon, 1, kTagIcon);
    }
    return true;
}

void PurchaseBtn::setPrice(const std::string& price) {
    if (auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kTagPrice)))
        label->setString(price);
}

std::string PurchaseBtn::getPrice() const {
    auto* label = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kTagPrice));
    return label ? label->getString() : "";
}
