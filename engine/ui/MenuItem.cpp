/*
 * Runs an item's callback and answers where the item lies, in the parent's space for layout and in
 * its own space for touches.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(MenuCallback callback) {
    return createAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init(MenuCallback callback) {
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    MenuCallback callback = callback_;  // the callback may replace itself
    callback(this);
}

Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    Vec2 anchor = getAnchorPoint();
    Vec2 position = getPosition();
    // The position marks the anchor, so the corner lies back by that share of the size: 100 x 40
    // at (50, 50) with a centred anchor gives (0, 30, 100, 40).
    return {position.x - size.width * anchor.x, position.y - size.height * anchor.y, size.width,
            size.height};
}

bool MenuItem::containsWorldPoint(Vec2 world) const {
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(world));
}

}  // namespace engine
