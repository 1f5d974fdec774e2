/*
 * Keeps up to three looks as children of the item and makes one of them visible. The setters go
 * through replaceLook, which swaps the child, and the state hooks let MenuItem update its flags
 * first. Both paths end in showCurrentLook, which works out the choice afresh from the flags and
 * the looks present, so no separate record of the shown look is needed.
 */
#include "engine/ui/MenuItemSprite.h"

#include "engine/render/Sprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       MenuCallback callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, MenuCallback callback) {
    if (normal == nullptr || !MenuItem::init(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (image == nullptr) return;
    replaceLook(normal_, image);
    // Runs even when the same node is passed again, so a normal look that has changed size can be
    // set once more to update the item.
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceLook(selected_, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceLook(disabled_, image);
}

void MenuItemSprite::replaceLook(Node*& slot, Node* image) {
    // Without this return, setting the current node again would remove it with cleanup, and might
    // free it, before it is added back.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    showCurrentLook();
}

void MenuItemSprite::showCurrentLook() {
    Node* shown = normal_;
    // Being disabled outranks being pressed: an item that is both, with no disabled look, falls
    // back to the normal look and not the selected one.
    if (!isEnabled() && disabled_) shown = disabled_;
    if (isEnabled() && isSelected() && selected_) shown = selected_;
    for (Node* look : {normal_, selected_, disabled_}) {
        if (look) look->setVisible(look == shown);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showCurrentLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showCurrentLook();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showCurrentLook();
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuCallback callback) {
    return createAutoreleased<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected,
                         const std::string& disabled, MenuCallback callback) {
    auto lookOf = [](const std::string& file) -> Node* {
        // An empty name becomes a null look, which is fine for the selected and disabled states
        // but makes init fail for the normal one.
        return file.empty() ? nullptr : Sprite::create(file);
    };
    return MenuItemSprite::init(lookOf(normal), lookOf(selected), lookOf(disabled),
                                std::move(callback));
}

}  // namespace engine
