// A layer of menu items that presses them by touch.
//
// A Menu registers with the touch dispatcher at kMenuHandlerPriority (-128),
// swallowing, while touch is enabled and it is in the running scene (touch
// is on after init). Its items are its MenuItem children, placed by their
// own positions; other children are ignored.
//
// Touch handling, one finger at a time:
//   began     claims the touch only if it lands on an enabled, visible item
//             (the topmost in drawing order) while the menu is enabled and
//             it and its ancestors are visible; that item is selected
//   moved     the selection follows the finger (none between items)
//   ended     the selected item is unselected and activated
//   cancelled the selected item is unselected, nothing is activated
// The handlers are public and virtual so a subclass (or a scroll view that
// owns the touch) can call them.
//
// setEnabled(false) makes the menu refuse new touches; it does not change
// the items' own enabled flags.
//
//     auto* menu = engine::Menu::create({okItem, cancelItem});
//     menu->setPosition(0, 0);
//     menu->alignItemsHorizontally(10);   // optional: centres them in a row
//     layer->addChild(menu, 2, kMenuTag);
#pragma once

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Menu : public Layer {
  public:
    static Menu* create(const std::vector<MenuItem*>& items = {});
    bool init() override { return init(std::vector<MenuItem*>{}); }
    bool init(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item under the finger, or null.
    MenuItem* getSelectedItem() const { return selected_.get(); }

    // Put the items in a column (top to bottom in child order) or a row
    // (left to right), `padding` points apart, centred on the menu's origin.
    void alignItemsVertically(float padding = 5.f);
    void alignItemsHorizontally(float padding = 5.f);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

  protected:
    // The enabled, visible item under the touch, topmost first; null if none.
    MenuItem* itemForTouch(Touch* touch) const;
    // False if this node or an ancestor is hidden.
    bool isShownOnScreen() const;

  private:
    std::vector<MenuItem*> items() const;
    void alignItems(bool vertical, float padding);
    void select(MenuItem* item);
    void endTracking();

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selected_;
};

}  // namespace engine
