/*
 * Makes a button's three states from one picture by changing the opacity or tint of the state
 * images after the base class has loaded them.
 */
#include "MenuItemImageEx.h"

namespace {
constexpr std::uint8_t kPressedOpacity = 155;
constexpr engine::Color3B kDisabledTint{155, 155, 155};
}  // namespace

MenuItemImageEx* MenuItemImageEx::create(const std::string& file, engine::MenuCallback callback) {
    return engine::createAutoreleased<MenuItemImageEx>(file, std::move(callback));
}

bool MenuItemImageEx::initWithTarget(const std::string& file, engine::MenuCallback callback) {
    if (!MenuItemImage::init(file, file, file, std::move(callback))) return false;
    // Both changes must follow the base init, which creates the images they act on.
    if (Node* pressed = getSelectedImage()) pressed->setOpacity(kPressedOpacity);
    if (Node* disabled = getDisabledImage()) disabled->setColor(kDisabledTint);
    return true;
}
