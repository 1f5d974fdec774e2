// An image button made from one picture: pressed it shows the picture at
// opacity 155, disabled it shows the picture tinted grey (155, 155, 155).
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

class MenuItemImageEx : public engine::MenuItemImage {
  public:
    // Null when the picture is missing (logged by the engine).
    static MenuItemImageEx* create(const std::string& file, engine::MenuCallback callback);
    MenuItemImageEx() = default;

    using MenuItemImage::init;
    bool init(const std::string& file, engine::MenuCallback callback) {
        return initWithTarget(file, std::move(callback));
    }
    bool initWithTarget(const std::string& file, engine::MenuCallback callback);
};
