// The look the treasure screen's reward rows share (AppToAppBtn, PresentBtn,
// InvitationBtn): "Box_MessageBtn.png" for every state, pressed at opacity
// 155, anchored at its top centre, with a text centred at 55 % of its width
// and an icon in a square slot at its left edge (about 7.5 % of its width);
// the text's width limit keeps it clear of the icon and the right edge.
#pragma once

#include <string>

#include "engine/ui/MenuItemSprite.h"

namespace reward_row {

inline constexpr int kTagText = 1;
inline constexpr int kTagIcon = 2;
// Presents and invitations: text width and icon height.
inline constexpr float kJewelTextLimit = 200.f;
inline constexpr float kJewelIconHeight = 50.f;

// Sets up `row`'s pictures and callback; false when the picture is missing.
bool initRow(engine::MenuItemImage* row, engine::MenuCallback press, bool tintDisabled);
// Adds a squeezed label of `text` (at most `limitWidth` wide).
void addText(engine::MenuItemImage* row, const std::string& text, float limitWidth);
// Adds the icon picture `file` (a full path or a resource name), scaled down
// to fit `maxHeight` and the row's icon slot.
void addIcon(engine::MenuItemImage* row, const std::string& file, float maxHeight);

}  // namespace reward_row
