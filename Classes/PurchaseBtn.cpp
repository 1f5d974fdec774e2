/*
 * Builds one shop row: a picture button whose text, price and icon are child nodes carrying tags.
 * Setup splits the row's width among the three parts, and the price label starts out empty so that
 * setPrice can fill it later. The row keeps no price of its own; getPrice reads it back from the
 * label.
 */
#include "PurchaseBtn.h"

#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/Sprite.h"

using namespace menu_screen;

namespace {
constexpr const char* kPicture = "Box_MessageBtn.png";
// Prices come from the store in any currency and length: the price ends at
// the right margin and is squeezed into its share; the pack's text gets the
// room between the icon and the price.
constexpr float kMargin = 6.f;
constexpr float kPriceShare = 0.32f;
}  // namespace

PurchaseBtn* PurchaseBtn::create(engine::MenuCallback press, const std::string& text) {
    return engine::createAutoreleased<PurchaseBtn>(std::move(press), text);
}

bool PurchaseBtn::initWithTarget(engine::MenuCallback press, const std::string& text) {
    if (!MenuItemImage::init(kPicture, kPicture, kPicture, std::move(press))) return false;
    getSelectedImage()->setOpacity(kPressedOpacity);
    const engine::Size size = getContentSize();
    // On a row 300 wide the price gets 96 and the text starts at 75, which leaves the text 300 - 6
    // - 96 - 6 - 75 = 117.
    const float priceWidth = size.width * kPriceShare;
    const float textLeft = size.width * 0.25f;
    const float textWidth = size.width - kMargin - priceWidth - kMargin - textLeft;
    if (auto* label = ScaleLabelBMFont::create(text, kMainFont, textWidth, 1.f)) {
        label->setAnchorPoint({0, 0.5f});
        label->setAlignment(engine::TextAlignment::Left);
        label->setPosition(textLeft, size.height * 0.5f);
        addChild(label, 1, kTagText);
    }
    if (auto* price = ScaleLabelBMFont::create("", kMainFont, priceWidth, 1.f)) {
        // Anchored at its right edge, so a longer price grows to the left, towards the text, until
        // it has used up its share.
        price->setAnchorPoint({1, 0.5f});
        price->setPosition(size.width - kMargin, size.height * 0.5f);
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
    // Empty both before a price was set and when the row has no price label.
    return label ? label->getString() : "";
}
