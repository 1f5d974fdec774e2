/*
 * Assembles a reward row in steps on a button the caller passes in. initRow has to succeed first,
 * because addText and addIcon measure the row by the size it got from its picture. The text and
 * the icon are then placed independently, yet both work from iconSlot, which keeps them apart.
 */
#include "RewardRowParts.h"

#include <algorithm>

#include "GameConstants.h"
#include "MenuScreenParts.h"
#include "ScaleLabelBMFont.h"
#include "engine/render/Sprite.h"

namespace reward_row {

namespace {
constexpr const char* kPicture = "Box_MessageBtn.png";
// The icon sits in a square slot at the row's left edge; the text keeps clear
// of it and of the right edge, so neither runs over the other at any length.
constexpr float kMargin = 4.f;

float iconSlot(const engine::Size& row) {
    return row.height - 2 * kMargin;
}
}  // namespace

bool initRow(engine::MenuItemImage* row, engine::MenuCallback press, bool tintDisabled) {
    // The qualified call runs the base class's init even when the row's own class overrides it.
    if (!row->engine::MenuItemImage::init(kPicture, kPicture, kPicture, std::move(press)))
        return false;
    row->getSelectedImage()->setOpacity(menu_screen::kPressedOpacity);
    if (tintDisabled) row->getDisabledImage()->setColor(menu_screen::kDisabledTint);
    row->setAnchorPoint({0.5f, 1});
    return true;
}

void addText(engine::MenuItemImage* row, const std::string& text, float limitWidth) {
    const engine::Size size = row->getContentSize();
    const float x = size.width * 0.55f;
    // The label is centred on x, so the narrower side sets the limit: a 300 x 48 row has x = 165,
    // 113 free on the left and 131 on the right, hence at most 226.
    const float room =
        std::min(x - (2 * kMargin + iconSlot(size)) - kMargin, size.width - kMargin - x);
    limitWidth = std::min(limitWidth, 2 * room);
    if (auto* label = ScaleLabelBMFont::create(text, kMainFont, limitWidth, 1.f)) {
        label->setPosition(x, size.height * 0.5f);
        row->addChild(label, 1, kTagText);
    }
}

void addIcon(engine::MenuItemImage* row, const std::string& file, float maxHeight) {
    const engine::Size size = row->getContentSize();
    engine::Sprite* icon = engine::Sprite::create(file);
    if (!icon) return;
    const engine::Size picture = icon->getContentSize();
    const float side = std::min(maxHeight, iconSlot(size));
    const float largest = std::max(picture.width, picture.height);
    // Only shrinks: an 80 x 60 picture with a side of 40 is scaled by 0.5, while a 20 x 20 one
    // keeps its size.
    if (largest > side) icon->setScale(side / largest);
    icon->setPosition(kMargin + iconSlot(size) * 0.5f, size.height * 0.5f);
    row->addChild(icon, 1, kTagIcon);
}

}  // namespace reward_row
