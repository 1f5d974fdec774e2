#include "BackKeyScreen.h"

#include "engine/ui/Menu.h"
#include "framework/HxAlertView.h"

namespace {

const engine::Node* follow(const engine::Node* from, std::initializer_list<int> tags) {
    for (int tag : tags) from = from ? from->getChildByTag(tag) : nullptr;
    return from;
}

bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The last shown alert or back-key screen in drawing order: the topmost.
engine::Node* topmost(engine::Node* node) {
    if (!node->isVisible()) return nullptr;
    engine::Node* found = nullptr;
    if (dynamic_cast<HxAlertView*>(node) || dynamic_cast<BackKeyScreen*>(node)) found = node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* deeper = topmost(child)) found = deeper;
    return found;
}

// Whether a tap on `item` would press it now.
bool pressable(const engine::MenuItem* item) {
    auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
    return item->isEnabled() && shown(item) && item->isRunning() && menu && menu->isEnabled() &&
           menu->isTouchEnabled();
}

}  // namespace

engine::MenuItem* BackKeyScreen::itemAt(const engine::Node* from, std::initializer_list<int> tags) {
    return dynamic_cast<engine::MenuItem*>(const_cast<engine::Node*>(follow(from, tags)));
}

engine::MenuItem* BackKeyScreen::lastItemOf(const engine::Node* from,
                                            std::initializer_list<int> tags) {
    const engine::Node* menu = follow(from, tags);
    if (!menu || menu->getChildren().empty()) return nullptr;
    return dynamic_cast<engine::MenuItem*>(menu->getChildren().back());
}

namespace back_key {

bool closeTopmost(engine::Node* root) {
    engine::Node* top = root ? topmost(root) : nullptr;
    if (!top) return false;
    if (auto* alert = dynamic_cast<HxAlertView*>(top)) {
        alert->pressBackKey();
        return true;
    }
    engine::MenuItem* item = dynamic_cast<BackKeyScreen*>(top)->backKeyItem();
    if (item && pressable(item)) item->activate();
    return true;
}

}  // namespace back_key
