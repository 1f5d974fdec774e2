// Menu items that show a picture for each state.
//
// MenuItemSprite takes three nodes (usually sprites): the normal look, the
// selected (pressed) look and the disabled look. It shows exactly one of
// them: the disabled look while disabled (the normal one when it has none),
// the selected look while pressed (the normal one when it has none), else
// the normal look. The item's content size is the normal look's; each look
// sits at the item's bottom-left corner.
//
// MenuItemImage builds the three looks from picture files:
//
//     auto* item = engine::MenuItemImage::create("Box_ShopBtn.png", "Box_ShopBtn.png",
//                                                "Box_ShopBtn.png", callback);
//     item->getSelectedImage()->setOpacity(155);
//     item->getDisabledImage()->setColor({155, 155, 155});
//
// create returns an autoreleased item, or null when the normal look is
// missing (a missing file is logged by the sprite). Empty names for the
// selected or disabled look mean "none".
#pragma once

#include <string>

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  MenuCallback callback = {});
    using MenuItem::init;
    bool init(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    // Replacing a look removes the old node; null removes the look (the
    // normal look cannot be removed).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void replaceLook(Node*& slot, Node* image);
    void showCurrentLook();

    Node* normal_ = nullptr;  // children of this item
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled = "", MenuCallback callback = {});
    using MenuItemSprite::init;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              MenuCallback callback);
};

}  // namespace engine
