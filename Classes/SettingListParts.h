// What the list screens of the settings menu (scores, other settings, the
// jewel shop) share: their panel and title, the button menu, the row height
// and the way back.
#pragma once

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"

class SettingBtn;

namespace setting_list {

inline constexpr int kTagTitle = 1;
inline constexpr int kTagPanel = 2;
inline constexpr int kTagMenu = 3;

// The height of a SettingBtn (one made with empty text); 0 when its picture
// is missing.
float rowHeight();
// Panel "Box_SettingBox.png", the title LocalizedString(titleKey) and an
// empty button menu at (0, 0); returns the menu.
engine::Menu* addFrame(engine::Layer* screen, const char* titleKey);
// A SettingBtn of LocalizedString(textKey) (with `icon` unless empty) at
// `position` with `anchor`, in `menu` with z-order 1 and `tag`; null when
// it could not be made.
SettingBtn* addRow(engine::Menu* menu, engine::MenuCallback press, const char* textKey,
                   const std::string& icon, engine::Vec2 position, engine::Vec2 anchor, int tag);
// Plays the button sound, gives the settings menu (the parent) its controls
// back and removes `screen`.
void closeScreen(engine::Node* screen);

}  // namespace setting_list
