// A list row on "Box_MessageBtn.png" with a text (tag 5) squeezed to 220
// points. With an icon (tag 3, at most 50 points wide) at its left the text
// starts at a quarter of the row, left-aligned; without one it is centred.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

class SettingBtn : public engine::MenuItemImage {
  public:
    enum Tag { kTagIcon = 3, kTagLabel = 5 };

    // Null when "Box_MessageBtn.png" is missing; an empty icon name means none.
    static SettingBtn* create(engine::MenuCallback press, const std::string& text,
                              const std::string& icon);
    SettingBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, const std::string& text, const std::string& icon) {
        return initWithTarget(std::move(press), text, icon);
    }
    virtual bool initWithTarget(engine::MenuCallback press, const std::string& text,
                                const std::string& icon);
};
