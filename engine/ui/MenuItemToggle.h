// A menu item that switches between sub-items (on / off and the like).
//
// The toggle shows one of its sub-items at a time, the selected index. Each
// activation moves to the next sub-item (wrapping around) and then calls the
// toggle's callback, so the callback reads the new index:
//
//     auto* sound = engine::MenuItemToggle::create({offItem, onItem}, [](engine::MenuItem* s) {
//         bool on = static_cast<engine::MenuItemToggle*>(s)->getSelectedIndex() != 0;
//     });
//     sound->setSelectedIndex(1);
//
// The sub-items' own callbacks are not called. Enabling and selecting the
// toggle passes on to its sub-items, so their looks follow. The toggle's
// content size is the shown sub-item's.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
  public:
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, MenuCallback callback = {});
    using MenuItem::init;
    bool init(const std::vector<MenuItem*>& items, MenuCallback callback);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    // Out-of-range indexes are ignored.
    void setSelectedIndex(std::size_t index);
    std::size_t getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    void show(std::size_t index);

    std::vector<RefPtr<MenuItem>> items_;
    std::size_t index_ = 0;
};

}  // namespace engine
