/*
 * Turns one finger's touch into selecting and activating menu items, and lays the items out in a
 * line. onTouchBegan claims the touch and sets tracking_; moves then pass through select, the one
 * place that changes selected_, so each selected() call is later matched by unselected(). Ending,
 * cancelling and leaving the scene all go through endTracking. Layout uses the same child list but
 * touches none of this state.
 */
#include "engine/ui/Menu.h"

#include "engine/input/Touch.h"

namespace engine {

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>(items);
}

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setTouchPriority(kMenuHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    return true;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> result;
    for (Node* child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) result.push_back(item);
    }
    return result;
}

bool Menu::isShownOnScreen() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    Vec2 world = touch->getLocation();
    std::vector<MenuItem*> candidates = items();
    // Searched from the last child back, so where two items overlap the later one wins.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        MenuItem* item = *it;
        if (item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moving the finger within one item stops here, so the hooks run only when the selection
    // changes. The reference in selected_ keeps an item alive even if it is removed from the menu
    // during the touch.
    if (selected_.get() == item) return;
    if (selected_) selected_->unselected();
    selected_ = RefPtr<MenuItem>(item);
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is tracked. enabled_ is read only here, so
    // disabling the menu in the middle of a touch does not end that touch.
    if (tracking_ || !enabled_ || !isShownOnScreen()) return false;
    MenuItem* item = itemForTouch(touch);
    if (item == nullptr) return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (tracking_) select(itemForTouch(touch));
}

void Menu::onTouchEnded(Touch* /*touch*/) {
    if (!tracking_) return;
    // The callback may remove the menu and the item; keep both until it returns.
    RefPtr<Menu> keepMenu(this);
    RefPtr<MenuItem> item = selected_;
    // Tracking ends before the callback runs, so the callback finds no selected item and the menu
    // ready for a new touch. The parent check then skips an item that was removed while the finger
    // was down.
    endTracking();
    if (item && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch* /*touch*/) {
    endTracking();
}

void Menu::endTracking() {
    select(nullptr);
    tracking_ = false;
}

void Menu::onExit() {
    // Without this reset, a menu removed during a touch would keep tracking_ set and refuse
    // touches after it is added again.
    endTracking();
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    alignItems(true, padding);
}

void Menu::alignItemsHorizontally(float padding) {
    alignItems(false, padding);
}

void Menu::alignItems(bool vertical, float padding) {
    std::vector<MenuItem*> list = items();
    auto extent = [vertical](const MenuItem* item) {
        const Size& size = item->getContentSize();
        return vertical ? size.height * item->getScaleY() : size.width * item->getScaleX();
    };
    // There is one gap fewer than there are items; the empty case is separate because size() - 1
    // would wrap around. Heights 40 and 20 with padding 10 give a total of 70: the cursor starts
    // at -35, the centres are -15 and 25, and the items land at y = 15 and y = -25.
    float total = list.empty() ? 0.f : padding * static_cast<float>(list.size() - 1);
    for (const MenuItem* item : list) total += extent(item);
    float cursor = -total / 2;
    for (MenuItem* item : list) {
        float centre = cursor + extent(item) / 2;
        // Columns run top to bottom, rows left to right.
        item->setPosition(vertical ? Vec2(0, -centre) : Vec2(centre, 0));
        cursor += extent(item) + padding;
    }
}

}  // namespace engine
