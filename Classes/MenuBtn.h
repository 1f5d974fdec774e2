// A cell of the settings grid: "Box_MenuBtn.png" with an icon, a caption and
// an optional count badge.
//
// Children: 0 the caption, 1 the icon, 4 the badge. addBadge() adds a badge
// of 1 or counts the present one up; removeBadge() takes it away.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

class MenuBtn : public engine::MenuItemImage {
  public:
    enum Tag { kTagCaption = 0, kTagIcon = 1, kTagBadge = 4 };

    // Null when "Box_MenuBtn.png" is missing; a missing icon is only logged.
    static MenuBtn* create(engine::MenuCallback press, const std::string& icon,
                           const std::string& caption, float iconScale);
    MenuBtn() = default;

    using MenuItemImage::init;
    bool init(engine::MenuCallback press, const std::string& icon, const std::string& caption,
              float iconScale) {
        return initWithTarget(std::move(press), icon, caption, iconScale);
    }
    virtual bool initWithTarget(engine::MenuCallback press, const std::string& icon,
                                const std::string& caption, float iconScale);

    void addBadge();
    void removeBadge();
};
