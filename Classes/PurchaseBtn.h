// A pack row of the jewel shop: "Box_MessageBtn.png" with the jewel icon, the
// pack's text and its price, which stays empty until the store answers.
//
// Children: 4 the text, 5 the price, 6 the icon.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

class PurchaseBtn : public engine::MenuItemImage {
  public:
    enum Tag { kTagText = 4, kTagPrice = 5, kTagIcon = 6 };

    // Null when "Box_MessageBtn.png" is missing.
    static PurchaseBtn* create(engine::MenuCallback press, const std::string& text);
    PurchaseBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, const std::string& text) {
        return initWithTarget(std::move(press), text);
    }
    virtual bool initWithTarget(engine::MenuCallback press, const std::string& text);

    void setPrice(const std::string& price);
    std::string getPrice() const;
};
