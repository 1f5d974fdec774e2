// Menu items: the buttons a Menu presses.
//
// A MenuItem is a node with a content size that reacts to touches inside its
// own rectangle (0, 0, width, height in node space, so scale and rotation
// count). The menu calls selected() when a finger goes down on it,
// unselected() when the finger leaves or lifts, and activate() when it lifts
// on the item; activate() calls the callback with the item as sender, only
// while the item is enabled. Items anchor at their centre by default.
//
// A plain MenuItem with only a content size is an invisible hit area:
//
//     auto* strip = engine::MenuItem::create([this](engine::MenuItem*) { close(); });
//     strip->setContentSize({320, 100});
//
// Subclasses that override the hooks call the base version.
#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem;
using MenuCallback = std::function<void(MenuItem* sender)>;

class MenuItem : public Node {
  public:
    static MenuItem* create(MenuCallback callback = {});
    bool init() override { return init(MenuCallback{}); }
    bool init(MenuCallback callback);

    void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
    // Calls the callback when enabled. The item stays alive during the call
    // even if the callback removes it.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The item's rectangle in its parent's space (unscaled content size
    // around the anchor), for layout.
    Rect rect() const;
    // True when a world point lies inside the item's rectangle.
    bool containsWorldPoint(Vec2 world) const;

  private:
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine
