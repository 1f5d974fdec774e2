// A list row on "Box_MessageBtn.png" (anchored at its top centre) with a
// text and an optional icon at its left end. The text shrinks to 200 points
// when wider; the icon to 40 points when taller.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

class LabelIconBtn : public engine::MenuItemImage {
  public:
    enum Tag { kTagLabel = 1, kTagIcon = 2 };

    // Null when "Box_MessageBtn.png" is missing; an empty icon name means none.
    static LabelIconBtn* create(engine::MenuCallback press, const std::string& text,
                                const std::string& icon);
    LabelIconBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, const std::string& text, const std::string& icon) {
        return initWithTarget(std::move(press), text, icon);
    }
    virtual bool initWithTarget(engine::MenuCallback press, const std::string& text,
                                const std::string& icon);
};
