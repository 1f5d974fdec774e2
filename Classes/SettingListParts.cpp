/*
 * Gives the list screens of the settings menu one look and one way out: a screen calls addFrame
 * for its menu, fills it through addRow at positions worked out from rowHeight, and ends in
 * closeScreen.
 */
#include "SettingListParts.h"

#include "GameConstants.h"
#include "LocalizedString.h"
#include "MenuScreenParts.h"
#include "SettingBtn.h"
#include "SettingLayer.h"

namespace setting_list {

namespace {
constexpr const char* kPanel = "Box_SettingBox.png";
}  // namespace

float rowHeight() {
    // Measured on a button that is never added to a menu.
    SettingBtn* probe = SettingBtn::create(nullptr, "", "");
    return probe ? probe->getContentSize().height : 0.f;
}

engine::Menu* addFrame(engine::Layer* screen, const char* titleKey) {
    menu_screen::addPanel(screen, kPanel, 50 + menu_screen::pictureSize(kPanel).height * 0.5f, 1,
                          kTagPanel);
    menu_screen::addTitle(screen, titleKey, 1, kTagTitle);
    auto* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    screen->addChild(menu, 1, kTagMenu);
    return menu;
}

SettingBtn* addRow(engine::Menu* menu, engine::MenuCallback press, const char* textKey,
                   const std::string& icon, engine::Vec2 position, engine::Vec2 anchor, int tag) {
    SettingBtn* row = SettingBtn::create(std::move(press), LocalizedString(textKey), icon);
    if (!row) return nullptr;
    row->setAnchorPoint(anchor);
    row->setPosition(position);
    menu->addChild(row, 1, tag);
    return row;
}

void closeScreen(engine::Node* screen) {
    menu_screen::playEffect(kButtonSound);
    // The parent is fetched before the removal, which would clear it. A screen under any other
    // kind of parent is simply removed.
    if (auto* settings = dynamic_cast<SettingLayer*>(screen->getParent()))
        settings->setControll(true);
    screen->removeFromParent();
}

}  // namespace setting_list
