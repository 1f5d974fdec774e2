// What the equipment panel and the boss panel share: the panel picture, its
// close controls, the scrolled list of rows and the look of a row.
//
// Both panels lay out the same children under the same tags, so the helpers
// take the layer (or the panel picture) and build exactly that layout; each
// panel keeps its own numbers (the list's visible height, its first offset).
#pragma once

#include "MenuEx.h"
#include "ScrollViewEx.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MenuItemSprite.h"

namespace shop_panel {

// Children of the layer, and of the panel picture.
enum Tag {
    kTagPanel = 2,
    kTagCloseMenu = 4,
    kTagClosePicture = 5,
    kTagCloseStrip = 6,
    kTagListMenu = 7,
    kTagScrollView = 8,
    kTagListFrame = 10,
};

inline constexpr engine::Vec2 kPanelPosition{10, 100};
inline constexpr float kListBottom = 100.f;
inline constexpr const char* kRowPicture = "Box_ShopBtn.png";
inline constexpr const char* kListEndPicture = "Box_ShopClose.png";

// Height in points of a picture file; 0 (logged by the cache) when missing.
float pictureHeight(const char* file);

// "Box_ShopBox.png" anchored at its lower-left corner at (10, 100), z 1,
// tag 2. Null (logged) when the picture is missing.
engine::Sprite* addPanel(engine::Layer* layer);

// The close picture at the panel's top-right corner and an invisible strip
// (window width x 100) below the panel, both calling `press`, in one menu
// (tag 4, z 2) on the panel.
void addCloseMenu(engine::Node* panel, const engine::MenuCallback& press);

// Replaces the layer's list by a new one of `rows` rows, `visibleHeight`
// tall from y = 100, scrolled to `offsetY`, framed (ListFrame.h, tag 10,
// z 3), and returns its empty menu.
// The old list is kept alive until the frame ends, because the row press
// that asked for the new list may still be running inside it.
MenuEx* installList(engine::Layer* layer, int rows, float visibleHeight, float offsetY);

// The content offset's y that shows the top of a list.
float topOffset(int rows, float visibleHeight);

// Where row i of `rows` sits in the list (kind or boss 1 at the top).
engine::Vec2 rowPosition(const engine::Layer* layer, int i, int rows);

// Switches touch handling of the close menu, the scroll view and the list
// menu on or off together.
void setControll(engine::Layer* layer, bool enabled);

// The row look: "Box_ShopBtn.png" three times, normal and pressed tinted
// gold, pressed at opacity 155, disabled tinted dark grey.
bool initRowLook(engine::MenuItemImage* row, engine::MenuCallback press);

// Scales a row's picture into the 70 x 50 slot at its left: the width rule
// first, then the height rule, each decided by the row's size.
void fitPicture(engine::Node* picture, engine::Size row);

// A "?" in the row font at the picture slot, scale 2.6.
engine::Node* questionMark(engine::Size row);

}  // namespace shop_panel
