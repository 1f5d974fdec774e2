/*
 * Cycles through a list of menu items, with only the current one attached as a child. items_ holds
 * a reference to each sub-item, so those not shown stay alive outside the scene tree. show does
 * every switch, whether it comes from activate, setSelectedIndex or the first addSubItem.
 */
#include "engine/ui/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, MenuCallback callback) {
    return createAutoreleased<MenuItemToggle>(items, std::move(callback));
}

bool MenuItemToggle::init(const std::vector<MenuItem*>& items, MenuCallback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    for (MenuItem* item : items) addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (item == nullptr) return;
    item->setEnabled(isEnabled());
    items_.emplace_back(item);
    if (items_.size() == 1) show(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(std::size_t index) {
    if (index < items_.size() && index != index_) show(index);
}

void MenuItemToggle::show(std::size_t index) {
    // The old item is looked up before index_ changes. On the first show index_ already names the
    // new item, which is not yet a child, hence the parent check.
    if (MenuItem* old = getSelectedItem(); old && old->getParent() == this) removeChild(old, false);
    index_ = index;
    MenuItem* item = items_[index_].get();
    const Size& size = item->getContentSize();
    setContentSize(size);
    Vec2 anchor = item->getAnchorPoint();
    // Lay the sub-item exactly over the toggle's own rectangle.
    item->setPosition(size.width * anchor.x, size.height * anchor.y);
    addChild(item);
}

void MenuItemToggle::activate() {
    // MenuItem::activate checks this too, but only after the index would have moved. With three
    // sub-items, index 2 wraps to 0.
    if (!isEnabled()) return;
    if (!items_.empty()) show((index_ + 1) % items_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Menu unselects an item before activating it, so this reaches the sub-item that was pressed,
    // before show moves on.
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are updated as well, so whichever is shown next already has the right
    // state.
    for (const RefPtr<MenuItem>& item : items_) item->setEnabled(enabled);
}

}  // namespace engine
