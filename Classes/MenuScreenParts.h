// Pieces the settings menu and its screens share: the window size, the
// button sound, the panel, the title, the close button and the 4-column grid.
//
// Every screen lays itself out in design points of the full window; these
// helpers only add nodes with the tags and z-orders their caller passes.
#pragma once

#include <string>

#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemSprite.h"

namespace menu_screen {

inline constexpr std::uint8_t kPressedOpacity = 155;
inline constexpr engine::Color3B kDisabledTint{155, 155, 155};
inline constexpr const char* kCellPicture = "Box_MenuBtn.png";

engine::Size win();
void playEffect(const char* file);
// printf into a std::string (texts here are short).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// The size of a picture file; zero (logged by the engine) when it is missing.
engine::Size pictureSize(const char* file);

// Adds the picture centred at (window width / 2, centreY); null when missing.
engine::Sprite* addPanel(engine::Node* parent, const char* file, float centreY, int zOrder,
                         int tag);
// Adds a label of LocalizedString(key) at (window width / 2, window height - 15).
void addTitle(engine::Node* parent, const char* key, int zOrder, int tag);
// "Box_CloseBtn.png" (pressed at opacity 155) at (window width / 2, 90) with
// "MENU_CLOSE" on it; null when the picture is missing.
engine::MenuItemImage* createCloseItem(engine::MenuCallback press);
// The scale (at most 1) at which cells keep `cells` cells in four columns
// clear of the close button.
float gridScaleToFit(int cells);
// Centre of cell i in a grid of four columns filled from the top left, for
// cells drawn at `scale`.
engine::Vec2 gridCellPosition(int index, float scale = 1.f);
// Switches the menu with `tag` under `parent`, if there is one.
void setMenuEnabled(engine::Node* parent, int tag, bool enabled);

}  // namespace menu_screen
